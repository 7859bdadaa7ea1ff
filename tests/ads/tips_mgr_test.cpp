// The tips service: pooled tips that finish by their own animation, and the confirm-or-cancel
// dialog with its pending callback; also how MonoSingleton finds or makes the one instance.
#include <gtest/gtest.h>

#include "ads_scene.h"
#include "game/ui/my_button.h"
#include "runtime/core/session.h"
#include "runtime/scene/animator.h"
#include "runtime/scene/image.h"

namespace {

class Tips : public AdsScene {
protected:
  SceneObject* hint() { return tipsObject->Find("Hint"); }
  std::string DialogText(const char* child) { return hint()->Find(child)->GetComponent<Text>()->text(); }
  const std::vector<SceneObject*>& pool() { return tips->tipPool(); }
  std::string TipText(SceneObject* tip) { return tip->Find("Text")->GetComponent<Text>()->text(); }
  // The tip template's clip lasts 1.5 s.
  void PlayTipsOut() { Seconds(1.6); }
};

TEST_F(Tips, TipsArePooledAndReusedOnlyOnceFinished) {
  tips->ShowErrorMes("first");
  Frames(10);
  tips->ShowErrorMes("second");  // the first still animates: a second clone shows beside it
  ASSERT_EQ(pool().size(), 2u);
  EXPECT_TRUE(pool()[0]->activeSelf());
  EXPECT_TRUE(pool()[1]->activeSelf());
  EXPECT_EQ(TipText(pool()[0]), "first");
  EXPECT_EQ(TipText(pool()[1]), "second");
  EXPECT_EQ(pool()[1]->parent(), tipsObject->Find("TipsParent"));

  PlayTipsOut();
  tips->ShowErrorMes("third");  // both finished: the first in creation order is reused
  ASSERT_EQ(pool().size(), 2u);
  EXPECT_EQ(TipText(pool()[0]), "third");
  Frames(1);
  // Shown again, its animation starts from the beginning.
  EXPECT_LT(pool()[0]->GetComponent<Animator>()->normalizedTime(), 0.1f);
  EXPECT_EQ(tips->TakeShownTips(), (std::vector<std::string>{"first", "second", "third"}));
}

// The driver's `tips` takes the record; a session nobody asks keeps only the latest tips, oldest
// first, and a tip shows all the same.
TEST_F(Tips, ALongSessionKeepsOnlyTheLatestTipsShown) {
  const size_t shown = TipsMgr::kMaxShownTips + 10;
  for (size_t i = 0; i < shown; ++i) {
    tips->ShowErrorMes("tip " + std::to_string(i));
    if (i % 100 == 99) PlayTipsOut();  // the pool stays at the tips showing together
  }
  // The last batch took the pool's clones from the first on.
  EXPECT_EQ(TipText(pool()[(shown - 1) % 100]), "tip " + std::to_string(shown - 1));
  const std::vector<std::string> kept = tips->TakeShownTips();
  ASSERT_EQ(kept.size(), TipsMgr::kMaxShownTips);
  EXPECT_EQ(kept.front(), "tip 10");
  EXPECT_EQ(kept.back(), "tip " + std::to_string(shown - 1));
  EXPECT_TRUE(tips->TakeShownTips().empty());
}

TEST_F(Tips, TheFirstFinishedTipInCreationOrderIsTaken) {
  tips->ShowErrorMes("a");
  Seconds(1.0);
  tips->ShowErrorMes("b");
  tips->ShowErrorMes("c");
  ASSERT_EQ(pool().size(), 3u);
  // Finish the second and third only, by hand: the first is still playing.
  Frames(1);
  for (int i : {1, 2}) {
    Animator* a = pool()[size_t(i)]->GetComponent<Animator>();
    a->Advance(10);
  }
  ASSERT_LT(pool()[0]->GetComponent<Animator>()->normalizedTime(), 1.0f);
  tips->ShowErrorMes("d");
  EXPECT_EQ(pool().size(), 3u);
  EXPECT_EQ(TipText(pool()[1]), "d");
  EXPECT_EQ(TipText(pool()[2]), "c");
}

TEST_F(Tips, AnEmptyMessageStillShowsATip) {
  tips->ShowErrorMes("");
  ASSERT_EQ(pool().size(), 1u);
  EXPECT_TRUE(pool()[0]->activeSelf());
  EXPECT_EQ(TipText(pool()[0]), "");
}

TEST_F(Tips, DialogConfirmRunsThePendingCallbackOnceWhileShown) {
  int runs = 0;
  bool shown_during = false;
  tips->ShowHintConfirmOrCancel("", "确定要退出当前关卡吗？", [&] {
    ++runs;
    shown_during = hint()->activeSelf();
  });
  EXPECT_TRUE(hint()->activeSelf());
  EXPECT_EQ(DialogText("Title"), "");
  EXPECT_EQ(DialogText("Des"), "确定要退出当前关卡吗？");
  tips->OnClickConfirm();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(shown_during);
  EXPECT_FALSE(hint()->activeSelf());
  tips->OnClickConfirm();  // nothing pending now: only hides
  EXPECT_EQ(runs, 1);
}

TEST_F(Tips, DialogCasesTable) {
  struct Case {
    const char* name;
    std::function<void(TipsMgr&, int& first, int& second)> steps;
    int first, second;
  };
  const Case cases[] = {
      {"cancel drops the callback for good",
       [](TipsMgr& t, int& a, int&) {
         t.ShowHintConfirmOrCancel("", "x", [&a] { ++a; });
         t.OnClickCancel();
         t.OnClickConfirm();
       },
       0, 0},
      {"a second request replaces the first",
       [](TipsMgr& t, int& a, int& b) {
         t.ShowHintConfirmOrCancel("", "x", [&a] { ++a; });
         t.ShowHintConfirmOrCancel("T", "y", [&b] { ++b; });
         t.OnClickConfirm();
       },
       0, 1},
      {"a callback that reopens the dialog: its new callback is cleared after it returns",
       [](TipsMgr& t, int& a, int& b) {
         t.ShowHintConfirmOrCancel("", "x", [&t, &a, &b] {
           ++a;
           t.ShowHintConfirmOrCancel("", "again", [&b] { ++b; });
         });
         t.OnClickConfirm();
         t.OnClickConfirm();
       },
       1, 0},
  };
  for (const Case& c : cases) {
    int first = 0, second = 0;
    c.steps(*tips, first, second);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(second, c.second) << c.name;
    EXPECT_FALSE(hint()->activeSelf()) << c.name;
    EXPECT_FALSE(tips->hasPendingAction()) << c.name;
  }
}

TEST_F(Tips, ReplacedDialogShowsTheNewTexts) {
  tips->ShowHintConfirmOrCancel("A", "first", [] {});
  tips->ShowHintConfirmOrCancel("B", "second", [] {});
  EXPECT_EQ(DialogText("Title"), "B");
  EXPECT_EQ(DialogText("Des"), "second");
}

TEST_F(Tips, DialogButtonsAreHookedAndClickable) {
  int runs = 0;
  tips->ShowHintConfirmOrCancel("", "x", [&] { ++runs; });
  SceneObject* confirm = hint()->Find("Confirm");
  Button* b = confirm->GetComponent<MyButton>();
  ASSERT_NE(b, nullptr);
  b->OnPointerClick();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(hint()->activeSelf());
}

TEST(TipsWithoutDialog, ARequestBeforeTheDialogIsSetShowsNothingAndDropsTheCallback) {
  Runtime rt;
  SceneObject& o = rt.root().AddChild("Tips");
  TipsMgr& t = o.AddComponent<TipsMgr>();
  int runs = 0;
  t.ShowHintConfirmOrCancel("", "x", [&] { ++runs; });
  EXPECT_FALSE(t.hasPendingAction());
  t.OnClickConfirm();
  EXPECT_EQ(runs, 0);
}

TEST(MonoSingletonHolder, FindsTheSceneComponentOrMakesOne) {
  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "an active one in the scene" : "an inactive one in the scene");
    Session game;  // a game of its own, whose holder holds nothing yet
    Runtime rt;
    SceneObject& o = rt.root().AddChild("Tips");
    TipsMgr& t = o.AddComponent<TipsMgr>();  // replaces the holder's creation handling
    o.SetActive(active);
    TipsMgr* held = TipsMgr::Instance();
    if (active) {
      EXPECT_EQ(held, &t);  // found by the scene search
    } else {
      // An inactive one is not found: a new object is made.
      ASSERT_NE(held, &t);
      EXPECT_EQ(held->gameObject().name(), "TipsMgr<Singleton>");
      EXPECT_EQ(held->gameObject().parent(), &rt.root());
    }
    EXPECT_EQ(TipsMgr::Instance(), held);  // held from now on
  }
}

TEST(MonoSingletonHolder, TheHoldersOwnCreationHandlingRegisters) {
  struct Plain : MonoSingleton<Plain> {
    std::string_view TypeName() const override { return "Plain"; }
  };
  Runtime rt;
  {
    SceneObject& o = rt.root().AddChild("A");
    Plain& p = o.AddComponent<Plain>();
    o.SetActive(false);  // registered at creation, so found even now
    EXPECT_EQ(Plain::Instance(), &p);
  }
}

}  // namespace

// The tip template of the test scene sits at y = -200, 84 high, and drifts up by 90 on its way.
TEST_F(Tips, ATipNeverCoversTheControlJustClicked) {
  struct Case {
    const char* what;
    Vector2 control_pos, control_size;
    float tip_y;  // where the tip shows
  };
  const Case cases[] = {
      {"a control away from the tip's place: the template's place", {0, 300}, {200, 80}, -200},
      {"a control at the tip's place: mirrored across the middle", {0, -170}, {200, 80}, 200},
      {"a control that the drift up would reach", {0, -120}, {600, 40}, 200},
      {"a control at both places: the nearest place clear of it", {0, 0}, {600, 480}, -380},
  };
  SceneObject& control = runtime->root().Find("Canvas")->AddChild("Control");
  control.AddComponent<Image>();
  control.AddComponent<MyButton>();
  for (const Case& c : cases) {
    control.transform().localPosition = {c.control_pos.x, c.control_pos.y, 0};
    control.transform().size = c.control_size;
    const Vector2 at = WorldToScreen(control.transform().WorldCenter(), runtime->referenceSize());
    runtime->input().Down(0, at);
    runtime->input().Up(0, at);
    Frames(1);
    PlayTipsOut();
    tips->ShowErrorMes(c.what);
    SceneObject* tip = pool().back();
    EXPECT_FLOAT_EQ(tip->transform().localPosition.y, c.tip_y) << c.what;
    // From its first key frame to its last: never over the control.
    const WorldBox button = control.transform().WorldBounds();
    for (float offset : {0.0f, 20.0f, 60.0f, 90.0f}) {
      WorldBox box = tip->transform().WorldBounds();
      box.min.y += offset;
      box.max.y += offset;
      EXPECT_FALSE(box.Overlaps(button)) << c.what << " at offset " << offset;
    }
  }
  EXPECT_EQ(pool().size(), 1u) << "one tip, reused and placed anew each time";
}

TEST_F(Tips, ATipKeepsClearOfWhatTheGameGivesAndOfTheControlTogether) {
  struct Case {
    const char* what;
    std::vector<WorldBox> areas;  // world units, y up
    float tip_y;
  };
  // The tip (600 x 90, its place 200 below the middle) rises 90 along its clip; the control
  // sits above the middle, at y 250 to 350.
  const Case cases[] = {
      {"nothing to keep clear of but the control: the template's place", {}, -200},
      {"a node at the tip's place, the control at the mirrored one: the nearest place clear of both",
       {{{-40, -240}, {40, -160}}}, -100},
      {"the path across both places: the nearest place between", {{{-300, -260}, {300, -140}}, {{-300, 140}, {300, 260}}}, -80},
      {"the path over most of the screen: the one place left", {{{-300, -640}, {300, -140}}, {{-300, 60}, {300, 640}}}, -80},
  };
  SceneObject& control = runtime->root().Find("Canvas")->AddChild("Control");
  control.AddComponent<Image>();
  control.AddComponent<MyButton>();
  control.transform().localPosition = {0, 300, 0};
  control.transform().size = {200, 100};
  const Vector2 at = WorldToScreen(control.transform().WorldCenter(), runtime->referenceSize());
  runtime->input().Down(0, at);
  runtime->input().Up(0, at);
  Frames(1);
  for (const Case& c : cases) {
    tips->SetKeepClear([&c] { return c.areas; });
    PlayTipsOut();
    tips->ShowErrorMes(c.what);
    SceneObject* tip = pool().back();
    EXPECT_FLOAT_EQ(tip->transform().localPosition.y, c.tip_y) << c.what;
  }
}
