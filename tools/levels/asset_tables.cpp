// The level tool's assets folder; see asset_tables.h.
#include "asset_tables.h"

#include <fstream>

#include "game/board/reade_data.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"

namespace levels {

SetCheck CheckAssets(const std::filesystem::path& assets) {
  Resources::SetRoot(assets);
  LogCapture log;
  auto errors = [&log] {
    std::string text;
    for (auto& line : log.Take())
      if (line.level == LogLevel::Error) {
        if (!text.empty()) text += "; ";
        text += line.text;
      }
    return text.empty() ? std::string("unreadable") : text;
  };
  auto chapters = ReadeData::ReadeJson<Chapers>("simple_chapter");
  if (!chapters) {
    SetCheck set;
    set.problems.push_back("chapter table \"Tables/simple_chapter\": " + errors());
    return set;
  }
  return CheckTables(*chapters, [&](const std::string& name) -> Result<Details> {
    log.Take();
    std::optional<Details> table = ReadeData::ReadeJson<Details>(name);
    if (!table) return Failure{errors()};
    return std::move(*table);
  });
}

Result<> WriteSet(const GeneratedSet& set, const std::filesystem::path& assets) {
  std::error_code ec;
  std::filesystem::path dir = assets / "Tables";
  std::filesystem::create_directories(dir, ec);
  if (ec) return Failure{"cannot create " + dir.string() + ": " + ec.message()};
  auto write = [&](const std::string& name, const std::string& text) -> Result<> {
    std::ofstream out(dir / (name + ".json"), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return Failure{"cannot write " + (dir / (name + ".json")).string()};
    return {};
  };
  if (Result<> written = write("simple_chapter", ChapterTableText(set.chapters)); !written) return written;
  for (const auto& [name, table] : set.tables)
    if (Result<> written = write(name, NodeTableText(table)); !written) return written;
  return {};
}

}  // namespace levels
