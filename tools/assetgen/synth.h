// The tone synthesiser behind the game's sound clips: notes made of a few harmonic partials
// under a click-free envelope, mixed into a mono buffer, then written as 16-bit PCM WAV.
// Used by the clip designs in sound_designs.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/result.h"

namespace synth {

inline constexpr int kRate = 22050;

// One partial of a timbre: a multiple of the note's frequency, its level, and how much faster
// than the note it dies away (1/s), so upper partials fade first as in a struck bar.
struct Partial {
  double ratio = 1;
  double gain = 1;
  double extra_decay = 0;
};
using Timbre = std::vector<Partial>;

struct Note {
  double start = 0;    // seconds from the start of the buffer
  double length = 0;   // seconds; the envelope reaches zero at the last sample
  double freq = 440;   // Hz at the start
  double glide = 1;    // frequency ratio reached at the end (exponential slide)
  double gain = 1;
  double attack = 0.005;   // raised-cosine rise, seconds
  double decay = 1e9;      // exponential decay time constant, seconds
  double release = 0.02;   // raised-cosine fall at the end, seconds
};

double MidiFreq(int midi);

// A mono buffer of samples in [-1, 1] (before normalising).
class Buffer {
public:
  explicit Buffer(double seconds);
  // Adds a note. A looping buffer wraps the note's tail round to its start, so the sum is
  // periodic and the loop joins without a seam; otherwise a note is cut to fit, with its
  // release kept, so it never ends on a jump.
  void Add(const Note& note, const Timbre& timbre, bool wrap = false);
  // Scales the buffer so its largest magnitude is `peak`.
  void Normalize(double peak);
  // Rotates a looping buffer to the rising zero crossing nearest its start (within `window`
  // seconds) with the smallest neighbouring samples, so playback begins and ends on silence.
  void RotateToZeroCrossing(double window);
  const std::vector<double>& Samples() const { return samples_; }

private:
  std::vector<double> samples_;
};

// 16-bit PCM mono WAV bytes of the buffer (samples rounded, clamped to [-1, 1]).
std::vector<uint8_t> EncodeWav(const Buffer& buffer);
// Writes the bytes to `file`, replacing what it held.
Result<> WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace synth
