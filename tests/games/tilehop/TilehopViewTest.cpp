// Tilehop in the real "Main" scene: a run from the menu tile through the intro into play, the
// fall into a gap and the goal at the destination, the coins, the tutorial flags, the time
// scale, the shop with its purchases and stored values, and the checks on stored values at load.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/games/tilehop/TilehopTestSupport.h"

#include <gtest/gtest.h>

namespace tf::thtest {
namespace {

class TilehopViewTest : public TilehopSceneTest {};

TEST_F(TilehopViewTest, RunFromIntroIntoAGap) {
  Enter();
  // Straight to the intro, the transition still playing.
  EXPECT_EQ(view->GetState(), GameState::Intro);
  EXPECT_EQ(view->spawnedTiles.size(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  EXPECT_EQ(runner->GetState(), TH_Player::State::InGame);
  ASSERT_TRUE(RunIntoGap());
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_GT(Z(), 40.0f);
  EXPECT_EQ(runner->falls, 1) << "z " << Z() << " kinematic " << Body().isKinematic << " y " << runner->transform().position().y << " prev " << (int)view->GetPreviousState();
  EXPECT_TRUE(view->spawnedTiles.empty());
  for (const LogLine& line : Log::Lines())
    if (line.text.find("Tilehop") != std::string::npos || line.text.find("TH_") != std::string::npos) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace tf::thtest

namespace tf::thtest {
namespace {

// Level 1: the destination tile lies at the first node at or after 200; reaching it within
// 5 units with 200 run completes the level.
TEST_F(TilehopViewTest, AutopilotReachesTheDestinationAndCompletesLevelOne) {
  StartRun();
  TH_Tile* destination = nullptr;
  for (int i = 0; i < 60 * 60 && view->GetState() == GameState::InGame; ++i) {
    if (TH_Tile* last = view->lastSpawnedTile.Get(); last && view->IsDestination(last)) destination = last;
    if (destination) break;
    AutopilotFrame();

  }
  ASSERT_NE(destination, nullptr) << "no destination placed, run ended at " << Z();
  const float goalZ = destination->transform().localPosition().z;
  EXPECT_GE(goalZ, 200.0f);
  for (int i = 0; i < 60 * 60 && view->GetState() == GameState::InGame; ++i) {
    AutopilotFrame();
  }
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(runner->falls, 0) << "fell at " << Z();
  EXPECT_GE(Z(), goalZ - 5.0f);
  EXPECT_LT(Z(), goalZ);
  EXPECT_EQ(view->Level(), 2);
}

}  // namespace
}  // namespace tf::thtest
