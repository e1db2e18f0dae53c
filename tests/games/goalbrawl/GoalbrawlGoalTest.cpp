// Goals: a ball rolled into either gate scores for the side attacking that gate, pays the
// coins, lights the scorer's lamps and leaves the lamp effect over the new lamp; the ninth goal
// ends the round. The balls are real ones on the real table, pushed by setting their velocity.
#include "tests/games/goalbrawl/GoalbrawlTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/DateTime.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace tf::gbtest {
namespace {

// Checks what a goal changes: score, coins, lamp textures, lamp effects and game state. Some tests
// roll real balls into a gate and wait for physics to score them; the others call the view's score
// handlers directly, which gives exact goal counts without waiting. Tests begin with a quiet
// round, and those that check coins compare against a purse read beforehand. Where the payout must
// not depend on the real date, the wall clock is fixed before play starts.
DateTime OrdinaryDay() { return *DateTime::FromParts(2026, 6, 16, 12, 0, 0); }  // a Tuesday
DateTime GoldRushDay() { return *DateTime::FromParts(2026, 6, 13, 12, 0, 0); }  // a Saturday

class GoalbrawlGoalTest : public GoalbrawlSceneTest {
 protected:
  // The tag search is narrowed by the clone's name, so other objects under the same tag are not
  // counted. Renaming the effect's prefab means changing the name here too.
  std::vector<GameObject*> LampEffects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : world.FindGameObjectsWithTag(GoalbrawlView::kSplashTag))
      if (!g->isDestroyed() && g->name() == "GB_LampEffect(Clone)") out.push_back(g);
    return out;
  }
  // Returns the texture pointer itself, so the checks compare which texture object a lamp shows,
  // not its pixels.
  static std::shared_ptr<Texture> Shown(const Ref<Renderer>& lamp) { return lamp->sharedMaterial()->mainTexture(); }
};

// The name becomes part of the generated test's name, so it may hold only letters, digits and
// underscores.
struct GateCase {
  const char* name;
  // Also decides who should score: true means a goal for red, the side attacking the blue gate.
  bool blueGate;   // the gate the ball is rolled into
  float startZ;    // where it starts on the table
};

class GoalbrawlGateTest : public GoalbrawlGoalTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GoalbrawlGateTest, ABallInAGateScoresForTheSideAttackingItAndLightsItsFirstLamp) {
  const GateCase& c = GetParam();
  WallClock::SetFixed(OrdinaryDay());
  StartQuietPlay();
  const int purse = controller->coinsCollected;
  GameObject* body = PutBall(0.6f, c.startZ);
  ASSERT_NE(body, nullptr);
  Frames(1);
  Roll(body, GateMouth(c.blueGate), 6.0f);
  // Waits on the sum of both scores, so a goal credited to the wrong side ends the wait at once
  // and fails in the checks below instead of timing out.
  ASSERT_TRUE(FramesUntil([&] { return view->redScore + view->blueScore > 0; }, 240)) << "the ball never scored";
  Frames(1);

  const bool redScored = c.blueGate;
  EXPECT_EQ(view->redScore, redScored ? 1 : 0);
  EXPECT_EQ(view->blueScore, redScored ? 0 : 1);
  EXPECT_EQ(controller->coinsCollected, purse + 2);
  EXPECT_TRUE(Bodies().empty()) << "the gate swallows the whole ball";
  EXPECT_EQ(world.FindGameObjectsWithTag("GB_Ball").size(), 0u);

  const auto& scorer = redScored ? view->redlights : view->bluelights;
  const auto& other = redScored ? view->bluelights : view->redlights;
  const auto& lit = redScored ? view->redLightTexture : view->blueLightTexture;
  ASSERT_EQ(scorer.size(), 9u);
  EXPECT_EQ(Shown(scorer[0]), lit);
  for (size_t i = 1; i < scorer.size(); ++i) EXPECT_EQ(Shown(scorer[i]), view->blankLightTexture) << "lamp " << i;
  for (const auto& lamp : other) EXPECT_EQ(Shown(lamp), view->blankLightTexture);

  std::vector<GameObject*> effects = LampEffects();
  ASSERT_EQ(effects.size(), 1u);
  // The effect is expected 0.1 above the lamp's own position, the offset being along the world's y
  // axis.
  const Vector3 expected = scorer[0]->transform().position() + Vector3(0, 0.1f, 0);
  EXPECT_LT(Magnitude(effects[0]->transform().position() - expected), 1e-4f);
  EXPECT_EQ(view->GetState(), GameState::InGame);
}

INSTANTIATE_TEST_SUITE_P(Gates, GoalbrawlGateTest,
                         ::testing::Values(GateCase{"IntoTheBlueGate", true, 3.0f},
                                           GateCase{"IntoTheRedGate", false, -3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalbrawlGoalTest, EveryGoalPaysTwoCoinsOnOrdinaryAndGoldRushDays) {
  for (DateTime day : {OrdinaryDay(), GoldRushDay()}) {
    WallClock::SetFixed(day);
    // Proves that the fixed date really switches the gold rush on or off; without this both passes
    // could test the same kind of day.
    ASSERT_EQ(MainController::IsGoldRush(), day == GoldRushDay());
    StartQuietPlay();
    const int purse = controller->coinsCollected;
    view->OnRedScore();
    view->OnBlueScore();
    // One goal for each side at two coins apiece makes four, on either day.
    EXPECT_EQ(controller->coinsCollected, purse + 4) << (MainController::IsGoldRush() ? "gold rush" : "ordinary");
    // Goes back to the menu and waits out the transition, so the next pass enters the game afresh
    // under its own date.
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
}

TEST_F(GoalbrawlGoalTest, LampsBelowTheScoreAreLitAndEachGoalRaisesAnEffectOverItsLamp) {
  StartQuietPlay();
  for (int goal = 1; goal <= 5; ++goal) {
    view->OnBlueScore();
    // After goal 3, for example, lamps 0 to 2 are lit and lamps 3 to 8 stay blank.
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(Shown(view->bluelights[i]), i < goal ? view->blueLightTexture : view->blankLightTexture)
          << "goal " << goal << " lamp " << i;
    GameObject* newest = nullptr;
    // No frames run between the goals, so effects of earlier goals may still be there; the new one
    // is found by its place over lamp goal - 1.
    for (GameObject* e : LampEffects()) {
      const Vector3 over = view->bluelights[goal - 1]->transform().position() + Vector3(0, 0.1f, 0);
      if (Magnitude(e->transform().position() - over) < 1e-4f) newest = e;
    }
    EXPECT_NE(newest, nullptr) << "no effect over lamp " << goal - 1;
  }
  for (const auto& lamp : view->redlights) EXPECT_EQ(Shown(lamp), view->blankLightTexture);
  Frames(150);  // the effects take themselves away after their lifetime
  EXPECT_TRUE(LampEffects().empty());
}

TEST_F(GoalbrawlGoalTest, TheNinthGoalEndsTheRoundWithoutCheerOrEffect) {
  StartQuietPlay();
  // Eight goals leave red one short of the nine that win the round.
  for (int i = 0; i < 8; ++i) view->OnRedScore();
  ASSERT_EQ(view->GetState(), GameState::InGame);
  EXPECT_TRUE(view->cheerSoundSource->isPlaying()) << "goals up to the eighth cheer";
  // Silences the cheer of the earlier goals, so a cheer heard after the next goal could only come
  // from that goal.
  view->cheerSoundSource->Stop();
  // Earlier effects are still alive here, so the check is that their number does not grow, not
  // that there are none.
  const size_t effects = LampEffects().size();
  const int purse = controller->coinsCollected;

  view->OnRedScore();
  EXPECT_FALSE(view->cheerSoundSource->isPlaying());
  EXPECT_EQ(LampEffects().size(), effects);
  EXPECT_EQ(controller->coinsCollected, purse + 2) << "the winning goal pays like any other";
  EXPECT_EQ(view->redScore, 9);
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 0);
  EXPECT_EQ(view->GetState(), GameState::Winner);
  for (const auto& lamp : view->redlights) EXPECT_EQ(Shown(lamp), view->redLightTexture);
  // Play stops: no fingers, no spawner, no balls.
  EXPECT_FALSE(view->fingerManager->enabled());
  EXPECT_FALSE(view->ballSpawner->enabled());
  EXPECT_FALSE(view->appQuitButton->activeSelf());
}

TEST_F(GoalbrawlGoalTest, AGoalArrivingInWinnerCountsARoundWinButDoesNotEnterWinnerAgain) {
  StartQuietPlay();
  // Blue stops at eight, so its next goal is also a ninth one and reaches the winning score after
  // red has already won.
  for (int i = 0; i < 8; ++i) view->OnBlueScore();
  for (int i = 0; i < 9; ++i) view->OnRedScore();
  ASSERT_EQ(view->GetState(), GameState::Winner);
  ASSERT_EQ(view->GetPreviousState(), GameState::InGame);

  view->OnBlueScore();  // the second ball of the same physics step
  EXPECT_EQ(view->blueScore, 9);
  EXPECT_EQ(view->totalBlueScore, 1);
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->GetState(), GameState::Winner);
  // The state alone would read Winner either way; the previous state tells whether it was entered
  // again.
  EXPECT_EQ(view->GetPreviousState(), GameState::InGame) << "Winner was not entered a second time";
}

TEST_F(GoalbrawlGoalTest, TwoBallsInOneGateInTheSameStepAreTwoGoals) {
  StartQuietPlay();
  GameObject* a = PutBall(-0.5f, 5.6f);
  GameObject* b = PutBall(0.5f, 5.6f);
  Frames(1);
  // Each target is shifted sideways by the same half unit as its ball's start, so the two run side
  // by side instead of converging on the middle of the mouth.
  Roll(a, GateMouth(true) + Vector3(-0.5f, 0, 0), 5.0f);
  Roll(b, GateMouth(true) + Vector3(0.5f, 0, 0), 5.0f);
  // Waits for both balls to be gone rather than for a score of two, so a ball swallowed without
  // being counted shows up as a wrong score.
  ASSERT_TRUE(FramesUntil([&] { return Bodies().empty(); }, 240));
  EXPECT_EQ(view->redScore, 2);
  EXPECT_EQ(view->blueScore, 0);
}

}  // namespace
}  // namespace tf::gbtest
