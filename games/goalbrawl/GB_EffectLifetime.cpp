/*
 * Queues the object's destruction once, when the component starts, so there is no countdown to
 * step; a negative lifetime counts as 0.
 */
#include "games/goalbrawl/GB_EffectLifetime.h"

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace tf {

void GB_EffectLifetime::Start() { gameObject().world().Destroy(&gameObject(), std::max(0.0f, lifetime)); }

void GB_EffectLifetime::Fields(FieldTable<GB_EffectLifetime>& t) { t.Add("lifetime", &GB_EffectLifetime::lifetime); }

TF_REGISTER_COMPONENT(GB_EffectLifetime);

}  // namespace tf
