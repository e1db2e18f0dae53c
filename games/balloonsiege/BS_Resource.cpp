/*
 * Removes the shovel when something with the blast tag enters its trigger.
 */
#include "games/balloonsiege/BS_Resource.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/balloonsiege/BS_Balloon.h"

namespace tf {

void BS_Resource::OnTriggerEnter(Collider& other) {
  // The destroyed check keeps a second blast in the same step from destroying the object again.
  if (other.gameObject().CompareTag(BS_Balloon::kBlastTag) && !gameObject().isDestroyed())
    gameObject().world().Destroy(&gameObject());
}

void BS_Resource::Fields(FieldTable<BS_Resource>& t) { t.Base<BS_BalloonBase>(); }

TF_REGISTER_COMPONENT(BS_Resource);

}  // namespace tf
