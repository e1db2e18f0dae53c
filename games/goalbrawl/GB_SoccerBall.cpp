/*
 * Keeps a ball's root and its physics body together and turns the body's contacts into knocks.
 * Awake equips the body with a contact relay and a picture, the relay passes each impact speed up
 * to OnBodyCollision, and LateUpdate moves the root to wherever the body went.
 */
#include "games/goalbrawl/GB_SoccerBall.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

// Looks at direct children only, so a Rigidbody deeper in the template is not found.
GameObject* GB_SoccerBall::Body() const {
  for (Transform* child : transform().children())
    if (child->gameObject().GetComponent<Rigidbody>()) return &child->gameObject();
  return nullptr;
}

// A contact at speed 2 knocks at 0.5; from speed 4 upwards the volume stays at 1.
float GB_SoccerBall::KnockVolume(float relativeSpeed) { return std::min(0.25f * relativeSpeed, 1.0f); }

void GB_SoccerBall::OnBodyCollision(float relativeSpeed) {
  AudioSource* source = ballCollisionSoundSource.Get();
  if (!source || !source->isActiveAndEnabled()) return;
  SharedFunctions::PlayOneShot(*source, source->clip(), KnockVolume(relativeSpeed));
}

void GB_SoccerBall::Awake() {
  GameObject* body = Body();
  if (body && !body->GetComponent<GB_SoccerBallContact>()) body->AddComponent<GB_SoccerBallContact>();
  if (GameObject* mesh = meshTemplate.Get()) SharedFunctions::AttachTemplate(body ? body->transform() : transform(), *mesh);
  if (GameObject* appear = itemAppearTemplate.Get()) {
    gameObject().world().Instantiate(*appear, transform().position() + Vector3(0, 0.01f, 0),
                                     appear->transform().rotation());
  }
}

// The world position must be read before the root moves, because moving the root carries the body
// along. With the root at x 0 and the body at x 1, the root goes to 1, the body is pushed to 2,
// and zeroing its local position brings it back to 1.
void GB_SoccerBall::LateUpdate() {
  GameObject* body = Body();
  if (!body) return;
  Transform& b = body->transform();
  const Vector3 local = b.localPosition();
  if (local == Vector3(0, 0, 0)) return;
  const Vector3 world = b.position();
  transform().SetPosition(world);
  b.SetLocalPosition({0, 0, 0});
}

void GB_SoccerBall::Fields(FieldTable<GB_SoccerBall>& t) {
  t.Add("meshTemplate", &GB_SoccerBall::meshTemplate);
  t.Add("itemAppearTemplate", &GB_SoccerBall::itemAppearTemplate);
  t.Add("ballCollisionSoundSource", &GB_SoccerBall::ballCollisionSoundSource);
}

void GB_SoccerBallContact::OnCollisionEnter(const Collision& collision) {
  Transform* parent = transform().parent();
  if (!parent) return;
  if (auto* ball = parent->gameObject().GetComponent<GB_SoccerBall>())
    ball->OnBodyCollision(Magnitude(collision.relativeVelocity));
}

TF_REGISTER_COMPONENT(GB_SoccerBall);
TF_REGISTER_COMPONENT(GB_SoccerBallContact);

}  // namespace tf
