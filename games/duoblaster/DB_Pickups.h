// The pickups enemies drop in the twin-ship shooter. Both drift along -z past the ships' line
// and leave the field at z -5 (or 15); a ship that touches one takes it (DB_TwinSpaceship).
// - DB_GoldPickup (tag "GoldPickup"): carries the dropped coins times the reward factor, shown
//   with one digit below 10, else two (at most 99); taken, it pays them into the purse and
//   three times as much round score.
// - DB_HealthPickup (tag "DB_HealthPickup"): taken, +10 round score and both live ships heal by
//   healthBonusPercentage of their maximum health.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class DB_PickupBase : public Component {
  TF_COMPONENT(DB_PickupBase)

 public:
  static constexpr float kDriftSpeed = 3.0f;
  Ref<GameObject> modelTemplate;
  Ref<GameObject> model;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  static void Fields(FieldTable<DB_PickupBase>& t);

 protected:
  virtual float ModelScale() const { return -1; }  // below 0: the model keeps its scale
};

class DB_GoldPickup : public DB_PickupBase {
  TF_COMPONENT(DB_GoldPickup)

 public:
  static constexpr const char* kSingleDigit = "CoinRotate/CoinSilver/SingleDigit";
  static constexpr const char* kDigit1 = "CoinRotate/CoinSilver/Digit1";
  static constexpr const char* kDigit2 = "CoinRotate/CoinSilver/Digit2";

  Ref<GameObject> takeFXTemplate;
  int adjustedCoins = 0;

  void Init(int coins);
  void OnTake();

  static void Fields(FieldTable<DB_GoldPickup>& t);

 protected:
  float ModelScale() const override { return 0.2f; }
};

class DB_HealthPickup : public DB_PickupBase {
  TF_COMPONENT(DB_HealthPickup)

 public:
  float healthBonusPercentage = 0.25f;

  void OnTake();

  static void Fields(FieldTable<DB_HealthPickup>& t);
};

}  // namespace tf
