// The web's rules on their own: strand names, destinations, paths, the round's random cuts,
// breaking off, coin values, and seeded games on generated webs that check what must hold
// whatever the web: every round ends, no strand breaks twice, and a spider's own node never
// drops in a cascade.
#include "games/webcrawl/WC_WebGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tf {
namespace {

using Graph = WC_WebGraph;

Graph Web(const std::vector<std::string>& nodes, const std::vector<std::string>& strands) {
  Graph g;
  g.Build(nodes, strands);
  return g;
}

std::vector<std::string> Names(const Graph& g, const std::vector<int>& nodes) {
  std::vector<std::string> out;
  for (int n : nodes) out.push_back(n < 0 ? "-" : g.node(n).name);
  return out;
}

TEST(WC_WebGraphTest, StrandNamesSplitByLength) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"AB", "A", "B"},     {"A1B", "A1", "B"},  {"B2C", "B2", "C"}, {"AB2", "A", "B2"}, {"A3B", "A", "3B"},
      {"A1B2", "A1", "B2"}, {"AA", "A", "A"},    {"X", "", ""},      {"ABCDE", "", ""},  {"", "", ""},
  };
  for (const Case& c : cases) {
    const auto [first, second] = Graph::SplitStrandName(c.name);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(second, c.second) << c.name;
  }
}

TEST(WC_WebGraphTest, StrandsJoinTheNodesTheirNamesSplitInto) {
  const Graph g = Web({"A", "A1", "B", "B2", "3B"}, {"A1B", "AB2", "A1B2", "AA", "X", "ABCDE", "A3B", "AQ"});
  struct Expect {
    const char* a;
    const char* b;
    bool transitional;
  };
  const Expect expect[] = {
      {"A1", "B", true}, {"A", "B2", true}, {"A1", "B2", true}, {"A", "A", false},
      {"-", "-", false}, {"-", "-", false}, {"A", "3B", true},  {"A", "-", true},  // Q is no node
  };
  for (int i = 0; i < g.strandCount(); ++i) {
    const Graph::Strand& s = g.strand(i);
    EXPECT_EQ(Names(g, {s.nodeA, s.nodeB}), (std::vector<std::string>{expect[i].a, expect[i].b})) << s.name;
    EXPECT_EQ(s.isTransitional, expect[i].transitional) << s.name;
  }
  // A node lists each strand on it once, in strand order: AA once, though it is both its ends.
  EXPECT_EQ(g.node(g.FindNode("A")).strands, (std::vector<int>{1, 3, 6, 7}));
  // The strand to no node is no way on.
  EXPECT_EQ(Names(g, g.GetAvailableDestinations(g.FindNode("A"))), (std::vector<std::string>{"B2", "3B"}));
}

TEST(WC_WebGraphTest, StrandsToNoNodeNeverBreak) {
  Graph g = Web({"A", "B"}, {"AB", "X", "ABCDE", "AA"});
  Graph::Removal removal;
  g.RemoveNode(g.FindNode("A"), Graph::kNone, Graph::kNone, removal);
  EXPECT_FALSE(g.strand(0).intact);
  EXPECT_TRUE(g.strand(1).intact);
  EXPECT_TRUE(g.strand(2).intact);
  EXPECT_FALSE(g.strand(3).intact) << "a one-node strand breaks with its node";
}

TEST(WC_WebGraphTest, DestinationsFollowStrandOrderAndListADoubledNodeTwice) {
  Graph g = Web({"A", "B", "C", "D"}, {"AC", "BA", "AD", "CA", "AA"});
  const int a = g.FindNode("A");
  EXPECT_EQ(Names(g, g.GetAvailableDestinations(a)), (std::vector<std::string>{"C", "B", "D", "C"}));
  g.SetStrandIntact(0, false);
  EXPECT_EQ(Names(g, g.GetAvailableDestinations(a)), (std::vector<std::string>{"B", "D", "C"}));
  EXPECT_EQ(g.CountAvailableDestinations(a), 3);
  EXPECT_TRUE(g.GetAvailableDestinations(Graph::kNone).empty());
}

TEST(WC_WebGraphTest, PathsRunOverIntactStrandsAndEveryNodeReachesItself) {
  Graph g = Web({"A", "B", "C", "D", "E"}, {"AB", "BC", "CD", "AA"});
  const int a = g.FindNode("A"), c = g.FindNode("C"), d = g.FindNode("D"), e = g.FindNode("E");
  EXPECT_TRUE(g.ExistPath(a, d));
  EXPECT_TRUE(g.ExistPath(d, a));
  EXPECT_FALSE(g.ExistPath(a, e));
  EXPECT_TRUE(g.ExistPath(e, e)) << "a node without strands still reaches itself";
  g.SetStrandIntact(1, false);
  EXPECT_FALSE(g.ExistPath(a, c));
  EXPECT_TRUE(g.ExistPath(c, d));
}

// A wheel: hub H and rim R1..R4 in a ring, each rim node with three strands (hub, two rim
// neighbours) and the hub with four.
Graph Wheel() { return Web({"H", "R1", "R2", "R3", "R4"}, {"HR1", "HR2", "HR3", "HR4", "R1R2", "R2R3", "R3R4", "R4R1"}); }

TEST(WC_WebGraphTest, AnEndWithTwoStrandsIsNeverCutWithThreeItMayBe) {
  Graph g = Wheel();
  const int h = g.FindNode("H"), r1 = g.FindNode("R1"), r3 = g.FindNode("R3");
  // R1R2: both ends have three ways, and both spiders still reach both ends without it.
  EXPECT_TRUE(g.CanLinkBeDisabled(4, h, r3));
  EXPECT_TRUE(g.strand(4).intact) << "the test puts the strand back";
  g.SetStrandIntact(0, false);  // R1 is down to two ways (R2, R4)
  EXPECT_FALSE(g.CanLinkBeDisabled(4, h, r3));
  EXPECT_FALSE(g.CanLinkBeDisabled(7, h, r3));
  // Broken and one-node strands are never cut.
  EXPECT_FALSE(g.CanLinkBeDisabled(0, h, r3));
  Graph withDecoration = Web({"A"}, {"AA"});
  EXPECT_FALSE(withDecoration.CanLinkBeDisabled(0, 0, 0));
  EXPECT_EQ(g.CountAvailableDestinations(r1), 2);
}

TEST(WC_WebGraphTest, ACutThatWouldCutASpiderOffAnEndIsNotMade) {
  // Two wheels joined by one bridge strand B: cutting it would part the spiders' halves.
  Graph g = Web({"H", "R1", "R2", "R3", "K", "S1", "S2", "S3"},
                {"HR1", "HR2", "HR3", "R1R2", "R2R3", "R3R1", "KS1", "KS2", "KS3", "S1S2", "S2S3", "S3S1", "R1S1"});
  const int h = g.FindNode("H"), k = g.FindNode("K");
  const int bridge = 12;
  EXPECT_FALSE(g.CanLinkBeDisabled(bridge, h, k));
  // Both spiders on one side: the far end S1 would be cut off from both.
  EXPECT_FALSE(g.CanLinkBeDisabled(bridge, h, g.FindNode("R2")));
  // Every value drawn is a cut's chance, yet the bridge stays.
  g.CutStrands([] { return 0.0f; }, h, k);
  EXPECT_TRUE(g.strand(bridge).intact);
  EXPECT_TRUE(g.ExistPath(h, k));
}

TEST(WC_WebGraphTest, CuttingDrawsOneUniformPerStrandAndCutsAtMostFourInTen) {
  // The wheel has strands to spare; the one-node decoration and the strand to no node draw too.
  Graph g = Web({"H", "R1", "R2", "R3", "R4"}, {"HR1", "HR2", "HR3", "HR4", "R1R2", "R2R3", "R3R4", "R4R1", "R1R1", "XY"});
  const int h = g.FindNode("H"), r3 = g.FindNode("R3");
  int draws = 0;
  g.CutStrands([&] { return ++draws, 0.41f; }, h, r3);
  EXPECT_EQ(draws, g.strandCount());
  for (int i = 0; i < g.strandCount(); ++i) EXPECT_TRUE(g.strand(i).intact) << "0.41 cuts nothing";
  // 0.4 itself cuts; each cut is judged on the web as the earlier cuts left it.
  draws = 0;
  std::vector<float> values(static_cast<size_t>(g.strandCount()), 1.0f);
  values[4] = 0.4f;  // R1R2
  values[6] = 0.4f;  // R3R4
  g.CutStrands([&] { return values[static_cast<size_t>(draws++)]; }, h, r3);
  EXPECT_EQ(draws, g.strandCount());
  EXPECT_FALSE(g.strand(4).intact);
  EXPECT_FALSE(g.strand(6).intact);
  // Every end keeps at least two ways.
  for (int n = 0; n < g.nodeCount(); ++n) EXPECT_GE(g.CountAvailableDestinations(n), 2) << g.node(n).name;
}

TEST(WC_WebGraphTest, BreakingANodeOffDropsWhatNeitherSpiderReaches) {
  // A, B, C, D, Y; AB, BC, CD, AY: green has moved from B to A, yellow stands on Y.
  Graph g = Web({"A", "B", "C", "D", "Y"}, {"AB", "BC", "CD", "AY"});
  const int a = g.FindNode("A"), b = g.FindNode("B"), y = g.FindNode("Y");
  Graph::Removal removal;
  g.RemoveNode(b, a, y, removal);
  EXPECT_EQ(Names(g, removal.nodes), (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_EQ(removal.strands, (std::vector<int>{0, 1, 2}));  // one effect each: AB, BC, CD
  EXPECT_TRUE(g.strand(3).intact);
  // Yellow falls: its node breaks off, and AY with it; green's node stays.
  removal.Clear();
  g.RemoveNode(y, a, y, removal);
  EXPECT_EQ(Names(g, removal.nodes), (std::vector<std::string>{"Y"}));
  EXPECT_EQ(removal.strands, (std::vector<int>{3}));
  EXPECT_EQ(g.CountAvailableDestinations(a), 0);
  // Considering a node a spider stands on never drops it.
  removal.Clear();
  g.ConsiderForRemoval(a, a, y, removal);
  EXPECT_TRUE(removal.nodes.empty());
}

TEST(WC_WebGraphTest, CoinValuesByTheUniformDrawn) {
  const std::pair<float, int> cases[] = {{0.0f, 1}, {0.49f, 1},  {0.5f, 2},  {0.74f, 2}, {0.75f, 3},
                                         {0.9f, 4}, {0.989f, 4}, {0.99f, 5}, {1.0f, 5}};
  for (const auto& [u, coin] : cases) EXPECT_EQ(Graph::CoinValue(u), coin) << u;
}

// --- seeded games on generated webs -------------------------------------------------------------

// A web of `count` nodes on a jittered grid joined to their near neighbours, each pair once,
// with a few one-node strands; names of one or two characters as the scene uses them.
struct GeneratedWeb {
  std::vector<std::string> nodes;
  std::vector<std::string> strands;
  std::vector<int> startGreen;
  std::vector<int> startYellow;
};

GeneratedWeb Generate(std::mt19937& rng, int columns, int rows) {
  GeneratedWeb w;
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Column letter, then 1 or 2 for the first two rows and a letter for the others: every
  // strand name is four characters and reads back as its two nodes.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      w.nodes.push_back(std::string(1, letters[static_cast<size_t>(c)]) +
                        (r < 2 ? char('1' + r) : letters[static_cast<size_t>(r + 10)]));
  auto name = [&](int a, int b) {
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      const std::string n = w.nodes[static_cast<size_t>(x)] + w.nodes[static_cast<size_t>(y)];
      const auto [p, q] = WC_WebGraph::SplitStrandName(n);
      if (p == w.nodes[static_cast<size_t>(x)] && q == w.nodes[static_cast<size_t>(y)]) return n;
    }
    return std::string();
  };
  std::uniform_real_distribution<float> u(0, 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      if (c + 1 < columns) w.strands.push_back(name(i, i + 1));
      if (r + 1 < rows) w.strands.push_back(name(i, i + columns));
      if (r + 1 < rows && c + 1 < columns && u(rng) < 0.5f) w.strands.push_back(name(i, i + columns + 1));
      if (u(rng) < 0.1f) w.strands.push_back(w.nodes[static_cast<size_t>(i)] + w.nodes[static_cast<size_t>(i)]);
    }
  for (int c = 0; c < columns; ++c) {
    w.startGreen.push_back(c);
    w.startYellow.push_back((rows - 1) * columns + c);
  }
  return w;
}

// One round as the turns play it, each mover taking a random way; checks the web's promises.
void PlayRound(const GeneratedWeb& w, std::mt19937& rng, const std::string& label) {
  Graph g;
  g.Build(w.nodes, w.strands);
  std::uniform_real_distribution<float> u(0, 1);
  int green = w.startGreen[std::uniform_int_distribution<size_t>(0, w.startGreen.size() - 1)(rng)];
  int yellow = w.startYellow[std::uniform_int_distribution<size_t>(0, w.startYellow.size() - 1)(rng)];
  g.CutStrands([&] { return u(rng); }, green, yellow);
  std::map<int, int> breaks;
  bool greenFallen = false, yellowFallen = false, greenTurn = true;
  auto record = [&](const Graph::Removal& r, int ownGreen, int ownYellow) {
    for (int s : r.strands) ++breaks[s];
    for (int n : r.nodes) {
      if (!greenFallen) {
        EXPECT_NE(n, ownGreen) << label << ": green's node broke off under it";
      }
      if (!yellowFallen) {
        EXPECT_NE(n, ownYellow) << label << ": yellow's node broke off under it";
      }
    }
  };
  for (int turn = 0; turn < 10000 && !(greenFallen && yellowFallen); ++turn) {
    int& here = greenTurn ? green : yellow;
    const int there = greenTurn ? yellow : green;
    bool& fallen = greenTurn ? greenFallen : yellowFallen;
    const bool otherFallen = greenTurn ? yellowFallen : greenFallen;
    std::vector<int> ways;
    for (int n : g.GetAvailableDestinations(here))
      if (n != there) ways.push_back(n);
    Graph::Removal r;
    if (ways.empty()) {  // no way on but onto the other spider: the spider falls
      fallen = true;
      g.RemoveNode(here, green, yellow, r);
      record(r, Graph::kNone, Graph::kNone);
      greenTurn = !greenTurn;
      continue;
    }
    const int left = here;
    here = ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(rng)];
    g.RemoveNode(left, green, yellow, r);
    record(r, green, yellow);
    if (g.CountAvailableDestinations(here) == 0) {
      fallen = true;
      r.Clear();
      g.RemoveNode(here, green, yellow, r);
      record(r, Graph::kNone, Graph::kNone);
      greenTurn = !greenTurn;
    } else if (!otherFallen) {
      greenTurn = !greenTurn;
    }
  }
  EXPECT_TRUE(greenFallen && yellowFallen) << label << ": the round never ended";
  for (const auto& [strand, count] : breaks) EXPECT_EQ(count, 1) << label << ": strand " << g.strand(strand).name;
}

TEST(WC_WebGraphTest, SeededRoundsOnGeneratedWebsEndWithoutBreakingAStrandTwice) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    const GeneratedWeb w = Generate(rng, 3 + static_cast<int>(seed % 5), 4 + static_cast<int>(seed % 4));
    Graph check;
    check.Build(w.nodes, w.strands);
    for (int i = 0; i < check.strandCount(); ++i)
      ASSERT_NE(check.strand(i).nodeA, Graph::kNone) << "seed " << seed << ": " << check.strand(i).name;
    for (int round = 0; round < 5; ++round) PlayRound(w, rng, "seed " + std::to_string(seed) + " round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace tf
