// The sound service: plays the short effects (connection, click, win, lose, cancel) on playback
// sources it adds to one carrier object, so effects may overlap. Path building, judging, the
// challenge and MyButton call PlayEffect; the game controller hands it its root at creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/audio_type.h"
#include "game/common/singleton.h"

class AudioSource;
class SceneObject;

class AudioMgr : public Singleton<AudioMgr> {
public:
  // Stores the object that carries the playback sources (not owned).
  void InitAudioMgr(SceneObject* audio_trf);
  // Plays one effect on a source that is free at the moment.
  void PlayEffect(AudioType type);
  // A source that is not playing, created on the carrier when every source is busy; nullptr
  // only when no carrier has been given.
  AudioSource* GetAudioSource();

  // Read access for the driver and tests.
  const std::vector<AudioSource*>& Audios() const { return audios; }
  int32_t NowOnlineId() const { return now_online_id; }
  SceneObject* AudioTrf() const { return audio_trf; }

private:
  // The clip path an effect plays now; advances the connection-sound counter for OnLine.
  std::string NextClipPath(AudioType type);

  SceneObject* audio_trf = nullptr;
  int32_t now_online_id = 0;  // the connection sound played last, 1 to 4 (0 before the first)
  std::vector<AudioSource*> audios;  // creation order; components of audio_trf
};
