// Culled animators and clip animations ask whether any renderer at or below their object is
// seen: an enabled renderer on an active object whose bounds meet the frustum of an enabled
// camera that draws its layer. An object with no renderer below it counts as seen (culling only
// saves work on models). The test is geometry only, so it answers the same headless.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace tf {
namespace {

bool AnyRendererSeen(const GameObject& root) {
  std::vector<Renderer*> renderers = root.GetComponentsInChildren<Renderer>(false);
  if (renderers.empty()) return true;
  for (Camera* camera : Camera::allCameras()) {
    auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
    for (Renderer* r : renderers) {
      if (!r->enabled() || !camera->DrawsLayer(r->gameObject().layer())) continue;
      if (GeometryUtility::TestPlanesAABB(planes, r->bounds())) return true;
    }
  }
  return false;
}

const bool installed = [] {
  Animator::visibilityTest = AnyRendererSeen;
  return true;
}();

}  // namespace
}  // namespace tf
