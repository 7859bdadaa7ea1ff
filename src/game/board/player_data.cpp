// The single player record; see player_data.h. The path's rules (it starts at a start node, grows
// only along links, holds no node twice, ends at an end node, a press cuts it back) are the puzzle
// model's; here each touch is mapped to its node number and what the model did is shown on the
// nodes of the board in play.
#include "game/board/player_data.h"

#include <string>
#include <utility>

#include "game/board/element.h"
#include "game/model/tiers.h"
#include "runtime/core/debug.h"
#include "runtime/scene/scene_object.h"

namespace {

void ShowMarker(Element* node, bool shown) {
  if (node) shown ? node->IsUsed() : node->IsUnsed();
}

}  // namespace

std::vector<int32_t>* PlayerData::Progress(int32_t tier) {
  std::vector<int32_t>* const lists[] = {&chaper_easy, &chaper_medium, &chaper_hard};
  static_assert(sizeof lists / sizeof lists[0] == size_t(kTierCount), "one progress list a tier");
  return TierOf(tier) ? lists[tier] : nullptr;
}

void PlayerData::InitPlayerData(PlayerData& loaded, CallBack callback) {
  isTouch = false;
  lock_chaper_id = loaded.lock_chaper_id;
  // The loaded lists themselves are taken over, not copied.
  chaper_easy = std::move(loaded.chaper_easy);
  chaper_medium = std::move(loaded.chaper_medium);
  chaper_hard = std::move(loaded.chaper_hard);
  path_.Clear();
  updateLine = std::move(callback);
  max_chaper_hard_count = loaded.max_chaper_hard_count;
}

void PlayerData::SetBoard(puzzle::Board board, std::vector<Element*> nodes, std::vector<Line*> lines) {
  shown_->Show(std::move(board), std::move(nodes), std::move(lines), this);
}

SceneObject* PlayerData::NodeObject(int node) const {
  Element* e = shown_->Node(node);
  return e ? &e->gameObject() : nullptr;
}

std::vector<SceneObject*> PlayerData::Nodes() const {
  std::vector<SceneObject*> objects;
  objects.reserve(path_.nodes().size());
  for (int n : path_.nodes()) objects.push_back(NodeObject(n));
  return objects;
}

int PlayerData::NodeIndex(SceneObject* element_go, const char* caller) const {
  const int node = shown_->NodeOf(element_go);
  if (node < 0) Debug::LogError(std::string(caller) + ": the object is not a board node");
  return node;
}

void PlayerData::Follow(const puzzle::Change& change, SceneObject* element_go, bool notify) {
  using puzzle::Refusal;
  // What the player sees besides: a node that joins pops, a node refused for the path's own
  // rules (no start yet, not linked to the last node, after the end) shakes.
  if (Element* e = element_go ? element_go->GetComponent<Element>() : nullptr) {
    if (change.appended) e->Pop();
    else if (change.refusal == Refusal::NotFromStart || change.refusal == Refusal::NotLinked ||
             change.refusal == Refusal::AfterEnd)
      e->Shake();
  }
  // Refusals made before any rule of the path was tried touch nothing and go to the log only.
  if (change.refusal == Refusal::NotFromStart) {
    Debug::LogError("请从起点开始");
    return;
  }
  if (change.refusal == Refusal::AlreadyOnPath) {
    Debug::Log("已经有该节点了");
    return;
  }
  if (change.refusal == Refusal::NoSuchNode) return;

  // A press on a path node cut the path back to end there: the nodes after it lose their marker.
  for (int n : change.removed) ShowMarker(shown_->Node(n), false);
  if (change.appended && onLine) onLine();
  // Every append that was tried, whether or not the node joined, shows the whole path's markers.
  const bool append_tried =
      change.appended || change.refusal == Refusal::NotLinked || change.refusal == Refusal::AfterEnd;
  if (append_tried)
    for (int n : path_.nodes()) ShowMarker(shown_->Node(n), true);
  if (notify && change.notify && updateLine) updateLine();
}

void PlayerData::AddNode(SceneObject* element_go) {
  const int node = NodeIndex(element_go, "AddNode");
  if (node >= 0) Follow(path_.Append(board(), node), element_go, false);
}

void PlayerData::AddNodeElementsWithClick(SceneObject* element_go) {
  const int node = NodeIndex(element_go, "AddNodeElementsWithClick");
  if (node >= 0) Follow(path_.Press(board(), node), element_go, true);
}

void PlayerData::AddNodeElementsWithTouck(SceneObject* element_go) {
  const int node = NodeIndex(element_go, "AddNodeElementsWithTouck");
  if (node >= 0) Follow(path_.Enter(board(), node), element_go, true);
}

void PlayerData::SetNodes(const std::vector<SceneObject*>& value) {
  path_.Clear();
  for (SceneObject* go : value) {
    const int node = NodeIndex(go, "Nodes");
    if (node < 0) break;
    if (!path_.Append(board(), node).appended) {
      Debug::LogError("Nodes: the path cannot go on to node " + std::to_string(node + 1));
      break;
    }
  }
}
