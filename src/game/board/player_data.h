// The single player record: the persisted progress (the first six fields, written to the save
// file), the path the player is drawing on the board in play, the path-change callback and the
// tier being played. The path's rules are the puzzle model's; the record turns what each touch
// did into the game's answer to it: markers, the connection sound, log lines and the callback.
// The sound is the game's to play: the record says when, through what the game wires in.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/model/board.h"
#include "game/common/callback.h"
#include "game/common/singleton.h"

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
  // What a node joining the path plays: the game gives its sound service's connection sound.
  void SetOnLine(CallBack play) { onLine = std::move(play); }

  // The board the path is drawn on, with the object that shows each of its nodes (node n is
  // entry n - 1, as in the controller's element_gos_used). Board loading sets it; the path is
  // left as it is, since node n of every board is shown by the same pooled object.
  void SetBoard(puzzle::Board board, std::vector<SceneObject*> node_objects);
  const puzzle::Board& board() const { return board_; }

  // Path building: a press on a node, the pointer entering a node, and the shared append.
  void AddNodeElementsWithClick(SceneObject* element_go);
  void AddNodeElementsWithTouck(SceneObject* element_go);
  void AddNode(SceneObject* element_go);

  // The path as node objects, and as node indices of the board.
  const std::vector<SceneObject*>& Nodes() const { return nodes; }
  // Replaces the path: the path is emptied and each object, in order, is appended by the path's
  // own rule, as AddNode does (without its markers and sound).
  void SetNodes(std::vector<SceneObject*> value);
  const puzzle::Path& path() const { return path_; }
  int32_t Chaper_type() const { return chaper_type; }
  void SetChaper_type(int32_t value) { chaper_type = value; }

private:
  // The node index of an object of the board in play; -1, with an error line naming `caller`,
  // for anything else.
  int NodeIndex(SceneObject* element_go, const char* caller) const;
  // Shows what a touch did: a refusal's line, the markers of the cut and appended nodes, the
  // connection sound; and tells the callback when `notify` asks for it and the touch counts.
  void Follow(const puzzle::Change& change, SceneObject* element_go, bool notify);

  std::vector<SceneObject*> nodes;  // the path's objects, in step with path_
  CallBack updateLine;
  CallBack onLine;
  int32_t chaper_type = 0;
  puzzle::Board board_;
  std::vector<SceneObject*> node_objects_;
  puzzle::Path path_;
};
