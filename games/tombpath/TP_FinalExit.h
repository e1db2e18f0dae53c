// The maze's final exit: the chest the heroine is looking for. Her first step on it plays its
// particles and sound, stops her there and ends the level (TP_Player::OnArtifactFound); the
// chest on it is taken. It ends the level once only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class AudioSource;
class Collider;

class TP_FinalExit : public Component {
  TF_COMPONENT(TP_FinalExit)

 public:
  Ref<AudioSource> pickupAudioSource;
  bool isPickedUp = false;

  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<TP_FinalExit>& t);
};

}  // namespace tf
