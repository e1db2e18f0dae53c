// The world the colony's scene tests start from: "Main" loaded with a fixed seed, the colony's
// view, a relaunch over the same store, and tiles made on fixture markers with the colony's
// own templates (off the shipped map, so their stored keys are their own).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "games/droidcolony/DC_Tile.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tf::test {

class ColonySceneTest : public GameSceneWorld {
 protected:
  ColonySceneTest() : GameSceneWorld(11) {}

  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    HideConsentPopup();
    FindView();
  }

  void FindView() {
    view = dynamic_cast<DroidcolonyView*>(controller->GetGameView(MainController::State::Droidcolony));
    ASSERT_NE(view, nullptr) << "the Droidcolony slot holds no DroidcolonyView";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // A new launch of the whole run over the stored values as they are now.
  void Relaunch() {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    HideConsentPopup();
    ASSERT_NO_FATAL_FAILURE(FindView());
  }

  // A tile on a fixture marker at (x, z) with the colony's templates; the colony root is
  // switched on so the vial's model attacher runs.
  DC_Tile& FixtureTile(int x, int z, bool central = false) {
    GameObject* colony = view->root.Get();
    colony->SetActive(true);
    if (!fixtureRoot) {
      fixtureRoot = world.CreateObject("FixtureTiles", &colony->transform());
      fixtureRoot->transform().SetPosition(Vector3(20000, 0, 0));
      fixtureRoot->transform().SetLocalEulerAngles(Vector3(-90, 0, 0));
    }
    GameObject* marker = world.CreateObject((central ? "C" : "T") + std::to_string(x) + "_" + std::to_string(z),
                                            &fixtureRoot->transform());
    marker->transform().SetLocalPosition(Vector3(static_cast<float>(x - 20000), static_cast<float>(-z), 0));
    fixtures.push_back(std::make_unique<DC_Tile>(controller, marker->transform(), central, view->TileLook()));
    return *fixtures.back();
  }

  // --- model lookups
 public:
  static Color MaterialColor(Renderer* r) { return r && r->material() ? r->material()->color() : Color(-1, -1, -1, -1); }
  static Vector2 Offset(Renderer* r) { return r && r->material() ? r->material()->mainTextureOffset() : Vector2(-9, -9); }
  static Renderer* RendererAt(GameObject* model, const char* path) {
    if (!model) return nullptr;
    Transform* t = model->transform().Find(path);
    return t ? t->gameObject().GetComponent<Renderer>() : nullptr;
  }
  static bool ActiveAt(GameObject* model, const char* path) {
    Transform* t = model ? model->transform().Find(path) : nullptr;
    return t && t->gameObject().activeSelf();
  }


 protected:
  DroidcolonyView* view = nullptr;
  GameObject* fixtureRoot = nullptr;
  std::vector<std::unique_ptr<DC_Tile>> fixtures;
};

}  // namespace tf::test
