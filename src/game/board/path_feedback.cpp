// The drawing feedback of the board; see path_feedback.h.
#include "game/board/path_feedback.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/board/path_texts.h"
#include "game/board/player_data.h"
#include "game/board/tools.h"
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
}

void PathFeedback::OnFrame() {
  const std::vector<SceneObject*>& path = PlayerData::Instance().Nodes();
  SceneObject* last = path.empty() ? nullptr : path.back();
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
  const bool shown = last && player.Chaper_type() != 2 && rt && rt->input().PrimaryDownOnGame();
  running_->SetActive(shown);
  if (!shown) return;
  value_->SetText(puzzle::NumberText(puzzle::Reached(player.board(), player.path().nodes())));
  // Up and to the right of the node, past its ring; to the left where the right edge is near.
  const RectTransform& node = last->transform();
  const Vector3 centre = node.position();
  const float reach = node.size.x * 0.62f * std::abs(node.lossyScale().x);
  RectTransform& plate = running_->transform();
  const float half_width = plate.size.x / 2 * std::abs(plate.lossyScale().x);
  constexpr float kMargin = 12;
  const float right_edge = rt->referenceSize().x / 2 - kMargin;
  const float side = centre.x + reach + 2 * half_width > right_edge ? -1.0f : 1.0f;
  plate.SetPosition({centre.x + side * (reach + half_width), centre.y + reach, 0});
}
