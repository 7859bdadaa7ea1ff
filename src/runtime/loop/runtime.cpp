// The game runtime and its frame loop; see runtime.h.
#include "runtime/loop/runtime.h"

#include "runtime/core/session.h"
#include "runtime/platform/screen.h"
#include "runtime/scene/animator.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/grid_layout.h"

namespace {
// The screen is the current runtime's reference size until a window says otherwise.
void TellScreen(const Runtime* runtime) {
  const Vector2 size = runtime ? runtime->referenceSize() : Vector2{0, 0};
  Screen::SetReferenceSize(int(size.x), int(size.y));
}
}  // namespace

Runtime::Runtime(Vector2 reference_size) : Stage(reference_size), reference_size_(reference_size) {
  previous_ = SessionCurrent<Runtime>::Enter(this);
  RoutineScheduler::SetClock(0, 0);
  TellScreen(this);
}

Runtime::~Runtime() {
  // A run that ends before its second frame still does what its start left for after the first
  // (a first save is written even by a game closed at once), while the scene stands.
  RunAfterFirstFrame();
  // Scene first (its components reach the runtime while they go), then the rest.
  DestroyScene();
  if (SessionCurrent<Runtime>::Leave(this, previous_)) TellScreen(previous_);
}

Runtime* Runtime::Current() { return SessionCurrent<Runtime>::Get(); }

void Runtime::PauseUnder(SceneObject& cover) {
  cover_ = &cover;
  HoldSound(true);
}

void Runtime::Resume() {
  cover_ = nullptr;
  HoldSound(false);
}

void Runtime::FrameSet::Collect(SceneObject& root) {
  behaviours.clear();
  grids.clear();
  animators.clear();
  sources.clear();
  Walk(root, true);
}

void Runtime::FrameSet::Walk(SceneObject& o, bool active) {
  active = active && o.activeSelf();
  for (auto& c : o.components()) {
    const uint32_t t = c->traits();
    if (!t) continue;
    // Behaviours run only on active objects; clips and sounds keep their clocks. Layouts are
    // found on hidden objects too, as a behaviour or routine may show one (a result panel) later
    // in the frame, and it must be laid out before the frame is drawn.
    if (active && (t & Component::kBehaviour)) behaviours.push_back(static_cast<Behaviour*>(c.get()));
    if (t & Component::kGridLayout) grids.push_back(static_cast<GridLayout*>(c.get()));
    if (t & Component::kAnimator) animators.push_back(static_cast<Animator*>(c.get()));
    if (t & Component::kAudioSource) sources.push_back(static_cast<AudioSource*>(c.get()));
  }
  for (auto& child : o.children()) Walk(*child, active);
}

void Runtime::FirstFrameOut() {
  if (frame_count_ > 0) RunAfterFirstFrame();
}

void Runtime::Frame(double dt) {
  FirstFrameOut();
  platform_.AdvanceClock(dt);
  SceneObject* const cover = cover_;
  if (cover) {
    // Paused: the cover takes the pointer, the platform's own steps go on, the game waits.
    input_.Process(root(), reference_size_, cover);
    platform_.RunDueSteps();
    input_.EndFrame();
    return;
  }
  ++frame_count_;
  time_ += dt;
  dt_ = dt;
  RoutineScheduler::SetClock(frame_count_, time_);

  input_.Process(root(), reference_size_, nullptr);

  // One walk of the scene finds everything this frame runs; later steps see the scene as it was
  // when the behaviours started, as objects are never destroyed during play.
  frame_.Collect(root());
  for (Behaviour* b : frame_.behaviours) {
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

  routines().Tick(frame_count_, time_);
  platform_.RunDueSteps();

  for (GridLayout* g : frame_.grids)
    if (g->gameObject().activeInHierarchy()) g->Apply();
  for (Animator* a : frame_.animators) a->Advance(dt);
  for (AudioSource* s : frame_.sources) s->Advance(dt);

  // A report that puts a cover up (a video shown from its handler) holds the ones after it.
  platform_.mainThread().Drain([this] { return cover_ != nullptr; });
  input_.EndFrame();
}
