#include "backend/web/web_audio_output.h"

#include <algorithm>

#include "backend/web/browser.h"

namespace {
enum Op { kPlay = 0, kPause = 1, kResume = 2, kStop = 3, kForget = 4 };
}  // namespace

int WebAudioOutput::Id(const AudioSource& source) {
  auto [it, added] = ids_.try_emplace(&source, next_id_);
  if (added) ++next_id_;
  return it->second;
}

void WebAudioOutput::Play(const AudioSource& source) {
  if (!source.clip) return;
  numpath_browser_sound(kPlay, Id(source), source.clip->file.c_str(), source.loop ? 1 : 0, std::clamp(source.volume, 0.0f, 1.0f));
}

void WebAudioOutput::Pause(const AudioSource& source) { numpath_browser_sound(kPause, Id(source), "", 0, 0); }
void WebAudioOutput::Resume(const AudioSource& source) { numpath_browser_sound(kResume, Id(source), "", 0, 0); }
void WebAudioOutput::Stop(const AudioSource& source) { numpath_browser_sound(kStop, Id(source), "", 0, 0); }

void WebAudioOutput::Forget(const AudioSource& source) {
  auto it = ids_.find(&source);
  if (it == ids_.end()) return;
  numpath_browser_sound(kForget, it->second, "", 0, 0);
  ids_.erase(it);
}
