// An audio clip: its resource path, the file it comes from and its length in seconds. Headless
// runs need only the length (a clip plays for its length in game time); the SDL backend loads
// the file itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/core/result.h"

struct AudioClip {
  std::string path;  // resource path, "Audios/点击"
  std::filesystem::path file;
  float length = 0;  // seconds
};

namespace Wav {
// Reads the length of a PCM WAV file from its header.
Result<float> Length(const std::filesystem::path& file);
}  // namespace Wav
