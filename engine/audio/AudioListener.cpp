/*
 * Forwards the static volume and pause controls to the mixer of the current world's AudioSystem,
 * and reports each listener's enabling and disabling to the world of its own object.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace tf {

float AudioListener::volume() { return AudioSystem::Of(World::Current()).mixer().listenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Of(World::Current()).mixer().SetListenerVolume(volume); }
bool AudioListener::pause() { return AudioSystem::Of(World::Current()).mixer().listenerPaused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Of(World::Current()).mixer().SetListenerPaused(paused); }

void AudioListener::OnEnable() { AudioSystem::Of(gameObject().world()).AddListener(); }

void AudioListener::OnDisable() {
  // A world without the module is skipped, so disabling does not need an AudioSystem.
  if (auto* system = gameObject().world().GetModule<AudioSystem>()) system->RemoveListener();
}

}  // namespace tf
