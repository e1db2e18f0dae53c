// Golden pictures of Paperraid in landscape (960x540), drawn with GL on the offscreen driver
// (skipped where no GL context can be made) and held against tests/golden/screens/paperraid_*.png:
// flying over the town with the display, the repair button of a downed plane, the level-end
// effect near the target, the end screen over the world, and the toy shop on an affordable
// toy, an unaffordable one and a bought one. After a wanted change, rewrite them and look at
// each:
//   TF_UPDATE_GOLDEN=1 ctest --test-dir build/ci -R Golden
#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Texture.h"
#include "games/paperraid/PR_Player.h"
#include "games/paperraid/PaperraidSettings.h"
#include "games/paperraid/PaperraidToyShopView.h"
#include "games/paperraid/PaperraidView.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/engine/render/ImageCompare.h"
#include "tests/support/MainSceneWorld.h"

namespace tf {
namespace {

using GameState = GameBaseView::State;

class PaperraidGolden : public test::MainSceneWorld {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    ApplicationSettings::Unload();
    PaperraidSettings::ResetForTest();
    Random::InitState(20261227);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
    PlayerPrefs::SetInt("CoinsCollected", 1250);
    LeaguesView::DisableInfoTutorial();
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    view = PaperraidView::Of(controller);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    PaperraidSettings::ResetForTest();
    MainSceneWorld::TearDown();
  }
  void Golden(const std::string& name) {
    const test::Picture picture = TakeGoldenPicture(name);
    ASSERT_TRUE(picture.read) << name;
    EXPECT_EQ(picture.width, 960);
    EXPECT_EQ(picture.height, 540);
  }

  PaperraidView* view = nullptr;
};

TEST_F(PaperraidGolden, FlightRepairLevelEndAndEndScreen) {
  controller->TransitionToState(MainController::State::Paperraid);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame && !controller->IsInTransition(); }), 0);
  PR_Player* plane = view->player.Get();
  Frames(420);
  Golden("paperraid_play");
  plane->OnHit(100);
  Frames(20);
  Golden("paperraid_repair");
  plane->OnRepair();
  Frames(190);
  plane->score = view->RequiredLevelScore() - 40 - plane->flightDistance;
  Frames(2);
  Golden("paperraid_level_end");
  plane->score += 60;
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  Frames(200);
  script->Click(script->NextFrame(), 0, Vector2(480, 270));
  ASSERT_GE(FramesUntil([&] { return end->AreButtonsLive(); }, 900), 0);
  Frames(100);
  Golden("paperraid_end");
  // The shop opens on the mushroom (2 gold, 12 gold in the purse): affordable.
  view->EnterStateWithoutCounter(GameState::Shop);
  Frames(30);
  Golden("paperraid_shop_affordable");
  PaperraidToyShopView* shop = view->toyShopView.Get();
  shop->SelectItem(14, true);  // the 25-gold pyro workshop, with its banner
  Frames(60);
  Golden("paperraid_shop_unaffordable");
  PaperraidSettings::SetToyUnlocked(shop->items[14].name, true);
  shop->SelectItem(14, true);
  Frames(60);
  Golden("paperraid_shop_bought");
}

}  // namespace
}  // namespace tf
