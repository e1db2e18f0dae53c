// One streamed piece of Tilehop's track: its model (made from the template when the tile is
// created), the nodes where a following tile may start ("NextTiles/NextTile" + k) and its look
// per environment (the tile's texture, the ground's material; no ground under the tiles in
// environment 2). TilehopView places copies of the templates along z and removes them behind
// the runner. The model rolls in with "Rollin" and then plays "Idle"; WarmUp skips the roll-in.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "toolkit/InstantiateModel.h"

#include <memory>
#include <vector>

namespace tf {

class Animation;
class Material;
class Texture;
class TilehopView;

class TH_Tile : public InstantiateModel {
  TF_COMPONENT(TH_Tile)

 public:
  // --- scene data
  std::vector<std::shared_ptr<Texture>> tileColor;        // one per environment
  std::vector<std::shared_ptr<Material>> groundMaterial;  // one per environment

  // The world position of node k with x = 0, or the zero vector when the model has no such node.
  Vector3 GetNextTileNodePosition(int k) const;
  // Plays "Idle" at once, skipping the roll-in.
  void WarmUp();

  void Update() override;

  static void Fields(FieldTable<TH_Tile>& t);

 protected:
  void baseAwake() override;
  // The tile-runner view (found through the controller), or null outside the game.
  TilehopView* View() const;
  int SelectedEnvironment() const;
  Animation* ModelAnimation() const;
};

}  // namespace tf
