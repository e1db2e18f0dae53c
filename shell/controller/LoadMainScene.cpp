/*
 * Asks the world's scene manager for the scene "Main" when the component starts; without a manager
 * it logs an error and loads nothing.
 */
#include "shell/controller/LoadMainScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"

namespace tf {

void LoadMainScene::Fields(FieldTable<LoadMainScene>& /*t*/) {}

TF_REGISTER_COMPONENT(LoadMainScene);

void LoadMainScene::Start() {
  SceneManager* scenes = gameObject().world().GetModule<SceneManager>();
  if (!scenes) {
    LogError("LoadMainScene: no scene manager");
    return;
  }
  scenes->LoadScene("Main");
}

}  // namespace tf
