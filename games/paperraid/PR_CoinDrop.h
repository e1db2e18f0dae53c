// The coin a destroyed building leaves, showing what it paid: one digit below 10
// ("Coin/DigitSingle"), else two ("Coin/Digit1", "Coin/Digit2"). It goes after the coin
// model's default clip.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GameObject;

class PR_CoinDrop : public Component {
  TF_COMPONENT(PR_CoinDrop)

 public:
  Ref<GameObject> coinSilverTemplate;
  Ref<GameObject> coinModel;
  int reward = 0;

  void Init(int reward);

  static void Fields(FieldTable<PR_CoinDrop>& t);
};

}  // namespace tf
