// A sword trap: swordRoot swings about y by sin((t + rnd) swingSpeed) 75 degrees (t the time
// since the start, rnd a random phase up to 10); the swish plays as the blade passes the middle,
// at most once a second. The blade's trigger is HR_Sword.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class HR_SwordTile : public Component {
  TF_COMPONENT(HR_SwordTile)

 public:
  float swingSpeed = 1;
  Ref<GameObject> swordRoot;
  float rnd = 0;
  float timeSinceSound = 0;

  void Start() override;
  void Update() override;
  static void Fields(FieldTable<HR_SwordTile>& t);
};

}  // namespace tf
