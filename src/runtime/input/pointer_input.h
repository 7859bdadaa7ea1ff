// Pointer input: down / move / up in screen coordinates (reference pixels, origin at the top
// left, y down), queued by a backend or the driver and handled at the start of the next frame.
//
// Within a frame, pointer events are handled first, in the order they arrived, then the
// behaviours' frame handlers run; so a frame handler that asks whether the primary pointer was
// released this frame sees the release after the enter and click events of that same frame.
//
// - "pointer enters" goes to an object when the pointer goes down on it, and when it moves onto
//   it while the pointer is down;
// - a click goes to an object when the pointer went down and came up on it;
// - the object a pointer went down on is held while that pointer stays over it (controls draw
//   themselves pressed), and let go when the pointer moves off it or comes up;
// - an event goes to the nearest object up the tree from the one hit that has a component that
//   takes that kind of event, so moving between a node's children does not enter it again.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/scene/rect_transform.h"

class SceneObject;
class PointerHandler;

class PointerInput {
public:
  static constexpr int kMaxPointers = 10;

  void Down(int pointer, Vector2 screen);
  void Move(int pointer, Vector2 screen);
  void Up(int pointer, Vector2 screen);
  // Only a release of the primary pointer in the next frame, with no pointer event.
  void InjectRelease();

  // Events delivered straight to an object's handlers, with no hit testing.
  static void DeliverEnter(SceneObject& object);
  static void DeliverClick(SceneObject& object);
  static void DeliverHeld(SceneObject& object, bool held);

  // The topmost raycast target at a world point: children over parents, later siblings over
  // earlier ones; inactive objects take no hits.
  static SceneObject* HitTest(SceneObject& root, Vector3 world);
  // The nearest object from `hit` up the tree with a handler of the kind.
  static SceneObject* EnterTarget(SceneObject* hit);
  static SceneObject* ClickTarget(SceneObject* hit);

  // Called by the runtime: handles the queued events against the scene. While a cover is given
  // (the game paused under it) events go to the cover's objects alone and no release of the
  // primary pointer is noted; a touch that was down or began then belongs to the cover until it
  // lifts, and its lift is no release either. For the game, a primary touch the cover took from
  // it ended there, as a phone cancels a touch when a screen comes in front: the first frame
  // without a cover notes that release, so a path being drawn is judged or dropped then.
  void Process(SceneObject& root, Vector2 reference_size, SceneObject* cover = nullptr);
  void EndFrame() { released_this_frame_ = false; }

  bool PrimaryReleasedThisFrame() const { return released_this_frame_; }
  bool PrimaryIsDown() const { return pointers_[0].down; }
  // The primary pointer is down on the game (not on a cover in front of it), and where it is.
  bool PrimaryDownOnGame() const { return pointers_[0].down && !pointers_[0].covered; }
  Vector2 PrimaryPosition() const { return pointers_[0].position; }
  // Where the object clicked last was when it was clicked (what a tip must not cover).
  const std::optional<WorldBox>& LastClickedBounds() const { return last_clicked_; }

private:
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    int pointer;
    Vector2 screen;
  };
  struct PointerState {
    bool down = false;
    bool covered = false;  // the touch is the cover's
    SceneObject* entered = nullptr;
    SceneObject* pressed = nullptr;
    bool holding = false;  // over `pressed`, which has been told it is held
    Vector2 position;      // where it last went down or moved to, in reference pixels
  };
  void Hold(PointerState& p, bool holding);
  std::vector<Event> queue_;
  std::array<PointerState, kMaxPointers> pointers_{};
  bool released_this_frame_ = false;
  bool inject_release_ = false;
  bool release_owed_ = false;  // the cover took the primary touch from the game
  std::optional<WorldBox> last_clicked_;
};

// Reference pixels (top-left origin, y down) to scene world units (origin at the centre, y up).
Vector3 ScreenToWorld(Vector2 screen, Vector2 reference_size);
Vector2 WorldToScreen(Vector3 world, Vector2 reference_size);
