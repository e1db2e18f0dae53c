/*
 * Hands the delay to Destroy at the start, so no per-frame countdown is needed.
 */
#include "games/droidcolony/DC_Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

TF_REGISTER_COMPONENT(DC_Explosion);

void DC_Explosion::Start() { gameObject().world().Destroy(&gameObject(), kLifetime); }

}  // namespace tf
