// A gold or amber pickup lying on a maze cell: what it pays (gold, ambers) comes with its
// template. The view counts a level's pickups toward its two bars and asks a fragment for the
// treasure still lying in it.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class TP_Pickup : public Component {
  TF_COMPONENT(TP_Pickup)

 public:
  int gold = 0;
  int ambers = 0;

  static void Fields(FieldTable<TP_Pickup>& t);
};

}  // namespace tf
