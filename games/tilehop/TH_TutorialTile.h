// The start tile of every Tilehop run, with its hint screen ("NextTiles/Tutorial"): shown only
// while the "Tilehop" tutorial flag is set, it fades in while the runner is in the first 30
// units of a run and out after.
#pragma once

#include "games/tilehop/TH_Tile.h"

namespace tf {

class Renderer;
class TH_Player;

class TH_TutorialTile : public TH_Tile {
  TF_COMPONENT(TH_TutorialTile)

 public:
  static constexpr float kHintReach = 30.0f;

  Ref<Renderer> tutorialScreen;  // found in the model at creation
  Ref<TH_Player> player;         // the view's runner
  float alpha = 0;

  void Update() override;

  static void Fields(FieldTable<TH_TutorialTile>& t);

 protected:
  void baseAwake() override;
};

}  // namespace tf
