// The tips service: short tips that show and fade by their own animation (pooled clones of a tip
// template), and the single confirm-or-cancel dialog whose confirmed action runs as a callback.
// The game reaches it through MonoSingleton<TipsMgr>::Instance(); its object also carries the ad
// facade, which the game reaches through adController.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/common/callback.h"
#include "game/common/mono_singleton.h"

class ADController;
class SceneObject;
struct WorldBox;

class TipsMgr : public MonoSingleton<TipsMgr> {
public:
  std::string_view TypeName() const override { return "TipsMgr"; }

  SceneObject* tips_prefab = nullptr;
  SceneObject* tips_trf = nullptr;

private:
  SceneObject* hint_go = nullptr;
  std::vector<SceneObject*> tips;

public:
  bool isLoadBanner = false;
  ADController* adController = nullptr;

private:
  CallBack callback_onclick_action;

public:
  // Finds the ad facade on its own object. It does not register with the holder: Instance finds
  // the service by searching the scene.
  void OnCreate() override;
  // How the facade is found on an object. The ad layer sits above this one and installs it when
  // it registers its components; without it the service finds none.
  using FacadeLookup = ADController* (*)(SceneObject&);
  static void SetFacadeLookup(FacadeLookup lookup) { facade_lookup_ = lookup; }

  void InitTipsMgrHint(SceneObject* hint_go);
  void ShowErrorMes(const std::string& str);
  SceneObject* GetTipsGO();
  void ShowHintConfirmOrCancel(const std::string& title, const std::string& des, CallBack callback);
  void OnClickConfirm();
  void OnClickCancel();

  // The tip texts shown since the last call (the driver's `tips`): the latest kMaxShownTips of
  // them, so a session nobody asks (a game played for hours) keeps no growing record.
  static constexpr size_t kMaxShownTips = 1024;
  std::vector<std::string> TakeShownTips();
  const std::vector<SceneObject*>& tipPool() const { return tips; }
  // What else a tip keeps clear of, in world units: the game gives the places the player must
  // see while a board shows (its start and end nodes, the path drawn); none when unset.
  using KeepClear = std::function<std::vector<WorldBox>()>;
  void SetKeepClear(KeepClear areas) { keep_clear_ = std::move(areas); }
  SceneObject* hint() const { return hint_go; }
  bool hasPendingAction() const { return bool(callback_onclick_action); }

private:
  // A tip never covers the control the player just used, nor what the game keeps clear: it
  // shows at the template's place unless, anywhere along its animation, it would overlap the
  // control clicked last or one of those areas; then at the mirrored place across the middle of
  // its parent, else at the nearest place clear of them all.
  void PlaceClear(SceneObject& tip) const;

  std::deque<std::string> shown_tips_;
  KeepClear keep_clear_;
  static inline FacadeLookup facade_lookup_ = nullptr;
};
