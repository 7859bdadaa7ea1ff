// The table loader; see reade_data.h.
#include "game/board/reade_data.h"

#include "runtime/core/debug.h"
#include "runtime/platform/streaming_assets.h"
#include "runtime/resources/resources.h"

std::optional<std::string> ReadeData::LoadTable(std::string_view name) {
  // Resources refuses names that would leave the assets root ("..", a leading "/"), so such a
  // name is simply a missing table.
  auto text = Resources::LoadText("Tables/" + std::string(name));
  if (!text) Debug::LogError(kMissingTable);
  return text;
}

std::optional<std::string> ReadeData::LoadStreamingFile(std::string_view name) {
  auto text = StreamingAssets::LoadText(std::string(name) + ".json");
  if (!text) Debug::LogError(kMissingTable);
  return text;
}

std::optional<nlohmann::json> ReadeData::ParseJson(std::string_view text, std::string* error) {
  // Parsed without exceptions first, so the common failure (not JSON) costs no throw; the
  // second parse only runs to obtain the parser's own message.
  auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!json.is_discarded()) return json;
  try {
    [[maybe_unused]] auto unused = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  if (error) *error = "not a JSON text";
  return std::nullopt;
}

void ReadeData::LogParseError(const std::string& error) { Debug::LogError(error); }
