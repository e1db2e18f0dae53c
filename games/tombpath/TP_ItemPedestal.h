// A pressure plate holding one to three ambers (drawn when it is created). The view counts
// each pedestal once toward the amber bar and asks a fragment for the ambers still on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class TP_ItemPedestal : public Component {
  TF_COMPONENT(TP_ItemPedestal)

 public:
  int ambers = 0;

  static void Fields(FieldTable<TP_ItemPedestal>& t);
};

}  // namespace tf
