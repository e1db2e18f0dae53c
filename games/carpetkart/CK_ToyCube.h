// A toy cube lying about the room: a rigid body whose mass follows its size (the length of its
// world scale x 0.5), so the cars push small cubes about and big ones barely move.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class CK_ToyCube : public Component {
  TF_COMPONENT(CK_ToyCube)

 public:
  static constexpr const char* kTag = "Cube";

  void Start() override;

  static void Fields(FieldTable<CK_ToyCube>& t);
};

}  // namespace tf
