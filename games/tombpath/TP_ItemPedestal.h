// A pressure plate in a dead end holding one to three ambers (drawn when it is created: one
// with a chance of about 0.71, two about 0.21, three about 0.09). The heroine's body pushing
// against it (a collision, not a trigger) pays the ambers through the view, counts the
// pedestal once toward the amber bar and empties it.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>

namespace tf {

class AudioSource;
class TombpathView;

class TP_ItemPedestal : public Component {
  TF_COMPONENT(TP_ItemPedestal)

 public:
  static constexpr const char* kKeys[9] = {
      "PressurePlate/KeyAmberWhite",  "PressurePlate/KeyAmberPurple", "PressurePlate/KeyAmberRed",
      "PressurePlate/KeyAmberBlue",   "PressurePlate/KeyAmberYellow", "PressurePlate/KeyAmberOrange",
      "PressurePlate/KeyAmberViolet", "PressurePlate/KeyAmberTurquose", "PressurePlate/KeyAmberGreen"};

  // --- scene data
  Ref<GameObject> itemPedestalTemplate;
  std::shared_ptr<AnimatorController> itemPedestalAnimatorTemplate;
  Ref<GameObject> amberTemplate;
  Ref<GameObject> takeAmbersEffectTemplate;
  Ref<AudioSource> takeAmberAudioSource;
  // --- set when created
  Ref<GameObject> model, amberModel, takeAmbersEffect;
  Ref<TombpathView> tombpathView;
  int ambers = 0;

  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Fields(FieldTable<TP_ItemPedestal>& t);
};

}  // namespace tf
