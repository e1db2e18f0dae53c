// The tile at the end of a Tilehop level: its goal plate ("DestinationTile/Destination") fades
// in over the last 250 units before the runner, in the environment's petal colour, with its
// texture scrolling. TilehopView places it at the first node at or beyond the level's target.
#pragma once

#include "games/tilehop/TH_Tile.h"

namespace tf {

class Renderer;

class TH_DestinationTile : public TH_Tile {
  TF_COMPONENT(TH_DestinationTile)

 public:
  Ref<Renderer> destination;  // found in the model at creation

  void Update() override;

  static void Fields(FieldTable<TH_DestinationTile>& t);

 protected:
  void baseAwake() override;
};

}  // namespace tf
