// The single player record: the persisted progress (the first six fields, written to the save
// file), the board the path is drawn on and the path itself, the path-change callback and the
// tier being played. The path is held once, as the puzzle model's path of node numbers; the
// objects it runs through are looked up on the board in play. The path's rules are the puzzle
// model's; the record turns what each touch did into the game's answer to it: markers, the
// connection sound, log lines and the callback. The sound is the game's to play: the record says
// when, through what the game wires in.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/board/shown_board.h"
#include "game/common/callback.h"
#include "game/common/singleton.h"
#include "game/model/board.h"

class SceneObject;

class PlayerData final : public Singleton<PlayerData>, public NodeTouches {
public:
  // Persisted progress, in file order.
  bool isTouch = false;
  int32_t lock_chaper_id = 0;
  std::vector<int32_t> chaper_easy;
  std::vector<int32_t> chaper_medium;
  std::vector<int32_t> chaper_hard;
  int32_t max_chaper_hard_count = 0;

  // The progress list of a tier (chaper_easy, chaper_medium, chaper_hard, in the tiers' order);
  // nullptr for a number that is no tier.
  std::vector<int32_t>* Progress(int32_t tier);

  // Takes over the progress of a freshly loaded record and sets the path-change callback.
  void InitPlayerData(PlayerData& loaded, CallBack updateLine);
  // What a node joining the path plays: the game gives its sound service's connection sound.
  void SetOnLine(CallBack play) { onLine = std::move(play); }

  // The board the path is drawn on, shown by these node and line components (node n by entry n,
  // as in the controller's element_gos_used; its nodes' touches come here). Board loading sets
  // it with the whole pool of node objects, whose first ones show the board; the path is left as
  // it is, since node n of every board is shown by the same pooled object.
  void SetBoard(puzzle::Board board, std::vector<Element*> nodes, std::vector<Line*> lines);
  const puzzle::Board& board() const { return shown_->board(); }
  const ShownBoard& shown() const { return *shown_; }

  // Path building: a press on a node, the pointer entering a node, and the shared append.
  void AddNodeElementsWithClick(SceneObject* element_go) override;
  void AddNodeElementsWithTouck(SceneObject* element_go) override;
  void AddNode(SceneObject* element_go);

  // The path as node objects (nullptr for a node that no object shows), and as node numbers of
  // the board.
  std::vector<SceneObject*> Nodes() const;
  // The object of node n of the path's board; nullptr when none shows it.
  SceneObject* NodeObject(int node) const;
  // Replaces the path: the path is emptied and each object, in order, is appended by the path's
  // own rule, as AddNode does (without its markers and sound).
  void SetNodes(const std::vector<SceneObject*>& value);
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

  CallBack updateLine;
  CallBack onLine;
  int32_t chaper_type = 0;
  // Held apart, so that a record can be moved as a value of progress (the save file's tests do)
  // while the board's nodes and lines go on pointing at the board they show.
  std::unique_ptr<ShownBoard> shown_ = std::make_unique<ShownBoard>();
  puzzle::Path path_;
};
