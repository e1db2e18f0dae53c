// Paperraid's round and toy shop on the real "Main" scene, headless: the repair button's
// conditions and price, the bomb stock, what hiding leaves behind, the flow to the end screen
// and back from the shop, and the shop's stored purchase and fog.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "games/paperraid/PR_Player.h"
#include "games/paperraid/PR_ToyShopRules.h"
#include "games/paperraid/PaperraidInGameView.h"
#include "games/paperraid/PaperraidSettings.h"
#include "games/paperraid/PaperraidToyShopView.h"
#include "games/paperraid/PaperraidView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class PaperraidPlayTest : public test::GameSceneWorld {
 protected:
  PaperraidPlayTest() : GameSceneWorld(4242) {}
  void SetUp() override {
    PaperraidSettings::ResetForTest();
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = PaperraidView::Of(controller);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
    display = view->inGameView.Get();
    shop = view->toyShopView.Get();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(shop, nullptr);
  }
  void TearDown() override {
    PaperraidSettings::ResetForTest();
    GameSceneWorld::TearDown();
  }
  void StartRound() {
    controller->TransitionToState(ControllerState::Paperraid);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Paperraid && !controller->IsInTransition(); }));
    ASSERT_EQ(view->GetState(), GameState::InGame);
    Frames(2);
    plane = view->player.Get();
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(plane->IsEnabled());
  }
  PaperraidView* view = nullptr;
  PaperraidInGameView* display = nullptr;
  PaperraidToyShopView* shop = nullptr;
  PR_Player* plane = nullptr;
};

TEST_F(PaperraidPlayTest, RepairIsChargedOnceAFrameOnlyForADownedPlaneInPlay) {
  ASSERT_NO_FATAL_FAILURE(StartRound());
  controller->coinsCollected = 1000;
  plane->OnHit(150);
  ASSERT_FALSE(plane->IsAlive());
  Frames(1);
  EXPECT_TRUE(display->repairButtonGUI->activeSelf());
  // Two fingers on the button in one frame: the second finds the plane flying again.
  display->OnRepair();
  display->OnRepair();
  EXPECT_EQ(controller->coinsCollected, 900);
  EXPECT_EQ(display->repairCost, 2);
  EXPECT_TRUE(plane->IsAlive());
  EXPECT_EQ(display->lastCoinCollected, 900);  // the ticker jumps to the new purse
  // After the round a click repairs nothing.
  plane->health = 0;
  view->EnterState(GameState::EndGame);
  display->OnRepair();
  EXPECT_EQ(controller->coinsCollected, 900);
}

TEST_F(PaperraidPlayTest, RepairPricesDoubleUntilTheButtonStaysHiddenAt128) {
  ASSERT_NO_FATAL_FAILURE(StartRound());
  controller->coinsCollected = 100000;
  std::vector<int> paid;
  for (int i = 0; i < 8; ++i) {
    plane->leftTimeToHeal = 0;
    plane->OnHit(100);
    Frames(1);
    if (!display->repairButtonGUI->activeSelf()) break;
    paid.push_back(display->repairCost);
    display->OnRepair();
  }
  EXPECT_EQ(paid, (std::vector<int>{1, 2, 4, 8, 16, 32, 64}));
  EXPECT_EQ(display->repairCost, 128);
}

TEST_F(PaperraidPlayTest, WithoutGoldForTheRepairThePlaneCrashesAfterThreeSeconds) {
  ASSERT_NO_FATAL_FAILURE(StartRound());
  controller->coinsCollected = 300;
  display->repairCost = 4;
  plane->OnHit(100);
  Frames(1);
  EXPECT_FALSE(display->repairButtonGUI->activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 3 * 60 + 10));
  EXPECT_EQ(controller->coinsCollected, 300);
  EXPECT_EQ(view->Level(), 1);  // below the target: no level up
}

TEST_F(PaperraidPlayTest, TheEndScreenClearsTheTutorialAndTheShopRoundTripMovesNoLevel) {
  ASSERT_TRUE(PaperraidSettings::IsTutorialEnabled());
  ASSERT_NO_FATAL_FAILURE(StartRound());
  plane->score = view->RequiredLevelScore();
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 5));
  EXPECT_FALSE(PaperraidSettings::IsTutorialEnabled());
  EXPECT_EQ(PlayerPrefs::GetInt("PR_TutorialEnabled", 1), 0);
  EXPECT_EQ(view->Level(), 2);
  EXPECT_TRUE(view->endGameAirplane->activeSelf());
  view->endGameAirplane->SetActive(false);
  view->EnterStateWithoutCounter(GameState::Shop);
  EXPECT_FALSE(world.ActiveScene().settings.fogEnabled);  // the shop draws without fog
  shop->Close();
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_TRUE(world.ActiveScene().settings.fogEnabled);
  EXPECT_EQ(view->Level(), 2);
  EXPECT_FALSE(view->endGameAirplane->activeSelf());  // no second flyby
}

TEST_F(PaperraidPlayTest, ShippedToysAreTheKnownSixteenOnceEachWithRealPrices) {
  ASSERT_EQ(shop->items.size(), 16u);
  std::vector<PR_ToyShopRules::ToyEntry> entries;
  for (const auto& item : shop->items) entries.push_back({item.name, item.price, item.slot});
  std::vector<std::string> known(PaperraidSettings::kToyNames.begin(), PaperraidSettings::kToyNames.end());
  const auto checked = PR_ToyShopRules::CheckToys(entries, known);
  EXPECT_TRUE(checked.problems.empty()) << checked.problems.front();
  for (size_t k = 0; k < shop->items.size(); ++k) {
    EXPECT_EQ(shop->items[k].slot, static_cast<int>(k));
    EXPECT_NE(shop->items[k].sliderNode.Get(), nullptr) << shop->items[k].name;
    EXPECT_NE(shop->items[k].sliderButton.Get(), nullptr) << shop->items[k].name;
    EXPECT_NE(shop->items[k].showcaseNode.Get(), nullptr) << shop->items[k].name;
  }
  // The slider's and backdrop's renderers draw without the world's fog.
  for (GameObject* root : {shop->itemSlider.Get(), shop->backgroundGUI.Get()})
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true))
      for (const auto& m : r->sharedMaterials)
        EXPECT_NE(m->shader().rfind("Custom/Mobile-Diffuse-VertexColor", 0), 0u) << r->gameObject().name();
}

TEST_F(PaperraidPlayTest, BadgeCountsAffordableLockedToysAndTheMenuReadsIt) {
  controller->coinsCollected = 1000;  // 10 gold
  int affordable = 0;
  for (const auto& item : shop->items) affordable += item.price <= 10 ? 1 : 0;
  EXPECT_EQ(view->GetNumberOfNotifications(), affordable);
  PaperraidSettings::SetToyUnlocked(shop->items[0].name, true);
  EXPECT_EQ(view->GetToyShopNotifications(), affordable - 1);
}

}  // namespace
}  // namespace tf
