// Rounds in the real "Main" scene, headless: drowning ends them, both drowning in one frame
// gives nobody the round, round wins last across visits, and the tutorial sign stays until a
// round has been long enough.
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "tests/games/hopchords/HopchordsTestSupport.h"

namespace tf::hctest {
namespace {

// Plays whole rounds by dropping runners into their water, then reads the view's win totals, score
// and tutorial flag. A test goes from StartPlay through Drown to ToEndGame and looks at the
// results there. A failed ASSERT returns from the helper it stands in and not from the test, so
// calls to the helpers are wrapped in ASSERT_NO_FATAL_FAILURE.
class HopchordsRoundsTest : public HopchordsSceneTest {
 protected:
  void ToEndGame() { ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 900)); }
  void LeaveAndComeBack() {
    controller->TransitionToState(ControllerState::MainMenu);
    // Waits for the transition to finish as well as for the menu state, so that StartPlay does not
    // ask for a new transition during the old one.
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
    ASSERT_NO_FATAL_FAILURE(StartPlay());
  }
};

TEST_F(HopchordsRoundsTest, BothDrowningInOneFrameGivesNobodyTheRound) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_NO_FATAL_FAILURE(Drown(Top()));
  // No frame runs between the two drops, so the next frame finds both runners in the water. A
  // Frames call here would let the first one lose the round alone.
  ASSERT_NO_FATAL_FAILURE(Drown(Bottom()));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 30));
  EXPECT_TRUE(Top().IsDrowning());
  EXPECT_TRUE(Bottom().IsDrowning());
  EXPECT_EQ(view->totalTopPlayerScore, 0);
  EXPECT_EQ(view->totalBottomPlayerScore, 0);
  ASSERT_NO_FATAL_FAILURE(ToEndGame());
  // Read a second time because a win could also be added on the way from Winner to EndGame.
  EXPECT_EQ(view->totalTopPlayerScore, 0);
  EXPECT_EQ(view->totalBottomPlayerScore, 0);
}

TEST_F(HopchordsRoundsTest, RoundWinsSurviveLeavingAndComingBack) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_NO_FATAL_FAILURE(Drown(Bottom()));
  ASSERT_NO_FATAL_FAILURE(ToEndGame());
  EXPECT_EQ(view->totalTopPlayerScore, 1);
  EXPECT_EQ(view->totalBottomPlayerScore, 0);
  const int environment = view->selectedBackgroundID;
  ASSERT_NO_FATAL_FAILURE(LeaveAndComeBack());
  EXPECT_EQ(view->totalTopPlayerScore, 1) << "the show clears no round win";
  EXPECT_EQ(view->selectedBackgroundID, environment) << "the first round after a show keeps the environment";
  ASSERT_NO_FATAL_FAILURE(Drown(Top()));
  ASSERT_NO_FATAL_FAILURE(ToEndGame());
  EXPECT_EQ(view->totalTopPlayerScore, 1);
  // The drowned runner's opponent gets the win, so the totals go from 1:0 before the visit to the
  // menu to 1:1 now.
  EXPECT_EQ(view->totalBottomPlayerScore, 1);
}

TEST_F(HopchordsRoundsTest, AShortRoundKeepsTheTutorialSignAndALongOneClearsIt) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_NO_FATAL_FAILURE(Drown(Bottom()));
  ASSERT_NO_FATAL_FAILURE(ToEndGame());
  EXPECT_LT(view->score, 300);
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled("Hopchords")) << "a round below 300 keeps the sign";

  // The replay: a new round, its runners taken far along before the bottom one drowns.
  view->EnterState(GameState::Intro);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 10));
  EXPECT_FLOAT_EQ(view->score, 0);
  for (HC_Character* r : {&Top(), &Bottom()}) {
    const float s = r->playSide == HC_Character::PlaySide::Top ? 1.0f : -1.0f;
    // The top runner advances toward +z and the bottom one toward -z. Drown changes only the
    // height, so the bottom runner keeps this lead when it is dropped, and the score must come to
    // at least 300.
    Vector3 p = r->transform().position() + Vector3(0, 0, 160 * s);
    r->transform().SetPosition(p);
    r->rigidbody->MovePosition(p);
  }
  ASSERT_NO_FATAL_FAILURE(Drown(Bottom()));
  ASSERT_NO_FATAL_FAILURE(ToEndGame());
  EXPECT_GE(view->score, 300);
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Hopchords"));
  EXPECT_EQ(view->totalTopPlayerScore, 2);
}

}  // namespace
}  // namespace tf::hctest
