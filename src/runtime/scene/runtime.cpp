#include "runtime/scene/runtime.h"

#include "runtime/scene/animator.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/grid_layout.h"

namespace {
Runtime* current = nullptr;
}

Runtime::Runtime(Vector2 reference_size)
    : root_(std::make_unique<SceneObject>("")),
      reference_size_(reference_size),
      main_thread_id_(std::this_thread::get_id()),
      previous_(current) {
  root_->transform().size = reference_size;
  current = this;
  RoutineScheduler::SetClock(0, 0);
}

Runtime::~Runtime() {
  // Scene first (behaviours stop their routines through Current()), then the rest.
  root_.reset();
  current = previous_;
}

Runtime* Runtime::Current() { return current; }

void Runtime::Create(Behaviour& b) {
  b.created_ = true;
  b.OnCreate();
}

void Runtime::BehaviourAttached(Behaviour& b) {
  if (!defer_creation_ && b.gameObject().activeInHierarchy()) Create(b);
}

void Runtime::EndLoad() {
  defer_creation_ = false;
  std::vector<Behaviour*> behaviours;
  root_->GetComponentsInChildren(behaviours);
  for (Behaviour* b : behaviours)
    if (!b->created_) Create(*b);
  std::vector<AudioSource*> sources;
  root_->GetComponentsInChildren(sources);
  for (AudioSource* s : sources)
    if (s->playOnAwake && !s->isPlaying()) s->Play();
}

std::vector<std::string> Runtime::TakeStartedClips() { return std::exchange(started_clips_, {}); }

void Runtime::Frame(double dt) {
  ++frame_;
  time_ += dt;
  dt_ = dt;
  RoutineScheduler::SetClock(frame_, time_);

  input_.Process(*root_, reference_size_);

  std::vector<Behaviour*> behaviours;
  root_->GetComponentsInChildren(behaviours);
  for (Behaviour* b : behaviours) {
    // An earlier handler of this frame may have hidden this object.
    if (!b->gameObject().activeInHierarchy()) continue;
    if (!b->created_) Create(*b);
    if (!b->enabled) continue;
    if (!b->started_) {
      b->started_ = true;
      b->OnFirstFrame();
    } else {
      b->OnFrame();
    }
  }

  routines_.Tick(frame_, time_);

  std::vector<GridLayout*> grids;
  root_->GetComponentsInChildren(grids);
  for (GridLayout* g : grids) g->Apply();

  std::vector<Animator*> animators;
  root_->GetComponentsInChildren(animators, true);
  for (Animator* a : animators) a->Advance(dt);
  std::vector<AudioSource*> sources;
  root_->GetComponentsInChildren(sources, true);
  for (AudioSource* s : sources) s->Advance(dt);

  main_thread_.Drain();
  input_.EndFrame();
}
