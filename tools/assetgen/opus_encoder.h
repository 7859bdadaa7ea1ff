// The music's compressed form: Ogg Opus, made by Debian's opusenc (opus-tools) from the WAV the
// synthesiser writes. The game streams it in the window and the web page fetches it after its
// first frame; a fixed stream serial keeps the file the same, byte for byte, on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "runtime/core/result.h"

namespace assetgen {

// The bitrate of the music: a mono synthesiser loop sounds clean at it.
inline constexpr int kMusicKbps = 32;

// Encodes 16-bit PCM WAV bytes into an Ogg Opus file at `file`, replacing what it held. Fails,
// saying why, when opusenc is not installed or refuses the input.
Result<> EncodeOpus(const std::vector<uint8_t>& wav, const std::filesystem::path& file);

}  // namespace assetgen
