/*
 * Creates, removes and identifies the siege's pieces. Awake attaches the model before
 * internalInit, because derived set-up and HitCollider both reach the model through `mesh`.
 */
#include "games/balloonsiege/BS_BalloonBase.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void BS_BalloonBase::Awake() {
  if (const GameObject* original = meshTemplate.Get()) mesh = SharedFunctions::AttachTemplate(transform(), *original);
  if (const GameObject* appear = itemAppearTemplate.Get())
    gameObject().world().Instantiate(*appear, transform().position() + Vector3(0, 0.01f, 0), appear->transform().rotation());
  internalInit();
}

void BS_BalloonBase::Destroy() {
  // Two contacts can ask for the same removal; this keeps the second from making another
  // explosion.
  if (gameObject().isDestroyed()) return;
  if (const GameObject* explosion = explosionTemplate.Get())
    gameObject().world().Instantiate(*explosion, transform().position(), transform().rotation());
  gameObject().world().Destroy(&gameObject());
}

Collider* BS_BalloonBase::HitCollider() const {
  GameObject* model = mesh.Get();
  return model ? model->GetComponentInChildren<Collider>(true) : nullptr;
}

BS_BalloonBase* BS_BalloonBase::PieceOf(const Collider& collider) {
  // A body without a piece component does not end the search: the collider's parent is tried next,
  // which suits a model attached directly under the root.
  if (Rigidbody* body = collider.attachedRigidbody())
    if (auto* piece = body->gameObject().GetComponent<BS_BalloonBase>()) return piece;
  Transform* parent = collider.transform().parent();
  return parent ? parent->gameObject().GetComponent<BS_BalloonBase>() : nullptr;
}

// `mesh` is left out because Awake fills it from meshTemplate.
void BS_BalloonBase::Fields(FieldTable<BS_BalloonBase>& t) {
  t.Add("meshTemplate", &BS_BalloonBase::meshTemplate);
  t.Add("explosionTemplate", &BS_BalloonBase::explosionTemplate);
  t.Add("itemAppearTemplate", &BS_BalloonBase::itemAppearTemplate);
}

}  // namespace tf
