/*
 * Turns world height into a material queue number and applies it down an object tree, parents
 * before children.
 */
#include "toolkit/RenderQueue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace tf {

int RenderQueue::QueueForHeight(float y, float iFrom, float iTo) {
  float ratio;
  // Equal ends would divide by zero. A band of 0 to 10 puts y = 5 at ratio 0.5, queue 3549.
  if (iTo == iFrom)
    ratio = y > iFrom ? 1.0f : 0.0f;
  else
    ratio = Clamp01((y - iFrom) / (iTo - iFrom));
  // A NaN height passes through the arithmetic, so it is sent to the lowest queue before rounding
  // to an integer.
  if (std::isnan(ratio)) ratio = 0;
  return kSortedFirst + RoundToInt(ratio * kSortedRange);
}

namespace {
void SortTree(GameObject& go, float iFrom, float iTo) {
  for (Renderer* r : go.GetComponents<Renderer>())
    if (auto material = r->material())
      material->SetRenderQueue(RenderQueue::QueueForHeight(r->transform().position().y, iFrom, iTo));
  for (Transform* child : go.transform().children())
    if (child->gameObject().activeSelf() && !child->gameObject().isDestroyed()) SortTree(child->gameObject(), iFrom, iTo);
}
}  // namespace

void RenderQueue::SortByY(GameObject& object, float iFrom, float iTo) { SortTree(object, iFrom, iTo); }

}  // namespace tf
