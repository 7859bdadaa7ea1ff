// numpath-assetgen: writes the game's clips and sprites into an assets folder (by default the
// source tree's assets/), one progress line per file. Same bytes on every run.
#include <cstdio>
#include <cstring>
#include <string>

#include "asset_set.h"

namespace {
void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: numpath-assetgen [--out DIR]\n"
               "Writes the game's sound clips (Audios/*.wav, the music Audios/*.opus through opusenc) and\n"
               "sprites (Elements/*.png) below DIR\n"
               "(default: %s). The output is the same, byte for byte, on every run.\n",
               NUMPATH_ASSETGEN_DEFAULT_OUT);
}
}  // namespace

int main(int argc, char** argv) {
  std::string out = NUMPATH_ASSETGEN_DEFAULT_OUT;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage(stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
      continue;
    }
    std::fprintf(stderr, "numpath-assetgen: unexpected argument '%s'\n", argv[i]);
    Usage(stderr);
    return 2;
  }
  const Result<> written = assetgen::WriteAssets(out, [](const std::filesystem::path& file, size_t size) {
    std::printf("wrote %s (%zu bytes)\n", file.c_str(), size);
    std::fflush(stdout);
  });
  if (!written) {
    std::fprintf(stderr, "numpath-assetgen: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
