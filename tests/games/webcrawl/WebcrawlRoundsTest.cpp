// Whole rounds on the authored web through the real view, the players tapping random ways:
// every round ends with both spiders fallen, a standing spider's node never breaks off under
// it, the web is whole again at the next round, and the end screen counts the round wins.
#include "tests/games/webcrawl/WebcrawlTestSupport.h"

#include <random>

namespace tf::wctest {
namespace {

class WebcrawlRoundsTest : public WebcrawlSceneTest {
 protected:
  bool Fallen(const Ref<WC_Spider>& s) const { return s && s->IsPlaying(WC_Spider::kFall); }
};

TEST_F(WebcrawlRoundsTest, SeededRandomRoundsOnTheAuthoredWebAllEnd) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  int rounds = 0;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    std::mt19937 rng(seed);
    // The web is whole at the start of every round, cut only as the round's draws say.
    int intact = 0;
    for (const WC_Node& n : view->nodes) EXPECT_TRUE(n.isActive) << "seed " << seed << ": node " << n.name;
    for (const WC_Link& l : view->links) intact += l.IsActive() ? 1 : 0;
    EXPECT_GT(intact, static_cast<int>(view->links.size()) / 2) << "seed " << seed;
    for (int move = 0; move < 200 && view->GetState() == GameState::InGame; ++move) {
      const std::vector<int> ways = Tappable();
      if (ways.empty() || !BothAtRest()) {
        Frames(1);
        continue;
      }
      ASSERT_NO_FATAL_FAILURE(Move(ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(rng)]));
      if (!Fallen(view->spiderGreen)) {
        ASSERT_TRUE(view->nodes[static_cast<size_t>(view->currentGreenNode)].isActive) << "seed " << seed << ": green's node broke off";
      }
      if (!Fallen(view->spiderYellow)) {
        ASSERT_TRUE(view->nodes[static_cast<size_t>(view->currentYellowNode)].isActive) << "seed " << seed << ": yellow's node broke off";
      }
    }
    ASSERT_EQ(view->GetState(), GameState::Winner) << "seed " << seed << ": the round never ended";
    EXPECT_TRUE(Fallen(view->spiderGreen) && Fallen(view->spiderYellow));
    ++rounds;
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
    EXPECT_LE(view->totalGreenScore, rounds);
    EXPECT_LE(view->totalYellowScore, rounds);
    EXPECT_GE(view->totalGreenScore + view->totalYellowScore, rounds) << "every round has a winner";
    // Replay, as the end screen's button does (its taps would land on the next round's web).
    EndScreen().HideView();
    view->EnterStateWithoutCounter(GameState::Intro);
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 10));
  }
}

}  // namespace
}  // namespace tf::wctest
