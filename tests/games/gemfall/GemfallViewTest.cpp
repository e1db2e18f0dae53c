// The race's view on the real scene: the intro's jewel models, a round from the intro through
// play to the winner cups and the end screen, both players winning in one frame, the score
// bars, the show-jewels light and its fade, the press before the first round (mended), the
// stored keys, and a scene that lacks what the race needs.
#include "tests/games/gemfall/GemfallTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"
#include "games/goalbrawl/GoalbrawlView.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

#include <set>
#include <stdexcept>
#include <string>

namespace tf::gftest {
namespace {

using GemfallViewTest = GemfallSceneTest;

// The main texture the intro jewel at node i of a row wears.
std::shared_ptr<Texture> IntroTexture(const Transform& row, size_t i) {
  const Transform* node = row.children()[i];
  // An empty node gives null, as does a jewel without a renderer or material, so a missing jewel
  // shows as a failed comparison with the expected texture and not as a crash.
  if (node->children().empty()) return nullptr;
  const Renderer* r = node->children()[0]->gameObject().GetComponentInChildren<Renderer>(true);
  return r && r->sharedMaterial() ? r->sharedMaterial()->mainTexture() : nullptr;
}

TEST_F(GemfallViewTest, EachIntroGivesThePlayersDifferentModelsShownInTheirFourTypes) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_EQ(view->GetState(), GameState::Intro);
  const GF_Jewel& jewel = *view->jewelTemplate->GetComponent<GF_Jewel>();
  const int models = static_cast<int>(view->jewelModelTemplate.size());
  std::set<int> seen1, seen2;
  // Enough rounds for each model to turn up for each player. If ten models were drawn evenly, a
  // given one would be missed in all 120 with a chance of 0.9^120, about 3 in a million; the
  // fixture's fixed seed keeps the outcome the same from run to run.
  for (int round = 0; round < 120; ++round) {
    if (round > 0) {
      // Going through None makes each round a new entry into Intro, with a new choice of models,
      // and not a repeat of the state the view is already in.
      view->EnterStateWithoutCounter(GameState::None);
      view->EnterStateWithoutCounter(GameState::Intro);
      Frames(1);  // the jewels of the intro before are freed at the end of the frame
    }
    const int one = view->selectedJewelModelPlayer1;
    const int two = view->selectedJewelModelPlayer2;
    ASSERT_NE(one, two) << "round " << round;
    ASSERT_GE(one, 0);
    ASSERT_LT(two, models);
    seen1.insert(one);
    seen2.insert(two);
    // One jewel per node, each in its type's picture, in the node's order; an intro made again
    // replaces the jewels of the one before.
    ASSERT_EQ(view->player1IntroItem.size(), 4u);
    ASSERT_EQ(view->player2IntroItem.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      ASSERT_EQ(view->player1IntroItemRoot->children()[i]->children().size(), 1u) << "round " << round;
      EXPECT_EQ(IntroTexture(*view->player1IntroItemRoot, i), jewel.player1Textures[i]);
      EXPECT_EQ(IntroTexture(*view->player2IntroItemRoot, i), jewel.player2Textures[i]);
    }
  }
  // A set keeps each index once, so its size equals the number of models only if that many
  // different ones were drawn.
  EXPECT_EQ(static_cast<int>(seen1.size()), models) << "every model comes up for player 1";
  EXPECT_EQ(static_cast<int>(seen2.size()), models) << "and for player 2";

  // Play starts: the intro jewels go, the bars' icons show each player's model, the grid fills.
  controller->sharedGUI->twoPlayerIntro->HideView();
  // These are the last steps of StartPlay. Calling it here would run the whole transition from the
  // menu again, while the icons below must match the models chosen in the last round of the loop.
  view->EnterState(GameState::InGame);
  Frames(1);
  EXPECT_TRUE(view->player1IntroItem.empty());
  EXPECT_TRUE(view->player1IntroItemRoot->children()[0]->children().empty());
  for (const Ref<Image>& icon : view->redProgressBarIcon)
    EXPECT_EQ(icon->sprite, view->jewelModelIcons[static_cast<size_t>(view->selectedJewelModelPlayer1)]);
  for (const Ref<Image>& icon : view->yellowProgressBarIcon)
    EXPECT_EQ(icon->sprite, view->jewelModelIcons[static_cast<size_t>(view->selectedJewelModelPlayer2)]);
  EXPECT_TRUE(view->board.IsFull());
  // One jewel for each cell of the 6 by 8 grid. A leftover intro jewel would be counted too and
  // push this above 48.
  EXPECT_EQ(Jewels().size(), 48u);
}

TEST_F(GemfallViewTest, ARoundRunsFromTheIntroThroughCupsToTheEndScreenAndAReplay) {
  // Stored as 1 beforehand, so that the 0 read once play has begun can only come from the game.
  // The read falls back to 1, so a missing key fails as well.
  PlayerPrefs::SetInt("ShowTutorial_Gemfall", 1);
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_EQ(view->GetState(), GameState::Intro) << "Gemfall has no tutorial";
  // Limits are counted in frames at 60 a second, so this waits at most five seconds. Here the
  // countdown itself has to lead into play, which StartPlay skips.
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 5)) << "the countdown ends in play";
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Gemfall", 1), 0);
  EXPECT_TRUE(view->backgroundFX->isPlaying());
  // The volume climbs over several frames, so it is awaited and not read at one fixed moment.
  ASSERT_TRUE(FramesUntil([&] { return view->backgroundSoundSource->volume() > 0.5f; }, 60 * 3)) << "the music comes up";

  // One point short of the goal: a lone jewel is worth one, so the tap brings 39 to 40. Arrange
  // gives cell (0, 0) to owner (0 / 2) % 2 + 1 = 1, and no neighbour matches it.
  view->redScore = 39;
  Arrange();
  TapCell(1, 0, 0);  // a lone jewel of player 1
  ASSERT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->redScore, 40);
  // The scores count points within a round, while the totals count rounds won.
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalYellowScore, 0);
  TwoPlayerWinnerGUI& cups = *controller->sharedGUI->twoPlayerWinner;
  // Player 1 sits at the bottom of the screen, so a win for red lights the bottom cup only.
  EXPECT_TRUE(cups.bottom.go->activeSelf());
  EXPECT_FALSE(cups.top.go->activeSelf());
  EXPECT_EQ(cups.bottom.colored->material()->color(), GemfallView::kSideColor);
  EXPECT_TRUE(view->board.IsEmpty(0, 0));
  EXPECT_EQ(view->board.GetNumberOfJewels(1) + view->board.GetNumberOfJewels(2), 0) << "the grid is cleared";
  // The rules' grid is empty as soon as the round is won, but destroyed objects are freed at the
  // end of a frame, so the objects are counted one frame later.
  Frames(1);
  EXPECT_TRUE(Jewels().empty());
  EXPECT_EQ(LitCount(), 0);
  // Emission is what must have stopped by now; particles already in the air may live a little
  // longer.
  EXPECT_FALSE(view->backgroundFX->isEmitting());
  EXPECT_TRUE(view->playfield->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Outro"));

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  TwoPlayerEndGameGUI& end = *controller->sharedGUI->twoPlayerEndGame;
  EXPECT_TRUE(end.bottomWinner);
  EXPECT_FALSE(end.topWinner);
  EXPECT_EQ(end.bottomScore, 1);
  EXPECT_EQ(end.topScore, 0);
  const std::shared_ptr<Material> cup = GoalbrawlView::Of(controller)->endGameCupMaterial;
  ASSERT_NE(cup, nullptr);
  // Pointers are compared: the race borrows the very material that Goalbrawl's view holds, and not
  // a lookalike.
  EXPECT_EQ(view->EndGameCupMaterial(), cup);
  EXPECT_EQ(end.top.cup->sharedMaterial(), cup);
  EXPECT_EQ(end.bottom.cup->sharedMaterial(), cup);
  EXPECT_EQ(end.top.background->material()->color(), GemfallView::kSideColor);
  EXPECT_EQ(end.bottom.background->material()->color(), GemfallView::kSideColor);
  // The music fades out and stops.
  ASSERT_TRUE(FramesUntil([&] { return !view->backgroundSoundSource->isPlaying(); }, 60 * 10));
  // The source may stop only once it has become almost silent; a higher volume here would mean the
  // music was cut off in mid-fade.
  EXPECT_LE(view->backgroundSoundSource->volume(), 0.05f);

  // The replay (the end screen's outro enters Intro) keeps the round wins and plays again.
  view->EnterStateWithoutCounter(GameState::Intro);
  // The music is back as soon as the intro is entered, before the countdown has run.
  EXPECT_TRUE(view->backgroundSoundSource->isPlaying());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 5));
  // A replay clears the points but keeps the rounds won; only showing the view anew from the menu
  // clears both.
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->redScore, 0);
  EXPECT_TRUE(view->board.IsFull());

  // The race keeps no level of its own: its stored level and streak stay as they start.
  // (Saving on pause or quit writes every game's keys.)
  controller->SaveAllData();
  // Still 1 although the replay is already in play, since only the first round has reached the end
  // screen.
  EXPECT_EQ(PlayerPrefs::GetInt("TimesPlayed_Gemfall", 0), 1) << "the end screen counted the round";
  // The fallbacks here differ from the expected values (0 against 1, and -1 against 0 below), so a
  // key that was never written fails the test.
  EXPECT_EQ(PlayerPrefs::GetInt("GF_Level", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GF_WinStreak", -1), 0);
}

TEST_F(GemfallViewTest, BothPlayersPassingFortyInOneFrameBothWinAndShowingTheViewAgainClearsTheWins) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // Types 2 and 3 don't occur in the checkerboard Arrange lays first, so neither pair can grow by
  // a matching neighbour and each is worth exactly two points.
  Arrange({{{0, 0}, {2, 1}}, {{0, 1}, {2, 1}},     // a pair of player 1's
           {{5, 7}, {3, 2}}, {{4, 7}, {3, 2}}});   // and one of player 2's
  view->redScore = 38;
  view->yellowScore = 39;
  const int f = script->NextFrame();
  // Both taps carry the same frame number. The first already brings player 1 to 38 + 2 = 40; if
  // that ended the round on the spot, player 2's 39 + 2 = 41 would be lost.
  script->Tap(f, 1, CellPoint(0, 0)).Tap(f, 2, CellPoint(5, 7));
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->redScore, 40);
  EXPECT_EQ(view->yellowScore, 41);
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalYellowScore, 1);
  TwoPlayerWinnerGUI& cups = *controller->sharedGUI->twoPlayerWinner;
  EXPECT_TRUE(cups.top.go->activeSelf());
  EXPECT_TRUE(cups.bottom.go->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  TwoPlayerEndGameGUI& end = *controller->sharedGUI->twoPlayerEndGame;
  EXPECT_TRUE(end.topWinner);
  EXPECT_TRUE(end.bottomWinner);

  ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  // Going back to the menu and in again starts a new match, unlike a replay, which keeps these
  // totals.
  EXPECT_EQ(view->totalRedScore, 0);
  EXPECT_EQ(view->totalYellowScore, 0);
  EXPECT_EQ(view->redScore, 0);
  EXPECT_EQ(view->yellowScore, 0);
}

TEST_F(GemfallViewTest, TheBarsGrowTowardsTheScoreAndAreZeroedOnTheEndScreen) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  RectTransform& red = *view->redProgressBar;
  RectTransform& yellow = *view->yellowProgressBar;
  // The full width of 1500 stands for 40 points, so a point is worth 37.5: 10 gives 375 and 39
  // gives 1462.5. The last case sends the bar back from there to 0, so shrinking is covered too.
  const std::pair<int, float> cases[] = {{10, 375.0f}, {20, 750.0f}, {39, 1462.5f}, {0, 0.0f}};
  for (const auto& [score, width] : cases) {
    view->redScore = score;
    view->yellowScore = score / 2;
    const float before = red.sizeDelta.x;
    Frames(1);
    // One step: a tenth of the way at 60 frames a second (fraction 6 x frame time).
    EXPECT_NEAR(red.sizeDelta.x, before + (width - before) * 6 * kFrame, 0.01f) << score;
    // Each frame leaves nine tenths of the gap, so after 120 more frames even a gap of 1500 is
    // down to about 0.005, well within the tolerance.
    Frames(120);
    EXPECT_NEAR(red.sizeDelta.x, width, 0.5f) << score;
    // The halving is done in whole numbers, as it was when the score was set: 39 gives 19 points,
    // a width of 712.5.
    EXPECT_NEAR(yellow.sizeDelta.x, static_cast<float>(score / 2) * 1500 / 40, 0.5f) << score;
    // Only the width follows the score; the height must stay as it is.
    EXPECT_FLOAT_EQ(red.sizeDelta.y, 300.0f);
  }
  // 40 points head for 1500, and the round ends in that frame.
  view->redScore = 39;
  // Lets the bar settle at 1462.5, the known start for the single step measured after the tap.
  Frames(120);
  Arrange();
  TapCell(1, 0, 0);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  // TapCell runs one frame, in which the bar covers a tenth of the remaining 37.5 and stands at
  // about 1466.25. It still moves in the frame that ends the round, but doesn't jump to the full
  // width.
  EXPECT_NEAR(red.sizeDelta.x, 1462.5f + (1500.0f - 1462.5f) * 6 * kFrame, 0.5f);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(1);
  EXPECT_FLOAT_EQ(red.sizeDelta.x, 0.0f);
  EXPECT_FLOAT_EQ(yellow.sizeDelta.x, 0.0f);
  EXPECT_FLOAT_EQ(yellow.sizeDelta.y, 300.0f);
}

TEST_F(GemfallViewTest, ShowPlayerJewelsLightsOnlyThatOwnersCellsWithTheirPicturesAndTheLightFades) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  for (int owner : {1, 2}) {
    // The light of the owner before has to be gone first, or their cells would be counted as lit
    // for this one.
    ASSERT_TRUE(FramesUntil([&] { return LitCount() == 0; }, 120));
    // Calls the method by its name, as the button's stored call does, so a renamed or unregistered
    // forwarder fails here.
    UiMethods::Call(controller->gameObject(), "MainController", "Gemfall_ShowPlayerJewels", UiArg::Int(owner));
    int lit = 0;
    for (int x = 0; x < GemfallView::kGridSizeX; ++x) {
      for (int y = 0; y < GemfallView::kGridSizeY; ++y) {
        const GF_Jewel& j = *view->jewelGrid[x][y];
        // Checked in both directions: a dark cell of this owner fails, and so does a lit cell of
        // the other.
        EXPECT_EQ(IsLit(x, y), j.player == owner) << "owner " << owner << ", cell (" << x << ", " << y << ")";
        if (!IsLit(x, y)) continue;
        ++lit;
        const std::shared_ptr<Material> m = view->backgroundGrid[x][y]->material();
        EXPECT_EQ(m->mainTexture(), j.GetModelTexture());
        EXPECT_NEAR(m->color().r, 1.0f, 1e-6f);
      }
    }
    // Compares the cells counted on the screen with the view's own count of that owner's jewels.
    EXPECT_EQ(lit, view->GetNumberOfYewels(owner));
    Frames(30);
    EXPECT_EQ(LitCount(), lit) << "still showing after half a second";
    // A cell counts as dark once its alpha is down to the hidden value. With the 30 frames above,
    // this allows 96 frames from the press.
    EXPECT_TRUE(FramesUntil([&] { return LitCount() == 0; }, 66)) << "faded within about a second";
  }
}

TEST_F(GemfallViewTest, AShowJewelsPressBeforeTheFirstRoundLightsNothingAndThatRoundStartsWhole) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_EQ(view->GetState(), GameState::Intro);
  // Sets out the condition under test: with no piece in any cell, a press finds nothing to light
  // and must cope with empty references.
  for (const auto& column : view->backgroundGrid)
    for (const Ref<Renderer>& piece : column) ASSERT_FALSE(piece) << "no piece is made before the first round";
  for (int owner : {1, 2})
    UiMethods::Call(controller->gameObject(), "MainController", "Gemfall_ShowPlayerJewels", UiArg::Int(owner));
  // The view is also called directly, so its own handling is tested even if the forwarder were to
  // hold a press back.
  view->ShowPlayerJewels(2);
  Frames(1);
  EXPECT_EQ(LitCount(), 0);

  // The round begins through the real countdown, as it would for a player who pressed a button too
  // early.
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 5));
  Frames(1);
  EXPECT_TRUE(view->board.IsFull());
  int pieces = 0;
  for (const auto& column : view->backgroundGrid)
    for (const Ref<Renderer>& piece : column) pieces += piece ? 1 : 0;
  EXPECT_EQ(pieces, 48);
  // The early press must not be remembered and light the cells once the pieces exist.
  EXPECT_EQ(LitCount(), 0);
}

TEST_F(GemfallViewTest, TheBackgroundPiecesAreMadeOnceAndStartEachRoundHidden) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // The addresses are kept so that the second round can show it uses the same objects, not new
  // ones that merely look alike.
  std::vector<Renderer*> first;
  for (const auto& column : view->backgroundGrid)
    for (const Ref<Renderer>& piece : column) first.push_back(piece.Get());
  // Lights some cells right before the round ends, so that there is light for the next round to
  // clear.
  view->ShowPlayerJewels(1);
  // No jewel is touched: the view finds the winner from the score in its next frame, so setting
  // the score is enough to end the round.
  view->redScore = 40;
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  view->EnterStateWithoutCounter(GameState::Intro);
  controller->sharedGUI->twoPlayerIntro->HideView();
  view->EnterState(GameState::InGame);
  Frames(1);
  size_t i = 0;
  // Goes through the grid in the same order as when the list was filled, so the running index
  // meets the same cell.
  for (const auto& column : view->backgroundGrid)
    for (const Ref<Renderer>& piece : column) EXPECT_EQ(piece.Get(), first[i++]);
  EXPECT_EQ(LitCount(), 0);
  // The pieces and jewels share one parent, so a jewel left undestroyed from the first round would
  // raise the count above 96.
  EXPECT_EQ(view->root->childCount(), 48 + 48) << "the pieces and the jewels, nothing left from the round before";
}

TEST_F(GemfallViewTest, TheShowJewelsForwarderActsOnlyInTheRace) {
  // A round has to be played first, so that the background pieces exist and a press that got
  // through would have something to light.
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
  UiMethods::Call(controller->gameObject(), "MainController", "Gemfall_ShowPlayerJewels", UiArg::Int(1));
  // Read without running a frame, since a press that is accepted lights its cells within the call
  // itself.
  EXPECT_EQ(LitCount(), 0);
}

TEST_F(GemfallViewTest, AViewMissingItsSceneDataFailsItsInitNamingWhatIsMissing) {
  GameObject* root = world.CreateObject("BrokenGemfall");
  auto* broken = root->AddComponent<GemfallView>();
  // Of the scene data, only the root and a single model are given; the rest stays unset for Init
  // to report.
  broken->root = view->root;
  // One model is still too few, as the players need different ones, so this list must be named
  // although it isn't empty.
  broken->jewelModelTemplate = {view->jewelModelTemplate[0]};
  // The error is caught by hand because its message is checked, not just that one is thrown.
  try {
    broken->Init(controller, nullptr);
    FAIL() << "no error for a view without its scene data";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    for (const char* field : {"jewelTemplate", "jewelModelTemplate", "backgroundModelTemplate", "playfield"})
      EXPECT_NE(what.find(field), std::string::npos) << what;
    // The root was given above, so the message must not list it among what is missing.
    EXPECT_EQ(what.find("root,"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace tf::gftest
