/*
 * Forwards the global pause flag and master volume to AudioSystem. The getters answer defaults
 * without creating it; the setters create it on first use.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace qv {

bool AudioListener::pause() { return AudioSystem::exists() && AudioSystem::Get().paused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }
float AudioListener::volume() {
  return AudioSystem::exists() ? AudioSystem::Get().masterVolume() : 1.0f;
}
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetMasterVolume(volume); }

}  // namespace qv
