// The window's sound on SDL_mixer: every AudioSource gets a mixer channel of its own, so effects
// from different sources overlap, and a source that plays a compressed clip (the background
// music, Ogg Opus) has SDL_mixer's one music stream, decoded bit by bit as it plays rather than
// held decoded whole. Effect clips are loaded once. Without an audio device it says so in one
// log line and stays silent; the game runs the same.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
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
  // Whether the source plays on the music stream.
  bool Streams(const AudioSource& source) const { return &source == stream_source_; }
  // The bytes of decoded sound held for the clips played so far.
  size_t DecodedBytes() const;

private:
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  int Channel(const AudioSource& source);
  bool PlayStreamed(const AudioSource& source);
  void HaltChannelOf(const AudioSource& source);

  bool open_ = false;
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  // The music stream: the clip it reads (its file's bytes, which the stream reads as it plays),
  // and the source that plays it (none when free).
  Mix_Music* stream_ = nullptr;
  std::string stream_bytes_;
  const AudioClip* stream_clip_ = nullptr;
  const AudioSource* stream_source_ = nullptr;
  std::unordered_map<const AudioSource*, int> channels_;
  int allocated_ = 0;
};
