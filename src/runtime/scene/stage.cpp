// The stage; see stage.h.
#include "runtime/scene/stage.h"

#include <iterator>
#include <utility>

#include "runtime/core/session.h"
#include "runtime/scene/behaviour.h"

Stage::Stage(Vector2 size) : root_(std::make_unique<SceneObject>("")) {
  root_->transform().size = size;
  previous_ = SessionCurrent<Stage>::Enter(this);
}

Stage::~Stage() {
  DestroyScene();
  SessionCurrent<Stage>::Leave(this, previous_);
}

Stage* Stage::Current() { return SessionCurrent<Stage>::Get(); }

void Stage::AfterFirstFrame(std::function<void()> work) {
  if (Stage* stage = Current()) {
    stage->after_first_frame_.push_back(std::move(work));
    return;
  }
  work();
}

void Stage::RunAfterFirstFrame() {
  // Work may give more work; that runs in this call too, after it.
  while (!after_first_frame_.empty()) {
    std::vector<std::function<void()>> now;
    now.swap(after_first_frame_);
    for (auto& work : now) work();
  }
}

void Stage::Create(Behaviour& b) {
  b.created_ = true;
  b.OnCreate();
}

void Stage::BehaviourAttached(Behaviour& b) {
  if (!defer_creation_ && b.gameObject().activeInHierarchy()) Create(b);
}

void Stage::EndLoad() {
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

void Stage::HoldSound(bool held) {
  if (held == sound_held_) return;
  sound_held_ = held;
  if (!audio_output_) return;
  std::vector<AudioSource*> sources;
  root_->GetComponentsInChildren(sources, true);
  for (AudioSource* s : sources) {
    if (!s->isPlaying()) continue;
    if (held) audio_output_->Pause(*s);
    else audio_output_->Resume(*s);
  }
}

std::vector<std::string> Stage::TakeStartedClips() {
  std::vector<std::string> started(std::make_move_iterator(started_clips_.begin()),
                                   std::make_move_iterator(started_clips_.end()));
  started_clips_.clear();
  return started;
}

void Stage::RecordClipStarted(const std::string& path) {
  if (started_clips_.size() == kMaxStartedClips) started_clips_.pop_front();
  started_clips_.push_back(path);
}
