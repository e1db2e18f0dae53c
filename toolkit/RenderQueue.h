// Draw-order helpers: the engine's queue numbers for opaque geometry and transparent objects,
// and SortByY, which orders the transparent renderers of an object tree by world height so
// higher ones draw over lower ones (Cauldronpair's paths and eyeballs).
// SortByY rule: queue = 3099 + round(ratio * 900) with ratio = (y - iFrom) / (iTo - iFrom)
// clamped to [0, 1], so every queue stays inside 3099..3999 even for renderers outside the
// band. When iFrom == iTo the band has no height: ratio is 0 at or below it, 1 above it.
// Renderers are those on the object and its active descendants; each gets its own material.
#pragma once

namespace tf {

class GameObject;

class RenderQueue {
 public:
  static constexpr int kGeometry = 2000;
  static constexpr int kTransparent = 3000;
  static constexpr int kSortedFirst = 3099;
  static constexpr int kSortedRange = 900;

  static void SortByY(GameObject& object, float iFrom, float iTo);
  // The queue a renderer at height y gets.
  static int QueueForHeight(float y, float iFrom, float iTo);
};

}  // namespace tf
