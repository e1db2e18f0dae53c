// The owner of the shared overlays (two-player intro, winner cups, end screens, score bar,
// coin counter, league reward popup). MainController hides them all at launch and at every
// completed transition, and the per-game state machine reaches the coin counter through it.
// This stand-in owns no overlay yet: HideAll does nothing and there is no coin counter unless
// one is handed in with SetCoinCounter (tests do).
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GameCoinCounter;

class SharedGUI : public Component {
  TF_COMPONENT(SharedGUI)

 public:
  void HideAll() {}
  GameCoinCounter* CoinCounter() const { return coinCounter_; }
  void SetCoinCounter(GameCoinCounter* counter) { coinCounter_ = counter; }

  static void Fields(FieldTable<SharedGUI>& t);

 private:
  GameCoinCounter* coinCounter_ = nullptr;
};

}  // namespace tf
