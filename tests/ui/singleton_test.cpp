// The single-instance holder: the instance is the current game's, so another game has its own and
// the first finds its own again afterwards; and threads asking at once for one not made yet get
// one instance, made once, as the holder's lock is there for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "game/common/singleton.h"
#include "game/ui/audio_mgr.h"
#include "runtime/core/session.h"
#include "runtime/loop/runtime.h"

namespace {

TEST(SingleInstance, EachGameHasItsOwn) {
  Runtime rt;
  AudioMgr::Instance().InitAudioMgr(&rt.root());
  AudioMgr::Instance().PlayEffect(AudioType::OnLine);
  {
    Session another_game;
    EXPECT_EQ(AudioMgr::Instance().AudioTrf(), nullptr);
    EXPECT_EQ(AudioMgr::Instance().NowOnlineId(), 0);
  }
  EXPECT_EQ(AudioMgr::Instance().AudioTrf(), &rt.root());
  EXPECT_EQ(AudioMgr::Instance().NowOnlineId(), 1);
}

struct SlowToMake : Singleton<SlowToMake> {
  static inline std::atomic<int> made{0};
  SlowToMake() {
    ++made;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

TEST(SingleInstance, ThreadsAskingAtOnceHaveItMadeOnce) {
  std::vector<std::thread> threads;
  std::vector<SlowToMake*> got(8);
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&got, i] { got[i] = &SlowToMake::Instance(); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(SlowToMake::made, 1);
  for (SlowToMake* s : got) EXPECT_EQ(s, &SlowToMake::Instance());
}

}  // namespace
