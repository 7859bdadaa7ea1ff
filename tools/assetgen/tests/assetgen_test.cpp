// Checks on what the asset generator writes: the same bytes every run, clips that are sound
// PCM WAV files (the music Ogg Opus, read back through Debian's opusdec) without clipping or
// clicks, a music loop without a seam, pitches that move the way each sound means, and sprites
// the game's PNG reader takes with clear corners.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "asset_set.h"
#include "backend/desktop/png.h"
#include "runtime/resources/sprite.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A WAV read independently of the writer, checking the header against the file as it goes.
struct Wav {
  uint32_t rate = 0;
  std::vector<int> samples;
  double Seconds() const { return double(samples.size()) / rate; }
};

std::optional<Wav> ParseWav(const std::vector<uint8_t>& b, std::string* why) {
  auto fail = [&](std::string s) { *why = std::move(s); return std::nullopt; };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not RIFF WAVE");
  if (Le32(b.data() + 4) != b.size() - 8) return fail("RIFF size does not match the file");
  Wav wav;
  bool have_fmt = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(b.data() + at + 4);
    const uint8_t* body = b.data() + at + 8;
    if (at + 8 + size > b.size()) return fail("chunk runs past the end of the file");
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (size < 16) return fail("short fmt");
      if (Le16(body) != 1 || Le16(body + 2) != 1 || Le16(body + 14) != 16) return fail("not 16-bit mono PCM");
      wav.rate = Le32(body + 4);
      if (Le32(body + 8) != wav.rate * 2 || Le16(body + 12) != 2) return fail("byte rate or frame size wrong");
      have_fmt = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!have_fmt) return fail("data before fmt");
      if (size % 2 != 0) return fail("odd data size");
      if (at + 8 + size != b.size()) return fail("data length does not match the bytes that follow");
      for (uint32_t i = 0; i < size; i += 2) wav.samples.push_back(int16_t(Le16(body + i)));
      return wav;
    }
    at += 8 + size + (size & 1);
  }
  return fail("no data chunk");
}

// Fundamental of a stretch of samples by normalised autocorrelation (100 Hz to 2 kHz), taking
// the shortest lag that comes close to the best so an octave below never wins.
double Pitch(const std::vector<int>& s, size_t from, size_t count, double rate) {
  const size_t min_lag = size_t(rate / 2000), max_lag = size_t(rate / 100);
  std::vector<double> r(max_lag + 1, 0.0);
  double best = 0;
  for (size_t lag = min_lag; lag <= max_lag; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = from; i + lag < from + count && i + lag < s.size(); ++i) {
      xy += double(s[i]) * s[i + lag];
      xx += double(s[i]) * s[i];
      yy += double(s[i + lag]) * s[i + lag];
    }
    r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    best = std::max(best, r[lag]);
  }
  for (size_t lag = min_lag + 1; lag < max_lag; ++lag)
    if (r[lag] >= 0.95 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) return rate / double(lag);
  return 0;
}

class GeneratedAssets : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() / ("numpath-assetgen-" + std::to_string(getpid())));
    fs::remove_all(*root_);
    const Result<> written = assetgen::WriteAssets(*root_ / "a", nullptr);
    ASSERT_TRUE(written) << written.error();
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
  }
  static fs::path A() { return *root_ / "a"; }
  // A clip's samples; an Opus clip decoded at the game's rate first.
  static Wav LoadWav(const std::string& path) {
    std::string why;
    fs::path file = A() / path;
    if (file.extension() == ".opus") {
      const fs::path decoded = *root_ / "decoded.wav";
      const std::string command = "opusdec --quiet --rate 22050 '" + file.string() + "' '" + decoded.string() + "'";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      file = decoded;
    }
    auto wav = ParseWav(ReadBytes(file), &why);
    EXPECT_TRUE(wav) << path << ": " << why;
    return wav.value_or(Wav{});
  }
  static fs::path* root_;
};
fs::path* GeneratedAssets::root_ = nullptr;

TEST_F(GeneratedAssets, SecondRunWritesTheSameBytesAndReportsEveryFile) {
  std::vector<fs::path> reported;
  const Result<> written = assetgen::WriteAssets(*root_ / "b", [&](const fs::path& f, size_t) { reported.push_back(f); });
  ASSERT_TRUE(written) << written.error();
  ASSERT_EQ(reported.size(), assetgen::AssetPaths().size());
  for (const std::string& path : assetgen::AssetPaths()) {
    const auto first = ReadBytes(A() / path);
    ASSERT_FALSE(first.empty()) << path;
    EXPECT_EQ(first, ReadBytes(*root_ / "b" / path)) << path << " differs between runs";
  }
}

TEST_F(GeneratedAssets, WritingWhereNoFolderCanBeMadeFailsWithAReason) {
  const fs::path blocker = *root_ / "blocker";
  std::ofstream(blocker) << "a file where the assets folder should go";
  const Result<> written = assetgen::WriteAssets(blocker, nullptr);
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
}

struct ClipCase {
  const char* path;
  double min_seconds, max_seconds;
};

TEST_F(GeneratedAssets, ClipsAreCleanPcmOfTheirLength) {
  const ClipCase cases[] = {
      {"Audios/连线声音_1.wav", 0.08, 0.12}, {"Audios/连线声音_2.wav", 0.08, 0.12},
      {"Audios/连线声音_3.wav", 0.08, 0.12}, {"Audios/连线声音_4.wav", 0.08, 0.12},
      {"Audios/点击.wav", 0.02, 0.06},      {"Audios/胜利.wav", 0.6, 1.0},
      {"Audios/失败.wav", 0.5, 0.9},        {"Audios/取消.wav", 0.1, 0.2},
      {"Audios/背景音乐.opus", 12, 20},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.path);
    const Wav wav = LoadWav(c.path);
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.rate, 22050u);
    EXPECT_GE(wav.Seconds(), c.min_seconds);
    EXPECT_LE(wav.Seconds(), c.max_seconds);
    int peak = 0;
    for (int s : wav.samples) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 31000) << "too close to full scale";
    EXPECT_GT(peak, 3000) << "barely audible";
    // Starting and stopping on silence: no jump from or to zero when playback begins or ends.
    EXPECT_LE(std::abs(wav.samples.front()), 330);
    EXPECT_LE(std::abs(wav.samples.back()), 330);
  }
}

TEST_F(GeneratedAssets, MusicLoopHasNoSeamAnywhereTheJoinIncluded) {
  // Read as a circle, the loop must nowhere bend much harder than its music does: a note cut
  // off, or an end that does not run on into the start, shows as one sharp spike. The join is
  // checked like every other sample, because rotating the loop could move a seam inside it.
  const Wav wav = LoadWav("Audios/背景音乐.opus");
  const auto& s = wav.samples;
  ASSERT_GT(s.size(), 1000u);
  const size_t n = s.size();
  std::vector<int> bend(n);
  for (size_t i = 0; i < n; ++i) bend[i] = std::abs(s[(i + 1) % n] - 2 * s[i] + s[(i + n - 1) % n]);
  std::vector<int> sorted = bend;
  std::nth_element(sorted.begin(), sorted.begin() + long(n * 999 / 1000), sorted.end());
  const int usual = sorted[n * 999 / 1000];
  const auto worst = std::max_element(bend.begin(), bend.end());
  EXPECT_LE(*worst, 3 * usual) << "spike at sample " << (worst - bend.begin()) << " of " << n;
}

TEST_F(GeneratedAssets, ConnectionTonesClimbAndTheLoseSoundFalls) {
  double last = 0;
  for (int step = 1; step <= 4; ++step) {
    const Wav wav = LoadWav("Audios/连线声音_" + std::to_string(step) + ".wav");
    const double pitch = Pitch(wav.samples, 0, wav.samples.size(), wav.rate);
    EXPECT_GT(pitch, last * 1.05) << "tone " << step << " at " << pitch << " Hz after " << last << " Hz";
    last = pitch;
  }
  const Wav lose = LoadWav("Audios/失败.wav");
  const size_t window = lose.rate / 8;
  const double start = Pitch(lose.samples, 0, window, lose.rate);
  const double end = Pitch(lose.samples, lose.samples.size() - 2 * window, window, lose.rate);
  EXPECT_GT(start, end * 1.2) << start << " Hz then " << end << " Hz";
}

struct SpriteCase {
  const char* path;
  int size_x, size_y;
  // Points that must carry the white glyph and points that must not (a faint shadow may be there).
  std::vector<std::pair<int, int>> solid, clear;
};

TEST_F(GeneratedAssets, SpritesLoadAtTheirSizeWithClearCornersAndTheirGlyph) {
  const SpriteCase cases[] = {
      // target: the dot, the ring, the gap between them
      {"Elements/1000.png", 128, 128, {{64, 64}, {64, 28}}, {{64, 44}}},
      {"Elements/1001.png", 128, 128, {{64, 64}, {64, 36}, {36, 64}}, {{40, 40}}},
      {"Elements/1002.png", 128, 128, {{64, 64}, {36, 64}}, {{64, 36}, {64, 92}}},
      {"Elements/1003.png", 128, 128, {{64, 64}, {44, 44}, {84, 44}}, {{64, 36}, {36, 64}}},
      {"Elements/1004.png", 128, 128, {{64, 64}, {64, 36}, {64, 92}}, {{64, 48}, {64, 80}}},
      {"Elements/ui_round.png", 64, 64, {{32, 32}, {0, 32}, {32, 0}}, {}},
      {"Elements/ui_circle.png", 128, 128, {{64, 64}, {2, 64}}, {{10, 10}}},
      {"Elements/ui_lock.png", 96, 96, {{30, 70}}, {{48, 60}}},
      {"Elements/ui_check.png", 96, 96, {}, {}},
      {"Elements/ui_line.png", 16, 64, {{8, 0}, {8, 63}}, {}},
      {"Elements/ui_music.png", 96, 96, {}, {}},
      {"Elements/ui_help.png", 96, 96, {}, {}},
      {"Elements/ui_close.png", 96, 96, {{48, 48}}, {{48, 30}}},
      {"Elements/ui_bulb.png", 96, 96, {}, {}},
      // star: its middle and its top point, not the notch between its two lower points
      {"Elements/ui_star.png", 96, 96, {{48, 52}, {48, 22}}, {{48, 82}}},
  };
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.path);
    const auto sprite = Png::Read(A() / c.path);
    ASSERT_TRUE(sprite) << sprite.error();
    ASSERT_EQ(sprite->width, c.size_x);
    ASSERT_EQ(sprite->height, c.size_y);
    auto alpha = [&](int x, int y) { return sprite->rgba[(size_t(y) * size_t(sprite->width) + size_t(x)) * 4 + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {c.size_x - 1, 0}, {0, c.size_y - 1}, {c.size_x - 1, c.size_y - 1}})
      EXPECT_EQ(alpha(x, y), 0) << "corner " << x << "," << y;
    int solid = 0;
    for (size_t i = 3; i < sprite->rgba.size(); i += 4) solid += sprite->rgba[i] == 255;
    EXPECT_GT(solid, c.size_x * c.size_y / 20) << "hardly anything drawn";
    auto white = [&](int x, int y) { return alpha(x, y) * sprite->rgba[(size_t(y) * size_t(sprite->width) + size_t(x)) * 4] / 255; };
    for (auto [x, y] : c.solid) EXPECT_GT(white(x, y), 200) << "expected the glyph at " << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_LT(white(x, y), 30) << "expected no glyph at " << x << "," << y;
  }
}

}  // namespace
