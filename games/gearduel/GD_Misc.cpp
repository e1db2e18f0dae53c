/*
 * Schedules an explosion's own removal as it starts, a negative lifetime counting as 0, and
 * registers the explosion and pickup components with the component registry.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/gearduel/GD_Explosion.h"
#include "games/gearduel/GD_Pickup.h"

#include <algorithm>

namespace tf {

void GD_Explosion::Start() { gameObject().world().Destroy(&gameObject(), std::max(0.0f, lifetime)); }

void GD_Explosion::Fields(FieldTable<GD_Explosion>& t) { t.Add("lifetime", &GD_Explosion::lifetime); }

TF_REGISTER_COMPONENT(GD_Explosion);
TF_REGISTER_COMPONENT(GD_Pickup);

}  // namespace tf
