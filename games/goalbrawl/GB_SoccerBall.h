// A Goalbrawl ball: the spawner copies its template onto the table, fingers carry and flick it,
// a gate swallows it. The template's root holds this component and the knock sound; its one
// child is the ball's moving body (tag "SoccerBall", Rigidbody, SphereCollider), which the
// fingers' rays hit, carry and fling and which the gates destroy together with this root.
// Rules beyond the plain behaviour:
// - The root never moves: the body does. So the ball's picture (meshTemplate) is attached under
//   the body, where it rides along with the physics; the appear effect goes to the root's
//   position raised by 0.01 at the root (it stays where the ball appeared).
// - The root follows its body after every frame (LateUpdate), with the body put back at the
//   root's origin, so the spawner, which measures live pieces by their root, sees where the ball
//   really is. The body's world pose does not change, so the physics never sees a teleport.
// - The body's contacts reach this component through a GB_SoccerBallContact added to the body
//   when the ball is created (the physics module tells only the body's own object); each
//   contact that begins plays the knock once at min(0.25 x relative speed, 1), behind the
//   sound switch. A ball without a knock source is silent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class AudioSource;
class Rigidbody;

class GB_SoccerBall : public Component {
  TF_COMPONENT(GB_SoccerBall)

 public:
  static constexpr const char* kBodyTag = "SoccerBall";

  // --- scene data
  Ref<GameObject> meshTemplate;        // the ball's picture
  Ref<GameObject> itemAppearTemplate;  // effect left where the ball appears
  Ref<AudioSource> ballCollisionSoundSource;

  // The moving body: the first child carrying a Rigidbody (null when the template has none).
  GameObject* Body() const;

  // The knock's volume for a contact of that relative speed.
  static float KnockVolume(float relativeSpeed);
  // Called by the body's contact relay.
  void OnBodyCollision(float relativeSpeed);

  void Awake() override;
  void LateUpdate() override;

  static void Fields(FieldTable<GB_SoccerBall>& t);
};

// Sits on a ball's body and hands each contact that begins to the GB_SoccerBall above it.
class GB_SoccerBallContact : public Component {
  TF_COMPONENT(GB_SoccerBallContact)

 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tf
