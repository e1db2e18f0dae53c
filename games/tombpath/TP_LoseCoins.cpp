/*
 * Start schedules the effect's own removal after the length of the model's clip; with no model,
 * animation or clip the delay is 0.
 */
#include "games/tombpath/TP_LoseCoins.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_LoseCoins);

void TP_LoseCoins::Fields(FieldTable<TP_LoseCoins>& t) { t.Base<InstantiateModel>(); }

void TP_LoseCoins::Start() {
  GameObject* m = model.Get();
  Animation* clips = m ? m->GetComponentInChildren<Animation>(true) : nullptr;
  AnimationState* idle = clips ? clips->GetState("idle") : nullptr;
  gameObject().world().Destroy(&gameObject(), idle ? idle->length() : 0.0f);
}

}  // namespace tf
