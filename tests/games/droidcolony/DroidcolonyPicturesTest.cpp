// Pictures of the colony in a hidden GL window at 960x540 landscape, written under screens/
// beside the test program and held against tests/golden/screens (TF_UPDATE_GOLDEN=1 rewrites
// them); each is also checked not to be one flat colour. Skips without a GL context.
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "tests/games/droidcolony/DroidcolonyTestSupport.h"

namespace tf {
namespace {

class DroidcolonyPicturesTest : public test::ColonySceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(960, 540)) GTEST_SKIP() << "no GL context here";
    ColonySceneTest::SetUp();
  }
  void Save(const char* name) {
    std::string stem = name;
    stem.resize(stem.size() - 4);  // without ".png"
    const test::Picture picture = TakeGoldenPicture(stem);
    ASSERT_TRUE(picture.written) << picture.path;
    ASSERT_TRUE(picture.read);
    EXPECT_GT(picture.SampledColours(97), 8u) << name;
  }
  void Show() {
    controller->TransitionToState(MainController::State::Droidcolony);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == MainController::State::Droidcolony && !controller->IsInTransition(); }));
  }
  DC_Tile& At(int x, int z) {
    DC_Tile* t = view->GetChip(x, z);
    EXPECT_NE(t, nullptr) << x << "," << z;
    return *t;
  }
};

// Two rows across the screen (screen right is world -x, -z): above the motherbase each pile
// tier, dug ground and floor under construction; below it the last step of construction,
// finished floor, coins 7 and 42, vials; the motherbase in the middle, flashing.
TEST_F(DroidcolonyPicturesTest, TileStates) {
  ASSERT_NO_FATAL_FAILURE(Show());
  const float upper[] = {5, 15, 25, 35, -5, -10, -35};
  for (int k = 0; k < 7; ++k) {
    DC_Tile& t = At(20006 - k, 0 - k);
    t.SetRubble(upper[k], 1, true, true);
    t.SetCoins(0);
    t.SetColorPickupID(0);
  }
  struct Lower {
    float rubble, coins;
    int vial;
  } lower[] = {{-59, 0, 0}, {-60, 0, 0}, {0, 7, 0}, {0, 42, 0}, {0, 0, 5}, {-60, 0, 3}, {25, 12, 0}};
  for (int k = 0; k < 7; ++k) {
    DC_Tile& t = At(20001 - k, 5 - k);
    t.SetRubble(lower[k].rubble, 1, true, true);
    t.SetCoins(lower[k].coins);
    t.SetColorPickupID(lower[k].vial);
  }
  Camera* camera = view->mainCamera.Get();
  camera->orthographicSize = 5;
  camera->transform().SetLocalPosition(Vector3(-7, 10, 7));
  Frames(2);
  view->motherbase->OnHealDroid();
  view->motherbase->OnBuildDroid();
  Frames(3);
  Save("droidcolony_tiles.png");
  camera->orthographicSize = 5.5f;
  Frames(2);
  Save("droidcolony_map_wide.png");
}

// The eleven skins in a row across the screen (with the base colours), a second row painted
// with collectible colours, and a plain and a coloured virus, at orthographic sizes 3 and 5.5.
// The droids are set out once their spawn flash has faded, with the frame clock stopped.
TEST_F(DroidcolonyPicturesTest, SkinsAndViruses) {
  ASSERT_NO_FATAL_FAILURE(Show());
  view->availableEnergy = 1000;
  std::vector<std::pair<DC_AI*, Vector3>> placed;
  const Vector3 centre(20000, 0, 0), right(-0.7071f, 0, -0.7071f), down(-0.7071f, 0, 0.7071f);
  for (int skin = 0; skin <= 10; ++skin) {
    const Vector3 a = centre + right * (0.82f * static_cast<float>(skin - 5)) - down * 0.9f;
    const Vector3 b = a + down * 1.5f;
    GameObject* plain = view->DeployDroid(20000, 0, skin, 0, 1, 2);
    GameObject* painted = view->DeployDroid(20000, 0, skin, 3 + skin % 6, 3 + (skin + 2) % 6, 2);
    placed.push_back({plain->GetComponent<DC_AI>(), a});
    placed.push_back({painted->GetComponent<DC_AI>(), b});
  }
  GameObject* plainVirus = view->DeployVirus(19990, 9, 0);
  GameObject* colouredVirus = view->DeployVirus(19991, 9, 5);
  placed.push_back({plainVirus->GetComponent<DC_AI>(), centre + down * 2.8f + right * 1.0f});
  placed.push_back({colouredVirus->GetComponent<DC_AI>(), centre + down * 2.8f - right * 1.0f});
  Frames(70);
  Time::SetTimeScale(0);
  for (auto& [ai, at] : placed) {
    ai->navAgent->Warp(at);
    ai->transform().SetEulerAngles(Vector3(0, -45, 0));  // facing the camera
  }
  Camera* camera = view->mainCamera.Get();
  camera->transform().SetLocalPosition(Vector3(-7, 10, 7));
  camera->orthographicSize = 3;
  Frames(2);
  Save("droidcolony_skins_3.png");
  camera->orthographicSize = 5.5f;
  Frames(2);
  Save("droidcolony_skins_5_5.png");
  Time::SetTimeScale(1);
}

// The HUD over the colony: a fresh install (out of energy, the recharge card), then recharged
// with the reminder card at the closest zoom, then the build card with gold at the widest.
TEST_F(DroidcolonyPicturesTest, HudAndTutorials) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Camera* camera = view->mainCamera.Get();
  Frames(3);
  Save("droidcolony_hud_out_of_energy.png");
  view->OnRechargeStart();
  Frames(160);
  view->OnRechargeEnd();
  camera->orthographicSize = DroidcolonyView::kOrthoMin;
  Frames(3);
  Save("droidcolony_hud_1_5.png");
  view->OnNotifyMe();
  controller->coinsCollected = 1250;
  At(20002, -2).SetCoins(7);
  At(20003, -1).SetColorPickupID(5);
  camera->orthographicSize = DroidcolonyView::kOrthoMax;
  Frames(3);
  Save("droidcolony_hud_5_5.png");
}

// The workshop: building on a locked skin, the palette row open with two vial colours
// collected, and repainting the built droid.
TEST_F(DroidcolonyPicturesTest, Workshop) {
  ASSERT_NO_FATAL_FAILURE(Show());
  controller->coinsCollected = 15000;
  DroidcolonyView::SetColorCount(4, 2);
  DroidcolonyView::SetColorCount(6, 1);
  view->OnBuildDroid();
  view->OnBuildDroidNextSkin();
  view->OnBuildDroidNextSkin();
  Frames(20);
  Save("droidcolony_workshop_locked.png");
  view->OnBuildDroidPreviousSkin();
  view->OnBuildDroidPreviousSkin();
  view->OnBuildDroidSetColorSelectID(2);
  view->OnBuildDroidSetCurrentColor(4);
  Frames(20);
  Save("droidcolony_workshop_palette.png");
  view->OnBuildDroidBuy();
  Frames(5);
  view->OnRecolour();
  view->OnBuildDroidSetColorSelectID(1);
  view->OnBuildDroidSetCurrentColor(6);
  Frames(20);
  Save("droidcolony_workshop_repaint.png");
}

}  // namespace
}  // namespace tf
