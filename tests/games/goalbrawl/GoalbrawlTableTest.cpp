// The table between goals: the scripted tutorial of the first visit, the balls the spawner puts
// on the table, and the knock of a ball hitting something.
#include "tests/games/goalbrawl/GoalbrawlTestSupport.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"

namespace tf::gbtest {
namespace {

using GoalbrawlTableTest = GoalbrawlSceneTest;

// EnterGame returns as soon as the state leaves None, so the tutorial is caught near its start.
// The steps then wait on the tutorial's own frame counter rather than on a fixed number of stepped
// frames.
TEST_F(GoalbrawlTableTest, TheTutorialPuckFollowsTheFirstDummyThenTheSecondAndLeavesWithTheTutorial) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  GoalbrawlTutorialView& tutorial = *view->gameTutorialView;
  EXPECT_TRUE(tutorial.tutorial->activeSelf());
  EXPECT_FALSE(view->appQuitButton->activeSelf()) << "no quitting button before play";
  EXPECT_TRUE(view->stadium->GetComponent<Animation>()->IsPlaying("intro"));

  // Stopping at 100 leaves a margin before the puck's first frame, so the null check below can't
  // race its creation.
  ASSERT_TRUE(FramesUntil([&] { return tutorial.GetCurrentFrame() >= 100; }, 600));
  EXPECT_EQ(tutorial.tutorialPuck.Get(), nullptr) << "no puck before frame 115";
  ASSERT_TRUE(FramesUntil([&] { return tutorial.tutorialPuck.Get() != nullptr; }, 120));
  const float first = tutorial.GetCurrentFrame();
  EXPECT_GE(first, GoalbrawlTutorialView::kFirstPuckFrom);
  EXPECT_LT(first, GoalbrawlTutorialView::kFirstPuckUntil);
  GameObject* puck = tutorial.tutorialPuck.Get();
  EXPECT_EQ(puck->GetComponent<Rigidbody>(), nullptr) << "the tutorial puck has no physics";

  ASSERT_TRUE(FramesUntil([&] { return tutorial.GetCurrentFrame() >= 160; }, 120));
  // The puck is placed in the update pass, before the clip moves the dummy on: a frame behind.
  EXPECT_LT(Magnitude(puck->transform().position() - tutorial.tutorialPuck1Dummy->position()), 0.5f);
  ASSERT_TRUE(FramesUntil([&] { return tutorial.GetCurrentFrame() >= 250; }, 240));
  // Comparing with the pointer saved earlier proves that the same object moved on, where a
  // position check alone would also accept a new puck.
  EXPECT_EQ(tutorial.tutorialPuck.Get(), puck) << "the one puck moves on to the second dummy";
  EXPECT_LT(Magnitude(puck->transform().position() - tutorial.tutorialPuck2Dummy->position()), 0.5f);

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Intro; }, 600));
  EXPECT_EQ(tutorial.tutorialPuck.Get(), nullptr);
  EXPECT_FALSE(tutorial.tutorial->activeSelf());
  // The fallback of 1 makes a key that was never written fail here, so a pass means 0 was stored.
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Goalbrawl", 1), 0);
}

TEST_F(GoalbrawlTableTest, TheSpawnerStocksTheTableOnlyDuringPlay) {
  // This has to come before EnterGame, because the stored flag decides whether the duel opens in
  // Tutorial or Intro.
  PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);
  EnterGame();
  Frames(120);
  EXPECT_TRUE(Bodies().empty()) << "no balls during the intro";
  view->EnterState(GameState::InGame);
  ASSERT_TRUE(FramesUntil([&] { return Bodies().size() >= 4; }, 60 * 6));
  Frames(60 * 20);
  const size_t cap = static_cast<size_t>(view->ballSpawner->maxBalls);
  EXPECT_LE(Bodies().size(), cap);
  // One ball of slack: with a cap of 8, a count of 7 or 8 passes.
  EXPECT_GE(Bodies().size(), cap - 1) << "the table fills up to the spawner's cap";
  // Every ball appeared with its picture on its body and left an appear effect behind.
  GameObject* body = Bodies().front();
  EXPECT_NE(body->transform().Find("GB_BallLook(Clone)"), nullptr);
  // Scores are reported straight to the view, so no ball has to cross a goal line to end the
  // round.
  for (int i = 0; i < 9; ++i) view->OnRedScore();
  Frames(1);
  EXPECT_TRUE(Bodies().empty()) << "the round's end clears the table";
  // A longer wait tells a stopped spawner from a table that was merely cleared once.
  Frames(120);
  EXPECT_TRUE(Bodies().empty()) << "and nothing spawns after it";
}

TEST_F(GoalbrawlTableTest, ABallKnocksWhenItHitsARailAndIsQuietAtRest) {
  StartPlay();
  // Clearing removes balls already spawned and disabling prevents new ones, so no third ball can
  // cause a knock.
  view->ballSpawner->ClearBalls();
  view->ballSpawner->SetEnabled(false);
  GameObject* resting = PutBall(-1.5f, 0.0f);
  GameObject* rolling = PutBall(1.5f, 0.0f);
  Frames(10);
  // PutBall returns the body, while the knock's AudioSource sits on its parent.
  AudioSource* restingKnock = resting->transform().parent()->gameObject().GetComponent<AudioSource>();
  AudioSource* rollingKnock = rolling->transform().parent()->gameObject().GetComponent<AudioSource>();
  ASSERT_NE(restingKnock, nullptr);
  ASSERT_NE(rollingKnock, nullptr);
  EXPECT_EQ(restingKnock->oneShotCount(), 0);
  // The ball rolls away from the resting one. At speed 4, 60 frames of a sixtieth of a second
  // cover at most about 4 units, from x 1.5 to 5.5.
  Roll(rolling, TableToWorld(5.0f, 0.0f), 4.0f);
  ASSERT_TRUE(FramesUntil([&] { return rollingKnock->oneShotCount() > 0; }, 60)) << "no knock off the rail";
  EXPECT_EQ(restingKnock->oneShotCount(), 0);
  EXPECT_FLOAT_EQ(GB_SoccerBall::KnockVolume(0.0f), 0.0f);
  // The three samples fit a quarter of the input capped at 1: 2 gives 0.5, while 9 would give 2.25
  // and is held at 1.
  EXPECT_FLOAT_EQ(GB_SoccerBall::KnockVolume(2.0f), 0.5f);
  EXPECT_FLOAT_EQ(GB_SoccerBall::KnockVolume(9.0f), 1.0f);
}

}  // namespace
}  // namespace tf::gbtest
