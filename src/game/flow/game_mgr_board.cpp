// Board loading: a level's node table becomes the puzzle model's board, laid out on pooled node
// and line objects with one dim line per link and shown as the board in play, with the
// full-screen ad asked for before every fifth level from level 6 on; and the places of the board
// in play that a tip keeps clear of.
#include <algorithm>
#include <cmath>

#include "game/model/board.h"
#include "game/model/detail.h"
#include "game/board/element.h"
#include "game/board/line.h"
#include "game/board/player_data.h"
#include "game/board/reade_data.h"
#include "game/ads/ad_controller.h"
#include "game/flow/game_mgr.h"
#include "game/common/mono_singleton.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/scene/scene_object.h"

Routine GameMgr::InitElements(std::string chaper_name) {
  // 1. The full-screen ad before levels 6, 11, 16, ...
  if (level_id >= 6 && (level_id - 1) % 5 == 0) {
    Debug::Log("加载全屏广告");
    if (ADController* ads = MonoSingleton<TipsMgr>::Instance()->adController) ads->LoadFullScreenAd([this] { ShowFullAD(); });
  }

  // 2, 3. Every pooled object is returned to the pool.
  for (size_t i = 0; i < element_gos_unuse.size(); ++i) {
    SceneObject* node = element_gos_unuse[i];
    Element* element = PooledComponent(element_gos_unuse, element_pool_, i);
    element->Reset();
    element->IsUnsed();
    element->ShowAnswerOrder(0);
    node->transform().localScale = Vector3::One();
    node->SetActive(false);
  }
  for (size_t i = 0; i < line_gos_unuse.size(); ++i) {
    SceneObject* line = line_gos_unuse[i];
    PooledComponent(line_gos_unuse, line_pool_, i)->Reset();
    line->transform().localScale = {0.02f, 0.02f, 0.02f};
    line->SetActive(false);
  }

  // 4. The new board starts empty; the path keeps the pool's objects to show its nodes.
  element_gos_used.clear();
  line_gos_used.clear();
  board_elements_.clear();
  PlayerData& player = PlayerData::Instance();
  player.SetBoard({}, ShownNodes(0), {});

  // 5. The node table is read again on every load, so a retried level starts from the file,
  // not from what the last attempt left.
  // A generated board by code has no file: its table is the one it was made with.
  std::optional<Details> table = coded_ && coded_->table && chaper_name == coded_->level.detail_id
                                     ? coded_->table
                                     : ReadeData::ReadeJson<Details>(chaper_name);
  if (!table) co_return;
  // The links, the lines and a malformed link list are the puzzle model's; here they are laid out.
  puzzle::Board board = puzzle::Board::Build(std::move(table->simple_detail));

  // 6. One node per record, in table order.
  size_t next_node = 0, next_line = 0;
  for (const Detail& detail : board.nodes) {
    Pooled<Element> node = TakeElement(next_node);
    node.component->InitMes(detail, scale, offset_x, offset_y);
    element_gos_used.push_back(node.object);
    board_elements_.push_back(node.component);
  }

  // 7. One line per linked pair, drawn from the node that listed it first; the links themselves
  // are the board's, which every node finds once the board is shown. Placing lines moves no
  // node, so each node's world position is worked out once.
  board_positions_.clear();
  for (SceneObject* node : element_gos_used) board_positions_.push_back(node->transform().position());
  // Lines are made under the lines' container, whose transform is worked out once here too; a
  // line found under another parent works out its own.
  Line::Placing placing;
  if (line_trf) {
    const SceneObject& lines = line_trf->gameObject();
    placing = {&lines, lines.transform().LocalToWorld().Inverse()};
  }
  board_lines_.clear();
  for (const auto& [from, to] : board.lines) {
    Debug::Log("绘制路线");
    Pooled<Line> line = TakeLine(next_line);
    line_gos_used.push_back(line.object);
    board_lines_.push_back(line.component);
    line.component->SetLineShowPos(board_positions_[size_t(from)], board_positions_[size_t(to)], scale, placing);
  }
  const std::optional<puzzle::LinkError> link_error = board.link_error;
  player.SetBoard(std::move(board), ShownNodes(next_node), board_lines_);
  if (link_error) {
    // A bad piece stops loading here: the links before it stand, the answer stays disabled.
    Debug::LogError(link_error->message);
    co_return;
  }

  // 8, 9. The board is complete.
  SetAnswerInteractable(true);
  isAddClickAnswer = false;

  // 10. One frame, then the routine ends.
  co_await NextFrame{};
}

std::vector<Element*> GameMgr::ShownNodes(size_t taken) {
  std::vector<Element*> nodes = board_elements_;
  for (size_t i = taken; i < element_gos_unuse.size(); ++i)
    nodes.push_back(PooledComponent(element_gos_unuse, element_pool_, i));
  return nodes;
}

template <typename T>
T* GameMgr::PooledComponent(const std::vector<SceneObject*>& list, std::vector<Pooled<T>>& memo, size_t i) {
  SceneObject* object = list[i];
  if (memo.size() < list.size()) memo.resize(list.size());
  Pooled<T>& entry = memo[i];
  if (entry.object != object || !entry.component) entry = {object, object->template GetComponent<T>()};
  return entry.component;
}

SceneObject* GameMgr::GetElement() {
  size_t from = 0;
  return TakeElement(from).object;
}

SceneObject* GameMgr::GetLine() {
  size_t from = 0;
  return TakeLine(from).object;
}

GameMgr::Pooled<Element> GameMgr::TakeElement(size_t& from) {
  for (; from < element_gos_unuse.size(); ++from)
    if (!element_gos_unuse[from]->activeSelf()) {
      const size_t i = from++;
      return {element_gos_unuse[i], PooledComponent(element_gos_unuse, element_pool_, i)};
    }
  SceneObject& clone = SceneObject::Instantiate(*element_prefab, element_trf->gameObject());
  clone.AddComponent<Element>();
  element_gos_unuse.push_back(&clone);
  from = element_gos_unuse.size();
  // Looked up rather than taken from AddComponent: a template that brings its own comes first.
  return {&clone, clone.GetComponent<Element>()};
}

GameMgr::Pooled<Line> GameMgr::TakeLine(size_t& from) {
  for (; from < line_gos_unuse.size(); ++from)
    if (!line_gos_unuse[from]->activeSelf()) {
      const size_t i = from++;
      return {line_gos_unuse[i], PooledComponent(line_gos_unuse, line_pool_, i)};
    }
  SceneObject& clone = SceneObject::Instantiate(*line_prefab, line_trf->gameObject());
  clone.AddComponent<Line>();
  line_gos_unuse.push_back(&clone);
  from = line_gos_unuse.size();
  return {&clone, clone.GetComponent<Line>()};
}

void GameMgr::ShowFullAD() {
  if (ADController* ads = MonoSingleton<TipsMgr>::Instance()->adController) ads->FullVideoCached(true);
}

std::vector<WorldBox> GameMgr::TipKeepClear() const {
  std::vector<WorldBox> areas;
  if (!Fight_Game_info || !Fight_Game_info->activeInHierarchy()) return areas;
  for (SceneObject* node : element_gos_used) {
    const Element* e = node->GetComponent<Element>();
    const ElementType type = e ? e->GetDetail().type : ElementType::加法;
    if (type == ElementType::起点 || type == ElementType::终点) areas.push_back(node->transform().WorldBounds());
  }
  const std::vector<SceneObject*> path = PlayerData::Instance().Nodes();
  const SceneObject* last = nullptr;
  for (const SceneObject* node : path) {
    if (!node) continue;
    const WorldBox here = node->transform().WorldBounds();
    areas.push_back(here);
    if (last) {
      // The step from the last node: boxes of the node's size, half a node apart along it.
      const WorldBox from = last->transform().WorldBounds();
      const Vector2 a{(from.min.x + from.max.x) / 2, (from.min.y + from.max.y) / 2};
      const Vector2 b{(here.min.x + here.max.x) / 2, (here.min.y + here.max.y) / 2};
      const Vector2 half{(here.max.x - here.min.x) / 2, (here.max.y - here.min.y) / 2};
      const float length = std::hypot(b.x - a.x, b.y - a.y), spacing = std::max(half.x, 1.0f);
      for (float d = spacing; d < length; d += spacing) {
        const Vector2 p{a.x + (b.x - a.x) * d / length, a.y + (b.y - a.y) * d / length};
        areas.push_back({{p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y}});
      }
    }
    last = node;
  }
  return areas;
}
