// A platform of the robot duel's arena that offers a health pickup while no robot is near:
// once its timer has run out and every robot is more than 6 units away, a random pickup
// template appears above it; the first robot (in the scene's order) within 1.8 units takes it
// and is healed. OnPickupTaken (for the scene's controls and animations) holds the next pickup
// back for 10 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <vector>

namespace tf {

class GD_Player;

class GD_PickupPlatform : public Component {
  TF_COMPONENT(GD_PickupPlatform)

 public:
  // --- scene data
  std::vector<Ref<GameObject>> availablePickups;

  // --- state
  Ref<GameObject> spawnedPickup;
  float timeTillNextPickup = 0;
  std::vector<Ref<GD_Player>> players;  // every robot of the scene, found when it starts

  void OnPickupTaken();

  void Start() override;
  void Update() override;

  static void Fields(FieldTable<GD_PickupPlatform>& t);
};

}  // namespace tf
