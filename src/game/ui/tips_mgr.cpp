// The tips service and the confirmation dialog; see tips_mgr.h.
#include "game/ui/tips_mgr.h"

#include <cmath>

#include "game/ads/ad_controller.h"
#include "game/ui/my_button.h"
#include "runtime/core/debug.h"
#include "runtime/scene/animator.h"
#include "runtime/scene/text.h"

void TipsMgr::OnCreate() { adController = gameObject().GetComponent<ADController>(); }

void TipsMgr::InitTipsMgrHint(SceneObject* hint) {
  hint_go = hint;
  if (!hint_go) return;
  if (SceneObject* cancel = hint_go->Find("Cancel")) cancel->AddComponent<MyButton>().AddListener([this] { OnClickCancel(); });
  else Debug::LogError("TipsMgr: the dialog has no \"Cancel\"");
  if (SceneObject* confirm = hint_go->Find("Confirm")) confirm->AddComponent<MyButton>().AddListener([this] { OnClickConfirm(); });
  else Debug::LogError("TipsMgr: the dialog has no \"Confirm\"");
}

void TipsMgr::ShowErrorMes(const std::string& str) {
  SceneObject* tip = GetTipsGO();
  if (!tip) return;
  shown_tips_.push_back(str);
  if (SceneObject* label = tip->Find("Text"); label && label->GetComponent<Text>()) label->GetComponent<Text>()->SetText(str);
  else Debug::LogError("Missing Text component");
  tip->SetActive(true);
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
