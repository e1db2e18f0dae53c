// The weighted timed spawner: caps per type and in all, weighted type draws and the
// pass-on of a capped type's share, the fourth-power preference for empty spawn points, the
// interval ramp, ClearBalls / Reset, and fields whose weights are all zero.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "toolkit/BallSpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tf;

namespace {

class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(2024);
    SceneLoadResult r = SceneLoader::Load(world, "tests/fixtures/toolkit", "spawner.json");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0].message);
    spawnerObject = r.Find("Spawner");
    spawner = spawnerObject->GetComponent<BallSpawner>();
    for (int i = 0; i < 3; ++i) points.push_back(r.Find("SpawnPoints/Point" + std::to_string(i)));
  }
  // Frames of one second each: one attempt per frame once the spawner runs.
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 3.0f), world.Step(1.0f / 3.0f), world.Step(1.0f / 3.0f);
  }
  int Live(const char* tag) {
    int n = 0;
    for (GameObject* g : world.FindGameObjectsWithTag(tag))
      if (!g->transform().parent()) ++n;
    return n;
  }
  GameObject* Piece(const char* tag, Vector3 at) {
    GameObject* g = world.CreateObject(tag);
    g->SetTag(tag);
    g->transform().SetPosition(at);
    return g;
  }
  void SetTypes(std::vector<BallSpawner::BallInfo> types) {
    spawner->ballInfo = std::move(types);
    spawner->NormalizeChances();
  }
  BallSpawner::BallInfo Type(const char* tag, float chance, int cap = -1, float local = 1) {
    BallSpawner::BallInfo b;
    b.name = tag;
    b.chance = chance;
    b.localChance = local;
    b.maxBalls = cap;
    GameObject* templ = world.CreateObject(std::string(tag) + "Template");
    templ->SetTag(tag);
    templ->SetTemplate(true);
    b.templateObject = templ;
    return b;
  }
  // Shares of each type index (and of "nothing", last) over `draws` type draws.
  std::vector<double> Shares(int draws) {
    std::vector<double> counts(spawner->ballInfo.size() + 1, 0);
    for (int i = 0; i < draws; ++i) {
      int t = spawner->ChooseBallType();
      counts[t < 0 ? counts.size() - 1 : static_cast<size_t>(t)] += 1.0 / draws;
    }
    return counts;
  }

  World world;
  GameObject* spawnerObject = nullptr;
  BallSpawner* spawner = nullptr;
  std::vector<GameObject*> points;
};

TEST_F(SpawnerTest, SceneDataFillsTheTypesAndCreationNormalisesThem) {
  ASSERT_EQ(spawner->ballInfo.size(), 2u);
  EXPECT_EQ(spawner->ballInfo[0].name, "Ball");
  ASSERT_NE(spawner->ballInfo[0].templateObject.Get(), nullptr);
  EXPECT_EQ(spawner->ballInfo[0].templateObject->tag(), "Ball");
  EXPECT_EQ(spawner->ballInfo[1].maxBalls, -1);
  EXPECT_EQ(spawner->ballInfo[1].localChance, 1);
  spawnerObject->SetActive(true);
  EXPECT_FLOAT_EQ(spawner->ballInfo[0].normalizedChance, 0.75f);
  EXPECT_FLOAT_EQ(spawner->ballInfo[1].normalizedChance, 0.25f);
}

TEST_F(SpawnerTest, WeightedChoiceMatchesTheWeights) {
  struct Case {
    std::vector<float> chances;
    std::vector<float> local;
    std::vector<double> shares;
  };
  const Case cases[] = {
      {{1, 3}, {1, 1}, {0.25, 0.75}},
      {{1, 1, 2}, {1, 1, 1}, {0.25, 0.25, 0.5}},
      {{2, 0, 2}, {1, 1, 1}, {0.5, 0, 0.5}},
      {{1, 1}, {1, 3}, {0.25, 0.75}},
      {{5}, {0.5f}, {1}},
  };
  for (const Case& c : cases) {
    std::vector<BallSpawner::BallInfo> types;
    for (size_t i = 0; i < c.chances.size(); ++i)
      types.push_back(Type(("T" + std::to_string(i)).c_str(), c.chances[i], -1, c.local[i]));
    SetTypes(types);
    std::vector<double> got = Shares(20000);
    for (size_t i = 0; i < c.shares.size(); ++i) EXPECT_NEAR(got[i], c.shares[i], 0.015) << "type " << i;
    EXPECT_NEAR(got.back(), 0, 1e-9);
  }
}

TEST_F(SpawnerTest, SetLocalChanceRenormalisesEveryTypeOfThatName) {
  spawnerObject->SetActive(true);
  spawner->SetLocalChance("Bomb", 3);  // 3 x 1 against 3 x 1
  EXPECT_FLOAT_EQ(spawner->ballInfo[0].normalizedChance, 0.5f);
  EXPECT_FLOAT_EQ(spawner->ballInfo[1].normalizedChance, 0.5f);
  spawner->SetLocalChance("Nothing", 9);
  EXPECT_FLOAT_EQ(spawner->ballInfo[1].normalizedChance, 0.5f);
}

TEST_F(SpawnerTest, CappedTypePassesItsShareToTheNextType) {
  // First type capped: every draw falls to the second.
  SetTypes({Type("A", 1, 0), Type("B", 1)});
  std::vector<double> s = Shares(4000);
  EXPECT_NEAR(s[1], 1, 1e-9);
  // Last type capped and drawn: nothing is created for its share.
  SetTypes({Type("C", 1), Type("D", 1, 0)});
  s = Shares(20000);
  EXPECT_NEAR(s[0], 0.5, 0.015);
  EXPECT_NEAR(s[2], 0.5, 0.015);
}

TEST_F(SpawnerTest, CapsPerTypeAndInAll) {
  spawnerObject->SetActive(true);
  Seconds(10);
  EXPECT_EQ(Live("Ball") + Live("Bomb"), 3);
  EXPECT_LE(Live("Ball"), 2);
  // At the total cap no attempt is scheduled: as soon as a piece goes, the next frame spawns.
  const float next = spawner->nextSpawnTime;
  Seconds(3);
  EXPECT_EQ(spawner->nextSpawnTime, next);
  GameObject* gone = world.FindGameObjectsWithTag("Bomb").empty() ? world.FindGameObjectsWithTag("Ball")[0]
                                                                     : world.FindGameObjectsWithTag("Bomb")[0];
  world.Destroy(gone);
  world.Step(1.0f / 60);  // the destroy lands at the end of this frame
  world.Step(1.0f / 60);
  EXPECT_EQ(Live("Ball") + Live("Bomb"), 3);
  EXPECT_GT(spawner->nextSpawnTime, next);
  // A piece given a parent stops counting.
  GameObject* holder = world.CreateObject("holder");
  world.FindGameObjectsWithTag(Live("Bomb") ? "Bomb" : "Ball")[0]->transform().SetParent(&holder->transform());
  EXPECT_EQ(spawner->CountAllLiveBalls(), 2);
}

TEST_F(SpawnerTest, PiecesAppearAtSpawnPointsWithTheTemplatesRotation) {
  spawner->maxBalls = 1;
  spawnerObject->SetActive(true);
  world.Step(0.1f);
  ASSERT_EQ(spawner->CountAllLiveBalls(), 1);
  GameObject* piece = Live("Ball") ? world.FindGameObjectsWithTag("Ball")[0] : world.FindGameObjectsWithTag("Bomb")[0];
  EXPECT_EQ(piece->transform().parent(), nullptr);
  bool onAPoint = false;
  for (GameObject* p : points) onAPoint = onAPoint || Distance(p->transform().position(), piece->transform().position()) < 1e-5f;
  EXPECT_TRUE(onAPoint);
  if (piece->CompareTag("Ball")) {
    EXPECT_NEAR(piece->transform().eulerAngles().y, 30, 0.01f);
  }
  // The first attempt came in the first frame, the next is one interval later.
  EXPECT_NEAR(spawner->nextSpawnTime, 0.1f + 1, 1e-5f);
}

TEST_F(SpawnerTest, EmptiestSpawnPointIsFarMoreLikely) {
  // Nearest piece 1 from Point0, 2 from Point1; a piece exactly on Point2.
  Piece("Ball", points[0]->transform().position() + Vector3(0, 0, 1));
  Piece("Bomb", points[1]->transform().position() + Vector3(0, 0, 2));
  Piece("Ball", points[2]->transform().position());
  std::vector<double> share(3, 0);
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    GameObject* p = spawner->ChooseSpawnPoint();
    ASSERT_NE(p, nullptr);
    for (size_t k = 0; k < 3; ++k)
      if (p == points[k]) share[k] += 1.0 / draws;
  }
  EXPECT_NEAR(share[0], 1.0 / 17, 0.01);  // 1^4 : 2^4
  EXPECT_NEAR(share[1], 16.0 / 17, 0.01);
  EXPECT_EQ(share[2], 0);
}

TEST_F(SpawnerTest, AvoidableTagsRepelEvenWhenParented) {
  GameObject* holder = world.CreateObject("holder");
  for (int k = 0; k < 2; ++k) {
    GameObject* player = world.CreateObject("player", &holder->transform());
    player->SetTag("Player");
    player->transform().SetPosition(points[static_cast<size_t>(k)]->transform().position());
  }
  for (int i = 0; i < 200; ++i) EXPECT_EQ(spawner->ChooseSpawnPoint(), points[2]);
}

TEST_F(SpawnerTest, IntervalRampAndRandomIntervals) {
  spawnerObject->SetActive(true);
  spawner->initialBallAppearTime = 3;
  spawner->finalBallAppearTime = 1;
  spawner->initialToFinalTime = 60;
  // An attempt 30 s into the ramp schedules the next one 2 s later.
  spawner->time = 29.5f;
  spawner->currentInitialToFinalTime = 29.5f;
  spawner->nextSpawnTime = 30;
  spawner->SpawnStep(0.5f);
  EXPECT_FLOAT_EQ(spawner->nextSpawnTime, 32);
  // The ramp stops at its end.
  spawner->SpawnStep(100);
  EXPECT_FLOAT_EQ(spawner->currentInitialToFinalTime, 60);
  // Without a ramp the interval is always the final one.
  spawner->initialToFinalTime = 0;
  spawner->ClearBalls();
  spawner->SpawnStep(0.25f);
  EXPECT_FLOAT_EQ(spawner->nextSpawnTime, 0.25f + 1);
  // Random intervals lie between the two bounds.
  spawner->randomAppearTime = true;
  spawner->maxBalls = 1000;
  float lo = 10, hi = 0;
  for (int i = 0; i < 300; ++i) {
    spawner->ClearBalls();
    spawner->SpawnStep(0);
    float d = spawner->nextSpawnTime - spawner->time;
    lo = std::min(lo, d), hi = std::max(hi, d);
  }
  EXPECT_GE(lo, 1);
  EXPECT_LE(hi, 3);
  EXPECT_LT(lo, 1.1f);
  EXPECT_GT(hi, 2.9f);
}

TEST_F(SpawnerTest, ClearBallsRemovesRootPiecesAndRestartsTheTiming) {
  spawnerObject->SetActive(true);
  Seconds(5);
  ASSERT_EQ(spawner->CountAllLiveBalls(), 3);
  GameObject* holder = world.CreateObject("holder");
  GameObject* kept = Piece("Ball", {9, 0, 9});
  kept->transform().SetParent(&holder->transform());
  spawner->ClearBalls();
  EXPECT_EQ(spawner->time, 0);
  EXPECT_EQ(spawner->nextSpawnTime, 0);
  EXPECT_EQ(spawner->currentInitialToFinalTime, 0);
  EXPECT_EQ(spawner->CountAllLiveBalls(), 0);
  EXPECT_FALSE(kept->isDestroyed());
  // Reset keeps the pieces; the next frame attempts again.
  world.Step(0.1f);
  EXPECT_EQ(spawner->CountAllLiveBalls(), 1);
  spawner->Reset();
  EXPECT_EQ(spawner->CountAllLiveBalls(), 1);
  world.Step(0.1f);
  EXPECT_EQ(spawner->CountAllLiveBalls(), 2);
}

TEST_F(SpawnerTest, SwitchedOffSpawnerStandsStill) {
  Seconds(3);
  EXPECT_EQ(spawner->CountAllLiveBalls(), 0);
  EXPECT_EQ(spawner->time, 0);
}

TEST_F(SpawnerTest, AllZeroChancesSpawnNothing) {
  spawnerObject->SetActive(true);
  spawner->SetLocalChance("Ball", 0);
  spawner->SetLocalChance("Bomb", 0);
  for (const auto& b : spawner->ballInfo) EXPECT_EQ(b.normalizedChance, 0);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(spawner->ChooseBallType(), -1);
  Seconds(5);
  EXPECT_EQ(spawner->CountAllLiveBalls(), 0);
  EXPECT_GT(spawner->nextSpawnTime, 0);  // attempts are still scheduled
  // Chances back: pieces again.
  spawner->SetLocalChance("Bomb", 1);
  Seconds(2);
  EXPECT_GT(Live("Bomb"), 0);
}

TEST_F(SpawnerTest, AllZeroPointWeightsSpawnNothingAndRetryNextFrame) {
  for (GameObject* p : points) Piece("Player", p->transform().position());
  spawnerObject->SetActive(true);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(spawner->ChooseSpawnPoint(), nullptr);
  Seconds(3);
  EXPECT_EQ(spawner->CountAllLiveBalls(), 0);
  EXPECT_EQ(spawner->nextSpawnTime, 0);
  spawner->ballSpawnPoint.clear();
  EXPECT_EQ(spawner->ChooseSpawnPoint(), nullptr);
}

}  // namespace
