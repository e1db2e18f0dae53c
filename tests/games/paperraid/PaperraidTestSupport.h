// Shared helpers of Paperraid's tests: the class-wide state put back to launch, a fake
// streaming host with a camera the test moves, and a world of plain objects for templates.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "games/paperraid/PR_Explosion.h"
#include "games/paperraid/PR_LayoutData.h"
#include "games/paperraid/PR_PyroRocket.h"
#include "games/paperraid/PR_WorldStream.h"
#include "games/paperraid/PaperraidSettings.h"

#include <functional>
#include <string>
#include <vector>

namespace tf::prtest {

// Launch state of everything Paperraid keeps class-wide.
inline void ResetPaperraidState() {
  PaperraidSettings::ResetForTest();
  BuildingGroup::ResetSpawnTableForTest();
  BuildingGroup::Clock() = [] { return 0.0f; };
  WorldStream::numCityTilesCreated = 0;
  PR_PyroRocket::FxLeft().Reset();
  PR_Explosion::LastSoundIndex() = 1;
}

// A camera z the test sets, and creations and removals it counts; instances are plain objects.
class FakeHost : public WorldStreamHost {
 public:
  float cameraZ = 0;
  int creates = 0;
  int removes = 0;
  std::vector<GameObject*> live;
  std::function<void(const WorldObjectData&)> onCreate;

  float CameraZ() const override { return cameraZ; }
  GameObject* Create(const WorldObjectData& record) override {
    ++creates;
    if (onCreate) onCreate(record);
    GameObject* g = World::Current().CreateObject(record.templateObject.Get() ? record.templateObject->name() : "?");
    g->transform().SetPosition(record.position);
    live.push_back(g);
    return g;
  }
  void Remove(GameObject* instance) override {
    ++removes;
    std::erase(live, instance);
    World::Current().Destroy(instance);
  }
};

}  // namespace tf::prtest
