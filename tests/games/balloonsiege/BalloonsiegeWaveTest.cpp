// Waves: every 30 s while either castle has more than one tower standing, a wave knocks the
// highest standing tower off each castle 0.1 s after it strikes and clears the field; the round
// ends at the next check when a castle is down. The knock of a wave whose round ended inside
// those 0.1 s does nothing, and the end screen shows the winners the round check decided.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

#include "engine/anim/Animation.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

namespace tf::bstest {
namespace {

class BalloonsiegeWaveTest : public BalloonsiegeSceneTest {
 protected:
  void SetUp() override {
    BalloonsiegeSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartQuietPlay();
  }
  // A wave has struck since the timer was last set: the field plays its wave clip.
  bool WaveStruck() const {
    auto* animation = view->background->GetComponent<Animation>();
    return animation && animation->IsPlaying(BalloonsiegeView::kWaveClip);
  }
  // The wave's knock comes within these frames of the strike (0.1 s is 6 frames).
  static constexpr int kKnockFrames = 8;
  const TwoPlayerWinnerGUI& Cups() const { return *controller->sharedGUI->twoPlayerWinner; }
  const TwoPlayerEndGameGUI& EndScreen() const { return *controller->sharedGUI->twoPlayerEndGame; }
};

TEST_F(BalloonsiegeWaveTest, WithBothCastlesAtOneTowerNoWaveComesUntilARepairMakesTwo) {
  SetStanding(view->redTower, "00100");
  SetStanding(view->blueTower, "01000");
  view->timeToNextWave = 0.05f;
  Frames(30);
  EXPECT_FALSE(WaveStruck());
  EXPECT_LT(view->timeToNextWave, -0.4f) << "the timer keeps falling";
  EXPECT_EQ(Standing(view->redTower), "00100");
  EXPECT_EQ(Standing(view->blueTower), "01000");
  EXPECT_EQ(view->GetState(), GameState::InGame);

  ASSERT_TRUE(Red(4).RepairTower());  // a shovel: red stands at two
  Frames(1);
  EXPECT_TRUE(WaveStruck()) << "the wave comes in the first state pass after the repair";
  EXPECT_GT(view->timeToNextWave, BalloonsiegeView::kWaveFrequancy - 2 * kFrame);
  Frames(kKnockFrames);
  EXPECT_EQ(Standing(view->redTower), "00100") << "red's highest standing tower fell";
  EXPECT_EQ(Standing(view->blueTower), "00000");
  Frames(1);
  EXPECT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 0);
}

TEST_F(BalloonsiegeWaveTest, AWaveKnocksEachCastlesHighestStandingTowerAndClearsEveryPieceHeldOrNot) {
  SetStanding(view->redTower, "01000");
  SetStanding(view->blueTower, "11011");  // a gap in the middle: the wave takes 4, not 3 or 1
  GameObject* held = Put(Piece::BigBalloon, 1.0f, -2.0f);
  Put(Piece::Balloon, -1.5f, 1.0f);
  Put(Piece::Shovel, 1.5f, 2.5f);
  Frames(2);
  script->TouchDown(script->NextFrame(), 1, ScreenOf(held->transform().position()));
  Frames(2);
  ASSERT_NE(SlotCarrying(held), nullptr);
  const int purse = controller->coinsCollected;

  view->timeToNextWave = kFrame / 2;
  Frames(1);
  ASSERT_TRUE(WaveStruck());
  Frames(3);
  EXPECT_EQ(Standing(view->blueTower), "11011") << "the knock waits 0.1 s";
  EXPECT_EQ(AllPieces(), 3u);
  Frames(kKnockFrames - 3);
  EXPECT_EQ(Standing(view->redTower), "00000") << "a castle's last tower falls too";
  EXPECT_EQ(Standing(view->blueTower), "11010");
  EXPECT_EQ(controller->coinsCollected - purse, 4);
  EXPECT_EQ(AllPieces(), 0u) << "every piece went, the held one too";
  for (const FingerData& slot : view->fingerManager->fingersData) EXPECT_FALSE(slot.attachedGO);

  Frames(1);
  EXPECT_EQ(view->GetState(), GameState::Winner) << "the player without towers loses at the next check";
  EXPECT_EQ(view->totalBlueScore, 1);
  EXPECT_EQ(view->totalRedScore, 0);
  EXPECT_TRUE(Cups().top.go->activeSelf());
  EXPECT_FALSE(Cups().bottom.go->activeSelf());
}

TEST_F(BalloonsiegeWaveTest, BothCastlesDownInOneWaveGiveBothPlayersTheRoundAndBothCups) {
  SetStanding(view->redTower, "11000");
  SetStanding(view->blueTower, "00100");
  view->timeToNextWave = kFrame / 2;
  Frames(1);
  ASSERT_TRUE(WaveStruck());
  ASSERT_TRUE(Red(0).OnDamage());  // a balloon meanwhile: each castle has one tower for the knock
  Frames(kKnockFrames);
  EXPECT_EQ(Standing(view->redTower), "00000");
  EXPECT_EQ(Standing(view->blueTower), "00000");
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 2));
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 1);
  EXPECT_TRUE(Cups().top.go->activeSelf());
  EXPECT_TRUE(Cups().bottom.go->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  EXPECT_TRUE(EndScreen().topWinner);
  EXPECT_TRUE(EndScreen().bottomWinner);
}

TEST_F(BalloonsiegeWaveTest, ARoundFinishedInsideTheWavesWaitLosesNoMoreTowersAndHasOneWinner) {
  // Red stands at one tower; blue at two keeps the waves coming. The wave strikes, and before
  // its knock a balloon and a blast take blue's two towers: the round is red's.
  SetStanding(view->redTower, "00100");
  SetStanding(view->blueTower, "00011");
  view->timeToNextWave = kFrame / 2;
  Frames(1);
  ASSERT_TRUE(WaveStruck());
  ASSERT_TRUE(Blue(3).OnDamage());
  ASSERT_TRUE(Blue(4).OnDamage());
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  const int purse = controller->coinsCollected;
  Frames(3 * kKnockFrames);
  EXPECT_EQ(Standing(view->redTower), "00100") << "the knock came after the round and took red's last tower";
  EXPECT_EQ(controller->coinsCollected, purse) << "nothing is paid during the cups";
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 0);
  EXPECT_FALSE(Cups().top.go->activeSelf());
  EXPECT_TRUE(Cups().bottom.go->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  EXPECT_TRUE(EndScreen().bottomWinner);
  EXPECT_FALSE(EndScreen().topWinner) << "only the player whose round it was shows as winner";
  EXPECT_EQ(EndScreen().bottomScore, 1);
  EXPECT_EQ(EndScreen().topScore, 0);
}

TEST_F(BalloonsiegeWaveTest, WavesBringADecorationInAndTakeItOutByTurns) {
  ASSERT_EQ(view->spawnedJunk.Get(), nullptr);
  for (int wave = 1; wave <= 4; ++wave) {
    SetStanding(view->redTower, "11111");
    SetStanding(view->blueTower, "11111");
    view->timeToNextWave = kFrame / 2;
    Frames(1);
    ASSERT_TRUE(WaveStruck()) << "wave " << wave;
    if (wave % 2) {
      ASSERT_NE(view->spawnedJunk.Get(), nullptr) << "wave " << wave << " brings one in";
      const Transform* node = view->spawnedJunk->transform().parent();
      bool onANode = false;
      for (const Ref<Transform>& n : view->junkNodes) onANode = onANode || n.Get() == node;
      EXPECT_TRUE(onANode);
      EXPECT_EQ(view->spawnedJunk->transform().localPosition(), Vector3(0, 0, 0));
    } else {
      Ref<GameObject> junk = view->spawnedJunk;
      ASSERT_TRUE(FramesUntil([&] { return !view->spawnedJunk; }, 120)) << "wave " << wave << " takes it out";
      Frames(1);
      EXPECT_TRUE(!junk || junk->isDestroyed());
    }
    Frames(kKnockFrames);
  }
}

}  // namespace
}  // namespace tf::bstest
