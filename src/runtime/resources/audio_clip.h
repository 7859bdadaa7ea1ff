// An audio clip: its resource path, the file it comes from (a PCM WAV file, or Ogg Opus for a
// long one: the music) and its length in seconds. Headless runs need only the length (a clip
// plays for its length in game time); the SDL backend loads the file itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/core/result.h"

struct AudioClip {
  std::string path;  // resource path, "Audios/点击"
  std::filesystem::path file;
  float length = 0;  // seconds
  // An Ogg Opus file: a backend that can streams it rather than decode it whole.
  bool compressed = false;
  // The largest clip file a backend reads to play it: many times the game's longest (its music).
  static constexpr size_t kMaxFileBytes = size_t(32) << 20;
};

namespace Wav {
// Reads the length of a PCM WAV file from its header.
Result<float> Length(const std::filesystem::path& file);
}  // namespace Wav

namespace Opus {
// Reads the length of an Ogg Opus file from its first and last pages.
Result<float> Length(const std::filesystem::path& file);
}  // namespace Opus
