// Every text the game shows stays inside its own rectangle, measured in the picture as windows of
// several sizes show it (a phone's portrait, a small phone, a desktop's landscape with bars, the
// reference screen): the tier choice locked and open, the level lists, the challenge panel with
// the widest record, the play screen of each tier with its longest title and the clock, the
// help, the tips and the dialog, and the result panels with the sum of every shipped board's
// answer path written as a win and as a loss, and a challenge run's end. A text is found in the
// picture by what drawing it changes; every pixel it changes lies in its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "backend/common/letterbox.h"
#include "backend/headless/software_fonts.h"
#include "backend/headless/software_renderer.h"
#include "game/board/player_data.h"
#include "game/common/mono_singleton.h"
#include "game/flow/game_mgr.h"
#include "game/model/number_list.h"
#include "game/model/path_texts.h"
#include "game/model/tiers.h"
#include "game/ui/tips_mgr.h"
#include "runtime/input/pointer_input.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/text.h"
#include "sdk/ad_platform.h"
#include "shipped_boards.h"
#include "test_game.h"

namespace {
struct WindowSize {
  int width, height;
};
constexpr WindowSize kSizes[] = {{390, 844}, {360, 640}, {1280, 800}, {720, 1280}};
// The sums of every shipped board are measured at the smaller sizes, where rounding to whole
// pixels weighs most, and in the wide window.
constexpr std::span<const WindowSize> kBoardSizes{kSizes, 3};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool Same(const Picture& o, int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return rgba[i] == o.rgba[i] && rgba[i + 1] == o.rgba[i + 1] && rgba[i + 2] == o.rgba[i + 2];
  }
};

Picture Draw(SceneObject& root, const Letterbox& box, WindowSize size) {
  DrawList list;
  list.Build(root);
  SoftwareRenderer renderer = SoftwareRenderer::InWindow(size.width, size.height, box);
  renderer.Clear({0, 0, 0, 1});
  renderer.Draw(list, &SoftwareFonts::Shared());
  return {renderer.width(), renderer.height(), renderer.pixels()};
}

// The path of an object below the root, for the messages.
std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name() + "/" + path;
  return path;
}

class TextFit {
public:
  explicit TextFit(GameSession& session) : session_(session) {}

  // Every text now shown below the root, measured at every size.
  void Check(const std::string& screen) {
    std::vector<Text*> texts;
    session_.runtime().root().GetComponentsInChildren(texts);
    Check(screen, texts);
  }
  // The texts at these paths below the controller.
  void Check(const std::string& screen, const std::vector<std::string>& paths, std::span<const WindowSize> sizes = kSizes) {
    std::vector<Text*> texts;
    for (const std::string& path : paths)
      if (SceneObject* o = session_.ControllerObject().Find(path))
        if (Text* t = o->GetComponent<Text>()) texts.push_back(t);
    Check(screen, texts, sizes);
  }
  void Check(const std::string& screen, std::vector<Text*> texts, std::span<const WindowSize> sizes = kSizes) {
    Runtime& rt = session_.runtime();
    std::erase_if(texts, [](const Text* t) { return !t->gameObject().activeInHierarchy() || t->text().empty() || t->color.a <= 0; });
    ASSERT_FALSE(texts.empty()) << screen << ": no text shown";
    for (const WindowSize size : sizes) {
      const Letterbox box = Letterbox::Fit({float(size.width), float(size.height)}, rt.referenceSize());
      const Picture all = Draw(rt.root(), box, size);
      for (Text* text : texts) {
        const float alpha = text->color.a;
        text->color.a = 0;
        const Picture without = Draw(rt.root(), box, size);
        text->color.a = alpha;
        // The rectangle in the window's pixels, a pixel of give at each edge for the edge pixels
        // a glyph's anti-aliasing shares with its neighbour.
        const WorldBox world = text->gameObject().transform().WorldBounds();
        const Vector2 lo = box.ToOutput(WorldToScreen({world.min.x, world.max.y, 0}, rt.referenceSize()));
        const Vector2 hi = box.ToOutput(WorldToScreen({world.max.x, world.min.y, 0}, rt.referenceSize()));
        int changed = 0;
        for (int y = 0; y < all.height; ++y)
          for (int x = 0; x < all.width; ++x) {
            if (all.Same(without, x, y)) continue;
            ++changed;
            const bool inside = x >= std::floor(lo.x) - 1 && x < std::ceil(hi.x) + 1 && y >= std::floor(lo.y) - 1 && y < std::ceil(hi.y) + 1;
            if (!inside) {
              ADD_FAILURE() << screen << " at " << size.width << "x" << size.height << ": \"" << text->text() << "\" ("
                            << PathOf(text->gameObject()) << ", drawn at " << text->fontSize() << ") runs out of its rectangle "
                            << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y << " at " << x << "," << y;
              return;
            }
          }
        ++measured_;
        if (changed == 0) {
          ++unseen_;  // covered by what is drawn over it
          if (std::getenv("NUMPATH_TEXT_FIT_UNSEEN")) std::printf("unseen: %s %s\n", screen.c_str(), PathOf(text->gameObject()).c_str());
        }
        smallest_ = std::min(smallest_, text->fontSize());
      }
    }
  }

  int measured() const { return measured_; }
  int unseen() const { return unseen_; }
  int smallest() const { return smallest_; }

private:
  GameSession& session_;
  int measured_ = 0, unseen_ = 0;
  int smallest_ = std::numeric_limits<int>::max();
};
}  // namespace

TEST(TextFit, EveryTextStaysInsideItsRectangleOnEveryScreenAtEverySize) {
  TestGame game("text-fit");
  GameSession& session = game.session();
  ASSERT_TRUE(session.Start());
  Runtime& rt = session.runtime();
  auto frames = [&rt](int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
  };
  frames(1);
  InstallSoftwareTextLayouter(&rt.root());
  GameMgr* mgr = session.ControllerObject().GetComponent<GameMgr>();
  ASSERT_NE(mgr, nullptr);
  // No ad load is answered: a video over the screen would cover its texts.
  AdPlatform::Instance().SetFillMode(AdFillMode::Silent);
  PlayerData& player = PlayerData::Instance();
  TextFit fit(session);

  // The tier choice, locked, then with every tier open.
  fit.Check("the tier choice, locked");
  std::vector<int32_t> all_easy, all_medium;
  for (const Chaper& c : mgr->Chapters()) {
    if (c.type == kEasyTier) all_easy.push_back(c.name);
    if (c.type == kMediumTier) all_medium.push_back(c.name);
  }
  player.chaper_easy = all_easy;
  player.chaper_medium = std::vector<int32_t>(all_medium.begin(), all_medium.end() - 1);
  mgr->UpdateChoiceHardInfo();
  fit.Check("the tier choice, open");

  // The level lists, part played; the challenge panel with the widest record.
  player.SetChaper_type(kMediumTier);
  mgr->OpenChaperLevel(TierOf(kMediumTier)->title);
  frames(2);
  fit.Check("the medium level list");
  player.max_chaper_hard_count = std::numeric_limits<int32_t>::min();
  player.SetChaper_type(kHardTier);
  mgr->OpenChaperLevel(TierOf(kHardTier)->title);
  frames(2);
  fit.Check("the challenge panel");

  // The play screen of each tier with its longest title, the clock at the most a run can gather.
  for (const Tier& tier : Tiers()) {
    player.SetChaper_type(tier.number);
    mgr->OpenChaperLevel(tier.title);
    if (tier.challenge) {
      mgr->InitHardChaperData();
      mgr->timer = kChallengeSecondsPerLevel * kChallengeLongestRun;
      mgr->Fight_info->Find("Time")->GetComponent<Text>()->SetText(std::to_string(mgr->timer));
      mgr->Fight_info->Find("Text")->GetComponent<Text>()->SetText(tier.title + std::to_string(kChallengeLongestRun));
    } else {
      // The tier's last level, all of them won.
      player.Progress(tier.number)->clear();
      for (int32_t n = 1; n <= LevelsInTier(mgr->Chapters(), tier.number); ++n) player.Progress(tier.number)->push_back(n);
      mgr->OpenLevleChoice();
      mgr->OnClickLevelBtn(mgr->level_used_gos.back());
    }
    frames(30);
    fit.Check(std::string("the play screen of ") + tier.name);
    mgr->StopRoutine("TimerCount");
    mgr->CloseFightCallBack();
  }

  // The help, the dialog, and each tip the game gives.
  player.SetChaper_type(kEasyTier);
  mgr->OpenChaperLevel(TierOf(kEasyTier)->title);
  mgr->OpenExplain();
  fit.Check("the help");
  mgr->CloseExplain();
  TipsMgr* tips = MonoSingleton<TipsMgr>::Instance();
  for (const char* question : {"确定要退出当前关卡吗？", "确定要退出当前关卡,重新选择难度吗？"}) {
    tips->ShowHintConfirmOrCancel("", question, [] {});
    frames(2);
    fit.Check("the dialog", {"Tips/Hint/Des", "Tips/Hint/Cancel/Label", "Tips/Hint/Confirm/Label"});
    session.ControllerObject().Find("Tips/Hint")->SetActive(false);
  }
  std::vector<std::string> tip_texts = {"请先完成前面的关卡", "当前设备无网络连接，请检查网络", "正在加载广告中", "广告加载失败"};
  for (const Tier& tier : Tiers()) {
    if (!LockedTip(tier).empty()) tip_texts.push_back(LockedTip(tier));
    if (tier.opened_tip) tip_texts.push_back(tier.opened_tip);
  }
  for (const std::string& tip : tip_texts) {
    tips->ShowErrorMes(tip);
    frames(20);  // shown whole
    std::vector<Text*> shown;
    rt.root().GetComponentsInChildren(shown);
    std::erase_if(shown, [&tip](const Text* t) { return t->text() != tip; });
    ASSERT_FALSE(shown.empty()) << tip;
    fit.Check("the tip " + tip, shown);
    frames(240);  // gone again
  }

  // The result panels with every shipped board's answer written as a win and as a loss.
  mgr->Choice_Level_info->SetActive(false);
  const std::vector<Chaper> chapters = mgr->Chapters();
  int boards = 0;
  for (const Chaper& level : chapters) {
    SCOPED_TRACE(level.detail_id);
    player.SetChaper_type(level.type);
    LoadShippedBoard(*mgr, rt, level);
    if (HasFatalFailure()) return;
    const NumberList::Prefix answer = NumberList::ReadAnswerIds(level.answer_ids, player.board().size());
    ASSERT_TRUE(answer.ok());
    std::vector<int> path;
    for (int32_t n : answer.numbers) path.push_back(n - 1);
    ASSERT_TRUE(puzzle::Wins(player.board(), path));
    mgr->Result_info->SetActive(true);
    SceneObject* win = mgr->Result_info->Find("Win");
    SceneObject* lose = mgr->Result_info->Find("Lose");
    win->SetActive(true);
    lose->SetActive(false);
    win->Find("Equation")->GetComponent<Text>()->SetText(puzzle::Equation(player.board(), path));
    frames(40);  // the panel's texts come in
    fit.Check("the win panel", {"Result/Win/Equation"}, kBoardSizes);
    win->SetActive(false);
    lose->SetActive(true);
    lose->Find("Reason")->GetComponent<Text>()->SetText(puzzle::LossReason(player.board(), path));
    frames(40);
    fit.Check("the loss panel", {"Result/Lose/Reason"}, kBoardSizes);
    lose->SetActive(false);
    ++boards;
  }
  // A challenge run's end at its widest: a hundred levels and the lowest record.
  SceneObject* lose = mgr->Result_info->Find("Lose");
  lose->SetActive(true);
  lose->Find("Run")->SetActive(true);
  lose->Find("Run")->GetComponent<Text>()->SetText("本轮闯过 100 关，历史最高纪录 -2147483648 关");
  frames(40);
  fit.Check("a challenge run's end", {"Result/Lose/Run"});

  std::printf("%d boards; %d texts measured (%d covered by what is drawn over them); the smallest drawn at %d\n", boards,
              fit.measured(), fit.unseen(), fit.smallest());
  EXPECT_GT(boards, 100);
}
