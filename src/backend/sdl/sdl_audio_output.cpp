#include "backend/sdl/sdl_audio_output.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/debug.h"
#include "runtime/platform/api/platform.h"

namespace {
// A clip's file through the current platform, as SDL reads it from memory; nullptr, and why in
// `why`, when it cannot be read.
SDL_RWops* ReadClip(const AudioClip& clip, std::string& bytes, std::string& why) {
  FileRead read = Platform::Current().ReadGameFile(clip.file, AudioClip::kMaxFileBytes);
  if (!read.bytes) {
    why = read.bytes.error();
    return nullptr;
  }
  bytes = std::move(*read.bytes);
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!in) why = SDL_GetError();
  return in;
}
}  // namespace

SdlAudioOutput::SdlAudioOutput() {
  // The game's clips are 22050 Hz; mixing at their own rate keeps each decoded clip small (the
  // music loop would take four times the memory converted to 44100 Hz) and costs no quality.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
    Debug::Log(std::string("no audio device, playing silently: ") + SDL_GetError());
    return;
  }
  open_ = true;
  allocated_ = Mix_AllocateChannels(16);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (stream_) Mix_FreeMusic(stream_);
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::ChunkOf(const AudioClip& clip) {
  if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
  // The chunk is decoded from the bytes, which it keeps nothing of.
  std::string bytes, why;
  SDL_RWops* in = ReadClip(clip, bytes, why);
  Mix_Chunk* chunk = in ? Mix_LoadWAV_RW(in, 1) : nullptr;
  if (in && !chunk) why = Mix_GetError();
  // A clip that cannot be read is reported once and then stays silent.
  if (!chunk) Debug::LogError("cannot play " + clip.path + ": " + why);
  return chunks_[&clip] = chunk;
}

size_t SdlAudioOutput::DecodedBytes() const {
  size_t bytes = 0;
  for (auto& [clip, chunk] : chunks_)
    if (chunk) bytes += chunk->alen;
  return bytes;
}

int SdlAudioOutput::ChannelOf(const AudioSource& source) const {
  auto it = channels_.find(&source);
  return it == channels_.end() ? -1 : it->second;
}

int SdlAudioOutput::Channel(const AudioSource& source) {
  if (int ch = ChannelOf(source); ch >= 0) return ch;
  // The lowest channel no source holds; more channels when all are taken.
  std::vector<bool> taken(size_t(allocated_), false);
  for (auto& [s, ch] : channels_)
    if (ch < allocated_) taken[size_t(ch)] = true;
  int free = int(std::find(taken.begin(), taken.end(), false) - taken.begin());
  if (free >= allocated_) allocated_ = Mix_AllocateChannels(allocated_ * 2);
  channels_[&source] = free;
  return free;
}

void SdlAudioOutput::HaltChannelOf(const AudioSource& source) {
  if (int ch = ChannelOf(source); ch >= 0) Mix_HaltChannel(ch);
}

// A compressed clip goes to the music stream while no other source holds it; the stream is
// opened once for the clip and read from its file's bytes as it plays.
bool SdlAudioOutput::PlayStreamed(const AudioSource& source) {
  const AudioClip& clip = *source.clip;
  if (!clip.compressed || (stream_source_ && stream_source_ != &source)) return false;
  if (stream_clip_ != &clip) {
    Mix_HaltMusic();
    if (stream_) Mix_FreeMusic(stream_);
    stream_ = nullptr;
    std::string why;
    if (SDL_RWops* in = ReadClip(clip, stream_bytes_, why)) {
      stream_ = Mix_LoadMUS_RW(in, 1);
      if (!stream_) why = Mix_GetError();
    }
    stream_clip_ = &clip;
    if (!stream_) Debug::LogError("cannot play " + clip.path + ": " + why);
  }
  if (!stream_) return true;  // reported once; it stays silent as a clip that cannot be read
  stream_source_ = &source;
  HaltChannelOf(source);
  Mix_VolumeMusic(int(std::lround(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayMusic(stream_, source.loop ? -1 : 0) < 0) Debug::LogError(std::string("cannot play a clip: ") + Mix_GetError());
  return true;
}

void SdlAudioOutput::Play(const AudioSource& source) {
  if (!open_ || !source.clip) return;
  if (PlayStreamed(source)) return;
  if (Streams(source)) {  // the source that had the stream plays a clip of its own now
    Mix_HaltMusic();
    stream_source_ = nullptr;
  }
  Mix_Chunk* chunk = ChunkOf(*source.clip);
  if (!chunk) return;
  int ch = Channel(source);
  Mix_HaltChannel(ch);  // a source plays one clip at a time, from the start
  Mix_Volume(ch, int(std::lround(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, chunk, source.loop ? -1 : 0) < 0) Debug::LogError(std::string("cannot play a clip: ") + Mix_GetError());
}

void SdlAudioOutput::Pause(const AudioSource& source) {
  if (!open_) return;
  if (Streams(source)) Mix_PauseMusic();
  else if (int ch = ChannelOf(source); ch >= 0) Mix_Pause(ch);
}

void SdlAudioOutput::Resume(const AudioSource& source) {
  if (!open_) return;
  if (Streams(source)) Mix_ResumeMusic();
  else if (int ch = ChannelOf(source); ch >= 0) Mix_Resume(ch);
}

void SdlAudioOutput::Stop(const AudioSource& source) {
  if (!open_) return;
  if (Streams(source)) Mix_HaltMusic();
  else HaltChannelOf(source);
}

void SdlAudioOutput::Forget(const AudioSource& source) {
  if (Streams(source)) {
    if (open_) Mix_HaltMusic();
    stream_source_ = nullptr;
  }
  auto it = channels_.find(&source);
  if (it == channels_.end()) return;
  if (open_) Mix_HaltChannel(it->second);
  channels_.erase(it);
}
