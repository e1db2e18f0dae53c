// The mixer gate of the sound switch: keeps the exposed mixer parameter "SoundVolume" at 0 dB
// while ApplicationSettings' sound switch is on and at -80 dB (silent) while it is off, so
// every sound routed through the "Sound" group falls silent at once. One sits in the Main scene.
// The engine has one mixer per world (its AudioSystem's), so the gate needs no mixer field:
// it drives the mixer of its own world. It applies when it starts, each frame, and at once
// whenever the switch is set (as a listener of ApplicationSettings while enabled).
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class AudioMixer;

class MasterAudioMixer : public Component {
  TF_COMPONENT(MasterAudioMixer)

 public:
  static constexpr const char* kParameter = "SoundVolume";
  static constexpr float kOnDb = 0.0f;
  static constexpr float kOffDb = -80.0f;

  // Sets the parameter for the switch's current value.
  void Apply();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  static void Fields(FieldTable<MasterAudioMixer>& t);

 private:
  AudioMixer& Mixer() const;
  Transient<int> listener_;
  Transient<bool> warned_;
};

}  // namespace tf
