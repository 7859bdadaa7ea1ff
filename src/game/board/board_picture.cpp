// The small picture of a board; see board_picture.h.
#include "game/board/board_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/board/tools.h"
#include "game/model/board.h"
#include "runtime/core/debug.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"

namespace {
// The looks of the pieces, in the picture's own units.
constexpr float kDot = 22;          // a node's diameter
constexpr float kLinkWidth = 4;     // a link not on the path
constexpr float kLitWidth = 8;      // a link of the path
// Against the picture's cream ground (the board's own, #F6F3EC): a link at 3.9 : 1, the path's
// links, a deeper orange than the board's path ring, at 3.3 : 1.
constexpr Color kLink{125 / 255.0f, 117 / 255.0f, 153 / 255.0f, 1};  // #7D7599
constexpr Color kLit{217 / 255.0f, 100 / 255.0f, 0, 1};               // #D96400
}  // namespace

bool BoardPicture::FindTemplates() {
  // Looked up on the first drawing: the picture sits on a screen hidden until then, and its
  // creation waits for that screen to be shown.
  if (link_template_ && dot_template_) return true;
  SceneObject& self = gameObject();
  link_template_ = self.Find("Links/Link");
  dot_template_ = self.Find("Dots/Dot");
  if (link_template_ && dot_template_) return true;
  if (!reported_) Debug::LogError("BoardPicture: no \"Links/Link\" or \"Dots/Dot\" below \"" + self.name() + "\"; no board is drawn");
  reported_ = true;
  return false;
}

SceneObject* BoardPicture::Take(std::vector<SceneObject*>& pool, size_t index, SceneObject* original) {
  if (index < pool.size()) return pool[index];
  SceneObject* parent = original->parent();
  SceneObject& clone = SceneObject::Instantiate(*original, *parent);
  pool.push_back(&clone);
  return &clone;
}

void BoardPicture::Draw(const puzzle::Board& board, std::span<const int> path) {
  for (SceneObject* piece : links_) piece->SetActive(false);
  for (SceneObject* piece : dots_) piece->SetActive(false);
  dots_shown_ = links_shown_ = 0;
  path_.clear();
  if (board.nodes.empty() || !FindTemplates()) {
    gameObject().SetActive(false);
    return;
  }

  // The nodes' own positions, fitted into the rectangle whole, with room for a dot at each edge;
  // a board smaller than that is drawn at the size it is played at at most.
  float left = float(board.nodes.front().pos_x), right = left;
  float bottom = float(board.nodes.front().pos_y), top = bottom;
  for (const Detail& d : board.nodes) {
    left = std::min(left, float(d.pos_x));
    right = std::max(right, float(d.pos_x));
    bottom = std::min(bottom, float(d.pos_y));
    top = std::max(top, float(d.pos_y));
  }
  const Vector2 room = gameObject().transform().size - Vector2{kDot * 2, kDot * 2};
  float scale = 1;
  if (right > left) scale = std::min(scale, room.x / (right - left));
  if (top > bottom) scale = std::min(scale, room.y / (top - bottom));
  const Vector2 middle{(left + right) / 2, (bottom + top) / 2};
  auto at = [&](int n) {
    const Detail& d = board.nodes[size_t(n)];
    return Vector2{(float(d.pos_x) - middle.x) * scale, (float(d.pos_y) - middle.y) * scale};
  };

  for (int n : path)
    if (board.Has(n)) path_.push_back(n);
  auto on_path = [&](int from, int to) {
    for (size_t k = 1; k < path_.size(); ++k)
      if ((path_[k - 1] == from && path_[k] == to) || (path_[k - 1] == to && path_[k] == from)) return true;
    return false;
  };

  for (const auto& [from, to] : board.lines) {
    SceneObject* piece = Take(links_, links_shown_++, link_template_);
    const Vector2 a = at(from), b = at(to);
    const bool lit = on_path(from, to);
    RectTransform& t = piece->transform();
    t.localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    t.localRotation = float(std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi);
    t.size = {std::hypot(b.x - a.x, b.y - a.y), lit ? kLitWidth : kLinkWidth};
    if (Image* image = piece->GetComponent<Image>()) image->color = lit ? kLit : kLink;
    piece->SetActive(true);
  }
  for (int n = 0; n < board.size(); ++n) {
    SceneObject* piece = Take(dots_, dots_shown_++, dot_template_);
    const Vector2 p = at(n);
    RectTransform& t = piece->transform();
    t.localPosition = {p.x, p.y, 0};
    t.size = {kDot, kDot};
    if (Image* image = piece->GetComponent<Image>()) image->color = Tools::GetElementColor(board.nodes[size_t(n)].type);
    if (SceneObject* ring = piece->Find("Ring")) ring->SetActive(std::find(path_.begin(), path_.end(), n) != path_.end());
    piece->SetActive(true);
  }
  gameObject().SetActive(true);
}
