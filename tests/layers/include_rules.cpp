// The include check; see include_rules.h.
#include "include_rules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace layers {
namespace fs = std::filesystem;

std::vector<Layer> ReadTable(std::istream& in) {
  std::vector<Layer> table;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Layer layer;
    if (!(words >> layer.name) || layer.name[0] == '#') continue;
    words >> layer.dir >> layer.platform;
    if (layer.platform == "-") layer.platform.clear();
    for (std::string use; words >> use;) layer.uses.push_back(use);
    table.push_back(std::move(layer));
  }
  return table;
}

namespace {

const Layer* Find(const std::vector<Layer>& table, const std::string& name) {
  for (const Layer& l : table)
    if (l.name == name) return &l;
  return nullptr;
}

// The layer a file belongs to: the one whose folder holds it most closely.
const Layer* LayerOf(const std::vector<Layer>& table, const std::string& file) {
  const Layer* best = nullptr;
  for (const Layer& l : table) {
    const std::string prefix = l.dir + "/";
    if (file.compare(0, prefix.size(), prefix) != 0) continue;
    if (!best || l.dir.size() > best->dir.size()) best = &l;
  }
  return best;
}

std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "nothing" : out;
}

bool IsSdlHeader(const std::string& header) {
  return header.rfind("SDL.h", 0) == 0 || header.rfind("SDL_", 0) == 0 || header.rfind("SDL2/", 0) == 0;
}

bool IsBrowserHeader(const std::string& header) { return header.rfind("emscripten", 0) == 0; }

// The code of a line without its // comment.
std::string Code(const std::string& line) {
  const size_t comment = line.find("//");
  return comment == std::string::npos ? line : line.substr(0, comment);
}

}  // namespace

std::set<std::string> MayUse(const std::vector<Layer>& table, const Layer& layer) {
  std::set<std::string> seen;
  std::vector<const Layer*> todo = {&layer};
  while (!todo.empty()) {
    const Layer* l = todo.back();
    todo.pop_back();
    for (const std::string& use : l->uses)
      if (seen.insert(use).second)
        if (const Layer* next = Find(table, use)) todo.push_back(next);
  }
  return seen;
}

std::set<std::string> MayUse(const std::vector<Layer>& table, const std::string& name) {
  const Layer* layer = Find(table, name);
  return layer ? MayUse(table, *layer) : std::set<std::string>{};
}

std::vector<std::string> CheckTable(const std::vector<Layer>& table) {
  std::vector<std::string> problems;
  for (const Layer& l : table)
    for (const std::string& use : l.uses)
      if (!Find(table, use)) problems.push_back("layer " + l.name + " uses " + use + ", which is no layer");
  for (const Layer& l : table)
    if (MayUse(table, l).count(l.name)) problems.push_back("layer " + l.name + " uses itself through its uses (a loop)");
  return problems;
}

std::string ToString(const Violation& v) {
  return v.file + (v.line ? ":" + std::to_string(v.line) : std::string()) + ": " + v.what;
}

std::vector<Violation> CheckSources(const fs::path& repo, const std::vector<Layer>& table) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  static const std::regex browser_call(R"(\b(EM_ASM\w*|EM_JS|emscripten_\w+)\b)");
  // A class on the device interface (runtime/platform/api/platform.h) or one of its
  // implementations.
  static const std::regex implements_platform(R"(\b(class|struct)\s+\w+(\s+final)?\s*:\s*(public\s+)?(\w*Platform)\b)");
  // A file named as a front end's piece ("png_web.cpp"): the front end's platform chooses what
  // differs between front ends, never the build by a file's name.
  static const std::regex front_end_name(R"(_(web|sdl|headless|desktop|android|ios)$)");
  std::vector<Violation> found;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(repo / "src")) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    const std::string file = path.lexically_relative(repo).generic_string();
    const Layer* layer = LayerOf(table, file);
    if (!layer) {
      found.push_back({file, 0, "is in no layer's folder"});
      continue;
    }
    if (std::regex_search(path.stem().string(), front_end_name))
      found.push_back({file, 0, "is named as a front end's piece; the front end's platform chooses it, not its name"});
    const bool backend = layer->dir.rfind("src/backend/", 0) == 0;
    const std::set<std::string> may = MayUse(table, *layer);
    std::ifstream in(path);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      const std::string code = Code(text);
      std::smatch m;
      if (std::regex_search(code, m, browser_call) && layer->platform != "browser")
        found.push_back({file, n, "calls the browser (" + m[1].str() + "); only the browser layer may"});
      if (std::regex_search(code, m, implements_platform) && !backend)
        found.push_back({file, n, "implements the device (" + m[4].str() + "); only a backend may"});
      if (!std::regex_search(code, m, include)) continue;
      const std::string header = m[2].str();
      if (m[1] == "<") {
        if (IsSdlHeader(header) && layer->platform != "sdl")
          found.push_back({file, n, "includes <" + header + ">; only the SDL layer includes SDL"});
        if (IsBrowserHeader(header) && layer->platform != "browser")
          found.push_back({file, n, "includes <" + header + ">; only the browser layer calls the browser"});
        continue;
      }
      // As the compiler looks: beside the including file first, then from src/.
      fs::path target = (path.parent_path() / header).lexically_normal();
      if (!fs::exists(target)) target = (repo / "src" / header).lexically_normal();
      const std::string target_file = target.lexically_relative(repo).generic_string();
      if (!fs::exists(target) || target_file.rfind("src/", 0) != 0) {
        found.push_back({file, n, "includes \"" + header + "\", which is no file of src/"});
        continue;
      }
      const Layer* to = LayerOf(table, target_file);
      if (!to || to == layer || may.count(to->name)) continue;
      found.push_back({file, n,
                       "includes \"" + header + "\" of layer " + to->name + ", which layer " + layer->name +
                           " may not use (it may use " + Join(may) + ")"});
    }
  }
  return found;
}

}  // namespace layers
