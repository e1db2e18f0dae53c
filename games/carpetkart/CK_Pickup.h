// A coin pickup of the toy car race, worth 1 to 9 coins, dropped by the spawner at a checkpoint
// (or put on a tutorial checkpoint). Its model shows the points on the one-slot board
// "SingleDigit"; a car that drives into its trigger gets the points (capped at 50), plays its
// star sound and leaves a burst in its colour, and the pickup is gone. A pickup whose model's
// animation runs out is removed untaken (CK_PickupDead).
// Rules beyond the plain game: a pickup pays once. Two cars entering it in the same physics step
// both reach its trigger; only the first is paid.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace tf {

class Collider;
class GameObject;

class CK_Pickup : public Component {
  TF_COMPONENT(CK_Pickup)

 public:
  static constexpr const char* kSingleDigit = "CoinRotate/CoinSilver/SingleDigit";
  static constexpr const char* kDigit1 = "CoinRotate/CoinSilver/Digit1";
  static constexpr const char* kDigit2 = "CoinRotate/CoinSilver/Digit2";
  static constexpr float kEffectLifetime = 2.0f;

  // --- scene data
  Ref<GameObject> modelTemplate;
  Ref<GameObject> takeEffectTemplate;
  Color takeEffectRedColor{1, 0.4f, 0.2f, 1};
  Color takeEffectYellowColor{1, 0.85f, 0.2f, 1};

  // --- play
  std::int32_t points = 0;
  Ref<GameObject> model;
  bool taken = false;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<CK_Pickup>& t);
};

}  // namespace tf
