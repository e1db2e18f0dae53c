// The coin that pops out of a Hopchords platform on its first landing: its digit board
// ("CoinSilver/SingleDigit") shows 1 and the coin goes once its model's "Idle" clip has played.
#pragma once

#include "toolkit/InstantiateModel.h"

namespace tf {

class HC_Coin : public InstantiateModel {
  TF_COMPONENT(HC_Coin)

 public:
  static void Fields(FieldTable<HC_Coin>& t);

 protected:
  void baseAwake() override;
};

}  // namespace tf
