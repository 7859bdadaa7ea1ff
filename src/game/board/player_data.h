// The single player record: the persisted progress (the first six fields, written to the save
// file), the path the player is drawing, the path-change callback and the tier being played.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/callback.h"
#include "game/ui/singleton.h"

class SceneObject;

class PlayerData : public Singleton<PlayerData> {
public:
  // Persisted progress, in file order.
  bool isTouch = false;
  int32_t lock_chaper_id = 0;
  std::vector<int32_t> chaper_easy;
  std::vector<int32_t> chaper_medium;
  std::vector<int32_t> chaper_hard;
  int32_t max_chaper_hard_count = 0;

  // Takes over the progress of a freshly loaded record and sets the path-change callback.
  void InitPlayerData(PlayerData& loaded, CallBack updateLine);

  // Path building: a press on a node, the pointer entering a node, and the shared append.
  void AddNodeElementsWithClick(SceneObject* element_go);
  void AddNodeElementsWithTouck(SceneObject* element_go);
  void AddNode(SceneObject* element_go);

  const std::vector<SceneObject*>& Nodes() const { return nodes; }
  void SetNodes(std::vector<SceneObject*> value) { nodes = std::move(value); }
  int32_t Chaper_type() const { return chaper_type; }
  void SetChaper_type(int32_t value) { chaper_type = value; }

private:
  std::vector<SceneObject*> nodes;
  CallBack updateLine;
  int32_t chaper_type = 0;
};
