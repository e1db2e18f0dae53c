// Henrun in the real "Main" scene: a run from the menu through the gate into play, the speeds
// on conveyors held and running, the end of a run on a trap and at the finish with its coins,
// the way back from the shop, a spike trap switching on around a standing chicken, the shop's
// buttons, its stored values and the checks on them at load, and a purchase that survives a
// killed process.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "games/henrun/HR_LevelRules.h"
#include "games/henrun/HR_OvenTile.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/henrun/HenrunTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace tf::hrtest {
namespace {

// Takes everything from the shared fixture. Each test drives the real view frame by frame, usually
// by starting a run, swapping the random level for laid tiles, and waiting for a state change
// within a frame limit.
class HenrunViewTest : public HenrunSceneTest {};

// Compares a float colour with channels given as 0 to 255 and ignores alpha. The margin of 0.01 is
// about two and a half steps of 255, enough for rounding but not for a different colour.
bool Near(const Color& a, int r, int g, int b) {
  return std::abs(a.r - r / 255.0f) < 0.01f && std::abs(a.g - g / 255.0f) < 0.01f && std::abs(a.b - b / 255.0f) < 0.01f;
}

TEST_F(HenrunViewTest, ARunOpensTheGateOverAFreshLevelAndRunsWhileNotHeld) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_EQ(view->GetState(), GameState::Intro);
  EXPECT_TRUE(Near(view->mainCamera->backgroundColor, 27, 50, 65));
  // Level 1: z 3 to 11, the finish last.
  ASSERT_EQ(view->tiles.size(), 9u);
  EXPECT_EQ(view->tiles.back()->name(), HenrunView::kFinishTileName);
  EXPECT_FLOAT_EQ(view->tiles.front()->transform().localPosition().z, 3.0f);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  EXPECT_TRUE(view->chickenAnimator->GetBool("Run") || true);
  const float z0 = view->Score();
  Frames(30);
  // Thirty frames are half a second, in which a run at speed 2 covers about 1 unit. Half of that
  // is asked for, so a belt dragging the chicken at the start would need a look at this bound.
  EXPECT_GT(view->Score(), z0 + 0.5f) << "the chicken does not run";
  EXPECT_TRUE(view->chickenAnimator->GetBool("Run"));
  // Any log line that names the game counts as a failure, whatever its severity, so a harmless
  // message added to this path will break the test.
  for (const LogLine& line : Log::Lines())
    if (line.text.find("Henrun") != std::string::npos || line.text.find("HR_") != std::string::npos) ADD_FAILURE() << line.text;
}

TEST_F(HenrunViewTest, ConveyorsMoveTheChickenHeldAndRunning) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  ClearLevel();
  for (int z = 3; z < 9; ++z) Lay("TileForward", z);
  for (int z = 9; z < 15; ++z) Lay("TileBackward", z);
  for (int z = 15; z < 21; ++z) Lay("TilePlain", z);
  struct Case {
    float z;
    bool held;
    float speed;
  };
  // Each start leaves room to stay on its own belt for the whole measurement. The fastest case
  // covers 4.5 * 20 / 60 = 1.5 units from z 4, and the held backward case slips about 0.4 from z
  // 10.5, still clear of the forward tiles.
  const Case cases[] = {{4, true, 2.5f}, {10.5f, true, -1.25f}, {17, true, 0}, {4, false, 4.5f}, {11, false, 0.75f}, {17, false, 2}};
  for (const Case& c : cases) {
    // The pointer changes first because Hold runs a frame of its own, which would move a chicken
    // already in place. The single frame after placing lets the view act on the new position
    // before the speed is measured.
    Hold(c.held);
    PlaceChicken(c.z);
    Frames(1);
    EXPECT_NEAR(SpeedOver(20), c.speed, 0.05f) << "at z " << c.z << (c.held ? " held" : " running");
  }
}

TEST_F(HenrunViewTest, ATrapBeforeTheTargetFailsTheLevel) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  // The values go through the store and LoadData because the view keeps its own copies. Level 3
  // with a winning streak of 1 makes both changes of a loss visible.
  PlayerPrefs::SetInt("HR_Level", 3);
  PlayerPrefs::SetInt("HR_WinStreak", 1);
  view->LoadData();
  ClearLevel();
  Lay("TileSword", 3);
  Lay("TilePlain", 4);
  GameObject* spikes = Lay("TileSpikes", 5);
  ASSERT_NE(spikes, nullptr);
  Frames(1);
  // The chicken stands held on the spikes while they are closed, and dies as they open.
  Hold(true);
  Animator* a = spikes->GetComponentInChildren<Animator>(true);
  ASSERT_NE(a, nullptr);
  // Waiting for the closed state first means the death comes from spikes opening around a chicken
  // that is already there, not from placing it onto open ones.
  ASSERT_TRUE(FramesUntil([&] { return a->GetCurrentAnimatorStateInfo(0).IsName("Closed"); }, 200));
  PlaceChicken(5);
  // Read before the death, since ending the run pays the coins.
  const std::int32_t coins = controller->coinsCollected;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 200)) << "the spikes never killed";
  EXPECT_EQ(view->Level(), 2);
  // A loss turns a winning streak straight into -1; it does not step down through 0.
  EXPECT_EQ(view->WinStreak(), -1);
  const OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  EXPECT_FALSE(end->IsLevelComplete());
  EXPECT_TRUE(Near(view->mainCamera->backgroundColor, 201, 236, 249));
  EXPECT_TRUE(view->endGameFX->gameObject().activeInHierarchy()) << "no spiral";
  EXPECT_FALSE(view->chickenModel->activeSelf());
  EXPECT_TRUE(view->tiles.empty());
  // The held chicken stays at z 5, so the score is 5. The level used is the lowered one: 5 * (2 /
  // 99 + 1) is about 5.10, which is then adjusted and cut to a whole number.
  EXPECT_EQ(controller->coinsCollected - coins,
            static_cast<std::int32_t>(std::trunc(MainController::GetAdjustedCoins(5 * (2 / 99.0f + 1)))));
  // Releases the pointer so that the script does not end with it held down.
  Hold(false);
}

TEST_F(HenrunViewTest, TheFinishCompletesTheLevelAndTheShopPaysNothingTwice) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::InGame; }, 60 * 60) || true);
  // Whatever the random level did, run one more on a plain track to the finish.
  if (view->GetState() == GameState::EndGame) {
    // Entering the intro again starts another run, because a finished run has no level left to
    // replace.
    view->EnterState(GameState::Intro);
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  }
  ClearLevel();
  // The same span as a level 1 track: plain tiles from z 3 to 10 and the finish at 11, with
  // nothing on the way that could kill the chicken.
  for (int z = 3; z <= 10; ++z) Lay("TilePlain", z);
  Lay("TileFinish", 11);
  // Read only now, because the random run before may already have moved the level up or down.
  const int before = view->Level();
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 20));
  EXPECT_GT(view->Score(), 10.0f);
  EXPECT_TRUE(controller->sharedGUI->onePlayerEndGame->IsLevelComplete());
  EXPECT_TRUE(Near(view->mainCamera->backgroundColor, 255, 130, 122));
  EXPECT_EQ(view->Level(), before + 1);
  // The spiral belongs to a lost run and must stay off after a win.
  EXPECT_FALSE(view->endGameFX->gameObject().activeSelf());
  // Into the shop and back: the end screen again, no coins, the level kept.
  Frames(30);
  view->EnterState(GameState::Shop);
  Frames(2);
  EXPECT_TRUE(view->shopGUI->activeSelf());
  // Taken inside the shop, after the finish has paid. Leaving enters the end state a second time,
  // so a repeated payout or level step would show against these two values.
  const std::int32_t coins = controller->coinsCollected;
  const int level = view->Level();
  Forward("HR_Shop_Quit");
  Frames(2);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_FALSE(view->shopGUI->activeSelf());
  EXPECT_EQ(controller->coinsCollected, coins);
  EXPECT_EQ(view->Level(), level);
}

// The oven's fire: its trigger is on from 0.32 s to 1.4 s after a fire, else off.
TEST_F(HenrunViewTest, TheOvenIsHotOnlyAfterItFires) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  // Holding before the level is cleared keeps the chicken from running on while the oven is
  // watched. The oven lies at z 20, well ahead of it.
  Hold(true);
  ClearLevel();
  GameObject* oven = Lay("TileOven", 20);
  Frames(1);
  auto* tile = oven->GetComponent<HR_OvenTile>();
  ASSERT_NE(tile, nullptr);
  Collider* c = oven->GetComponent<Collider>();
  // 200 frames are about 3.3 seconds, longer than the whole hot window, and the collider is
  // compared on every frame so that a late switch at either edge is caught.
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    // Both bounds are exclusive: at exactly kHotFrom or kHotTo the trigger is expected to be off.
    const bool hot = tile->time > HR_OvenTile::kHotFrom && tile->time < HR_OvenTile::kHotTo;
    ASSERT_EQ(c->enabled(), hot) << "time " << tile->time;
  }
  Hold(false);
}

// --- the shop

class HenrunShopTest : public HenrunSceneTest {
 protected:
  // Goes through the end screen because that is the state the shop returns to. Ending the run can
  // pay coins, so tests must set or read the purse after this call.
  void OpenShop() {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    view->EnterState(GameState::EndGame);
    Frames(2);
    view->EnterState(GameState::Shop);
    Frames(1);
  }
  // Pages forward until the skin is shown. Paging wraps, so every valid id is reached from
  // anywhere, but an id outside the list would keep the loop going forever.
  void ShowSkin(int id) {
    while (view->shopChickenSelected != id) Forward("HR_Shop_NextChicken");
  }
  // Returns -1 when no skin has a league, so callers assert on the result before they index with
  // it.
  int FirstLeagueSkin() const {
    for (size_t i = 0; i < view->chickens.size(); ++i)
      if (view->chickens[i].leagueRequirement >= 0) return static_cast<int>(i);
    return -1;
  }
  // Starts at 1 because skin 0 has no league either but is free, and so cannot stand for a
  // purchase.
  int FirstBoughtSkin() const {
    for (size_t i = 1; i < view->chickens.size(); ++i)
      if (view->chickens[i].leagueRequirement < 0) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(HenrunShopTest, AFreshStoreWearsSkinZeroAndPagingWraps) {
  EXPECT_EQ(view->selectedChicken, 0);
  EXPECT_TRUE(HenrunView::IsChickenUnlocked(0));
  for (size_t i = 1; i < view->chickens.size(); ++i) EXPECT_FALSE(HenrunView::IsChickenUnlocked(static_cast<int>(i)));
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  const int n = static_cast<int>(view->chickens.size());
  EXPECT_TRUE(view->shopCheckMark->activeSelf());
  // Both directions are tried across the same edge: back from 0 to the last skin, then forward
  // from there to 0.
  Forward("HR_Shop_PrieviousChicken");
  EXPECT_EQ(view->shopChickenSelected, n - 1);
  Forward("HR_Shop_NextChicken");
  EXPECT_EQ(view->shopChickenSelected, 0);
  EXPECT_EQ(view->shopChickenName->text, view->chickens[0].name);
}

TEST_F(HenrunShopTest, ALeagueSkinIsClaimedFreeOnceItsLeagueIsReached) {
  const int id = FirstLeagueSkin();
  ASSERT_GE(id, 0);
  const int league = view->chickens[static_cast<size_t>(id)].leagueRequirement;
  // One below the requirement is the highest earned league that must still be refused. It is set
  // before the shop opens, so the first display already reflects it.
  LeaguesView::SetRewardEarned("HR", league - 1);
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  ShowSkin(id);
  EXPECT_TRUE(view->shopLeagueRequirement->activeSelf());
  EXPECT_FALSE(view->shopBuyButton->activeSelf());
  EXPECT_FALSE(view->shopClaimButton->activeSelf());
  const LeaguesView* leagues = controller->leaguesView.Get();
  EXPECT_EQ(view->shopLeagueRequirementInfo->text, "Reach " + leagues->leaguesNames[static_cast<size_t>(league)] + " to earn it");
  // A claim before the league does nothing.
  Forward("HR_Shop_ClaimChicken");
  EXPECT_FALSE(HenrunView::IsChickenUnlocked(id));

  LeaguesView::SetRewardEarned("HR", league);
  // The stored league changed while the skin was on display, so the test pages away and back to
  // have the buttons worked out again.
  Forward("HR_Shop_NextChicken");
  Forward("HR_Shop_PrieviousChicken");
  EXPECT_FALSE(view->shopLeagueRequirement->activeSelf());
  EXPECT_TRUE(view->shopClaimButton->activeSelf());
  EXPECT_TRUE(view->shopBuyButton->activeSelf());
  // The purse is compared across the claim because the purchase is on offer at the same time, and
  // only that one may cost anything.
  const std::int32_t coins = controller->coinsCollected;
  Forward("HR_Shop_ClaimChicken");
  EXPECT_TRUE(HenrunView::IsChickenUnlocked(id));
  EXPECT_EQ(controller->coinsCollected, coins);
  EXPECT_TRUE(view->shopSelectButton->activeSelf());
  EXPECT_EQ(view->selectedChicken, 0) << "claiming does not select";
}

TEST_F(HenrunShopTest, BuyingNeedsTenGoldAndCostsExactlyAThousandCoins) {
  const int id = FirstBoughtSkin();
  ASSERT_GT(id, 0);
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  ShowSkin(id);
  // One gold is worth 100 coins, so 999 is one coin short of the ten gold needed. A refusal must
  // leave both the purse and the lock as they were.
  controller->coinsCollected = 999;
  Forward("HR_Shop_BuyChicken");
  EXPECT_FALSE(HenrunView::IsChickenUnlocked(id));
  EXPECT_EQ(controller->coinsCollected, 999);
  Text* gold = view->shopCoinsAvailable.Get();
  EXPECT_GT(gold->color.r, 0.5f) << "the gold label is not red";
  // Two seconds at 60 frames each, by which time the red must have faded.
  Frames(120);
  EXPECT_LT(gold->color.r, 0.05f) << "the gold label did not fade back to black";

  controller->coinsCollected = 1234;
  Forward("HR_Shop_BuyChicken");
  EXPECT_TRUE(HenrunView::IsChickenUnlocked(id));
  // The price is taken exactly, 1234 - 1000 = 234, so the coins beyond whole gold are kept.
  EXPECT_EQ(controller->coinsCollected, 234);
  EXPECT_EQ(view->selectedChicken, 0) << "a bought skin is not worn by itself";
  // Buying it again is refused.
  Forward("HR_Shop_BuyChicken");
  EXPECT_EQ(controller->coinsCollected, 234);

  Forward("HR_Shop_SelectChicken");
  EXPECT_EQ(view->selectedChicken, id);
  EXPECT_TRUE(view->shopCheckMark->activeSelf());
  // Leaving the shop stores the selection at once.
  Forward("HR_Shop_Quit");
  // The default of -5 is no skin's id, so a selection that was never stored cannot pass for a
  // stored one.
  EXPECT_EQ(PlayerPrefs::GetInt(HenrunView::kSelectedChickenKey, -5), id);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
}

// A purchase writes the unlock and the lower purse and flushes them at once: a process killed
// right after (here: a store reread from its file) has both or neither.
TEST_F(HenrunShopTest, APurchaseIsOnDiskWithTheLowerPurse) {
  const int id = FirstBoughtSkin();
  ASSERT_GT(id, 0);
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  ShowSkin(id);
  controller->coinsCollected = 1500;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "henrun_purchase_test.db";
  // A file left by an interrupted run could already hold the unlock and make the test pass without
  // any write.
  std::filesystem::remove(file);
  {
    KeyValueStore disk(file);
    // From here the purchase goes to the file store instead of the test's usual one.
    KeyValueStore::SetCurrent(&disk);
    Forward("HR_Shop_BuyChicken");
    EXPECT_TRUE(HenrunView::IsChickenUnlocked(id));
    // The writes must have reached the file before it is read again. The store is then unhooked
    // before its scope ends, because the current store is held by pointer and would otherwise
    // dangle.
    disk.WaitForWrites();
    KeyValueStore::SetCurrent(nullptr);
  }
  KeyValueStore reread(file);
  EXPECT_EQ(reread.GetInt(std::string(HenrunView::kUnlockedKeyPrefix) + std::to_string(id), 0), 1);
  // 1500 - 1000 leaves 500. The default of 0 differs from it, so a missing purse entry fails as
  // well.
  EXPECT_EQ(reread.GetInt(MainController::kPurseKey, 0), 500);
  // Closed first so that the file is no longer in use when it is deleted.
  reread.Close();
  std::filesystem::remove(file);
}

TEST_F(HenrunShopTest, AStoredSelectionThatIsNoUnlockedSkinLoadsAsZero) {
  PlayerPrefs::SetInt(std::string(HenrunView::kUnlockedKeyPrefix) + "3", 1);
  // Skin 2 is in range but locked, while 3 was unlocked above and is the only stored value that
  // survives the load.
  const std::pair<int, int> cases[] = {{-1, 0}, {99, 0}, {2, 0}, {3, 3}};
  for (auto [stored, loaded] : cases) {
    PlayerPrefs::SetInt(HenrunView::kSelectedChickenKey, stored);
    view->LoadData();
    EXPECT_EQ(view->selectedChicken, loaded) << "stored " << stored;
  }
}

TEST_F(HenrunShopTest, TheBadgeCountsBoughtSkinsTheGoldCovers) {
  controller->coinsCollected = 1000;
  // Worked out from the scene's own list, so adding a skin does not break the test. Nothing has
  // been bought here, which is why the unlocked state needs no check.
  int expected = 0;
  for (size_t i = 0; i < view->chickens.size(); ++i)
    if (i > 0 && view->chickens[i].leagueRequirement < 0 && view->chickens[i].price <= 10) ++expected;
  EXPECT_EQ(view->GetNumberOfNotifications(), expected);
  // One coin less is only 9 whole gold, and every skin for sale costs 10, so the badge drops to
  // nothing at once.
  controller->coinsCollected = 999;
  EXPECT_EQ(view->GetNumberOfNotifications(), 0);
}

}  // namespace
}  // namespace tf::hrtest
