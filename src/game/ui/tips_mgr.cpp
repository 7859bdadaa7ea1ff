// The tips service and the confirmation dialog; see tips_mgr.h.
#include "game/ui/tips_mgr.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/ui/my_button.h"
#include "runtime/core/debug.h"
#include "runtime/scene/animator.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"

namespace {
// The room a tip takes along its animation: its box, stretched by every vertical offset and
// scale of its key frames (a fading tip can still be seen on its way out).
WorldBox SweptBounds(const SceneObject& tip) {
  WorldBox box = tip.transform().WorldBounds();
  const Animator* anim = tip.GetComponent<Animator>();
  if (!anim || anim->keys.empty()) return box;
  float low = 0, high = 0, scale = 1;
  for (const Animator::Key& k : anim->keys) {
    low = std::min(low, k.offset_y);
    high = std::max(high, k.offset_y);
    scale = std::max(scale, k.scale);
  }
  const float sy = tip.transform().lossyScale().y;
  const Vector2 grow{(box.max.x - box.min.x) * (scale - 1) / 2, (box.max.y - box.min.y) * (scale - 1) / 2};
  return {{box.min.x - grow.x, box.min.y - grow.y + low * sy}, {box.max.x + grow.x, box.max.y + grow.y + high * sy}};
}
}  // namespace

void TipsMgr::OnCreate() { adController = facade_lookup_ ? facade_lookup_(gameObject()) : nullptr; }

void TipsMgr::InitTipsMgrHint(SceneObject* hint) {
  hint_go = hint;
  if (!hint_go) return;
  if (SceneObject* cancel = hint_go->Find("Cancel")) cancel->AddComponent<MyButton>().AddListener([this] { OnClickCancel(); });
  else Debug::LogError("TipsMgr: the dialog has no \"Cancel\"");
  if (SceneObject* confirm = hint_go->Find("Confirm")) confirm->AddComponent<MyButton>().AddListener([this] { OnClickConfirm(); });
  else Debug::LogError("TipsMgr: the dialog has no \"Confirm\"");
}

std::vector<std::string> TipsMgr::TakeShownTips() {
  std::vector<std::string> shown(std::make_move_iterator(shown_tips_.begin()), std::make_move_iterator(shown_tips_.end()));
  shown_tips_.clear();
  return shown;
}

void TipsMgr::ShowErrorMes(const std::string& str) {
  SceneObject* tip = GetTipsGO();
  if (!tip) return;
  if (shown_tips_.size() == kMaxShownTips) shown_tips_.pop_front();
  shown_tips_.push_back(str);
  if (SceneObject* label = tip->Find("Text"); label && label->GetComponent<Text>()) label->GetComponent<Text>()->SetText(str);
  else Debug::LogError("Missing Text component");
  PlaceClear(*tip);
  tip->SetActive(true);
}

void TipsMgr::PlaceClear(SceneObject& tip) const {
  RectTransform& t = tip.transform();
  const Vector3 authored = tips_prefab ? tips_prefab->transform().localPosition : t.localPosition;
  t.localPosition = authored;
  std::vector<WorldBox> blocked = keep_clear_ ? keep_clear_() : std::vector<WorldBox>{};
  if (Runtime* rt = Runtime::Current(); rt && rt->input().LastClickedBounds()) blocked.push_back(*rt->input().LastClickedBounds());
  if (blocked.empty()) return;
  auto clear_at = [&](float y) {
    t.localPosition.y = y;
    const WorldBox swept = SweptBounds(tip);
    return std::none_of(blocked.begin(), blocked.end(), [&](const WorldBox& b) { return swept.Overlaps(b); });
  };
  if (clear_at(authored.y) || clear_at(-authored.y)) return;
  // Outwards from the template's place in small steps, within the parent's height.
  const float reach = tip.parent() ? tip.parent()->transform().size.y / 2 : 640.0f;
  for (float step = 20; step <= 2 * reach; step += 20)
    for (float y : {authored.y + step, authored.y - step})
      if (std::abs(y) <= reach && clear_at(y)) return;
  t.localPosition = authored;  // nowhere clear (a control as tall as the screen): leave it be
}

SceneObject* TipsMgr::GetTipsGO() {
  for (SceneObject* tip : tips) {
    // A tip is free once its appearance has played through; a tip without an animation, or with
    // a time that is not a number, is never taken for finished.
    const Animator* anim = tip->GetComponent<Animator>();
    float t = anim ? anim->normalizedTime() : NAN;
    if (!std::isnan(t) && t >= 1) {
      tip->SetActive(false);
      return tip;
    }
  }
  if (!tips_prefab || !tips_trf) {
    Debug::LogError("TipsMgr: no tip template or tip parent; the tip is not shown");
    return nullptr;
  }
  SceneObject& clone = SceneObject::Instantiate(*tips_prefab, *tips_trf);
  tips.push_back(&clone);
  return &clone;
}

void TipsMgr::ShowHintConfirmOrCancel(const std::string& title, const std::string& des, CallBack callback) {
  if (!hint_go) return;
  callback_onclick_action = std::move(callback);
  if (SceneObject* t = hint_go->Find("Title"); t && t->GetComponent<Text>()) t->GetComponent<Text>()->SetText(title);
  if (SceneObject* d = hint_go->Find("Des"); d && d->GetComponent<Text>()) d->GetComponent<Text>()->SetText(des);
  hint_go->SetActive(true);
}

void TipsMgr::OnClickConfirm() {
  // The callback runs from a copy: it may open the dialog again and so replace the stored one
  // while it runs.
  if (CallBack action = callback_onclick_action) action();
  callback_onclick_action = nullptr;
  if (hint_go) hint_go->SetActive(false);
}

void TipsMgr::OnClickCancel() {
  callback_onclick_action = nullptr;
  if (hint_go) hint_go->SetActive(false);
}
