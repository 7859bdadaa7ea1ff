#include "backend/desktop/font_files.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "runtime/core/debug.h"

namespace {
std::vector<std::string> FromSetting(std::string_view setting) {
  std::vector<std::string> files;
  size_t start = 0;
  while (start <= setting.size()) {
    size_t end = setting.find(':', start);
    if (end == std::string_view::npos) end = setting.size();
    std::string file(setting.substr(start, end - start));
    if (!file.empty()) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) files.push_back(file);
      else Debug::LogError("NUMPATH_FONTS: no font file " + file);
    }
    start = end + 1;
  }
  return files;
}

std::vector<std::string> FromFontconfig() {
  std::vector<std::string> files;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return files;
  for (const char* family : FontFiles::kFamilies) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) continue;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      std::string path(reinterpret_cast<const char*>(file));
      // fontconfig answers every query with its nearest font, so two families may share one.
      if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return files;
}
}  // namespace

std::vector<std::string> FontFiles::Chain() {
  if (const char* setting = std::getenv("NUMPATH_FONTS"); setting && *setting) {
    auto files = FromSetting(setting);
    if (!files.empty()) return files;
    Debug::LogError("NUMPATH_FONTS names no usable font file; looking the fonts up instead");
  }
  auto files = FromFontconfig();
  if (files.empty()) Debug::LogError("no text font found (DejaVu Sans, Droid Sans Fallback); texts are drawn as boxes");
  return files;
}
