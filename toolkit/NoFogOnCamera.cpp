/*
 * Brackets one camera's draw with a save and a restore of the scene's fog flag, passed between the
 * two hooks in revertFogState.
 */
#include "toolkit/NoFogOnCamera.h"

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

void NoFogOnCamera::OnPreRender(Camera& camera) {
  SceneSettings& settings = camera.gameObject().world().ActiveScene().settings;
  // Two saves without a restore between them would store false and lose the real setting.
  revertFogState = settings.fogEnabled;
  settings.fogEnabled = false;
}

void NoFogOnCamera::OnPostRender(Camera& camera) {
  camera.gameObject().world().ActiveScene().settings.fogEnabled = revertFogState;
}

void NoFogOnCamera::Fields(FieldTable<NoFogOnCamera>& t) { t.Add("revertFogState", &NoFogOnCamera::revertFogState); }

TF_REGISTER_COMPONENT(NoFogOnCamera);

}  // namespace tf
