/*
 * Polls for the end of an effect: Update looks the particle system up afresh through Particles and
 * removes the whole object, not just this component.
 */
#include "games/shared/BS_ItemSplash.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

ParticleSystem* BS_ItemSplash::Particles() const {
  if (auto* own = gameObject().GetComponent<ParticleSystem>()) return own;
  return gameObject().GetComponentInChildren<ParticleSystem>(true);
}

void BS_ItemSplash::Update() {
  // Keeps Destroy from being requested again for an object already going.
  if (gameObject().isDestroyed()) return;
  const ParticleSystem* particles = Particles();
  if (!particles || !particles->IsAlive()) gameObject().world().Destroy(&gameObject());
}

void BS_ItemSplash::Fields(FieldTable<BS_ItemSplash>&) {}

TF_REGISTER_COMPONENT(BS_ItemSplash);

}  // namespace tf
