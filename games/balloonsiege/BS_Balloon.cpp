/*
 * Colours and turns a new balloon, then decides what each contact does to it and to the other
 * piece. The base class calls internalInit once the model is attached, and its Destroy ignores
 * repeats, so contacts reported from both sides stay harmless.
 */
#include "games/balloonsiege/BS_Balloon.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/balloonsiege/BS_CastleTower.h"
#include "games/balloonsiege/BS_SiegeRules.h"

namespace tf {

void BS_Balloon::internalInit() {
  // Multiplying on the left turns the balloon about the world's vertical axis, on top of the
  // rotation it was created with.
  transform().SetRotation(Euler(0, Random::Value() * 360.0f, 0) * transform().rotation());
  const int index = siege::BalloonColorIndex(Random::Value(), static_cast<int>(colors.size()));
  GameObject* model = mesh.Get();
  if (index < 0 || !model) return;
  if (auto* renderer = model->GetComponentInChildren<MeshRenderer>(true))
    if (auto material = renderer->material()) material->SetColor(colors[static_cast<size_t>(index)]);
}

void BS_Balloon::OnCollisionEnter(const Collision& collision) {
  Collider* other = collision.collider;
  // The last test covers a balloon that an earlier contact has already popped.
  if (!other || other->gameObject().CompareTag(kBoundariesTag) || gameObject().isDestroyed()) return;
  if (auto* tower = other->gameObject().GetComponent<BS_CastleTower>()) {
    // Without a hit collider the tower cannot settle the contact, so the balloon falls through to
    // the ordinary pop.
    if (Collider* own = HitCollider()) {
      tower->OnPieceContact(*own);
      return;
    }
  }
  // PieceOf also finds the other kinds of piece; the cast limits this to balloons.
  if (BS_BalloonBase* piece = PieceOf(*other); piece && piece != this && dynamic_cast<BS_Balloon*>(piece))
    piece->Destroy();
  Destroy();
}

void BS_Balloon::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(kBlastTag)) Destroy();
}

void BS_Balloon::Fields(FieldTable<BS_Balloon>& t) {
  t.Base<BS_BalloonBase>();
  t.Add("colors", &BS_Balloon::colors);
}

TF_REGISTER_COMPONENT(BS_Balloon);

}  // namespace tf
