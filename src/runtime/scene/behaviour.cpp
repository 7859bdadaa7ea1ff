#include "runtime/scene/behaviour.h"

#include "runtime/scene/runtime.h"

Behaviour::~Behaviour() {
  if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(this);
}

void Behaviour::Attached() {
  if (Runtime* rt = Runtime::Current()) rt->BehaviourAttached(*this);
}

void Behaviour::StartRoutine(std::string name, Routine routine) {
  if (Runtime* rt = Runtime::Current()) rt->routines().Start(this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) {
  if (Runtime* rt = Runtime::Current()) rt->routines().Stop(this, name);
}

bool Behaviour::IsRoutineRunning(std::string_view name) const {
  Runtime* rt = Runtime::Current();
  return rt && rt->routines().IsRunning(this, name);
}
