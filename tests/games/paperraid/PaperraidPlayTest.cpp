// Paperraid's round and toy shop on the real "Main" scene, headless: the repair button's
// conditions and price, the bomb stock, what hiding leaves behind, the flow to the end screen
// and back from the shop, and the shop's stored purchase and fog.
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "games/paperraid/PR_Bomb.h"
#include "games/paperraid/PR_CannonBullet.h"
#include "games/paperraid/PR_Explosion.h"
#include "games/paperraid/PR_LayoutData.h"
#include "games/paperraid/PR_Model.h"
#include "games/paperraid/PR_Player.h"
#include "games/paperraid/PR_PyroRocket.h"
#include "games/paperraid/WorldGenerator.h"
#include "games/paperraid/PR_ToyShopRules.h"
#include "games/paperraid/PaperraidInGameView.h"
#include "games/paperraid/PaperraidSettings.h"
#include "games/paperraid/PaperraidToyShopView.h"
#include "games/paperraid/PaperraidView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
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
    BuildingGroup::Clock() = [] { return 0.0f; };
    BuildingGroup::ResetSpawnTableForTest();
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
  Vector2 ScreenOf(Camera* camera, const Vector3& p) const {
    const Vector3 s = camera->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  // Live objects of a kind, templates (switched off under the world's root) left out.
  template <typename T>
  size_t Live() const {
    size_t n = 0;
    for (T* c : world.FindObjectsOfType<T>(false))
      if (!c->gameObject().isDestroyed() && c->gameObject().activeInHierarchy()) ++n;
    return n;
  }
  // A live copy, at the top of the scene far off the plane's path, of the template of a kind.
  template <typename T>
  GameObject* CopyOfTemplate() {
    for (T* c : world.FindObjectsOfType<T>(true))
      if (!c->gameObject().activeInHierarchy())
        return world.Instantiate(c->gameObject(), Vector3(400, 60, 200), Quaternion());
    return nullptr;
  }
  std::set<const GameObject*> LiveRoots() const {
    std::set<const GameObject*> out;
    for (const GameObject* g : world.RootObjects())
      if (!g->isDestroyed()) out.insert(g);
    return out;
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

TEST_F(PaperraidPlayTest, TheTargetMarkerPlaysIdleFromTheRoundStartAndDestroyOnEachBomb) {
  ASSERT_NO_FATAL_FAILURE(StartRound());
  Animation* marker = PR_Model::AnimationOf(plane->target.Get());
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(PR_Model::Plays(marker, "idle"));
  display->DropBomb();
  EXPECT_TRUE(PR_Model::Plays(marker, "destroy"));
  EXPECT_TRUE(FramesUntil([&] { return PR_Model::Plays(marker, "idle"); }, 60)) << "the marker stays in destroy";
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "no such clip"));
}

TEST_F(PaperraidPlayTest, FiveQuickTapsDropFourBombsAndTheNextIsReadyAfterOnePointSixSeconds) {
  ASSERT_NO_FATAL_FAILURE(StartRound());
  EXPECT_FLOAT_EQ(display->availableBombs, 4.0f);
  const Vector2 ground(400, 300);  // open sky in the middle of the display
  for (int tap = 0; tap < 5; ++tap) {
    script->Click(script->NextFrame(), 0, ground);
    Frames(2);
  }
  EXPECT_EQ(Live<PR_Bomb>(), 4u) << "the fifth tap found no bomb ready";
  // The stock refills at 0.625 a second from the first tap on (it was full until then), so one
  // bomb is whole 96 frames after it. The taps ran 10 frames; the bombs fall for over 2 s.
  Frames(80);
  script->Click(script->NextFrame(), 0, ground);  // 90 frames after the first tap
  Frames(2);
  EXPECT_EQ(Live<PR_Bomb>(), 4u) << "1.5 s after the first tap no bomb is ready yet";
  Frames(8);
  script->Click(script->NextFrame(), 0, ground);  // 100 frames after
  Frames(2);
  EXPECT_EQ(Live<PR_Bomb>(), 5u) << "1.67 s after the first tap one bomb is ready";
}

TEST_F(PaperraidPlayTest, HoldingTheQuitButtonMidRoundLeavesForTheMenuAndLeavesNothingOfTheRound) {
  const std::set<const GameObject*> before = LiveRoots();
  ASSERT_NO_FATAL_FAILURE(StartRound());
  GameObject* button = view->appQuitButton.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeInHierarchy());
  EXPECT_FLOAT_EQ(view->appQuitButtonRenderer->sharedMaterial()->color().a, 0.5f);
  // Pieces of every kind in the air, and the streamed world around the plane.
  display->DropBomb();
  display->DropBomb();
  ASSERT_NE(CopyOfTemplate<PR_CannonBullet>(), nullptr);
  ASSERT_NE(CopyOfTemplate<PR_PyroRocket>(), nullptr);
  ASSERT_NE(CopyOfTemplate<PR_Explosion>(), nullptr);
  Frames(1);
  ASSERT_EQ(Live<PR_Bomb>(), 2u);
  ASSERT_GE(Live<PR_CannonBullet>(), 1u);
  ASSERT_GE(Live<PR_PyroRocket>(), 1u);
  ASSERT_GT(LiveRoots().size(), before.size() + 10) << "no streamed world to clear";
  // The pointer held on the button: its press drops no bomb, and the hold leaves.
  const float stock = display->availableBombs;
  const Vector2 at = ScreenOf(view->mainCamera.Get(), button->transform().position());
  script->MouseDown(script->NextFrame(), 0, at);
  Frames(2);
  EXPECT_EQ(Live<PR_Bomb>(), 2u) << "the press on the quit button dropped a bomb";
  EXPECT_GE(display->availableBombs, stock);
  EXPECT_FLOAT_EQ(view->appQuitButtonRenderer->sharedMaterial()->color().a, 1.0f) << "held: fully shown";
  ASSERT_TRUE(FramesUntil([&] { return controller->IsInTransition(); }, 60 * 3)) << "the hold never quit";
  script->MouseUp(script->NextFrame(), 0, at);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_EQ(Live<PR_Bomb>(), 0u);
  EXPECT_EQ(Live<PR_CannonBullet>(), 0u);
  EXPECT_EQ(Live<PR_PyroRocket>(), 0u);
  EXPECT_EQ(Live<PR_Explosion>(), 0u);
  for (const GameObject* g : LiveRoots())
    EXPECT_TRUE(before.count(g)) << g->name() << " outlived the round";
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(view->player->gameObject().activeSelf());
}

// After a purchase the store on disk holds the toy with the purse that paid for it, and the
// toy's locked building is drawn among the candidates of the next tile laid out.
TEST_F(PaperraidPlayTest, ABoughtToyIsStoredWithItsPurseAndJoinsTheNextTile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tf_paperraid_toy_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  KeyValueStore disk;
  ASSERT_TRUE(disk.Open(dir / "store.sqlite3"));
  KeyValueStore::SetCurrent(&disk);
  struct StoreBack {
    ~StoreBack() { KeyValueStore::SetCurrent(nullptr); }
  } storeBack;
  const auto item = std::find_if(shop->items.begin(), shop->items.end(), [](const auto& i) { return i.name == "Mushroom"; });
  ASSERT_NE(item, shop->items.end());
  // The group that holds the toy's locked building.
  WorldGenerator* generator = view->worldGenerator.Get();
  ASSERT_NE(generator, nullptr);
  BuildingGroup* group = nullptr;
  const BuildingGroup::BuildingData* toy = nullptr;
  for (BuildingGroup& g : generator->groupsData)
    for (const BuildingGroup::BuildingData& b : g.buildingData)
      if (b.isLocked && b.name == item->name) {
        group = &g;
        toy = &b;
      }
  ASSERT_NE(toy, nullptr) << "no locked building for " << item->name;
  float now = 0;
  BuildingGroup::Clock() = [&now] { return now += 1000.0f; };  // no spawn delay holds a draw back
  const auto toyDrawn = [&] {
    for (int tile = 0; tile < 300; ++tile) {
      group->ResetSelectedBuilding();  // what laying out a tile does first
      if (group->ChooseBuilding() == toy) return true;
    }
    return false;
  };
  EXPECT_FALSE(toyDrawn()) << "a locked toy was laid out before it was bought";

  ASSERT_NO_FATAL_FAILURE(StartRound());
  controller->coinsCollected = 1000;
  plane->score = view->RequiredLevelScore();
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 5));
  view->endGameAirplane->SetActive(false);
  view->EnterStateWithoutCounter(GameState::Shop);
  shop->SelectItem(static_cast<int>(item - shop->items.begin()), true);
  Frames(2);
  const int purse = controller->coinsCollected;
  Renderer* buy = shop->buyButton.Get();
  ASSERT_NE(buy, nullptr);
  script->Click(script->NextFrame(), 0, ScreenOf(shop->shopBackgroundCamera.Get(), buy->bounds().center));
  Frames(3);
  EXPECT_EQ(controller->coinsCollected, purse - item->price * 100);
  // Read while the game still holds its store, as after a crash.
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(dir / "store.sqlite3"));
  EXPECT_EQ(reopened.GetInt("ToyUnlocked_" + item->name, 0), 1);
  EXPECT_EQ(reopened.GetInt(MainController::kPurseKey, -1), purse - item->price * 100);
  reopened.Close();
  EXPECT_TRUE(toyDrawn()) << "the bought toy is no candidate of the next tile";
  BuildingGroup::Clock() = [] { return 0.0f; };
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tf
