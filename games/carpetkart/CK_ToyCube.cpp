/*
 * Gives a cube its mass once, at Start, from its world scale, so scaling on its parents counts and
 * later scaling does not.
 */
#include "games/carpetkart/CK_ToyCube.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/carpetkart/CK_KartRules.h"

namespace tf {

void CK_ToyCube::Start() {
  // A world scale of (2, 2, 1) has length 3 and gives a mass of 1.5.
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) body->mass = kart::CubeMass(glm::length(transform().lossyScale()));
}

void CK_ToyCube::Fields(FieldTable<CK_ToyCube>&) {}

TF_REGISTER_COMPONENT(CK_ToyCube);

}  // namespace tf
