// The window's sound on SDL_mixer: every AudioSource gets a mixer channel of its own, so effects
// from different sources overlap and a looping source (the background music) keeps playing
// beside them. Clips are loaded once. Without an audio device it says so in one log line and
// stays silent; the game runs the same.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <unordered_map>

#include "runtime/scene/audio_source.h"

class SdlAudioOutput final : public AudioOutput {
public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool available() const { return open_; }

  void Play(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void Resume(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void Forget(const AudioSource& source) override;

  // The channel a source plays on, -1 if it has none yet.
  int ChannelOf(const AudioSource& source) const;

private:
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  int Channel(const AudioSource& source);

  bool open_ = false;
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  std::unordered_map<const AudioSource*, int> channels_;
  int allocated_ = 0;
};
