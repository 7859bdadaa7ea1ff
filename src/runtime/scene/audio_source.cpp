#include "runtime/scene/audio_source.h"

#include <cmath>

#include "runtime/scene/stage.h"

namespace {
AudioOutput* output() {
  Stage* rt = Stage::Current();
  return rt ? rt->audioOutput() : nullptr;
}

// The device has the sound (see Stage::HoldSound): the output stays paused for every source.
bool held() {
  Stage* rt = Stage::Current();
  return rt && rt->soundHeld();
}
}  // namespace

AudioSource::~AudioSource() {
  if (AudioOutput* out = output()) out->Forget(*this);
}

std::unique_ptr<Component> AudioSource::Clone() const {
  auto c = std::make_unique<AudioSource>();
  c->clip = clip;
  c->loop = loop;
  c->playOnAwake = playOnAwake;
  c->volume = volume;
  return c;
}

void AudioSource::Play() {
  playing_ = clip != nullptr;
  paused_ = false;
  time_ = 0;
  if (!clip) return;
  if (Stage* rt = Stage::Current()) rt->RecordClipStarted(clip->path);
  if (AudioOutput* out = output()) {
    out->Play(*this);
    if (held()) out->Pause(*this);
  }
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (held()) return;  // already paused on the output
  if (AudioOutput* out = output()) out->Pause(*this);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (held()) return;  // heard once the sound is given back
  if (AudioOutput* out = output()) out->Resume(*this);
}

void AudioSource::Stop() {
  bool was = playing_;
  playing_ = false;
  paused_ = false;
  time_ = 0;
  if (was)
    if (AudioOutput* out = output()) out->Stop(*this);
}

void AudioSource::Advance(double dt) {
  if (!playing_ || paused_ || !clip) return;
  time_ += dt;
  if (time_ < double(clip->length)) return;
  if (loop && clip->length > 0) {
    time_ = std::fmod(time_, double(clip->length));
  } else {
    playing_ = false;
    time_ = 0;
  }
}
