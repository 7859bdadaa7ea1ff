// The ad facade: the only advertising entry point the game calls. Board loading asks it for a
// full-screen video, the answer button for a rewarded video; it checks the network, keeps the
// game's callback and asks the ad service to load, then runs the callback and has the video shown
// when the service reports it ready. It sits on the tips service's object beside the ad service.
#pragma once

#include "game/common/callback.h"
#include "runtime/routines/routine.h"
#include "runtime/scene/behaviour.h"

class ADMgr;

class ADController : public Behaviour {
public:
  std::string_view TypeName() const override { return "ADController"; }

private:
  bool isStarLoadAd = false;
  ADMgr* adMgr = nullptr;

public:
  CallBack callBack_full;

private:
  CallBack callBack_reward;

public:
  void OnCreate() override;

  void LoadFullScreenAd(CallBack callBack_full);
  void LoadRewardAd(CallBack callBack_reward);
  void FullVideoCached(bool isShow);
  void RewardVideoCached();
  void VideoError();
  bool GetNetWork();
  bool GetIsLoading();
  void LoadExpressBannerAd();
  void ShowExpressBannerAd();

  Routine VideoErrorShow();
  Routine isLoadAdTime();

  bool loading() const { return isStarLoadAd; }
  bool hasRewardCallback() const { return bool(callBack_reward); }

private:
  // What both requests do first: clear the loading flag, test the network (a tip and false when
  // there is none), store the game's callback in its kind's place and restart "isLoadAdTime".
  bool BeginRequest(CallBack& stored, CallBack callback);
};
