#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/animator.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/button.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/image.h"
#include "runtime/loop/runtime.h"

namespace {

struct Recorder : Behaviour {
  std::vector<std::string>* events = nullptr;
  std::string_view TypeName() const override { return "Recorder"; }
  void OnCreate() override { if (events) events->push_back("create"); }
  void OnFirstFrame() override { events->push_back("first"); }
  void OnFrame() override { events->push_back("frame"); }
};

// Steps of a routine, stamped with the frame they ran in.
struct Steps : Behaviour {
  std::vector<std::string> log;
  std::string_view TypeName() const override { return "Steps"; }
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

  Routine FrameThenSeconds(float seconds) {
    Note("first");
    co_await NextFrame{};
    Note("second");
    co_await WaitSeconds{seconds};
    Note("third");
  }
  Routine Forever(std::string name) {
    for (;;) {
      Note(name);
      co_await NextFrame{};
    }
  }
  Routine StopsItself() {
    Note("before");
    co_await NextFrame{};
    StopRoutine("self");
    Note("after stop");  // the current step still ends normally
    co_await NextFrame{};
    Note("never");
  }
};

TEST(Routines, FirstStepAtOnceThenFrameThenSeconds) {
  Runtime rt;
  auto& s = rt.root().AddComponent<Steps>();
  rt.Frame(0.1);  // frame 1
  s.StartRoutine("r", s.FrameThenSeconds(0.25f));
  EXPECT_EQ(s.log, (std::vector<std::string>{"first@1"}));
  rt.Frame(0.1);  // frame 2, t=0.2: second; waits until t >= 0.45
  rt.Frame(0.2);  // t=0.4
  rt.Frame(0.01); // t=0.41
  EXPECT_EQ(s.log.back(), "second@2");
  rt.Frame(0.3);  // t=0.71: third, on uneven steps
  EXPECT_EQ(s.log, (std::vector<std::string>{"first@1", "second@2", "third@5"}));
  EXPECT_FALSE(s.IsRoutineRunning("r"));
}

TEST(Routines, StopByNameRestartAndSelfStop) {
  Runtime rt;
  auto& s = rt.root().AddComponent<Steps>();
  s.StopRoutine("nothing");  // stopping what does not run does nothing
  s.StartRoutine("loop", s.Forever("a"));
  rt.Frame(1.0 / 60);
  s.StartRoutine("loop", s.Forever("b"));  // a restart replaces the running one
  rt.Frame(1.0 / 60);
  s.StopRoutine("loop");
  rt.Frame(1.0 / 60);
  EXPECT_EQ(s.log, (std::vector<std::string>{"a@0", "a@1", "b@1", "b@2"}));
  EXPECT_EQ(rt.routines().Count(), 0u);

  s.log.clear();
  s.StartRoutine("self", s.StopsItself());
  for (int i = 0; i < 3; ++i) rt.Frame(1.0 / 60);
  EXPECT_EQ(s.log, (std::vector<std::string>{"before@3", "after stop@4"}));
  EXPECT_EQ(rt.routines().Count(), 0u);
}

TEST(FrameLoop, CreationFirstFrameAndFrames) {
  Runtime rt;
  std::vector<std::string> events;
  SceneObject& hidden = rt.root().AddChild("Hidden");
  hidden.SetActive(false);
  auto& r = hidden.AddComponent<Recorder>();
  r.events = &events;
  rt.Frame(0.016);
  EXPECT_TRUE(events.empty()) << "nothing runs on an inactive object";
  hidden.SetActive(true);
  rt.Frame(0.016);
  rt.Frame(0.016);
  EXPECT_EQ(events, (std::vector<std::string>{"create", "first", "frame"}));
}

// Work that waits for the first frame, given at creation and on the first frame, some of it
// giving more.
struct Deferrer : Behaviour {
  std::vector<std::string>* events = nullptr;
  std::string_view TypeName() const override { return "Deferrer"; }
  void Note(const std::string& what) { events->push_back(what + "@" + std::to_string(Time::frameCount())); }
  void OnCreate() override { Stage::AfterFirstFrame([this] { Note("from creation"); }); }
  void OnFirstFrame() override {
    Note("first frame");
    Stage::AfterFirstFrame([this] {
      Note("from the first frame");
      Stage::AfterFirstFrame([this] { Note("given by that"); });
    });
  }
  void OnFrame() override { Note("frame"); }
};

TEST(FrameLoop, WorkForAfterTheFirstFrameRunsOnceItIsOutInTheOrderGiven) {
  std::vector<std::string> events;
  {
    Runtime rt;
    rt.root().AddChild("Deferrer").AddComponent<Deferrer>().events = &events;
    rt.FirstFrameOut();
    EXPECT_TRUE(events.empty()) << "nothing waits less than the first frame";
    rt.Frame(0.016);
    EXPECT_EQ(events, std::vector<std::string>{"first frame@1"});
    rt.Frame(0.016);
    rt.Frame(0.016);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"first frame@1", "from creation@1", "from the first frame@1", "given by that@1",
                                              "frame@2", "frame@3"}));
  // A driver, or the backend once the frame is drawn, says it is out before the next frame.
  events.clear();
  {
    Runtime rt;
    rt.root().AddChild("Deferrer").AddComponent<Deferrer>().events = &events;
    rt.Frame(0.016);
    rt.FirstFrameOut();
    EXPECT_EQ(events.size(), 4u);
  }
  // A runtime that ends before its second frame still runs it, and without a runtime it runs
  // at once.
  events.clear();
  {
    Runtime rt;
    rt.root().AddChild("Deferrer").AddComponent<Deferrer>().events = &events;
  }
  EXPECT_EQ(events, std::vector<std::string>{"from creation@0"});
  bool ran = false;
  Stage::AfterFirstFrame([&ran] { ran = true; });
  EXPECT_TRUE(ran);
}

// Records, within frames, the pointer events and the frame handler's view of the release.
struct Node : Behaviour, PointerHandler {
  std::vector<std::string>* events;
  std::string label;
  Node(std::vector<std::string>* e, std::string l) : events(e), label(std::move(l)) {}
  std::string_view TypeName() const override { return "Node"; }
  bool WantsPointerEnter() const override { return true; }
  bool WantsPointerClick() const override { return true; }
  void OnPointerEnter() override { events->push_back("enter " + label); }
  void OnPointerClick() override { events->push_back("click " + label); }
};
struct ReleaseWatcher : Behaviour {
  std::vector<std::string>* events;
  explicit ReleaseWatcher(std::vector<std::string>* e) : events(e) {}
  std::string_view TypeName() const override { return "ReleaseWatcher"; }
  void OnFrame() override {
    if (Runtime::Current()->input().PrimaryReleasedThisFrame()) events->push_back("released");
  }
};

SceneObject& AddNode(Runtime& rt, std::vector<std::string>& events, const char* name, float x) {
  SceneObject& n = rt.root().AddChild(name);
  n.transform().localPosition = {x, 0, 0};
  n.AddComponent<Image>();
  n.AddComponent<Node>(&events, name);
  // A child covering part of the node: hits on it go to the node's handler.
  SceneObject& icon = n.AddChild("Icon");
  icon.transform().size = {40, 40};
  icon.AddComponent<Image>();
  return n;
}

TEST(PointerInput, EnterClickAndReleaseOrderWithinFrames) {
  Runtime rt;
  std::vector<std::string> events;
  rt.root().AddComponent<ReleaseWatcher>(&events);
  AddNode(rt, events, "A", -150);
  AddNode(rt, events, "B", 150);
  rt.Frame(0.016);  // first frames of the behaviours
  auto at = [&](float x, float y) { return WorldToScreen({x, y, 0}, rt.referenceSize()); };

  rt.input().Down(0, at(-150, 0));
  rt.Frame(0.016);
  rt.input().Move(0, at(-140, 10));  // onto A's icon: the same handler, no second enter
  rt.Frame(0.016);
  rt.input().Move(0, at(0, 0));      // empty space
  rt.input().Move(0, at(150, 0));    // onto B
  rt.Frame(0.016);
  rt.input().Up(0, at(150, 0));      // up on B, which it did not go down on: no click
  rt.Frame(0.016);
  EXPECT_EQ(events, (std::vector<std::string>{"enter A", "enter B", "released"}));

  events.clear();
  rt.input().Down(0, at(150, 0));
  rt.input().Up(0, at(150, 5));
  rt.Frame(0.016);
  EXPECT_EQ(events, (std::vector<std::string>{"enter B", "click B", "released"}))
      << "events of the frame come before the frame handlers";

  events.clear();
  rt.input().Move(0, at(-150, 0));  // no enter while the pointer is up
  rt.Frame(0.016);
  EXPECT_TRUE(events.empty());
}

TEST(PointerInput, AControlIsHeldWhileThePointerThatWentDownOnItStaysOverIt) {
  Runtime rt;
  SceneObject& ok = rt.root().AddChild("OK");
  ok.transform().size = {100, 100};
  ok.AddComponent<Image>();
  auto& button = ok.AddComponent<Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  SceneObject& label = ok.AddChild("Label");  // a child of the control holds the control
  label.transform().size = {40, 20};
  label.AddComponent<Image>();
  auto at = [&](float x, float y) { return WorldToScreen({x, y, 0}, rt.referenceSize()); };
  auto step = [&](auto event, bool held_after, const char* what) {
    event();
    rt.Frame(0.016);
    EXPECT_EQ(button.held(), held_after) << what;
  };

  step([&] { rt.input().Down(0, at(0, 0)); }, true, "down on its label");
  step([&] { rt.input().Move(0, at(30, 30)); }, true, "moved about on it");
  step([&] { rt.input().Move(0, at(200, 0)); }, false, "moved off");
  step([&] { rt.input().Move(0, at(-30, 0)); }, true, "back over it");
  step([&] { rt.input().Down(1, at(10, 0)); }, true, "a second finger on it too");
  step([&] { rt.input().Up(1, at(10, 0)); }, true, "that finger lifts; the first still holds it");
  EXPECT_EQ(clicks, 1);
  step([&] { rt.input().Up(0, at(-30, 0)); }, false, "up");
  EXPECT_EQ(clicks, 2);
  step([&] { rt.input().Down(0, at(300, 0)); }, false, "down beside it");
  step([&] { rt.input().Move(0, at(0, 0)); }, false, "a pointer that went down elsewhere does not hold it");
  step([&] { rt.input().Up(0, at(0, 0)); }, false, "nor does its release click it");
  EXPECT_EQ(clicks, 2);
}

TEST(PointerInput, TopmostTargetWins) {
  SceneObject root;
  SceneObject& under = root.AddChild("Under");
  under.AddComponent<Image>();
  SceneObject& over = root.AddChild("Over");
  over.AddComponent<Image>();
  SceneObject& child = under.AddChild("Child");
  child.AddComponent<Image>();
  EXPECT_EQ(PointerInput::HitTest(root, {0, 0, 0}), &over) << "later siblings over earlier";
  over.SetActive(false);
  EXPECT_EQ(PointerInput::HitTest(root, {0, 0, 0}), &child) << "children over parents";
  child.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(PointerInput::HitTest(root, {0, 0, 0}), &under);
  EXPECT_EQ(PointerInput::HitTest(root, {500, 0, 0}), nullptr);
}

// A full-screen cover (as an advertisement in front of the game): the game's clock, frames,
// routines and queued reports stand still while the platform's clock and steps run on.
TEST(Pause, TheGameStandsStillUnderACoverWhileThePlatformClockRuns) {
  Runtime rt;
  std::vector<std::string> events;
  rt.root().AddComponent<Recorder>().events = &events;
  auto& s = rt.root().AddComponent<Steps>();
  SceneObject& cover = rt.root().AddChild("Cover");
  const double dt = 1.0 / 60;
  rt.Frame(dt);  // frame 1
  s.StartRoutine("r", s.FrameThenSeconds(1.0f));
  rt.Frame(dt);  // frame 2: second; third due at game time 2/60 + 1
  std::vector<std::string> platform_steps;
  rt.platformLoop().After(&rt, 0.5, [&] { platform_steps.push_back("load@" + std::to_string(rt.platformLoop().frame())); });
  // The first queued report puts the cover up; the one after it waits for the game to go on.
  rt.mainThread().Post([&] {
    events.push_back("shown");
    rt.PauseUnder(cover);
  });
  rt.mainThread().Post([&] { events.push_back("report after the show"); });
  rt.Frame(dt);  // frame 3
  const double game_time = rt.time();
  const uint64_t game_frame = rt.frameCount();
  events.clear();
  for (int i = 0; i < 120; ++i) rt.Frame(dt);
  EXPECT_TRUE(events.empty()) << "no frame handler and no queued report runs while paused";
  EXPECT_EQ(rt.time(), game_time);
  EXPECT_EQ(rt.frameCount(), game_frame);
  EXPECT_EQ(s.log, (std::vector<std::string>{"first@1", "second@2"}));
  EXPECT_EQ(platform_steps, (std::vector<std::string>{"load@32"})) << "the platform's step ran on its clock";
  EXPECT_NEAR(rt.platformLoop().time(), 123 * dt, 1e-9);

  rt.Resume();
  rt.Frame(dt);
  EXPECT_EQ(events, (std::vector<std::string>{"frame", "report after the show"}));
  // The routine's wait does not jump: its second ends 59 game frames after it began, pause or not.
  for (int i = 0; i < 57; ++i) rt.Frame(dt);
  EXPECT_EQ(s.log.back(), "second@2");
  rt.Frame(dt);
  EXPECT_EQ(s.log.back(), "third@" + std::to_string(game_frame + 59));
}

TEST(Pause, PointerEventsGoToTheCoverAloneAndATouchItTookEndsForTheGame) {
  Runtime rt;
  std::vector<std::string> events;
  rt.root().AddComponent<ReleaseWatcher>(&events);
  AddNode(rt, events, "A", -150);
  AddNode(rt, events, "B", 150);
  SceneObject& cover = rt.root().AddChild("Cover");
  cover.transform().size = rt.referenceSize();
  cover.AddComponent<Image>();
  SceneObject& close = cover.AddChild("Close");
  close.transform().localPosition = {150, 300, 0};
  close.AddComponent<Image>();
  close.AddComponent<Node>(&events, "Close");
  cover.SetActive(false);
  rt.Frame(0.016);
  auto at = [&](float x, float y) { return WorldToScreen({x, y, 0}, rt.referenceSize()); };

  rt.input().Down(0, at(-150, 0));  // a drag on A when the cover comes up
  rt.Frame(0.016);
  cover.SetActive(true);
  rt.PauseUnder(cover);
  rt.input().Move(0, at(150, 0));  // over B, under the cover
  rt.input().Up(0, at(150, 0));
  rt.input().InjectRelease();
  rt.input().Down(0, at(150, 300));  // a tap on the cover's close button
  rt.input().Up(0, at(150, 300));
  rt.input().Down(0, at(-150, 0));  // a touch on the cover over A, held
  rt.Frame(0.016);
  EXPECT_FALSE(rt.input().PrimaryReleasedThisFrame());
  rt.Frame(0.016);
  EXPECT_EQ(events, (std::vector<std::string>{"enter A", "enter Close", "click Close"}));

  events.clear();
  cover.SetActive(false);
  rt.Resume();
  rt.input().Move(0, at(150, 0));  // the touch that went down on the cover stays the cover's
  rt.input().Up(0, at(150, 0));
  rt.Frame(0.016);
  rt.input().Down(0, at(150, 0));  // the game has the pointer again
  rt.input().Up(0, at(150, 0));
  rt.Frame(0.016);
  // The drag the cover took ended for the game: its first frame again notes the release.
  EXPECT_EQ(events, (std::vector<std::string>{"released", "enter B", "click B", "released"}));
}

// What a device hears of each source, from what the runtime tells its audio output.
struct Device : AudioOutput {
  std::map<const AudioSource*, std::string> state;
  void Play(const AudioSource& s) override { state[&s] = "heard"; }
  void Pause(const AudioSource& s) override {
    if (state[&s] == "heard") state[&s] = "paused";
  }
  void Resume(const AudioSource& s) override {
    if (state[&s] == "paused") state[&s] = "heard";
  }
  void Stop(const AudioSource& s) override { state[&s] = "silent"; }
  void Forget(const AudioSource& s) override { state.erase(&s); }
  bool Heard(const AudioSource& s) { return state.count(&s) && state[&s] == "heard"; }
};

// Under a cover the device has the sound: nothing the game plays is heard, whatever it does to
// its sources meanwhile, and when the game goes on each source is heard again exactly when the
// game's own state says it plays; that state is never touched by the pause.
TEST(Pause, TheDeviceTakesTheSoundUnderACoverAndGivesItBackAsTheGameLeftIt) {
  struct Case {
    const char* name;
    const char* before;  // what the game did to the source before the cover came up
    const char* under;   // and while it was up
    bool heard_after;
  } table[] = {
      {"music that plays", "play", "", true},
      {"music switched off", "play pause", "", false},
      {"started under the cover", "", "play", true},
      {"resumed under the cover", "play pause", "unpause", true},
      {"paused under the cover", "play", "pause", false},
      {"stopped under the cover", "play", "stop", false},
      {"never played", "", "", false},
  };
  const AudioClip clip{"Audios/music", "music.wav", 10};
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    Device device;  // outlives the runtime, whose sources it hears to the end
    Runtime rt;
    rt.SetAudioOutput(&device);
    SceneObject& cover = rt.root().AddChild("Cover");
    auto& source = rt.root().AddChild("Music").AddComponent<AudioSource>();
    source.clip = &clip;
    source.loop = true;
    auto act = [&](const char* ops) {
      std::istringstream words(ops);
      for (std::string op; words >> op;) {
        if (op == "play") source.Play();
        else if (op == "pause") source.Pause();
        else if (op == "unpause") source.UnPause();
        else if (op == "stop") source.Stop();
      }
    };
    act(c.before);
    rt.Frame(0.5);
    const bool playing = source.isPlaying(), paused = source.isPaused();
    const double at = source.time();

    rt.PauseUnder(cover);
    EXPECT_EQ(source.isPlaying(), playing) << "the game's view of its source does not change";
    EXPECT_EQ(source.isPaused(), paused);
    act(c.under);
    rt.Frame(0.5);
    rt.PauseUnder(cover);  // a second pause changes nothing
    rt.Frame(0.5);
    EXPECT_FALSE(device.Heard(source)) << "nothing is heard under the cover";
    if (std::string_view(c.under).empty()) {
      EXPECT_EQ(source.time(), at) << "the clip stands still";
    }

    rt.Resume();
    EXPECT_EQ(device.Heard(source), c.heard_after);
    EXPECT_EQ(device.Heard(source), source.isPlaying());
    rt.Frame(0.5);
    EXPECT_EQ(device.Heard(source), c.heard_after);
  }
}

TEST(FrameLoop, APanelShownByAFrameHandlerIsLaidOutBeforeTheFrameIsDrawn) {
  struct Shower : Behaviour {
    SceneObject* panel = nullptr;
    std::string_view TypeName() const override { return "Shower"; }
    void OnFrame() override { panel->SetActive(true); }
  };
  Runtime rt;
  SceneObject& panel = rt.root().AddChild("Panel");
  panel.transform().size = {400, 100};
  auto& grid = panel.AddComponent<GridLayout>();
  grid.cellSize = {100, 100};
  grid.columns = 2;
  grid.centerLastRow = true;
  SceneObject& button = panel.AddChild("Only");
  panel.SetActive(false);
  rt.root().AddComponent<Shower>().panel = &panel;
  button.transform().localPosition = {-55, 0, 0};
  rt.Frame(0.016);  // first frame
  EXPECT_FALSE(panel.activeSelf());
  rt.Frame(0.016);  // the handler shows the panel
  EXPECT_EQ(button.transform().localPosition.x, 0) << "laid out in the frame it was shown";
}

TEST(Animators, RestartWhenTheirObjectBecomesActive) {
  Runtime rt;
  SceneObject& tip = rt.root().AddChild("Tip");
  auto& a = tip.AddComponent<Animator>();
  a.length = 0.5f;
  for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);
  EXPECT_GT(a.normalizedTime(), 1.0f);
  tip.SetActive(false);
  tip.SetActive(true);
  EXPECT_EQ(a.normalizedTime(), 0.0f) << "seen as restarted in the same frame";
}

TEST(Animators, AClipThatWaitsRestsAtItsEndUntilPlayed) {
  Runtime rt;
  SceneObject& node = rt.root().AddChild("Node");
  auto& shake = node.AddComponent<Animator>();
  shake.clip = "Shake";
  shake.SetPlayOnActive(false);
  shake.length = 0.2f;
  shake.keys = {{0, 1, 0, 1, 0}, {0.1f, 1, 0, 1.5f, 8}, {0.2f, 1, 0, 1, 0}};
  auto at_rest = [&] { return shake.offsetX() == 0 && shake.scale() == 1; };
  rt.Frame(0.05);
  EXPECT_TRUE(at_rest()) << "not played by becoming active";
  shake.Play();
  rt.Frame(0.1);
  EXPECT_FLOAT_EQ(shake.offsetX(), 8);
  EXPECT_FLOAT_EQ(shake.scale(), 1.5f);
  rt.Frame(0.1);
  EXPECT_TRUE(at_rest());
  node.SetActive(false);
  node.SetActive(true);
  rt.Frame(0.05);
  EXPECT_TRUE(at_rest()) << "shown again, it still waits";
}

TEST(Resources, PathsCannotLeaveTheRoot) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("numpath-res-" + std::to_string(::getpid()));
  fs::create_directories(dir / "root/Tables");
  std::ofstream(dir / "root/Tables/a.json") << "{}";
  std::ofstream(dir / "secret.json") << "x";
  Resources::SetRoot(dir / "root");
  const std::string absolute = (dir / "secret").string();  // kept alive for the cases below
  struct Case { const char* path; bool found; };
  for (Case c : {Case{"Tables/a", true}, Case{"Tables/../Tables/a", false}, Case{"../secret", false},
                 Case{absolute.c_str(), false}, Case{"Tables\\a", false}, Case{"Tables/", false},
                 Case{"", false}, Case{"./Tables/a", false}, Case{"Tables/missing", false}})
    EXPECT_EQ(Resources::LoadText(c.path).has_value(), c.found) << c.path;
  Resources::SetRoot(".");
  fs::remove_all(dir);
}

}  // namespace
