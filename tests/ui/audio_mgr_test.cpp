// The sound service: which clip each effect plays, the connection sounds taking turns, and the
// pool of playback sources that grows only while every source is busy.
#include <gtest/gtest.h>

#include "game/ui/audio_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/audio_source.h"
#include "runtime/loop/runtime.h"

namespace {

class Sounds : public ::testing::Test {
protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
    // The carrier already holds the background music source, as the game's root object does.
    music = &carrier.AddComponent<AudioSource>();
    music->clip = Resources::LoadClip("Audios/背景音乐");
    music->loop = true;
    music->Play();
    rt.TakeStartedClips();
    AudioMgr::Instance().InitAudioMgr(&carrier);
  }

  AudioMgr& mgr() { return AudioMgr::Instance(); }

  Runtime rt;
  SceneObject& carrier = rt.root().AddChild("Game");
  AudioSource* music = nullptr;
};

TEST_F(Sounds, EachEffectPlaysItsClip) {
  for (AudioType t : {AudioType::OnClick, AudioType::Win, AudioType::Lose, AudioType::cancel, AudioType::OnLine})
    mgr().PlayEffect(t);
  EXPECT_EQ(rt.TakeStartedClips(), (std::vector<std::string>{"Audios/点击", "Audios/胜利", "Audios/失败",
                                                             "Audios/取消", "Audios/连线声音_1"}));
}

TEST_F(Sounds, ConnectionSoundsRunOneToFourAndAround) {
  EXPECT_EQ(mgr().NowOnlineId(), 0);
  for (int i = 0; i < 6; ++i) {
    mgr().PlayEffect(AudioType::OnLine);
    mgr().PlayEffect(AudioType::OnClick);  // other effects do not move the count
    rt.Frame(1.0);                         // and neither do time and the pool's reuse
  }
  std::vector<std::string> online;
  for (auto& clip : rt.TakeStartedClips())
    if (clip != "Audios/点击") online.push_back(clip);
  EXPECT_EQ(online, (std::vector<std::string>{"Audios/连线声音_1", "Audios/连线声音_2", "Audios/连线声音_3",
                                              "Audios/连线声音_4", "Audios/连线声音_1", "Audios/连线声音_2"}));
  EXPECT_EQ(mgr().NowOnlineId(), 2);
}

TEST_F(Sounds, OverlappingEffectsGetTheirOwnSourcesAfterTheMusic) {
  mgr().PlayEffect(AudioType::OnLine);
  mgr().PlayEffect(AudioType::Win);
  ASSERT_EQ(mgr().Audios().size(), 2u);
  EXPECT_NE(mgr().Audios()[0], mgr().Audios()[1]);
  EXPECT_TRUE(mgr().Audios()[0]->isPlaying());
  EXPECT_TRUE(mgr().Audios()[1]->isPlaying());
  EXPECT_EQ(mgr().Audios()[0]->clip->path, "Audios/连线声音_1");
  EXPECT_EQ(mgr().Audios()[1]->clip->path, "Audios/胜利");
  // The music stays the carrier's first source and is never taken for an effect.
  EXPECT_EQ(carrier.GetComponent<AudioSource>(), music);
  EXPECT_EQ(music->clip->path, "Audios/背景音乐");
}

TEST_F(Sounds, AFinishedSourceIsReused) {
  mgr().PlayEffect(AudioType::OnClick);
  AudioSource* first = mgr().GetAudioSource();  // nothing busy yet beyond the click
  ASSERT_EQ(mgr().Audios().size(), 2u);         // the click was playing, so this one is new
  EXPECT_NE(first, mgr().Audios()[0]);
  rt.Frame(0.5);  // the click (0.04 s) has ended
  mgr().PlayEffect(AudioType::Lose);
  EXPECT_EQ(mgr().Audios().size(), 2u);
  EXPECT_EQ(mgr().Audios()[0]->clip->path, "Audios/失败");  // the first free source, in list order
  EXPECT_TRUE(mgr().Audios()[0]->isPlaying());
}

TEST_F(Sounds, AMissingClipStartsASilentSource) {
  Resources::SetRoot(NUMPATH_TEST_DATA);  // no Audios here
  LogCapture log;
  mgr().PlayEffect(AudioType::Win);
  EXPECT_TRUE(rt.TakeStartedClips().empty());
  ASSERT_EQ(mgr().Audios().size(), 1u);
  EXPECT_EQ(mgr().Audios()[0]->clip, nullptr);
  EXPECT_FALSE(mgr().Audios()[0]->isPlaying());
  EXPECT_TRUE(log.Take().empty());  // the service reports nothing
}

TEST_F(Sounds, TheRecordOfStartedClipsKeepsTheLatestOnly) {
  // A long session that nobody asks what it heard keeps a bounded record.
  for (size_t i = 0; i < Runtime::kMaxStartedClips + 10; ++i) AudioMgr::Instance().PlayEffect(i % 2 ? AudioType::Win : AudioType::Lose);
  const std::vector<std::string> heard = rt.TakeStartedClips();
  ASSERT_EQ(heard.size(), Runtime::kMaxStartedClips);
  EXPECT_EQ(heard.back(), "Audios/胜利");  // the last one, Win
  EXPECT_EQ(rt.TakeStartedClips(), std::vector<std::string>{});
}

TEST(SoundsWithoutCarrier, NothingPlaysAndTheGameGoesOn) {
  Debug::SetEcho(false);
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  Runtime rt;
  LogCapture log;
  AudioMgr::Instance().PlayEffect(AudioType::OnClick);
  EXPECT_TRUE(rt.TakeStartedClips().empty());
  EXPECT_TRUE(AudioMgr::Instance().Audios().empty());
  EXPECT_EQ(log.Take().size(), 1u);
}

}  // namespace
