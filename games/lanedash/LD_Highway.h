// One 40-unit road segment of the Lanedash highway: when it starts it puts a copy of its model
// under itself and shows each tree under the model's "TreesRoot" with chance one half, so no
// two stretches of road look alike. LanedashView makes and drops the segments.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/core/Ref.h"

namespace tf {

class LD_Highway : public Component {
  TF_COMPONENT(LD_Highway)

 public:
  static constexpr float kTreeChance = 0.5f;

  // --- scene data
  Ref<GameObject> modelTemplate;

  // --- made when the segment starts
  Ref<GameObject> model;

  void Start() override;

  static void Fields(FieldTable<LD_Highway>& t);
};

}  // namespace tf
