// What the game relies on in the authored scene data beyond existence: the web's size, strands
// that name real nodes, each pair of nodes joined once, disjoint start lists near each player,
// the spider records and their colours, and the two shop sounds Henrun binds by path. Each
// failure names the object that breaks it. Also: bad web data fails the game's launch with a
// message naming the part.
#include "tests/games/webcrawl/WebcrawlTestSupport.h"

#include "engine/audio/AudioSource.h"

#include <set>
#include <stdexcept>
#include <utility>

namespace tf::wctest {
namespace {

class WebcrawlSceneDataTest : public WebcrawlSceneTest {};

TEST_F(WebcrawlSceneDataTest, TheAuthoredWebIsPlayable) {
  const WC_WebGraph& g = view->graph;
  EXPECT_GE(g.nodeCount(), 30);
  EXPECT_LE(g.nodeCount(), 50);
  for (const WC_WebGraph::Node& n : g.nodes()) {
    EXPECT_TRUE(n.name.size() == 1 || n.name.size() == 2) << "node " << n.name;
    EXPECT_EQ(g.FindNode(n.name), &n - g.nodes().data()) << "two nodes are named " << n.name;
  }
  std::set<std::pair<int, int>> pairs;
  for (const WC_WebGraph::Strand& s : g.strands()) {
    const auto [first, second] = WC_WebGraph::SplitStrandName(s.name);
    EXPECT_NE(s.nodeA, WC_WebGraph::kNone) << "strand " << s.name << ": no node " << first;
    EXPECT_NE(s.nodeB, WC_WebGraph::kNone) << "strand " << s.name << ": no node " << second;
    if (!s.isTransitional) continue;
    EXPECT_TRUE(pairs.insert(std::minmax(s.nodeA, s.nodeB)).second) << "strand " << s.name << " joins a joined pair";
  }
  // Start lists: apart, and each on its own player's half of the screen.
  for (int n : view->startGreenNodes) {
    const std::string& name = g.node(n).name;
    EXPECT_EQ(std::count(view->startYellowNodes.begin(), view->startYellowNodes.end(), n), 0) << "start node " << name << " is on both lists";
    EXPECT_LT(ScreenOfNode(n).y, 480) << "green's start node " << name;
  }
  for (int n : view->startYellowNodes) EXPECT_GT(ScreenOfNode(n).y, 480) << "yellow's start node " << g.node(n).name;
  EXPECT_GE(view->startGreenNodes.size(), 3u);
  EXPECT_GE(view->startYellowNodes.size(), 3u);
  // Every node lies on the screen, clear of the players' panels at the two edges.
  for (int n = 0; n < g.nodeCount(); ++n) {
    const Vector2 p = ScreenOfNode(n);
    EXPECT_TRUE(p.x > 0 && p.x < 540 && p.y > 110 && p.y < 850) << "node " << g.node(n).name << " at " << p.x << ", " << p.y;
  }
}

TEST_F(WebcrawlSceneDataTest, TenSpiderRecordsEachWithItsColourAndTheDefaultsFree) {
  ASSERT_EQ(view->spiders.size(), 10u);
  const WC_Spider* spider = view->spiderTemplate->GetComponent<WC_Spider>();
  ASSERT_NE(spider, nullptr);
  ASSERT_EQ(spider->colors.size(), 10u);
  std::set<const Texture*> textures;
  for (size_t i = 0; i < view->spiders.size(); ++i) {
    EXPECT_FALSE(view->spiders[i].name.empty()) << "spider " << i;
    EXPECT_GE(view->spiders[i].price, 0) << "spider " << i;
    EXPECT_NE(spider->colors[i], nullptr) << "spider " << i;
    textures.insert(spider->colors[i].get());
  }
  EXPECT_EQ(textures.size(), 10u) << "each spider has a colour of its own";
  EXPECT_EQ(view->spiders[5].price, 0);
  EXPECT_EQ(view->spiders[7].price, 0);
}

TEST_F(WebcrawlSceneDataTest, TheShopSoundsSitOnObjectsOfTheirOwnForHenrun) {
  for (const char* path : {"Webcrawl/Sounds/Purchase", "Webcrawl/Sounds/NotEnoughCoins"}) {
    GameObject* o = world.Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_EQ(o->GetComponents<AudioSource>().size(), 1u) << path;
    EXPECT_NE(o->GetComponent<AudioSource>()->clip(), nullptr) << path;
  }
  EXPECT_EQ(view->purchaseSound.Get(), world.Find("Webcrawl/Sounds/Purchase")->GetComponent<AudioSource>());
  EXPECT_EQ(view->notEnoughCoinsSound.Get(), world.Find("Webcrawl/Sounds/NotEnoughCoins")->GetComponent<AudioSource>());
}

TEST_F(WebcrawlSceneDataTest, BrokenWebDataStopsTheBuildNamingWhatIsWrong) {
  GameObject* root = world.CreateObject("BrokenWeb", &view->transform());
  auto child = [&](GameObject* parent, const std::string& name) { return world.CreateObject(name, &parent->transform()); };
  GameObject* coins = child(root, "CoinsRoot");
  child(coins, "A");
  child(coins, "B");
  GameObject* green = child(root, "StartGreen");
  child(child(root, "StartYellow"), "StartB");
  GameObject* strands = child(root, "SpiderWebRoot");
  child(strands, "AB");  // no glow
  view->webRoot = root;
  auto failure = [&]() -> std::string {
    try {
      view->InitWeb();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_NE(failure().find("StartGreen lists no start node"), std::string::npos) << failure();
  child(green, "StartQ");
  EXPECT_NE(failure().find("StartQ names no node"), std::string::npos) << failure();
  green->transform().GetChild(0)->gameObject().SetName("StartA");
  EXPECT_NE(failure().find("AB has no child GlowAB"), std::string::npos) << failure();
  world.CreateObject("GlowAB", strands->transform().GetChild(0))->AddComponent<MeshRenderer>();
  EXPECT_EQ(failure(), "");
  EXPECT_EQ(view->nodes.size(), 2u);
  EXPECT_EQ(view->startGreenNodes, std::vector<int>{0});
}

}  // namespace
}  // namespace tf::wctest
