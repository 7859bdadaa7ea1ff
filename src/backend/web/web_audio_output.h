// The game's playback sources heard through Web Audio: each source plays, pauses, resumes and
// stops its clip on the page (the clip's WAV file is decoded by the browser once). Browsers let a
// page sound only after the player's first touch or key, so what plays before that (the music)
// is heard from then on.
#pragma once

#include <unordered_map>

#include "runtime/scene/audio_source.h"

class WebAudioOutput final : public AudioOutput {
public:
  void Play(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void Resume(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void Forget(const AudioSource& source) override;

private:
  int Id(const AudioSource& source);
  std::unordered_map<const AudioSource*, int> ids_;
  int next_id_ = 1;
};
