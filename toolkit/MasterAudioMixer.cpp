/*
 * Writes the sound switch's level into the world's mixer, with Apply as the one place that does
 * it. Start, Update and the switch listener all end there, so a repeated call is harmless.
 * OnEnable and OnDisable must stay paired, since listener_ holds just one registration.
 */
#include "toolkit/MasterAudioMixer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/ApplicationSettings.h"

namespace tf {

AudioMixer& MasterAudioMixer::Mixer() const { return AudioSystem::Of(gameObject().world()).mixer(); }

void MasterAudioMixer::Apply() {
  const float dB = ApplicationSettings::IsSoundsEnabled() ? kOnDb : kOffDb;
  // SetFloat comes first so the write is retried on every call; warned_ limits the log to one
  // line.
  if (!Mixer().SetFloat(kParameter, dB) && !*warned_) {
    *warned_ = true;
    LogWarningF("MasterAudioMixer: the mixer has no exposed parameter \"{}\"", kParameter);
  }
}

void MasterAudioMixer::OnEnable() {
  // Through a Ref, so a listener left behind by an odd teardown does nothing.
  Ref<MasterAudioMixer> self(this);
  *listener_ = ApplicationSettings::AddSoundListener([self](bool) {
    if (MasterAudioMixer* gate = self.Get()) gate->Apply();
  });
}

void MasterAudioMixer::OnDisable() {
  ApplicationSettings::RemoveSoundListener(*listener_);
  *listener_ = 0;
}

void MasterAudioMixer::Start() { Apply(); }

void MasterAudioMixer::Update() { Apply(); }

void MasterAudioMixer::Fields(FieldTable<MasterAudioMixer>&) {}

TF_REGISTER_COMPONENT(MasterAudioMixer);

}  // namespace tf
