// Turns of the duel on small webs in the real scene: taps through the pointer, walks, coins,
// nodes breaking off with their effects, falls, the round's end and its winners, and the taps
// that must do nothing. The webs are built in the view while it plays (UseWeb).
#include "tests/games/webcrawl/WebcrawlTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

namespace tf::wctest {
namespace {

class WebcrawlTurnTest : public WebcrawlSceneTest {
 protected:
  void SetUp() override {
    WebcrawlSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(EnterGame());
  }
  bool Falling(const Ref<WC_Spider>& s) const { return s && s->IsPlaying(WC_Spider::kFall); }
  bool Shown(const WC_Link& l) const { return l.IsActive(); }
};

TEST_F(WebcrawlTurnTest, LeavingANodeDropsEverythingNeitherSpiderReachesAndTheRoundPlaysOut) {
  // A, B, C, D, Y; AB, BC, CD, AY; green on B, yellow on Y.
  ASSERT_NO_FATAL_FAILURE(UseWeb({{"A", -4, 2}, {"B", -4, -6}, {"C", 2, -6}, {"D", 7, -6}, {"Y", -4, 10}},
                                 {"AB", "BC", "CD", "AY"}, "B", "Y"));
  const int a = Node("A"), b = Node("B"), c = Node("C"), d = Node("D"), y = Node("Y");
  view->nodes[static_cast<size_t>(a)].coinValue = 3;
  const int snapsBefore = Effects("WC_LinkBroken");

  // Green taps A and takes its coin at once.
  Click(ScreenOfNode(a));
  EXPECT_EQ(view->destinationGreenNode, a);
  EXPECT_EQ(view->greenGold, 3);
  EXPECT_FALSE(view->nodes[static_cast<size_t>(a)].coinModel->activeSelf());
  EXPECT_EQ(Effects("WC_TakeCoin"), 1);

  // On arrival B, C and D break off: one effect for each of AB, BC and CD, and the snap plays.
  ASSERT_TRUE(FramesUntil([&] { return view->currentGreenNode == a; }, 300));
  for (int n : {b, c, d}) EXPECT_FALSE(view->nodes[static_cast<size_t>(n)].isActive) << view->nodes[static_cast<size_t>(n)].name;
  EXPECT_TRUE(view->nodes[static_cast<size_t>(a)].isActive);
  for (const char* s : {"AB", "BC", "CD"}) EXPECT_FALSE(Shown(Link(s))) << s;
  EXPECT_TRUE(Shown(Link("AY")));
  EXPECT_EQ(Effects("WC_LinkBroken") - snapsBefore, 3);
  EXPECT_TRUE(view->linkBrokenAudioSource->isPlaying());
  EXPECT_FALSE(view->isGreenPlayerTurn) << "the turn passes";

  // Yellow's only way is green's node: it falls at once, and AY breaks with its node.
  Frames(1);
  EXPECT_TRUE(Falling(view->spiderYellow));
  EXPECT_FALSE(view->nodes[static_cast<size_t>(y)].isActive);
  EXPECT_FALSE(Shown(Link("AY")));
  EXPECT_EQ(Effects("WC_LinkBroken") - snapsBefore, 4);
  // Green has no way left and falls; with both falling the round is over, green its winner.
  Frames(1);
  EXPECT_TRUE(Falling(view->spiderGreen));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
  EXPECT_EQ(view->totalGreenScore, 1);
  EXPECT_EQ(view->totalYellowScore, 0);
  EXPECT_TRUE(Overlays().twoPlayerWinner->bottom.go->activeSelf());
  EXPECT_FALSE(Overlays().twoPlayerWinner->top.go->activeSelf());
  // The fallen spiders are hidden once their fall has played through.
  ASSERT_TRUE(FramesUntil([&] { return !view->spiderGreen->gameObject().activeSelf() && !view->spiderYellow->gameObject().activeSelf(); }, 120));
}

TEST_F(WebcrawlTurnTest, AfterOneSpiderFallsTheOtherMovesOnAloneAndItsCoinsArePaid) {
  // Yellow's only strand leads to green: it falls on its first turn. Green then walks G-P-Q-R alone.
  ASSERT_NO_FATAL_FAILURE(UseWeb({{"G", 0, -8}, {"Y", 0, 8}, {"P", 6, -8}, {"Q", 6, 0}, {"R", -5, 0}},
                                 {"YG", "GP", "PQ", "QR"}, "G", "Y", false));
  EXPECT_TRUE(Falling(view->spiderYellow));
  EXPECT_TRUE(view->isGreenPlayerTurn);
  int paid = 0;
  for (const char* n : {"P", "Q", "R"}) {
    WC_Node& node = view->nodes[static_cast<size_t>(Node(n))];
    node.coinValue = 2;
    paid += 2;
    ASSERT_NO_FATAL_FAILURE(Move(Node(n)));
    EXPECT_EQ(view->currentGreenNode, Node(n));
    EXPECT_EQ(view->greenGold, paid);
    if (view->GetState() == GameState::InGame && !Falling(view->spiderGreen)) {
      EXPECT_TRUE(view->isGreenPlayerTurn) << n;
    }
  }
  // R has no way on: green fell on arriving, and the round is over.
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
  EXPECT_EQ(view->yellowGold, 0);
  const int purse = controller->coinsCollected;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  EXPECT_EQ(controller->coinsCollected - purse, WC_DuelRules::RoundPayment(6, MainController::GetAdjustedCoins(1)));
  // The shop and back: the end screen shows again, nothing is paid twice.
  const int afterRound = controller->coinsCollected;
  view->EnterStateWithoutCounter(GameState::Shop);
  view->OnShop_Close();
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(controller->coinsCollected, afterRound);
  EXPECT_TRUE(EndScreen().IsActive());
}

TEST_F(WebcrawlTurnTest, ASpiderArrivingWhereNoStrandIsLeftFallsAndTheTurnPasses) {
  ASSERT_NO_FATAL_FAILURE(UseWeb({{"G", 0, -8}, {"P", 6, -8}, {"Y", 0, 8}, {"W", 6, 8}}, {"GP", "YW"}, "G", "Y"));
  ASSERT_NO_FATAL_FAILURE(Move(Node("P")));
  EXPECT_TRUE(Falling(view->spiderGreen));
  EXPECT_FALSE(view->isGreenPlayerTurn);
  EXPECT_EQ(view->GetState(), GameState::InGame) << "yellow still has a way";
  ASSERT_NO_FATAL_FAILURE(Move(Node("W")));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
}

TEST_F(WebcrawlTurnTest, ATieGivesBothARoundWinAndBothCups) {
  ASSERT_NO_FATAL_FAILURE(UseWeb({{"G", 0, -8}, {"P", 6, -8}, {"Y", 0, 8}, {"W", 6, 8}}, {"GP", "YW"}, "G", "Y"));
  view->nodes[static_cast<size_t>(Node("P"))].coinValue = 4;
  view->nodes[static_cast<size_t>(Node("W"))].coinValue = 4;
  ASSERT_NO_FATAL_FAILURE(Move(Node("P")));
  ASSERT_NO_FATAL_FAILURE(Move(Node("W")));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
  EXPECT_EQ(view->totalGreenScore, 1);
  EXPECT_EQ(view->totalYellowScore, 1);
  EXPECT_TRUE(Overlays().twoPlayerWinner->bottom.go->activeSelf());
  EXPECT_TRUE(Overlays().twoPlayerWinner->top.go->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  EXPECT_TRUE(EndScreen().topWinner);
  EXPECT_TRUE(EndScreen().bottomWinner);
}

TEST_F(WebcrawlTurnTest, ADoubledStrandToTheOtherSpiderIsNoWayOnAndTheRoundStillEnds) {
  // Two strands join Y and G: yellow has two destinations, both green's node, nothing to tap.
  ASSERT_NO_FATAL_FAILURE(UseWeb({{"G", 0, -8}, {"Y", 0, 8}, {"P", 6, -8}}, {"GY", "YG", "GP"}, "G", "Y", false));
  EXPECT_TRUE(Falling(view->spiderYellow));
  ASSERT_NO_FATAL_FAILURE(Move(Node("P")));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
}

TEST_F(WebcrawlTurnTest, HighlightsGoToTheMoversWaysButNeverTheOtherSpidersNode) {
  // Yellow on Y next to green's node G and to P: only P (and the strand to it) glows.
  ASSERT_NO_FATAL_FAILURE(UseWeb({{"G", 0, -6}, {"Y", 0, 6}, {"P", 6, 6}, {"Q", -6, -6}}, {"GY", "YP", "GQ", "PQ"}, "G", "Y", false));
  Frames(20);
  const int g = Node("G"), p = Node("P"), q = Node("Q");
  auto colliderOn = [&](int n) { return view->nodes[static_cast<size_t>(n)].collider->enabled(); };
  auto glow = [&](const char* s) { return Link(s).spiderWebGlow->enabled(); };
  EXPECT_TRUE(colliderOn(p));
  EXPECT_FALSE(colliderOn(g)) << "the other spider's node, though a neighbour";
  EXPECT_FALSE(colliderOn(q));
  EXPECT_TRUE(glow("YP"));
  EXPECT_FALSE(glow("GY"));
  EXPECT_FALSE(glow("GQ"));
  EXPECT_TRUE(view->nodes[static_cast<size_t>(p)].coinGlow->modelRenderer->enabled());
  EXPECT_FALSE(view->nodes[static_cast<size_t>(g)].coinGlow->modelRenderer->enabled());
  // While the spider walks nothing is a destination: colliders off at once, glows fading.
  Click(ScreenOfNode(p));
  ASSERT_FALSE(view->IsYellowAtRest());
  for (const WC_Node& n : view->nodes) EXPECT_FALSE(n.collider->enabled()) << n.name;
}

TEST_F(WebcrawlTurnTest, TapsOnTheQuitButtonOnAPlainNodeOrDuringAWalkDoNothing) {
  // Q, one of green's ways, lies right under the hold-to-quit button.
  const Vector3 button = view->appQuitButton->transform().position() - view->transform().position();
  ASSERT_NO_FATAL_FAILURE(UseWeb({{"G", 0, -6}, {"Y", 0, 6}, {"P", 6, -6}, {"Q", button.x, button.y}, {"W", 6, 6}, {"Z", -6, 6}},
                                 {"GP", "GQ", "YW", "WZ", "PQ"}, "G", "Y"));
  const int w = Node("W"), p = Node("P"), q = Node("Q");
  ASSERT_TRUE(view->nodes[static_cast<size_t>(q)].collider->enabled());
  // A tap on the button takes the button, not the node below it (and a short tap does not quit).
  Click(ScreenOf(view->appQuitButton->transform().position()));
  EXPECT_TRUE(view->IsGreenAtRest());
  EXPECT_EQ(view->greenGold, 0);
  // A node that is no destination of the mover (yellow's neighbour W).
  Click(ScreenOfNode(w));
  EXPECT_TRUE(view->IsGreenAtRest());
  EXPECT_EQ(view->greenGold, 0);
  EXPECT_TRUE(view->nodes[static_cast<size_t>(w)].coinModel->activeSelf());
  // While green walks to P, a tap on Q (a destination a moment ago) changes nothing.
  Click(ScreenOfNode(p));
  ASSERT_EQ(view->destinationGreenNode, p);
  const int gold = view->greenGold;
  Click(ScreenOfNode(q));
  EXPECT_EQ(view->destinationGreenNode, p);
  EXPECT_EQ(view->greenGold, gold);
  EXPECT_TRUE(view->nodes[static_cast<size_t>(q)].coinModel->activeSelf());
  EXPECT_EQ(controller->state, ControllerState::Webcrawl);
}

TEST_F(WebcrawlTurnTest, StartersAlternateAndRoundWinsStartOverOnEachShow) {
  const bool first = view->isGreenPlayerTurn;
  view->Reset();
  EXPECT_NE(view->isGreenPlayerTurn, first);
  view->Reset();
  EXPECT_EQ(view->isGreenPlayerTurn, first);
  view->totalGreenScore = 3;
  view->totalYellowScore = 2;
  view->HideView();
  view->ShowView();
  EXPECT_EQ(view->totalGreenScore, 0);
  EXPECT_EQ(view->totalYellowScore, 0);
}

}  // namespace
}  // namespace tf::wctest
