// Base of the game's script components. The runtime calls OnCreate() once when the component
// exists on an active object (at scene load for the scene's own components, at AddComponent for
// later ones, or when its object first becomes active), then OnFirstFrame() in the first frame it
// is active, and OnFrame() in every later frame while its object is active and it is enabled.
// Routines are started and stopped by name per behaviour.
#pragma once

#include <string>
#include <string_view>

#include "runtime/routines/routine.h"
#include "runtime/scene/component.h"

class Behaviour : public Component {
public:
  Behaviour() : Component(kBehaviour) {}
  ~Behaviour() override;

  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}

  bool enabled = true;

  // Starts a routine under a name: its first step runs at once; a routine already running under
  // that name is stopped first.
  void StartRoutine(std::string name, Routine routine);
  // Stops the named routine; nothing happens when none runs.
  void StopRoutine(std::string_view name);
  bool IsRoutineRunning(std::string_view name) const;

  bool created() const { return created_; }
  bool started() const { return started_; }

private:
  friend class SceneObject;
  friend class Stage;
  friend class Runtime;
  void Attached();
  bool created_ = false;
  bool started_ = false;
};
