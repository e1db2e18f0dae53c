/*
 * Schedules the removal of its own object at start, with the clip's length as the delay.
 */
#include "games/tombpath/TP_SoundSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_SoundSource);

void TP_SoundSource::Fields(FieldTable<TP_SoundSource>&) {}

void TP_SoundSource::Start() {
  AudioSource* source = gameObject().GetComponent<AudioSource>();
  const AudioClipPtr clip = source ? source->clip() : nullptr;
  // Without a source or a clip the delay is 0, so an object with nothing to play does not linger.
  gameObject().world().Destroy(&gameObject(), clip ? static_cast<float>(clip->length()) : 0.0f);
}

}  // namespace tf
