/*
 * Copies an animated model's pose into physics and material each frame, so one clip drives both
 * the look and the reach of the blast. Awake attaches the model and finds its nodes, Start plays
 * the clip, and Update follows it and destroys the object at its end. In between, trigger contacts
 * are passed on to the Splash of the piece that was hit.
 */
#include "games/bubbleburst/BB_BombShockwave.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/bubbleburst/BB_Blob.h"
#include "games/bubbleburst/BB_Bomb.h"
#include "games/bubbleburst/BB_Pieces.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void BB_BombShockwave::Awake() {
  if (const GameObject* original = modelTemplate.Get()) model = SharedFunctions::AttachTemplate(transform(), *original);
  if (GameObject* m = model.Get()) {
    shockwave = m->transform().Find("BombShockwave");
    offsetUNode = m->transform().Find("BombShockwaveOffsetU");
  }
  sCollider = gameObject().GetComponent<SphereCollider>();
  // Sets the radius from the model's pose already here, so the trigger does not keep its scene
  // radius until the first Update.
  FollowAnimation();
}

void BB_BombShockwave::Start() { bb::PlayClampForever(model.Get(), kIdleClip); }

void BB_BombShockwave::Update() {
  if (gameObject().isDestroyed()) return;
  FollowAnimation();
  Animation* animation = bb::ModelAnimation(model.Get());
  if (animation && bb::HasPlayedThrough(*animation, kIdleClip)) gameObject().world().Destroy(&gameObject());
}

void BB_BombShockwave::FollowAnimation() {
  Transform* ring = shockwave.Get();
  if (!ring) return;
  if (auto* renderer = ring->gameObject().GetComponent<Renderer>())
    if (auto material = renderer->material())
      material->SetMainTextureOffset(Vector2(offsetUNode ? offsetUNode->localPosition().x * -100.0f : 0.0f, 0));
  // The radius is written in the collider's own units: a ring scale of 8 gives 8 x 0.125 = 1.
  if (SphereCollider* trigger = sCollider.Get()) trigger->radius = ring->localScale().x * kRadiusPerScale;
}

void BB_BombShockwave::OnTriggerEnter(Collider& other) {
  if (gameObject().isDestroyed()) return;
  GameObject& hit = other.gameObject();
  GameObject* piece = &hit;
  // The collider may sit on a child of the piece, while tag and component are looked up on the
  // object with the rigid body.
  if (Rigidbody* body = other.attachedRigidbody()) piece = &body->gameObject();
  if (piece->CompareTag(BB_Blob::kTag)) {
    if (auto* blob = piece->GetComponent<BB_Blob>()) blob->Splash();
  } else if (piece->CompareTag(BB_Bomb::kTag)) {
    if (auto* bomb = piece->GetComponent<BB_Bomb>()) bomb->Splash(true);
  }
}

void BB_BombShockwave::Fields(FieldTable<BB_BombShockwave>& t) { t.Add("modelTemplate", &BB_BombShockwave::modelTemplate); }

TF_REGISTER_COMPONENT(BB_BombShockwave);

}  // namespace tf
