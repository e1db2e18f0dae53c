// The leagues panel on its real scene data: league and rank of a level, the one-step-at-a-time
// count with its sounds, rewards earned and the gift box, the reward popup opening by itself
// once, rewards claimed one at a time, and the stored counts read clamped.
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/shell/leagues/LeaguesTestSupport.h"

namespace tf::leaguestest {
namespace {

TEST(LeagueOfLevel, LeagueAndRankFollowTheNumberOfLeagueNames) {
  struct Case {
    int names;
    int level;
    int league;
    int ranks;
  };
  const Case cases[] = {
      {6, 1, 0, 1},   {6, 19, 0, 19}, {6, 20, 1, 0},  {6, 99, 4, 19}, {6, 100, 5, 0},
      {5, 1, 0, 1},   {5, 20, 1, 0},  {5, 99, 4, 19}, {5, 100, 4, 20},  // a short list keeps the last league full
      {3, 40, 2, 0},  {3, 59, 2, 19}, {3, 60, 2, 20}, {3, 100, 2, 20},  // ranks never exceed the 20 slots
      {0, 50, 0, 20},
  };
  for (const Case& c : cases) {
    LeaguesView view;
    view.leaguesNames.assign(c.names, "League");
    EXPECT_EQ(view.GetLeague(c.level), c.league) << c.names << " names, level " << c.level;
    EXPECT_EQ(view.GetRanks(c.level), c.ranks) << c.names << " names, level " << c.level;
  }
}

TEST(LeagueRewards, CoinsPerLeague) {
  const std::pair<int, int> table[] = {{0, 0},     {1, 1000},  {2, 2500},  {3, 5000},
                                       {4, 10000}, {5, 25000}, {9, 25000}, {-1, 25000}};
  for (auto [league, coins] : table) EXPECT_EQ(LeaguesView::CoinsForLeague(league), coins) << league;
}

TEST(LeagueCounts, StoredCountsAreReadAndWrittenClamped) {
  struct Case {
    int storedEarned;
    int storedTaken;
    int earned;
    int taken;
  };
  const Case cases[] = {
      {-1, 0, -1, 0}, {2, 1, 2, 1},  {-7, 0, -1, 0}, {99, 3, 5, 3},  // earned within -1 .. 5
      {2, -3, 2, 0},  {2, 4, 2, 2},  {-1, 1, -1, 0}, {0, 2, 0, 0},   // taken within 0 .. max(earned, 0)
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("QS_Leagues_RewardEarned", c.storedEarned);
    PlayerPrefs::SetInt("QS_Leagues_RewardTaken", c.storedTaken);
    EXPECT_EQ(LeaguesView::GetRewardEarned("QS"), c.earned) << c.storedEarned << "/" << c.storedTaken;
    EXPECT_EQ(LeaguesView::GetRewardTaken("QS"), c.taken) << c.storedEarned << "/" << c.storedTaken;
  }
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(LeaguesView::GetRewardEarned("QS"), -1);  // defaults
  EXPECT_EQ(LeaguesView::GetRewardTaken("QS"), 0);
  LeaguesView::SetRewardEarned("QS", 2);
  LeaguesView::SetRewardTaken("QS", 7);
  EXPECT_EQ(PlayerPrefs::GetInt("QS_Leagues_RewardTaken", -9), 2);
  LeaguesView::SetRewardEarned("QS", 40);
  EXPECT_EQ(PlayerPrefs::GetInt("QS_Leagues_RewardEarned", -9), 5);
}

using LeaguesPanelTest = LeaguesSceneTest;

TEST_F(LeaguesPanelTest, CountingUpAcrossALeagueStepsOncePerFifthOfASecondWithItsSounds) {
  PlayerPrefs::SetInt("Leagues_Tutorial", 0);
  Load();
  ASSERT_EQ(leagues->ranks.size(), 20u);
  leagues->Show(game, 18, 22);
  EXPECT_TRUE(leagues->IsActive());
  EXPECT_FALSE(leagues->IsComplete());
  EXPECT_EQ(leagues->leagueName->text, "Pebble League");
  EXPECT_EQ(ShownRanks().size(), 18u);
  EXPECT_FALSE(leagues->giftBox->activeSelf());

  UntilIdle();
  int frames = 0;
  while (!leagues->IsComplete() && frames < 300) {
    Step(1);
    ++frames;
  }
  // Four steps of 0.2 s each after the panel settled (a step waits for the frame that takes
  // its timer to zero or below, so a step may take one frame more than 12).
  EXPECT_GE(frames, 48);
  EXPECT_LE(frames, 4 * 13);
  EXPECT_EQ(played, (std::vector<std::string>{"GainRank@19", "GainLeague@20", "GainRank@21", "GainRank@22"}));
  EXPECT_EQ(LeaguesView::GetRewardEarned("QS"), 1);
  EXPECT_EQ(leagues->leagueName->text, "Copper League");
  EXPECT_EQ(leagues->leagueImage->sprite, leagues->leaguesSprites[1]);
  EXPECT_EQ(ShownRanks(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(leagues->giftBox->activeSelf());
  EXPECT_TRUE(leagues->giftBoxFX->GetCurrentAnimatorStateInfo(0).IsName("BombRechargePlay"));
  EXPECT_TRUE(leagues->gainLeagueFX->GetCurrentAnimatorStateInfo(0).IsName("BombRechargePlay") ||
              leagues->gainLeagueFX->GetCurrentAnimatorStateInfo(0).IsName("BombRechargeHidden"));
  Step(30);
  EXPECT_EQ(played.size(), 4u);  // nothing more once the target is reached
}

TEST_F(LeaguesPanelTest, CountingDownPlaysTheRankLossThenTheLeagueLoss) {
  PlayerPrefs::SetInt("Leagues_Tutorial", 0);
  Load();
  leagues->Show(game, 21, 19);
  UntilIdle();
  Step(60);
  EXPECT_EQ(played, (std::vector<std::string>{"LossRank@20", "LossLeague@19"}));
  EXPECT_EQ(leagues->leagueName->text, "Pebble League");
  EXPECT_EQ(ShownRanks().size(), 19u);
  EXPECT_EQ(LeaguesView::GetRewardEarned("QS"), -1);  // going down earns nothing
}

TEST_F(LeaguesPanelTest, LevelOneHundredIsTheLastLeagueOrAFullRankBarWithAShortList) {
  PlayerPrefs::SetInt("Leagues_Tutorial", 0);
  Load();
  leagues->Show(game, 99, 100);
  UntilIdle();
  Step(20);
  EXPECT_EQ(played, (std::vector<std::string>{"GainLeague@100"}));
  EXPECT_EQ(leagues->leagueName->text, "Star League");
  EXPECT_TRUE(ShownRanks().empty());
  EXPECT_EQ(LeaguesView::GetRewardEarned("QS"), 5);

  played.clear();
  leagues->leaguesNames.resize(5);
  leagues->Show(game, 99, 100);
  Step(40);
  EXPECT_TRUE(played.empty());  // league 4 either way, and no rank sound at 100
  EXPECT_EQ(leagues->leagueName->text, "Crystal League");
  EXPECT_EQ(ShownRanks().size(), 20u);
}

TEST_F(LeaguesPanelTest, FirstPanelEverOpensTheRewardPopupOnceItSettles) {
  Load();
  leagues->Show(game, 3, 4);
  EXPECT_FALSE(info->IsActive());  // not during the slide-in
  UntilIdle();
  Step(1);
  EXPECT_TRUE(info->IsActive());
  EXPECT_EQ(PlayerPrefs::GetInt("Leagues_Tutorial", 1), 0);
  EXPECT_EQ(info->title->text, "Quicksum Leagues");

  info->HideView();
  leagues->Hide();
  leagues->Show(game, 4, 5);
  UntilIdle();
  Step(30);
  EXPECT_FALSE(info->IsActive());
}

TEST_F(LeaguesPanelTest, TheGiftBoxButtonOpensTheRewardPopupThroughTheControllerInAnyState) {
  PlayerPrefs::SetInt("Leagues_Tutorial", 0);
  PlayerPrefs::SetInt("QS_Leagues_RewardEarned", 2);
  Load();
  leagues->Show(game, 45, 45);
  ASSERT_TRUE(leagues->giftBox->activeSelf());
  controller->state = MainController::State::Goalbrawl;  // the forwarder has no guard
  leagues->giftBox->GetComponent<Button>()->Press();
  EXPECT_TRUE(info->IsActive());
  EXPECT_EQ(info->gameView.Get(), game);
  info->ClaimReward();
  info->ClaimReward();
  Step(1);
  EXPECT_FALSE(leagues->giftBox->activeSelf());  // nothing waits any more
}

TEST_F(LeaguesPanelTest, PanelHidesItselfAfterItsOutroAndTheCoinCounterMayGoOn) {
  PlayerPrefs::SetInt("Leagues_Tutorial", 0);
  Load();
  leagues->Show(game, 10, 30);
  UntilIdle();
  leagues->PanelAnimator()->Play("Outro");
  Step(40);
  EXPECT_FALSE(leagues->IsActive());
  EXPECT_TRUE(leagues->IsComplete());  // hidden counts as complete, whatever the count
}

TEST_F(LeaguesPanelTest, PopupRowsShowClaimedWaitingAndLaterRewards) {
  PlayerPrefs::SetInt("QS_Leagues_RewardEarned", 3);
  PlayerPrefs::SetInt("QS_Leagues_RewardTaken", 1);
  Load();
  info->ShowView(game);
  ASSERT_EQ(info->leagueUIs.size(), 5u);
  auto shown = [&](const Ref<GameObject>& o) { return o->activeSelf(); };
  std::vector<int> checks, claims, amounts;
  for (int i = 0; i < 5; ++i) {
    const LeaguesInfoGUI::LeagueUI& row = info->leagueUIs[i];
    if (shown(row.checkMark)) checks.push_back(i);
    if (shown(row.claimButton)) claims.push_back(i);
    if (shown(row.coinAmount)) amounts.push_back(i);
    EXPECT_EQ(shown(row.coinIcon), shown(row.coinAmount));
  }
  EXPECT_EQ(checks, std::vector<int>{0});
  EXPECT_EQ(claims, (std::vector<int>{1, 2}));
  EXPECT_EQ(amounts, (std::vector<int>{1, 2, 3, 4}));
  // The amounts are what a claim pays today (factor 2 on an ordinary day).
  EXPECT_EQ(info->leagueUIs[1].coinAmount->GetComponent<Text>()->text, "5000");
  EXPECT_EQ(info->leagueUIs[4].coinAmount->GetComponent<Text>()->text, "50000");
}

TEST_F(LeaguesPanelTest, RewardsAreClaimedOneAtATimeWithThePurseStoredAndFlushed) {
  KeyValueStore disk;  // in memory: Save clears what is pending
  KeyValueStore::SetCurrent(&disk);
  WallClock::SetFixed(GoldRushDay());
  PlayerPrefs::SetInt("QS_Leagues_RewardEarned", 3);
  PlayerPrefs::SetInt("QS_Leagues_RewardTaken", 1);
  PlayerPrefs::SetInt("CoinsCollected", 100);
  Load();
  info->ClaimReward();  // not shown: nothing
  EXPECT_EQ(controller->coinsCollected, 100);

  info->ShowView(game);
  disk.Save();
  info->ClaimReward();
  EXPECT_EQ(controller->coinsCollected, 100 + 6250);  // league 2: 2500 x 2.5
  EXPECT_EQ(LeaguesView::GetRewardTaken("QS"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", 0), 6350);  // stored with the claim ...
  EXPECT_EQ(disk.PendingChanges(), 0u);                       // ... and flushed
  EXPECT_TRUE(info->leagueUIs[1].checkMark->activeSelf());
  EXPECT_FALSE(info->leagueUIs[1].claimButton->activeSelf());

  info->ClaimReward();
  EXPECT_EQ(controller->coinsCollected, 6350 + 12500);  // league 3: 5000 x 2.5
  info->ClaimReward();                                   // nothing more earned
  info->ClaimReward();
  EXPECT_EQ(controller->coinsCollected, 18850);
  EXPECT_EQ(LeaguesView::GetRewardTaken("QS"), 3);
  KeyValueStore::SetCurrent(nullptr);
}

TEST_F(LeaguesPanelTest, ADamagedStoreCannotPayARewardTwice) {
  PlayerPrefs::SetInt("QS_Leagues_RewardEarned", 1);
  PlayerPrefs::SetInt("QS_Leagues_RewardTaken", -4);
  Load();
  info->ShowView(game);
  info->ClaimReward();
  info->ClaimReward();
  EXPECT_EQ(controller->coinsCollected, 2000);  // league 1 once, at factor 2
  EXPECT_EQ(PlayerPrefs::GetInt("QS_Leagues_RewardTaken", 0), 1);
}

}  // namespace
}  // namespace tf::leaguestest
