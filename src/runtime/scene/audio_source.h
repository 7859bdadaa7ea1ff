// A playback source: a clip, played from the start, paused, resumed, stopped. A clip plays for
// its length in game time, so headless runs need no audio device; a backend that has one is told
// of every change through the AudioOutput interface. While the stage holds the sound (a video in
// front of the game) the output keeps every source paused; see Stage::HoldSound.
#pragma once

#include "runtime/resources/audio_clip.h"
#include "runtime/scene/component.h"

class AudioSource;

// What a backend implements to make the sources heard.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  virtual void Play(const AudioSource& source) = 0;
  virtual void Pause(const AudioSource& source) = 0;
  virtual void Resume(const AudioSource& source) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual void Forget(const AudioSource& source) = 0;  // the source is being destroyed
};

class AudioSource final : public Component {
public:
  AudioSource() : Component(kAudioSource) {}
  ~AudioSource() override;
  std::string_view TypeName() const override { return "AudioSource"; }
  std::unique_ptr<Component> Clone() const override;

  const AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }

  // Called by the runtime every frame: advances the play position by the frame's time step.
  void Advance(double dt);

private:
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
};
