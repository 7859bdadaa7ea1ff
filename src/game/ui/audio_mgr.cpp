// The sound service; see audio_mgr.h.
#include "game/ui/audio_mgr.h"

#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/audio_source.h"
#include "runtime/scene/scene_object.h"

void AudioMgr::InitAudioMgr(SceneObject* trf) { audio_trf = trf; }

std::string AudioMgr::NextClipPath(AudioType type) {
  switch (type) {
    case AudioType::OnLine: {
      // The four connection sounds take turns for the whole run: 1, 2, 3, 4, 1, ...
      int32_t next = now_online_id + 1;
      if (next >= 5) next = 1;
      now_online_id = next;
      return "Audios/连线声音_" + std::to_string(now_online_id);
    }
    case AudioType::OnClick: return "Audios/点击";
    case AudioType::Win: return "Audios/胜利";
    case AudioType::Lose: return "Audios/失败";
    case AudioType::cancel: return "Audios/取消";
  }
  return {};  // no clip for a value outside the five: the source starts silent
}

void AudioMgr::PlayEffect(AudioType type) {
  const std::string path = NextClipPath(type);
  // Loaded on every call: the resource store keeps decoded clips, this service keeps none.
  const AudioClip* clip = path.empty() ? nullptr : Resources::LoadClip(path);
  AudioSource* source = GetAudioSource();
  if (!source) return;
  // A missing clip starts the source without one, which is silent.
  source->clip = clip;
  source->Play();
}

AudioSource* AudioMgr::GetAudioSource() {
  for (AudioSource* source : audios)
    if (!source->isPlaying()) return source;
  if (!audio_trf) {
    Debug::LogError("AudioMgr: no object to carry playback sources (InitAudioMgr was not called)");
    return nullptr;
  }
  // Added after any source the object already has, so its first source stays the music's.
  AudioSource& source = audio_trf->AddComponent<AudioSource>();
  audios.push_back(&source);
  return &source;
}
