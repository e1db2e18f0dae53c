// An oven trap: every 2.5 s it fires (its particle systems and sound); from 0.32 s to 1.4 s after a
// fire its trigger is on and its sound audible, and the chicken entering it dies. The first fire
// comes after a random part of the period.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <vector>

namespace tf {

class ParticleSystem;

class HR_OvenTile : public Component {
  TF_COMPONENT(HR_OvenTile)

 public:
  static constexpr float kPeriod = 2.5f;
  static constexpr float kHotFrom = 1.1f;  // time left to the next fire
  static constexpr float kHotTo = 2.18f;

  float time = 0;  // to the next fire
  std::vector<Ref<ParticleSystem>> particles;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  static void Fields(FieldTable<HR_OvenTile>& t);
};

}  // namespace tf
