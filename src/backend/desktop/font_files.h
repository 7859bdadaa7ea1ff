// Which font files make up the text font chain, first choice first: the files named in the
// NUMPATH_FONTS setting (paths separated by ':'), or else those fontconfig finds for DejaVu Sans
// (Latin and digits) and Droid Sans Fallback (CJK). The headless and the window backends both
// draw with this chain, picking a font per character.
#pragma once

#include <string>
#include <vector>

namespace FontFiles {
// The chain's files; empty when none can be found (texts are then drawn as boxes).
std::vector<std::string> Chain();
// The families looked up when no setting names the files.
inline constexpr const char* kFamilies[] = {"DejaVu Sans", "Droid Sans Fallback"};
}  // namespace FontFiles
