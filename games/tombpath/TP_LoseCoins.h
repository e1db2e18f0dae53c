// The coins that spill from the heroine when a fall costs her treasure: its model plays its
// clip "idle" and the effect removes itself after the clip's length.
#pragma once

#include "toolkit/InstantiateModel.h"

namespace tf {

class TP_LoseCoins : public InstantiateModel {
  TF_COMPONENT(TP_LoseCoins)

 public:
  void Start() override;

  static void Fields(FieldTable<TP_LoseCoins>& t);
};

}  // namespace tf
