// The game's sound under the answer's video, as a phone plays it: while the video is in front,
// nothing of the game (its music, the click that asked for the video) is heard; when its close
// button is tapped the music goes on, unless the player had switched it off, and the music
// switch keeps what the player chose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "app/headless_driver.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"

namespace fs = std::filesystem;

namespace {

// What the device hears of each source, from what the game's runtime tells its audio output.
struct Device : AudioOutput {
  std::map<const AudioSource*, bool> heard;
  void Play(const AudioSource& s) override { heard[&s] = true; }
  void Pause(const AudioSource& s) override { heard[&s] = false; }
  void Resume(const AudioSource& s) override {
    if (heard.count(&s)) heard[&s] = true;
  }
  void Stop(const AudioSource& s) override { heard[&s] = false; }
  void Forget(const AudioSource& s) override { heard.erase(&s); }
  // Sources heard now: the device plays them and their clip has not run out.
  size_t HeardCount() const {
    size_t n = 0;
    for (auto& [s, on] : heard) n += on && s->isPlaying();
    return n;
  }
};

}  // namespace

TEST(VideoSound, TheVideoTakesTheGamesSoundAndGivesTheMusicBackAsThePlayerLeftIt) {
  struct Case {
    bool switched_off;
  } table[] = {{false}, {true}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.switched_off ? "music switched off" : "music on");
    const fs::path data = fs::temp_directory_path() / ("numpath-video-sound-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Debug::SetEcho(false);
    RegisterHeadlessDriverCommands();
    SessionOptions options;
    options.assets = NUMPATH_SOURCE_DIR "/tests/data/game";
    options.data_dir = data.string();
    Device device;
    {
      GameSession session(options);
      session.runtime().SetAudioOutput(&device);
      ASSERT_TRUE(session.Start());
      LogCapture log;
      StringDriverOutput printed;
      Driver driver(session, printed, log);
      FixedStepFrames frames(session.runtime());
      auto run = [&](const std::string& commands) {
        std::istringstream lines(commands);
        for (std::string line; std::getline(lines, line);) driver.RunLine(line, frames);
        EXPECT_FALSE(driver.failed()) << printed.str();
      };
      GameMgr& game = *session.ControllerObject().GetComponent<GameMgr>();
      const AudioSource& music = *session.ControllerObject().GetComponent<AudioSource>();

      run("frames 1\nclick Choice_Hard/Easy\nlevel 1");
      if (c.switched_off) run("click BG/Music");
      ASSERT_EQ(device.heard[&music], !c.switched_off);
      run("click BG/Answer\nwait 1");
      ASSERT_TRUE(session.runtime().paused()) << "the video shows";
      const double music_at = music.time();
      run("wait 6");
      EXPECT_EQ(device.HeardCount(), 0u) << "nothing of the game is heard under the video";
      EXPECT_EQ(music.time(), music_at) << "the music stands where the video found it";
      EXPECT_EQ(music.isPlaying(), !c.switched_off) << "the game's own view of its music is untouched";

      run("click /AdOverlay/Close");
      EXPECT_FALSE(session.runtime().paused());
      EXPECT_EQ(device.heard[&music], !c.switched_off);
      EXPECT_EQ(game.isPlayMusic, !c.switched_off) << "the music switch keeps the player's choice";
      run("frames 30");
      if (!c.switched_off) {
        EXPECT_NEAR(music.time(), music_at + 0.5, 0.02) << "the music goes on from where it stood";
      } else {
        run("click BG/Music");
        EXPECT_TRUE(device.heard[&music]) << "switched on again, it is heard";
      }
    }
    fs::remove_all(data);
  }
}
