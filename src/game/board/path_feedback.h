// What the board shows while the player draws, beside the path itself: a band that follows the
// pointer from the last node of the path (where the path would go next), and, outside the timed
// challenge, the value the path has worked out so far beside its last node (the challenge is the
// arithmetic, so it shows none). Both only while the pointer is down. A
// component on the board's object; it reads the path from PlayerData every frame and changes
// nothing of it.
#pragma once

#include <string>

#include "runtime/scene/behaviour.h"

class SceneObject;
class Text;

class PathFeedback : public Behaviour {
public:
  std::string_view TypeName() const override { return "PathFeedback"; }

  void OnCreate() override;
  void OnFrame() override;

private:
  // The band from the last node to the pointer, or hidden.
  void FollowPointer(SceneObject* last);
  // The running value beside the last node, or hidden.
  void ShowValue(SceneObject* last);
  // Shows this text, the plate sized to it.
  void Fit(std::string text);

  SceneObject* band_ = nullptr;     // "Band": a line image, its pivot the middle of its lower edge
  SceneObject* running_ = nullptr;  // "Running": a small plate
  Text* value_ = nullptr;           // "Running/Value": its text
  float narrowest_ = 0;             // the plate's authored width, the narrowest it is made
};
