// The drawing feedback of the board; see path_feedback.h.
#include "game/board/path_feedback.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/board/player_data.h"
#include "game/board/tools.h"
#include "game/model/path_texts.h"
#include "game/model/tiers.h"
#include "runtime/core/debug.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

void PathFeedback::OnCreate() {
  SceneObject& self = gameObject();
  band_ = self.Find("Band");
  running_ = self.Find("Running");
  SceneObject* value = self.Find("Running/Value");
  value_ = value ? value->GetComponent<Text>() : nullptr;
  // Either piece is optional: the board plays the same without it.
  if (!band_) Debug::LogError("PathFeedback: no \"Band\" below \"" + self.name() + "\"; no band follows the pointer");
  if (!running_ || !value_)
    Debug::LogError("PathFeedback: no \"Running/Value\" text below \"" + self.name() + "\"; no running value is shown");
  if (band_) band_->SetActive(false);
  if (running_) running_->SetActive(false);
  // The authored size is the narrowest the plate gets (a one-digit value).
  if (running_) narrowest_ = running_->transform().size.x;
}

void PathFeedback::OnFrame() {
  const PlayerData& player = PlayerData::Instance();
  const std::vector<int>& path = player.path().nodes();
  SceneObject* last = path.empty() ? nullptr : player.NodeObject(path.back());
  FollowPointer(last);
  ShowValue(last);
}

void PathFeedback::FollowPointer(SceneObject* last) {
  if (!band_) return;
  Runtime* rt = Runtime::Current();
  const PlayerData& player = PlayerData::Instance();
  // Nothing follows an end node, so a finished path shows no band.
  const bool shown = last && rt && rt->input().PrimaryDownOnGame() && !player.board().IsEnd(player.path().nodes().back());
  band_->SetActive(shown);
  if (!shown) return;
  RectTransform& band = band_->transform();
  const Vector3 from = last->transform().position();
  const Vector3 to = ScreenToWorld(rt->input().PrimaryPosition(), rt->referenceSize());
  // As wide as the board is scaled, pointed at the pointer and as long as the way to it.
  const float scale = last->transform().localScale.x;
  band.localScale = {scale, scale, scale};
  band.SetPosition(from);
  band.SetRotation(Tools::angle_360(Vector3::Up(), (to - from).Normalized()));
  const float length = std::hypot(to.x - from.x, to.y - from.y);
  const float world_scale = std::abs(band.lossyScale().y);
  band.size.y = world_scale > 0 ? length / world_scale : 0;
}

void PathFeedback::ShowValue(SceneObject* last) {
  if (!running_ || !value_) return;
  const PlayerData& player = PlayerData::Instance();
  Runtime* rt = Runtime::Current();
  // Only while a path is being drawn: a release judges or drops it.
  const bool shown = last && !IsChallenge(player.Chaper_type()) && rt && rt->input().PrimaryDownOnGame();
  running_->SetActive(shown);
  if (!shown) return;
  std::string text = puzzle::NumberText(puzzle::Reached(player.board(), player.path().nodes()));
  if (text != value_->text()) Fit(std::move(text));
  // Above the node, past its ring, on the side away from the link the path came in by (a start
  // node: to the right), and on the other side where that one runs off the screen.
  const std::vector<int>& path = player.path().nodes();
  const RectTransform& node = last->transform();
  const Vector3 centre = node.position();
  const float reach = node.size.x * 0.62f * std::abs(node.lossyScale().x);
  RectTransform& plate = running_->transform();
  const float half_width = plate.size.x / 2 * std::abs(plate.lossyScale().x);
  float side = 1;
  if (SceneObject* before = path.size() >= 2 ? player.NodeObject(path[path.size() - 2]) : nullptr) {
    const float came_from = before->transform().position().x - centre.x;
    if (came_from > reach / 2) side = -1;
  }
  constexpr float kMargin = 12;
  const float edge = rt->referenceSize().x / 2 - kMargin;
  if (std::abs(centre.x + side * (reach + 2 * half_width)) > edge) side = -side;
  plate.SetPosition({centre.x + side * (reach + half_width), centre.y + reach, 0});
}

void PathFeedback::Fit(std::string text) {
  // The plate as wide as the number at the text's own size: the value is read as it is, every
  // digit ("12.999999" is not 13), so the plate grows rather than the digits shrink.
  RectTransform& box = value_->gameObject().transform();
  RectTransform& plate = running_->transform();
  constexpr float kWidest = 400;  // past this the text's best fit shrinks it
  constexpr float kPadding = 12;  // each side of the text, inside the plate
  value_->SetText(std::move(text));
  box.size.x = kWidest;
  value_->MarkDirty();
  float left = 0, right = 0;
  const TextMesh& mesh = value_->Mesh();
  for (size_t k = 0; k < mesh.vertices.size(); ++k) {
    const float x = mesh.vertices[k].position.x;
    left = k == 0 ? x : std::min(left, x);
    right = k == 0 ? x : std::max(right, x);
  }
  plate.size.x = std::max(narrowest_, std::min(right - left + 2, kWidest) + 2 * kPadding);
  box.size.x = plate.size.x - 2 * kPadding;
  value_->MarkDirty();
}
