// The duel's rounds in the real scene: answers by scripted touches, scores, coins, difficulty,
// the shared equation stream, the clock and its overtime.
#include "tests/games/sumduel/SumduelTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace tf::sdtest {
namespace {

class SumduelRoundTest : public SumduelSceneTest {};

TEST_F(SumduelRoundTest, EnteringTheDuelRunsTheIntroIntoPlay) {
  EnterDuel();
  EXPECT_EQ(view->GetState(), GameState::Intro);
  EXPECT_EQ(view->topPlayerEquation, 1);
  EXPECT_EQ(view->bottomPlayerEquation, 1);
  EXPECT_EQ(view->equations.size(), 1u) << "equation 1 is drawn when the intro starts";
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  EXPECT_TRUE(FramesUntil([&] { return BothIdle(); }, 60)) << "the boards roll in within a second";
}

TEST_F(SumduelRoundTest, RightAnswerScoresPaysAndRaisesTheDifficulty) {
  StartPlay();
  const int purse = controller->coinsCollected;
  Answer(false, true);
  EXPECT_EQ(view->bottomPlayerScore, 1);
  EXPECT_EQ(view->topPlayerScore, 0);
  EXPECT_EQ(view->bottomPlayerEquation, 2);
  EXPECT_EQ(view->topPlayerEquation, 1);
  EXPECT_EQ(controller->coinsCollected, purse + 2);
  EXPECT_FLOAT_EQ(view->difficulty, 0.02f);
}

TEST_F(SumduelRoundTest, WrongAnswerCostsAPointBelowZeroAndNoCoins) {
  StartPlay();
  const int purse = controller->coinsCollected;
  Answer(true, false);
  EXPECT_EQ(view->topPlayerScore, -1);
  EXPECT_EQ(view->topPlayerEquation, 2);
  EXPECT_EQ(controller->coinsCollected, purse);
  EXPECT_FLOAT_EQ(view->difficulty, 0.0f) << "the difficulty never drops below 0";
}

}  // namespace
}  // namespace tf::sdtest
