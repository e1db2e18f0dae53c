// The race's flow in the real scene: the tutorial and the race after it on the tutorial layout,
// a turned layout keeping red at the bottom, the carpet never touching a car's shell, both cars
// winning in one frame (both cups, the adjusted pay of both cars' coins), a replay on a new
// track, and the ambient colour put back however the view is left.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "games/carpetkart/CarpetkartTutorialView.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "tests/games/carpetkart/CarpetkartTestSupport.h"

namespace tf::cktest {
namespace {

using CarpetkartRoundTest = CarpetkartSceneTest;

Color Ambient(World& world) { return world.ActiveScene().settings.ambientColor; }

TEST_F(CarpetkartRoundTest, TheTutorialAndTheRaceAfterItRunOnTheTutorialLayout) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  ASSERT_TRUE(view->track);
  EXPECT_EQ(view->track->layoutIndex, 0);
  const CK_RaceTrack* tutorialTrack = view->track.Get();
  EXPECT_EQ(world.FindObjectsOfType<CK_Pickup>().size(), 2u) << "two coins wait on the tutorial checkpoints";
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Intro; }, 60 * 15));
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Carpetkart", 1), 0);
  ASSERT_TRUE(view->track);
  EXPECT_NE(view->track.Get(), tutorialTrack) << "a fresh track for the race";
  EXPECT_EQ(view->track->layoutIndex, 0);
  EXPECT_EQ(Red().coinCollected, 0);
  EXPECT_EQ(Yellow().coinCollected, 0);
}

TEST_F(CarpetkartRoundTest, EveryTrackStartsRedAtTheBottomOnItsOwnNode) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  bool sawTurned = false, sawStraight = false;
  for (int i = 0; i < 12 && !(sawTurned && sawStraight); ++i) {
    view->ResetTrack();
    const CK_RaceTrack& t = *view->track;
    const Transform* layout = &t.raceTrack->transform();
    const Transform* red = layout->Find(CK_RaceTrack::kCarNodeRed);
    const Transform* yellow = layout->Find(CK_RaceTrack::kCarNodeYellow);
    ASSERT_TRUE(red && yellow);
    (t.turned ? sawTurned : sawStraight) = true;
    EXPECT_EQ(t.carNodeRed.Get(), t.turned ? yellow : red);
    EXPECT_EQ(t.carNodeYellow.Get(), t.turned ? red : yellow);
    // The bottom of the screen is +z from the view.
    const float middle = view->gameObject().transform().position().z;
    EXPECT_GT(Red().transform().position().z, middle) << "red at the bottom";
    EXPECT_LT(Yellow().transform().position().z, middle) << "yellow at the top";
    EXPECT_NEAR(Red().transform().position().x, t.carNodeRed->position().x, 1e-3f);
    // The car faces along its straight, level.
    const Vector3 f = Red().transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-3f);
    EXPECT_GT(std::abs(f.x), 0.9f);
    EXPECT_FALSE(Red().enabled()) << "the cars wait for the round";
  }
  EXPECT_TRUE(sawTurned);
  EXPECT_TRUE(sawStraight);
}

TEST_F(CarpetkartRoundTest, TheCarpetNeverTouchesACarsShell) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  const int ground = world.NameToLayer("Ground");
  int carpets = 0;
  for (Collider* c : view->track->gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->gameObject().layer() != ground) continue;
    ++carpets;
    for (CK_ToyCar* car : {&Red(), &Yellow()}) {
      const std::vector<Collider*> own = car->gameObject().GetComponentsInChildren<Collider>(true);
      ASSERT_GE(own.size(), 2u);
      EXPECT_TRUE(Physics::GetIgnoreCollision(c, own[0])) << car->gameObject().name() << "'s shell";
      EXPECT_FALSE(Physics::GetIgnoreCollision(c, own[1])) << car->gameObject().name() << " rests on the carpet";
    }
  }
  EXPECT_GT(carpets, 0);
  // And the cars do rest on it: after a second they stand where they were put, on the floor.
  const float y = Red().transform().position().y;
  Frames(60);
  EXPECT_NEAR(Red().transform().position().y, y, 0.1f);
}

class CarpetkartPayTest : public CarpetkartSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Both cars at 50 in one frame: both cups, both round wins, the purse paid the adjusted 100
// coins (2 on a Wednesday, 2.5 on a Saturday).
TEST_P(CarpetkartPayTest, BothCarsAtFiftyInOneFrameBothWinAndBothCoinsArePaid) {
  const auto [day, expected] = GetParam();
  WallClock::SetFixed(*DateTime::FromParts(2026, 12, day, 15, 0, 0, DateTimeKind::Utc));
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  const int purse = controller->coinsCollected;
  Red().SetCoinCollected(50);
  Yellow().SetCoinCollected(50);
  Frames(2);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalYellowScore, 1);
  EXPECT_EQ(controller->coinsCollected - purse, expected);
  const TwoPlayerWinnerGUI& cups = *controller->sharedGUI->twoPlayerWinner;
  EXPECT_TRUE(cups.IsActive());
}

INSTANTIATE_TEST_SUITE_P(RewardFactor, CarpetkartPayTest, ::testing::Values(std::pair{23, 200}, std::pair{26, 250}));

TEST_F(CarpetkartRoundTest, AReplayKeepsTheRoundWinsAndLaysANewTrack) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Yellow().SetCoinCollected(50);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  const CK_RaceTrack* first = view->track.Get();
  view->EnterStateWithoutCounter(GameState::Intro);
  Frames(1);
  EXPECT_EQ(view->totalYellowScore, 1);
  EXPECT_NE(view->track.Get(), first);
  EXPECT_EQ(Yellow().coinCollected, 0);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 8));
}

TEST_F(CarpetkartRoundTest, TheAmbientColourIsPutBackWhenTheViewIsLeftMidRound) {
  const Color before = Ambient(world);
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  EXPECT_NE(Ambient(world), before);
  Red().SetCoinCollected(20);
  LeaveToMenu();
  EXPECT_EQ(Ambient(world), before);
  EXPECT_FALSE(view->track) << "the track goes with the view";
  EXPECT_FALSE(Red().gameObject().activeSelf());
}

}  // namespace
}  // namespace tf::cktest
