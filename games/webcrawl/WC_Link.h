// One strand of the spider web as the scene shows it: its object (a child of the web's
// "SpiderWebRoot", shown while the strand is intact) and, for a strand between two nodes, the
// glow along it while it leads to a destination. WebcrawlView builds one per strand when it is
// initialised; the strand's ends are nodes of WC_WebGraph, by index.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace tf {

class GameObject;
class Renderer;

class WC_Link {
 public:
  static constexpr const char* kGlowPrefix = "Glow";

  bool isTransitional = false;
  int nodeA = -1;
  int nodeB = -1;
  Ref<GameObject> spiderWeb;
  Ref<Renderer> spiderWebGlow;  // none for a one-node strand

  // A new round: the strand intact, its glow clear.
  void Reset();
  bool IsActive() const;
  void SetActive(bool value);
  bool HasNode(int node) const { return node >= 0 && (nodeA == node || nodeB == node); }
  void Update(bool isDestination, const Color& glowColor);
};

}  // namespace tf
