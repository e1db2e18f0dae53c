// A cannon ball: it attaches its model, goes 5 s after its first frame, and goes at once when it
// touches anything off the layer "Buildings". The plane takes its damage on contact.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GameObject;

class PR_CannonBullet : public Component {
  TF_COMPONENT(PR_CannonBullet)

 public:
  static constexpr float kLifeTime = 5;

  Ref<GameObject> meshTemplate;
  float damage = 50;
  float timeInAir = 0;

  // What a contact with `other` does: true when the ball went.
  bool OnTouch(GameObject& other);

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  static void Fields(FieldTable<PR_CannonBullet>& t);

 private:
  bool gone_ = false;
};

}  // namespace tf
