// A soldier of the tower duel: a tower buys one (SK_Tower::OnSoldier), it walks straight at the
// enemy tower and breaks on the first tower it touches. The tower's own trigger handler pays
// the coin and takes the damage; the soldier only shows its break and goes.
// Rules:
// - Init makes the model (a copy of the template it is given, every renderer wearing the
//   player's texture on its own material copy) and its fuse spark under the model's node
//   "RootRoot/SoldierRoot/Body/FuseParticleNode", and stores the enemy tower.
// - Each frame once initialised it moves toward the enemy tower's position by at most
//   kSpeed x frame time (straight, height included) and faces (enemy x, own y, enemy z).
// - A collider tagged "SK_Tower" entering its trigger (any tower, its own too) breaks it: a
//   copy of each destroy effect at its position under its parent, then it is destroyed. The
//   break runs in the frame's update after the physics step, so the tower's handler of the
//   same contact always runs first. Other soldiers and spears are ignored.
// - A soldier whose enemy tower is gone stands where it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <vector>

namespace tf {

class Texture;

class SK_Soldier : public Component {
  TF_COMPONENT(SK_Soldier)

 public:
  static constexpr float kSpeed = 3.0f;  // world units per second
  static constexpr const char* kTag = "SK_Soldier";
  static constexpr const char* kFusePath = "RootRoot/SoldierRoot/Body/FuseParticleNode";

  // --- scene data
  Ref<GameObject> sparkFXTemplate;
  std::vector<Ref<GameObject>> destroyFXTemplate;

  // --- set by Init
  Ref<GameObject> model;
  Ref<GameObject> sparkFX;
  Ref<Transform> enemyTower;
  bool isInited = false;
  bool isBreaking = false;  // touched a tower: breaks in this frame's update

  void Init(const GameObject& modelTemplate, const std::shared_ptr<Texture>& modelTexture, Transform& enemy);

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<SK_Soldier>& t);

 private:
  void Break();
};

}  // namespace tf
