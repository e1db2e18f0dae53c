/*
 * Hands the splash base's fields to the scene data and registers the component.
 */
#include "games/balloonsiege/BS_BalloonExplosion.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

void BS_BalloonExplosion::Fields(FieldTable<BS_BalloonExplosion>& t) { t.Base<BS_ItemSplash>(); }

TF_REGISTER_COMPONENT(BS_BalloonExplosion);

}  // namespace tf
