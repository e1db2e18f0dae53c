// The coin counter and the score bar of the real scene: counting the purse up after a game,
// the jump down after a purchase, the per-game state machine's start and end calls, and the
// score bar's fill.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/views/GoldCounterGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "tests/shell/endgame/EndGameTestSupport.h"

namespace tf::endgametest {
namespace {

class GoldCounterTest : public MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    counter = gui->goldCounter.Get();
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(controller->CoinCounter(), counter) << "the state machine must reach the shared coin counter";
    game = PlaceGame(State::Quicksum, "Quicksum", "QS");
  }
  Animator* CounterAnimator() { return counter->go->GetComponent<Animator>(); }
  std::string CounterState() { return EndStateName(CounterAnimator()); }
  // Plays a game: InGame with the purse at `start`, then the purse changes by `earned` and
  // the game ends.
  void PlayAndEnd(int start, int earned) {
    // The purse must be set before InGame, because that state change captures it as the amount the
    // later count starts from.
    controller->coinsCollected = start;
    game->EnterState(GameState::InGame);
    Frames(1);
    controller->GiveCoins(earned);
    game->EnterState(GameState::EndGame);
  }

  GoldCounterGUI* counter = nullptr;
  TestGameView* game = nullptr;
};

TEST_F(GoldCounterTest, PlayStartHidesTheCounterAndKeepsThePurseAsTheStartingAmount) {
  // Switched on first, so that the inactive check below proves the state change hid it.
  counter->go->SetActive(true);
  controller->coinsCollected = 1234;
  game->EnterState(GameState::InGame);
  EXPECT_FALSE(counter->IsActive());
  EXPECT_EQ(counter->gameView.Get(), game);
  EXPECT_EQ(counter->lastCoinCollected, 1234);
  EXPECT_EQ(counter->lastGoldCollected, 12);
  EXPECT_EQ(counter->coinsLabel->text, "12");
  EXPECT_FLOAT_EQ(counter->coinsIcon->fillAmount, 0.34f);
  game->EnterState(GameState::EndGame);
  EXPECT_TRUE(counter->IsActive());
}

TEST_F(GoldCounterTest, CountsTheWinningsUpWithTicksAndAnnouncesEachNewGoldCoin) {
  PlayAndEnd(950, 300);
  ASSERT_TRUE(counter->IsActive());

  bool sawIntro = false, sawTick = false;
  int lastShown = counter->lastCoinCollected;
  int goldAnnouncedAt = -1;
  // The checks run inside the predicate, once per frame looked at. They are EXPECTs because an
  // ASSERT returns void and cannot stand in a lambda returning bool.
  const int frames = FramesUntil([&] {
    sawIntro |= CounterState() == "Intro";
    sawTick |= counter->coinCounterSoundSource->oneShotCount() > 0;
    EXPECT_GE(counter->lastCoinCollected, lastShown) << "the shown amount only grows";
    EXPECT_LE(counter->lastCoinCollected, 1250);
    lastShown = counter->lastCoinCollected;
    // Keeps the first amount seen with ten gold coins. If the count skipped that step, the
    // variable stays -1 and the range check after the loop fails.
    if (goldAnnouncedAt < 0 && counter->lastGoldCollected == 10) {
      goldAnnouncedAt = counter->lastCoinCollected;
      EXPECT_EQ(EndStateName(counter->gainGoldFX.Get()), "BombRechargePlay");
    }
    return CounterState() == "Outro";
  });
  ASSERT_GE(frames, 0) << "never finished counting";
  EXPECT_TRUE(sawIntro);
  EXPECT_TRUE(sawTick);
  EXPECT_EQ(counter->lastCoinCollected, 1250);
  EXPECT_EQ(counter->coinsLabel->text, "12");
  EXPECT_FLOAT_EQ(counter->coinsIcon->fillAmount, 0.5f);
  // The gold coin at 1000 was announced as soon as the shown amount reached it.
  EXPECT_GE(goldAnnouncedAt, 1000);
  // At 1100 the counter would already hold eleven gold coins.
  EXPECT_LT(goldAnnouncedAt, 1100);
  EXPECT_GE(FramesUntil([&] { return CounterState() == "Hidden"; }, 120), 0);
}

TEST_F(GoldCounterTest, AGameThatEarnedNothingShowsTheCounterButCountsNothing) {
  PlayAndEnd(700, 0);
  // Nothing happening has no event to wait for, so a long run of frames is checked one by one, and
  // ASSERT stops at the first bad one.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_EQ(CounterState(), "Hidden");
    ASSERT_EQ(counter->coinCounterSoundSource->oneShotCount(), 0);
    ASSERT_FALSE(counter->gainGoldAudioSource->isPlaying());
  }
  EXPECT_TRUE(counter->IsActive());
  EXPECT_EQ(counter->lastCoinCollected, 700);
}

TEST_F(GoldCounterTest, APurseThatDroppedDuringPlayStartsFromTheLowerAmount) {
  PlayAndEnd(1000, -300);
  // No frame is stepped between the loss and this check, so the lower amount must be in place as
  // soon as EndGame is entered.
  EXPECT_EQ(counter->lastCoinCollected, 700);
  Frames(60);
  EXPECT_EQ(CounterState(), "Hidden");
  EXPECT_EQ(counter->coinsLabel->text, "7");
}

TEST_F(GoldCounterTest, APurchaseWhileCountingDropsTheShownAmountAtOnceAndTheCountFinishes) {
  PlayAndEnd(500, 500);
  // Waits until more than 650 is shown, because the purchase leaves 1000 - 400 = 600. Below that
  // the count would simply go on upwards and the drop would not be tested.
  ASSERT_GE(FramesUntil([&] { return CounterState() == "Idle" && counter->lastCoinCollected > 650; }), 0);
  controller->GiveCoins(-400);  // a shop bought something: 600 < the shown amount
  Frames(1);
  EXPECT_EQ(counter->lastCoinCollected, 600);
  EXPECT_EQ(counter->coinsLabel->text, "6");
  EXPECT_GE(FramesUntil([&] { return CounterState() == "Hidden"; }, 120), 0) << "the counter must come to rest";
  EXPECT_EQ(counter->lastCoinCollected, 600);
}

// --- score bar

struct FillCase {
  // Score at which the bar is full; zero and negative values are tried too.
  float target;
  float score;
  float fill;  // after the eased score has arrived
};

class ScoreBarTest : public MainSceneFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ScoreBarTest, FillsWithTheEasedScoreAgainstTheTarget) {
  const FillCase& c = GetParam();
  ScoreCounterGUI* bar = gui->scoreCounter.Get();
  ASSERT_NE(bar, nullptr);
  bar->ShowView(c.target);
  EXPECT_TRUE(bar->IsActive());
  EXPECT_EQ(bar->scoreIcon->fillAmount, 0.0f);
  // The gap shrinks by a fixed share per frame and never quite closes, hence the many frames and
  // the tolerance on the final fill.
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    bar->Update(c.score);
    ASSERT_GE(bar->scoreIcon->fillAmount, 0.0f);
    ASSERT_LE(bar->scoreIcon->fillAmount, 1.0f);
  }
  EXPECT_NEAR(bar->scoreIcon->fillAmount, c.fill, 1e-3f);
  bar->HideView();
  EXPECT_FALSE(bar->IsActive());
}

// Scores outside the range are clamped: 150 of 100 fills to 1 and -20 of 100 to 0. With a target
// of zero or less the bar is expected to end full.
INSTANTIATE_TEST_SUITE_P(Table, ScoreBarTest,
                         ::testing::Values(FillCase{100, 150, 1}, FillCase{100, -20, 0}, FillCase{100, 50, 0.5f},
                                           FillCase{0, 10, 1}, FillCase{-5, -5, 1}));

TEST(ScoreBarEasingTest, MovesFourFrameTimesOfTheGapPerFrame) {
  EXPECT_FLOAT_EQ(ScoreCounterGUI::FillFor(10, 100), 0.1f);
  World world;
  GameObject* o = world.CreateObject("Bar");
  auto* bar = o->AddComponent<ScoreCounterGUI>();
  auto* image = world.CreateObject("Fill")->AddComponent<Image>();
  bar->scoreIcon = image;
  bar->ShowView(100);
  // The step supplies the frame time the expected value rests on: 4 * 1/60 of the gap from 0 to
  // 150 is 10, and 10 of 100 fills 0.1.
  world.Step(1.0f / 60.0f);
  bar->Update(150);
  EXPECT_NEAR(bar->scoreToDisplay, 10.0f, 1e-4f);
  EXPECT_NEAR(image->fillAmount, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace tf::endgametest
