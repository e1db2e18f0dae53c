// Holds the place of a daily-game tile on the main menu until the tiles themselves are built:
// the menu keeps its two tile references (multiDailyGame, singleDailyGame) pointing here, and
// the scene already names the tile's open and closed roots under the tile's own field names.
// It does nothing: a tile behind it counts as closed and a tap on it is not taken.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GameObject;

class MainMenuDailyGameStandIn : public Component {
  TF_COMPONENT(MainMenuDailyGameStandIn)

 public:
  Ref<GameObject> dailyGameActiveRoot;  // shown while the tile is open
  Ref<GameObject> dailyGameHiddenRoot;  // shown while it is closed

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<MainMenuDailyGameStandIn>& t);
};

}  // namespace tf
