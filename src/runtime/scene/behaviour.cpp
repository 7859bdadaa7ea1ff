#include "runtime/scene/behaviour.h"

#include "runtime/scene/stage.h"

Behaviour::~Behaviour() {
  if (Stage* rt = Stage::Current()) rt->routines().StopAll(this);
}

void Behaviour::Attached() {
  if (Stage* rt = Stage::Current()) rt->BehaviourAttached(*this);
}

void Behaviour::StartRoutine(std::string name, Routine routine) {
  if (Stage* rt = Stage::Current()) rt->routines().Start(this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) {
  if (Stage* rt = Stage::Current()) rt->routines().Stop(this, name);
}

bool Behaviour::IsRoutineRunning(std::string_view name) const {
  Stage* rt = Stage::Current();
  return rt && rt->routines().IsRunning(this, name);
}
