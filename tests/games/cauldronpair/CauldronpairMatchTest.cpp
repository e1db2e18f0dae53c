// The match in the real scene: scoring and coins by the star multiplier at both reward factors,
// a failed pair and the clean one after it, a pair finished as the clock runs out, the pairs'
// orientation, the tiers, what EndGame stores, the stored match time read within its bounds,
// and the menu's reads of the game (the daily tile's stars and its reveal sound).
#include "tests/games/cauldronpair/CauldronpairTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "services/GameCenterWrapper.h"
#include "shell/menu/MainMenuView.h"

#include <cmath>

namespace tf::cptest {
namespace {

// Plays matches in the loaded scene and compares the view's score, coins, stars and tier, the
// controller's purse and the stored preferences with worked-out values. Pairs are finished either
// with scripted touches or by FinishBoth, which sets the eyes' progress directly, and the next
// frame step lets the view react. Tests that play several matches return to the main menu and wait
// until the transition is over before they start the next one. The fixed clock, the random seed
// and the preferences are global state, so a test sets them before it enters the game.
class CauldronpairMatchTest : public CauldronpairSceneTest {
 protected:
  // Both drags finished without fingers, as if two eyes had just arrived.
  void FinishBoth() {
    // The tutorial flag is left set here. Tests that go on to another match clear it themselves,
    // or fingers would not be tested there.
    for (CP_Boiler* b : {&Red(), &Blue()}) {
      b->isTutorialEnabled = true;  // no finger test: the progress stays where it is set
      b->progressNormalized = 1;
    }
  }
  // One millisecond is left, so the next frame uses up the clock. A failed ASSERT in a helper only
  // leaves the helper, which is why the caller wraps this in ASSERT_NO_FATAL_FAILURE.
  void EndMatch() {
    view->leftTime = 0.001f;
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 5));
  }
  // Turned half round about the vertical, and 0.2 up the screen; otherwise as designed.
  bool Turned(const GameObject& pair) {
    const Quaternion q = pair.transform().localRotation();
    // A half turn about the vertical is the quaternion with y at 1 or -1 and the rest 0, and no
    // turn has w at 1 or -1. The sign is dropped because q and -q are the same rotation.
    const bool half = std::fabs(q.y) > 0.999f;
    EXPECT_TRUE(half || std::fabs(q.w) > 0.999f) << pair.name() << " is turned some other way";
    EXPECT_NEAR(pair.transform().localPosition().z, half ? 0.2f : 0.0f, 1e-4f) << pair.name();
    return half;
  }
};

TEST_F(CauldronpairMatchTest, ACleanPairPaysTwiceItsTierAtEitherRewardFactor) {
  for (const DateTime& day : {OrdinaryDay(), GoldRushDay()}) {
    WallClock::SetFixed(day);
    const float factor = MainController::IsGoldRush() ? 2.5f : 2.0f;
    SCOPED_TRACE(factor);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    const CauldronpairView::TierData& tier = view->tiers.at(0);
    // The purse is read after the match has started, so the difference below holds only what the
    // pair paid.
    const int purse = controller->coinsCollected;
    CompletePair();
    EXPECT_FLOAT_EQ(view->score, 2 * tier.tierBaseScore);
    // nearbyint rounds halves to even in the default rounding mode, as the coin rule does. With a
    // base of 3 and a factor of 2.5 this is 2 x 3 x 2.5 = 15.
    const int coins = static_cast<int>(std::nearbyint(2.0 * tier.tierBaseCoins * factor));
    EXPECT_EQ(view->coinsEarned, coins);
    EXPECT_EQ(controller->coinsCollected, purse + coins) << "paid at once";
    EXPECT_EQ(view->starsEarned, 2);
    controller->TransitionToState(ControllerState::MainMenu);
    // The state alone is not enough: the transition must be over as well before the next round
    // starts a match.
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
}

TEST_F(CauldronpairMatchTest, AFailedPairScoresAtOneAndTheNextCleanPairAtTwo) {
  StartMatch();
  const float base = view->tiers.at(0).tierBaseScore;
  CompletePair();
  ASSERT_EQ(view->starsEarned, 2);
  // A drag lost past a tenth, then the pair completed.
  DragAlong(Red(), 5, 0.4f);
  script->TouchUp(script->NextFrame(), 5, ScreenOf(PointAt(Red(), 0.4f)));
  Frames(1);
  // The multiplier drops as soon as the drag is lost, before the pair is completed and scored.
  EXPECT_EQ(view->starsEarned, 1);
  EXPECT_TRUE(view->isStarLost);
  DragAlong(Blue(), 6, 0.4f);  // a second failure of the same pair changes nothing more
  script->TouchUp(script->NextFrame(), 6, ScreenOf(PointAt(Blue(), 0.4f)));
  Frames(1);
  EXPECT_EQ(view->starsEarned, 1);
  CompletePair();
  EXPECT_FLOAT_EQ(view->score, 2 * base + 1 * base);
  EXPECT_EQ(view->starsEarned, 1);
  CompletePair();
  // With a base of 10 the three pairs would give 20, 10 and 20, so 50 in all. The last one is
  // clean and lifts the multiplier from 1 back to 2 before it is scored.
  EXPECT_FLOAT_EQ(view->score, 2 * base + base + 2 * base);
  EXPECT_EQ(view->starsEarned, 2);
}

TEST_F(CauldronpairMatchTest, APairFinishedInTheFrameTheClockRunsOutIsNotScored) {
  struct Case {
    float leftTime;
    bool scored;
  };
  // Half a frame of time is gone within the very step that would score the pair, while a full
  // second outlasts it. The two cases differ in nothing else.
  for (const Case c : {Case{kFrame * 0.5f, false}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.leftTime);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    view->leftTime = c.leftTime;
    FinishBoth();
    Frames(1);
    EXPECT_EQ(view->score > 0, c.scored);
    EXPECT_EQ(view->coinsEarned > 0, c.scored);
    EXPECT_EQ(view->GetState(), c.scored ? GameState::InGame : GameState::EndGame);
    // The flag set by FinishBoth is taken back before the next case starts its own match.
    for (CP_Boiler* b : {&Red(), &Blue()}) b->isTutorialEnabled = false;
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
}

TEST_F(CauldronpairMatchTest, TheFirstPairKeepsItsOrientationAndLaterOnesAreTurnedByChance) {
  int turned = 0;
  int later = 0;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // Seeding before the match makes the pair draws and turns repeat from run to run.
    Random::InitState(seed);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    EXPECT_FALSE(Turned(*view->path)) << "seed " << seed;
    for (int i = 0; i < 4; ++i) {
      FinishBoth();
      Frames(1);
      ++later;
      if (Turned(*view->path)) ++turned;
    }
    for (CP_Boiler* b : {&Red(), &Blue()}) b->isTutorialEnabled = false;
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
  // Six seeds with four later pairs each make 24. A fifth in whole numbers is 4, so 5 to 19 turned
  // pairs pass: a wide band that still fails if pairs are turned nearly always or hardly ever.
  EXPECT_GT(turned, later / 5);
  EXPECT_LT(turned, later - later / 5);
}

TEST_F(CauldronpairMatchTest, TiersAdvanceAfterThreePairsAndPlayStaysOnTheLast) {
  StartMatch();
  // Enough time that the clock cannot end the match while the pairs are run through at one frame
  // each.
  view->leftTime = 1000;
  const int tiers = static_cast<int>(view->tiers.size());
  for (int pair = 0; pair < 3 * tiers + 4; ++pair) {
    // With four tiers, pairs 0 to 2 are in tier 0 and pairs 9 to 11 in tier 3. Pair 12 would give
    // 4 and is held at 3.
    const int expectedTier = std::min(pair / 3, tiers - 1);
    ASSERT_EQ(view->currentTier, expectedTier) << "pair " << pair;
    // The laid pair comes from the current tier.
    const std::string laid = view->path->name();
    bool fromTier = false;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the laid object's name begins with the template's name and allows for a suffix.
    for (const Ref<GameObject>& t : view->tiers[static_cast<size_t>(expectedTier)].paths)
      fromTier = fromTier || laid.rfind(t->name(), 0) == 0;
    EXPECT_TRUE(fromTier) << laid << " in tier " << expectedTier;
    FinishBoth();
    Frames(1);
  }
}

TEST_F(CauldronpairMatchTest, EndGameStoresTheBestStarsAndTheBestScoreUnderItsFullKey) {
  struct Case {
    int coins;
    int storedBefore;
    int storedAfter;
  };
  // The stored value only ever rises: 24 coins earn no star and leave the 3, and 499 coins earn 4
  // and leave the 4.
  for (const Case c : {Case{74, 0, 1}, Case{75, 1, 2}, Case{499, 4, 4}, Case{24, 3, 3}, Case{500, 2, 5}}) {
    SCOPED_TRACE(c.coins);
    PlayerPrefs::SetInt(CauldronpairView::kMaxStarsEarnedKey, c.storedBefore);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    view->coinsEarned = c.coins;
    view->score = static_cast<float>(c.coins);
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    EXPECT_EQ(PlayerPrefs::GetInt(CauldronpairView::kMaxStarsEarnedKey), c.storedAfter);
    EXPECT_EQ(view->GetMaxStarsEarned(), c.storedAfter);
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
  controller->gameCenterWrapper->SaveData();
  // 500 is the highest of the five scores. The default of -1 tells a missing key apart from a
  // stored 0.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameCenter_Highscore_grp.Cauldronpair_Highscore_1", -1), 500);
}

TEST_F(CauldronpairMatchTest, TheStoredMatchTimeIsReadWithinItsBoundsAndStartsTheClock) {
  const std::pair<float, float> cases[] = {{5, 20}, {0, 20}, {95, 90}, {42, 42}};
  for (auto [stored, read] : cases) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetFloat(CauldronpairView::kInitialMatchTimeKey, stored);
    EXPECT_FLOAT_EQ(CauldronpairView::GetInitialMatchTime(), read);
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // 95 is read as 90, so the clock shows 90 less one frame after entering the game.
    EXPECT_FLOAT_EQ(view->leftTime, read - kFrame) << "the clock starts from the stored time (one step taken)";
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
}

TEST_F(CauldronpairMatchTest, TheMenusDailyTileRevealPlaysTheLevelCompleteSoundAndTheTileShowsTheStoredStars) {
  PlayerPrefs::SetInt(CauldronpairView::kMaxStarsEarnedKey, 3);
  MainController::SetDailyGame(true, 4);  // the tile's last game: the next reveal wraps to the first
  MainMenuView* menu = controller->mainMenuView.Get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !controller->IsInTransition(); }));
  Animation* pages = menu->mainMenu->GetComponent<Animation>();
  // The tile's screen point is worked out only once the pages have settled into their idle clip,
  // as the same point is clicked twice.
  ASSERT_TRUE(FramesUntil([&] { return pages->IsPlaying(MainMenuView::kIdle); }));
  AudioSource* reveal = view->levelCompleteSoundSource.Get();
  ASSERT_NE(reveal, nullptr);
  // The source must be silent beforehand, or the check after the click would prove nothing.
  EXPECT_FALSE(reveal->isPlaying());
  const Vector3 p = menu->mainCamera->WorldToScreenPoint(menu->dailyGameCollider->bounds().center);
  script->Click(script->NextFrame(), 0, Vector2(p.x, p.y));
  Frames(2);
  ASSERT_EQ(MainController::GetDailyGame(true), 0) << "the two-player tile's first game is Cauldronpair";
  EXPECT_TRUE(reveal->isPlaying()) << "the reveal plays the game's level-complete sound";
  // The open tile leads into the game; back on the menu the tile shows the best stars.
  Frames(2);
  script->Click(script->NextFrame(), 0, Vector2(p.x, p.y));
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Cauldronpair; }));
  controller->TransitionToState(ControllerState::MainMenu);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  int shown = 0;
  // An empty star reference counts as not shown, and the condition groups as (star and active) ? 1
  // : 0.
  for (const Ref<GameObject>& star : menu->cauldronpairStars) shown += star && star->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 3);
}

}  // namespace
}  // namespace tf::cptest
