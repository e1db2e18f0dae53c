// The duel's view on the real scene: its four-step live tutorial, rounds and their wins, the
// winner cups and the end screen, the background tug, the buttons through the controller's
// forwarders, leaving mid-round, and a scene that lacks what the duel needs.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "games/goalbrawl/GoalbrawlView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace tf::sktest {
namespace {

using SpearkeepViewTest = SpearkeepSceneTest;

// The step picture shown, -1 when none or several are.
int PictureShown(const SpearkeepView& v) {
  int shown = -1;
  for (size_t i = 0; i < v.tutorials.size(); ++i) {
    if (!v.tutorials[i]->activeSelf()) continue;
    // A second active picture gives -1, so a check for one step also proves that the other
    // pictures are hidden. With pictures 1 and 2 both active, shown becomes 1 and the next round
    // returns -1.
    if (shown >= 0) return -1;
    shown = static_cast<int>(i);
  }
  return shown;
}

// The tutorial preference is not set beforehand, so entering the game lands in the tutorial. Each
// step is then finished by the action it teaches, called directly on the view or a tower.
TEST_F(SpearkeepViewTest, TheTutorialIsLivePlayInFourSteps) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  EXPECT_TRUE(view->tutorial->activeSelf());
  EXPECT_TRUE(view->inGameGUI->activeSelf());
  EXPECT_EQ(view->tutorialID, 0);
  EXPECT_EQ(PictureShown(*view), 0);

  // Step 0 ends with the opening animation.
  ASSERT_TRUE(FramesUntil([&] { return view->tutorialID == 1; }, 60 * 5));
  EXPECT_TRUE(view->tutorial->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // The step number changes at once, but the pictures follow on a frame, so one has to run before
  // they are compared.
  Frames(1);
  EXPECT_EQ(PictureShown(*view), 1);

  // Step 1: Attack, even when no soldier can be bought.
  One().energy = 0;
  // With an empty energy bar this sends no soldier, yet the step is done: the press counts, not
  // the purchase, so a player cannot get stuck here.
  view->Player1Attack();
  EXPECT_EQ(view->tutorialID, 2);
  EXPECT_TRUE(Soldiers().empty());
  view->Player2Attack();  // the other player's Attack is no step
  Frames(1);
  EXPECT_EQ(view->tutorialID, 2);
  EXPECT_EQ(PictureShown(*view), 2);

  // Step 2: a spear from either tower, here the top one's.
  Two().OnShootCannon(One().transform());
  EXPECT_EQ(view->tutorialID, 3);
  Frames(1);
  EXPECT_EQ(PictureShown(*view), 3);

  // Step 3: Defend goes straight into play, keeping what the towers have.
  One().energy = 0.4f;
  // None of these values is full, so a reset of the towers on entering play would show up in the
  // checks below.
  One().health = 0.7f;
  Two().health = 0.8f;
  view->Player1StartDefend();
  EXPECT_EQ(view->GetState(), GameState::InGame);
  EXPECT_FALSE(view->tutorial->activeSelf());
  // The default of 1 makes a missing entry fail, so the value must really have been written.
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Spearkeep", 1), 0);
  EXPECT_FLOAT_EQ(One().energy, 0.4f);
  EXPECT_FLOAT_EQ(One().health, 0.7f);
  EXPECT_FLOAT_EQ(Two().health, 0.8f);
  // The defending flag is set by the press itself, while the shield goes up only once a frame has
  // run.
  EXPECT_TRUE(One().isDefending);
  Frames(1);
  EXPECT_TRUE(One().IsShielded());
}

TEST_F(SpearkeepViewTest, ATowerFallingInTheTutorialEndsItForGoodAndCountsARound) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  // With this little health left, a single spear is enough to bring the tower down.
  Two().health = 0.01f;
  One().OnShootCannon(Two().transform());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 60 * 4));
  EXPECT_FALSE(view->tutorial->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Spearkeep", 1), 0);
  // Red counts the rounds won by the bottom player and blue those of the top one, so the fall of
  // the top tower adds to red.
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 0);
}

// The unfinished tutorial has not written its preference, so it opens again, and the view keeps
// its step number through the visit to the menu.
TEST_F(SpearkeepViewTest, LeavingAtStepTwoAndComingBackShowsStepTwo) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_TRUE(FramesUntil([&] { return view->tutorialID == 1; }, 60 * 5));
  view->Player1Attack();
  ASSERT_EQ(view->tutorialID, 2);
  ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  EXPECT_EQ(view->GetState(), GameState::Tutorial);
  EXPECT_EQ(view->tutorialID, 2);
  Frames(1);
  EXPECT_EQ(PictureShown(*view), 2);
}

TEST_F(SpearkeepViewTest, TowersFallingInOneFrameGiveBothARoundAndBothCups) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  One().health = 0;
  // Both are set before any frame runs, so the same update finds both towers down and neither
  // player is judged first.
  Two().health = 0;
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 1);
  TwoPlayerWinnerGUI& cups = *controller->sharedGUI->twoPlayerWinner;
  EXPECT_TRUE(cups.top.go->activeSelf());
  EXPECT_TRUE(cups.bottom.go->activeSelf());
  EXPECT_FALSE(view->inGameGUI->activeSelf());
  // The tug rests in the middle with nobody ahead.
  Frames(60);
  const float tug = view->backgroundTile->material()->mainTextureOffset().y;
  // Both healths are 0 here, so a share taken of their sum would be 0 / 0; the offset must still
  // be a usable number.
  EXPECT_TRUE(std::isfinite(tug));
  EXPECT_NEAR(tug, 0.0f, 1e-3f);

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  TwoPlayerEndGameGUI& end = *controller->sharedGUI->twoPlayerEndGame;
  // With one round each, a tie makes both sides winners.
  EXPECT_TRUE(end.topWinner);
  EXPECT_TRUE(end.bottomWinner);
}

TEST_F(SpearkeepViewTest, ARoundEndsInCupsAndAnEndScreenOfRoundWinsThatStartOverOnEachShow) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // Puts a soldier on the field, so that the check for an empty field after the round means
  // something.
  view->Player1Attack();
  // The winner is the side whose tower still stands.
  One().health = 0.3f;  // the bottom player falls behind ...
  Two().health = 0;     // ... but the top tower is down first
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  EXPECT_TRUE(Soldiers().empty()) << "the round's soldiers go with it";
  TwoPlayerWinnerGUI& cups = *controller->sharedGUI->twoPlayerWinner;
  EXPECT_FALSE(cups.top.go->activeSelf());
  EXPECT_TRUE(cups.bottom.go->activeSelf());
  EXPECT_EQ(cups.bottom.colored->material()->color(), SpearkeepView::kBottomColor);

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  TwoPlayerEndGameGUI& end = *controller->sharedGUI->twoPlayerEndGame;
  EXPECT_TRUE(end.bottomWinner);
  EXPECT_FALSE(end.topWinner);
  // The top half shows the blue score and the bottom half the red one; swapped, they would credit
  // the wrong player.
  EXPECT_EQ(end.topScore, view->totalBlueScore);
  EXPECT_EQ(end.bottomScore, view->totalRedScore);
  EXPECT_EQ(end.bottomScore, 1);
  // The cup material belongs to another game's view, and both halves must hold that same object,
  // which is why pointers are compared and not colours.
  const std::shared_ptr<Material> cup = GoalbrawlView::Of(controller)->endGameCupMaterial;
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(end.top.cup->sharedMaterial(), cup);
  EXPECT_EQ(end.bottom.cup->sharedMaterial(), cup);
  EXPECT_EQ(end.top.background->material()->color(), SpearkeepView::kTopColor);
  EXPECT_EQ(end.bottom.background->material()->color(), SpearkeepView::kBottomColor);

  // A replay (the end screen's outro enters Intro) keeps the wins and resets the towers.
  view->EnterStateWithoutCounter(GameState::Intro);
  EXPECT_FLOAT_EQ(One().health, 1.0f);
  EXPECT_FLOAT_EQ(Two().health, 1.0f);
  // Entering Intro again within one visit keeps the count; only coming in from the menu, as below,
  // clears it.
  EXPECT_EQ(view->totalRedScore, 1);

  ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  EXPECT_EQ(view->totalRedScore, 0);
  EXPECT_EQ(view->totalBlueScore, 0);
}

// A positive offset stands for the bottom side ahead. The healths 0.625 and 0.375 settle at an
// offset of 0.1, and the two seconds give the tug time to get there.
TEST_F(SpearkeepViewTest, TheTugLeansTowardTheSideAhead) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  One().health = 0.625f;
  Two().health = 0.375f;
  // The health bars regenerate a little as the tug follows; both stay in the same twentieth.
  Frames(120);
  EXPECT_NEAR(view->backgroundTile->material()->mainTextureOffset().y, 0.1f, 0.01f);
}

TEST_F(SpearkeepViewTest, ButtonsReachTheDuelOnlyThroughItsOwnState) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
  // Forward still requires the method to be found and called, so these lines prove that the call
  // goes through but has no effect on the duel outside its state.
  Forward("Spearkeep_Player1Attack");
  Forward("Spearkeep_Player2StartDefend");
  EXPECT_TRUE(Soldiers().empty());
  EXPECT_FALSE(Two().isDefending);

  PlayerPrefs::SetInt("ShowTutorial_Spearkeep", 0);
  // This stops in the intro and not in play, so the presses below show that the forwarders already
  // reach the towers there.
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  // Each call is stored and run later, so its effect can be checked before the next one changes
  // it.
  struct Case {
    std::function<void()> forwarder;
    SK_Tower* tower;
    bool defending;
  };
  // The order matters: each Stop follows its Start, as it would otherwise pass on a tower that was
  // never defending.
  const Case cases[] = {
      {[this] { Forward("Spearkeep_Player1StartDefend"); }, &One(), true},
      {[this] { Forward("Spearkeep_Player1StopDefend"); }, &One(), false},
      {[this] { Forward("Spearkeep_Player2StartDefend"); }, &Two(), true},
      {[this] { Forward("Spearkeep_Player2StopDefend"); }, &Two(), false},
  };
  for (const Case& k : cases) {
    k.forwarder();
    EXPECT_EQ(k.tower->isDefending, k.defending) << k.tower->name();
  }
  Forward("Spearkeep_Player1Attack");
  Forward("Spearkeep_Player2Attack");
  ASSERT_EQ(Soldiers().size(), 2u);
  // Soldiers are listed in the order they were made, so the first belongs to player one and heads
  // for the top tower.
  EXPECT_EQ(Soldiers()[0]->enemyTower.Get(), &Two().transform());
  EXPECT_EQ(Soldiers()[1]->enemyTower.Get(), &One().transform());
}

// --- mended: leaving mid-round, and a round that ended under a shield

TEST_F(SpearkeepViewTest, LeavingMidRoundTakesItsSoldiersAndSpearsAlongWithoutEffects) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  view->Player1Attack();
  view->Player2Attack();
  One().OnShootCannon(Two().transform());
  Two().OnShootCannon(One().transform());
  // A third of a second moves the soldiers about 1 unit and the spears about 2, so all four are
  // still under way when the round is left.
  Frames(20);
  ASSERT_EQ(Soldiers().size(), 2u);
  ASSERT_EQ(Spears().size(), 2u);
  // The coins are noted before leaving, so a late hit that paid out would show in the comparison
  // at the end.
  const int purse = controller->coinsCollected;
  ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
  Frames(1);
  EXPECT_TRUE(Soldiers().empty());
  EXPECT_TRUE(Spears().empty());
  // A break effect here would mean that the pieces had gone by their usual breaking and not by
  // quiet removal.
  EXPECT_EQ(One().spearRoot->Find("SK_SpearBreak(Clone)"), nullptr);
  EXPECT_EQ(view->soldierRoot->Find("SK_SoldierBreak(Clone)"), nullptr);

  // The next visit's intro and play meet no leftover: nothing hits, nothing is paid.
  PlayerPrefs::SetInt("ShowTutorial_Spearkeep", 0);
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  // The intro's countdown runs in full here, unlike in StartPlay, so leftovers would have had that
  // time to hit as well.
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 6));
  // In three seconds a leftover spear would fly 18 units and a soldier would walk 9.
  Frames(60 * 3);
  EXPECT_FLOAT_EQ(One().health, 1.0f);
  EXPECT_FLOAT_EQ(Two().health, 1.0f);
  EXPECT_EQ(controller->coinsCollected, purse);
}

TEST_F(SpearkeepViewTest, ARoundEndedUnderAShieldStartsTheNextOneOpen) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  view->Player1StartDefend();
  ASSERT_TRUE(FramesUntil([&] { return One().IsShielded(); }, 5));
  Two().health = 0;
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  // If the shield had already run out, the next round would start open without any reset and the
  // test would prove nothing.
  ASSERT_GT(One().forcefieldTime, 0.0f) << "the round must end inside a shield period";
  view->EnterStateWithoutCounter(GameState::Intro);  // the end screen's replay
  // The countdown is put away because it would enter play a second time when it ends.
  controller->sharedGUI->twoPlayerIntro->HideView();
  view->EnterState(GameState::InGame);
  Frames(1);
  EXPECT_FALSE(One().IsShielded());
  EXPECT_LE(One().forcefieldTime, 0.0f);
}

// --- scene data

TEST_F(SpearkeepViewTest, AViewMissingItsSceneDataFailsItsInitNamingWhatIsMissing) {
  GameObject* root = world.CreateObject("BrokenSpearkeep");
  auto* broken = root->AddComponent<SpearkeepView>();
  // One field is filled in on purpose, to show that the error names only what is missing.
  broken->player1Tower = view->player1Tower;
  try {
    broken->Init(controller, nullptr);
    FAIL() << "no error for a view without its scene data";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    // All four names must be in the one message, so Init has to gather every missing field before
    // it throws and not stop at the first.
    for (const char* field : {"player2Tower", "soldierTemplate", "tutorials", "backgroundTile"})
      EXPECT_NE(what.find(field), std::string::npos) << what;
    EXPECT_EQ(what.find("player1Tower"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace tf::sktest
