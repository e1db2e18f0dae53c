// The full-window colony map (200 x 200 = 40,000 tile markers) the tests and benchmarks of the
// colony run on, built in code under the colony root beside the shipped markers (which it
// replaces as the view's tileNodesRoot); never written to assets. Also a square map with holes. The 3 x 3 block around
// (20000, 0) is the motherbase, as in the shipped map. Also a small map of a given square.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "games/droidcolony/DC_ColonyRules.h"
#include "games/droidcolony/DroidcolonyView.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace tf::test {

// Markers for every integer position with |x - 20000| <= reachX and |z| <= reachZ, clipped to
// the window, under a new marker root turned like the shipped one (local z up); the view's
// tileNodesRoot points at it. The shipped markers' root is switched off. Returns the root.
// `hole` leaves out the positions it answers true for.
inline GameObject* BuildSquareMap(World& world, DroidcolonyView& view, int minX, int maxX, int minZ, int maxZ,
                                  const std::function<bool(int, int)>& hole = nullptr) {
  GameObject* colony = view.root.Get();
  GameObject* old = view.tileNodesRoot.Get();
  GameObject* markers = world.CreateObject("TestTiles", colony ? &colony->transform() : nullptr);
  markers->transform().SetPosition(Vector3(20000, 0, 0));
  markers->transform().SetLocalEulerAngles(Vector3(-90, 0, 0));
  for (int z = minZ; z <= maxZ; ++z)
    for (int x = minX; x <= maxX; ++x) {
      if (hole && hole(x, z)) continue;
      const bool central = std::abs(x - DC_ColonyRules::kCentreX) <= 1 && std::abs(z - DC_ColonyRules::kCentreZ) <= 1;
      GameObject* m = world.CreateObject((central ? "C" : "T") + std::to_string(x) + "_" + std::to_string(z),
                                         &markers->transform());
      m->transform().SetLocalPosition(Vector3(static_cast<float>(x - 20000), static_cast<float>(-z), 0));
    }
  if (old) old->SetActive(false);
  view.tileNodesRoot = markers;
  return markers;
}

inline GameObject* BuildFullWindowMap(World& world, DroidcolonyView& view) {
  using namespace DC_ColonyRules;
  return BuildSquareMap(world, view, kWindowMinX, kWindowMinX + kWindowSize - 1, kWindowMinZ,
                        kWindowMinZ + kWindowSize - 1);
}

}  // namespace tf::test
