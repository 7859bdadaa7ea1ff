// The tone synthesiser: envelopes, partials, mixing and WAV encoding for the clip designs.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace synth {

double MidiFreq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Buffer::Buffer(double seconds) : samples_(size_t(std::lround(seconds * kRate)), 0.0) {}

void Buffer::Add(const Note& note, const Timbre& timbre, bool wrap) {
  const long size = long(samples_.size());
  const long first = std::lround(note.start * kRate);
  long count = std::lround(note.length * kRate);
  if (wrap) count = std::min(count, size);
  else count = std::min(count, size - first);
  if (count < 2 || size == 0) return;

  const long attack = std::max(1L, std::lround(note.attack * kRate));
  const long release = std::clamp(std::lround(note.release * kRate), 1L, count - 1);
  const double two_pi = 2.0 * std::numbers::pi;
  double phase = 0;  // the fundamental's phase; a glide integrates the frequency sample by sample
  for (long i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    // Both ends of the envelope are exactly zero: the first sample and the last one.
    double env = std::exp(-t / note.decay);
    if (i < attack) env *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(attack));
    const long from_end = count - 1 - i;
    if (from_end < release) env *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(from_end) / double(release));
    double value = 0;
    for (const Partial& p : timbre) value += p.gain * std::exp(-t * p.extra_decay) * std::sin(p.ratio * phase);
    long index = first + i;
    if (wrap) index = ((index % size) + size) % size;
    samples_[size_t(index)] += note.gain * env * value;
    const double progress = double(i) / double(count);
    phase += two_pi * note.freq * std::pow(note.glide, progress) / kRate;
  }
}

void Buffer::Normalize(double peak) {
  double largest = 0;
  for (double s : samples_) largest = std::max(largest, std::abs(s));
  if (largest <= 0) return;
  for (double& s : samples_) s *= peak / largest;
}

void Buffer::RotateToZeroCrossing(double window) {
  const long size = long(samples_.size());
  if (size < 2) return;
  const long reach = std::min(size, std::max(1L, std::lround(window * kRate)));
  long best = -1;
  double best_score = 0;
  for (long offset = -reach; offset <= reach; ++offset) {
    const long k = ((offset % size) + size) % size;
    const double before = samples_[size_t((k - 1 + size) % size)];
    const double at = samples_[size_t(k)];
    if (!(before < 0 && at >= 0)) continue;
    const double score = std::abs(before) + std::abs(at);
    if (best < 0 || score < best_score) {
      best = k;
      best_score = score;
    }
  }
  if (best > 0) std::rotate(samples_.begin(), samples_.begin() + best, samples_.end());
}

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t((v >> shift) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const Buffer& buffer) {
  const auto& samples = buffer.Samples();
  const uint32_t data_bytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data_bytes);
  PutTag(out, "RIFF");
  Put32(out, 36 + data_bytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);              // PCM
  Put16(out, 1);              // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);      // bytes a second
  Put16(out, 2);              // bytes a frame
  Put16(out, 16);             // bits a sample
  PutTag(out, "data");
  Put32(out, data_bytes);
  for (double s : samples) {
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    Put16(out, uint16_t(int16_t(v)));
  }
  return out;
}

Result<> WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (out) out.close();
  if (!out) return Failure{"cannot write " + file.string()};
  return {};
}

}  // namespace synth
