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

#include "games/paperraid/PR_Player.h"
#include "games/paperraid/WorldGenerator.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

namespace tf::prtest {

// The real "Main" with Paperraid's world root found, the class-wide state at launch first.
class PaperraidSceneTest : public test::GameSceneWorld {
 protected:
  explicit PaperraidSceneTest(uint32_t seed = 9753) : GameSceneWorld(seed) {}
  void SetUp() override {
    ResetPaperraidState();
    BuildingGroup::Clock() = [] { return Time::time(); };
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    root = world.Find("PaperraidWorld");
    ASSERT_NE(root, nullptr) << "no PaperraidWorld root";
    generator = root->GetComponent<WorldGenerator>();
    ASSERT_NE(generator, nullptr);
  }
  void TearDown() override {
    ResetPaperraidState();
    BuildingGroup::Clock() = [] { return Time::time(); };
    GameSceneWorld::TearDown();
  }
  GameObject* Child(const std::string& path) {
    Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  GameObject* Templ(const std::string& name) {
    GameObject* g = Child("Templates/" + name);
    EXPECT_NE(g, nullptr) << "no template " << name;
    return g;
  }
  GameObject* Spawn(const std::string& name, const Vector3& at) {
    GameObject* t = Templ(name);
    if (!t) return nullptr;
    GameObject* g = world.Instantiate(*t, at, Quaternion(1, 0, 0, 0));
    g->SetActive(true);
    return g;
  }
  // The plane switched on (its object is off in the scene until the view shows it).
  PR_Player* Plane() {
    GameObject* p = Child("Plane");
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->SetActive(true);
    return p->GetComponent<PR_Player>();
  }
  GameBaseView* View() { return controller->GetGameView(MainController::State::Paperraid); }

  GameObject* root = nullptr;
  WorldGenerator* generator = nullptr;
};

}  // namespace tf::prtest
