// The click-sound button: every click plays the click sound, and the listeners run only when
// the button could be clicked.
#include <gtest/gtest.h>

#include "game/ui/audio_mgr.h"
#include "game/ui/my_button.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/input/pointer_input.h"
#include "runtime/resources/resources.h"
#include "runtime/loop/runtime.h"

namespace {

TEST(ClickSoundButton, PlaysTheClickThenTheStandardHandling) {
  Debug::SetEcho(false);
  struct Case { const char* what; bool interactable; bool active; int calls; };
  const Case cases[] = {{"clickable", true, true, 1}, {"not interactable", false, true, 0}, {"hidden", true, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session game;  // a fresh sound service for each case
    Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
    Runtime rt;
    AudioMgr::Instance().InitAudioMgr(&rt.root());
    SceneObject& go = rt.root().AddChild("Answer");
    auto& button = go.AddComponent<MyButton>();
    int calls = 0;
    std::vector<std::string> heard;
    button.AddListener([&] {
      ++calls;
      heard = rt.TakeStartedClips();  // the click sound has started by the time a listener runs
    });
    button.interactable = c.interactable;
    go.SetActive(c.active);
    PointerInput::DeliverClick(go);
    EXPECT_EQ(calls, c.calls);
    if (c.calls) {
      EXPECT_EQ(heard, (std::vector<std::string>{"Audios/点击"}));
    } else {
      EXPECT_EQ(rt.TakeStartedClips(), (std::vector<std::string>{"Audios/点击"}));
    }
  }
}

TEST(ClickSoundButton, AClonedButtonStillClicksWithSound) {
  Debug::SetEcho(false);
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  Runtime rt;
  AudioMgr::Instance().InitAudioMgr(&rt.root());
  SceneObject& original = rt.root().AddChild("Level");
  original.AddComponent<MyButton>().interactable = false;
  SceneObject& copy = SceneObject::Instantiate(original, rt.root());
  auto* button = copy.GetComponent<MyButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(button->ListenerCount(), 0u);
  PointerInput::DeliverClick(copy);
  EXPECT_EQ(rt.TakeStartedClips(), (std::vector<std::string>{"Audios/点击"}));
}

}  // namespace
