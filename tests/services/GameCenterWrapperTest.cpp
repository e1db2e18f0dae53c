// The local best-score store: higher scores kept, unknown ids logged, one store per run, and
// the scores written and flushed on pause, loss of focus and quit.
#include "engine/store/KeyValueStore.h"
#include "services/GameCenterWrapper.h"
#include "tests/services/ServicesTestSupport.h"

namespace tf::servicestest {
namespace {

constexpr const char* kPotion = "grp.Cauldronpair_Highscore_1";

class BestScoreTest : public ServicesTest {
 protected:
  GameCenterWrapper* Make(const std::string& name = "GameCenterWrapper") {
    GameObject* object = world.CreateObject(name);
    object->SetActive(false);
    auto* store = object->AddComponent<GameCenterWrapper>();
    store->leaderboards = {GameCenterLeaderboard{kPotion}, GameCenterLeaderboard{"grp.Other"}};
    store->achievements = {GameCenterAchievement{"ach.first", 0}};
    object->SetActive(true);
    return store;
  }
};

TEST_F(BestScoreTest, LoadsStoredValuesAndKeepsOnlyHigherScores) {
  PlayerPrefs::SetFloat(std::string("GameCenter_Highscore_") + kPotion, 40.5f);
  PlayerPrefs::SetInt(std::string("GameCenter_Rank_") + kPotion, 3);
  PlayerPrefs::SetFloat("GameCenter_Achievment_ach.first", 50.0f);
  GameCenterWrapper* store = Make();
  EXPECT_FLOAT_EQ(store->FindLeaderboard(kPotion)->playerScore, 40.5f);
  EXPECT_EQ(store->FindLeaderboard(kPotion)->playerRank, 3);
  EXPECT_FLOAT_EQ(store->achievements[0].percentCompleted, 50.0f);
  // Fresh ids take the stored defaults: score 0, rank -1.
  EXPECT_FLOAT_EQ(store->FindLeaderboard("grp.Other")->playerScore, 0.0f);
  EXPECT_EQ(store->FindLeaderboard("grp.Other")->playerRank, -1);

  struct Step {
    const char* id;
    float score;
    bool better;
    float best;  // of kPotion afterwards
  };
  const Step steps[] = {
      {kPotion, 40.0f, false, 40.5f}, {kPotion, 40.5f, false, 40.5f}, {kPotion, 41.0f, true, 41.0f},
      {kPotion, 41.0f, false, 41.0f}, {"grp.Other", 0.0f, false, 41.0f},  // 0 is no new best on a fresh id
      {"grp.Other", 0.25f, true, 41.0f},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(store->ReportScore(s.score, s.id), s.better) << s.id << " " << s.score;
    EXPECT_FLOAT_EQ(store->FindLeaderboard(kPotion)->playerScore, s.best);
  }
  // Nothing reached the store yet.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(std::string("GameCenter_Highscore_") + kPotion, 0), 40.5f);
}

TEST_F(BestScoreTest, UnknownLeaderboardIsLoggedAndChangesNothing) {
  GameCenterWrapper* store = Make();
  EXPECT_FALSE(store->ReportScore(99.0f, "grp.Cauldronpair_Highscore"));  // ids match exactly
  EXPECT_EQ(Log::Count("Unknown Leaderboard: grp.Cauldronpair_Highscore"), 1);
  EXPECT_FLOAT_EQ(store->FindLeaderboard(kPotion)->playerScore, 0.0f);
}

TEST_F(BestScoreTest, ASecondStoreRemovesItselfAndTheFirstOutlivesSceneLoads) {
  GameCenterWrapper* first = Make();
  EXPECT_TRUE(GameCenterWrapper::created());
  EXPECT_EQ(first->gameObject().sceneHandle(), World::kDontDestroyOnLoadScene);
  GameObject* secondObject = &Make("Second")->gameObject();
  EXPECT_TRUE(secondObject->isDestroyed());
  Frames(1);
  EXPECT_EQ(world.FindObjectsOfType<GameCenterWrapper>().size(), 1u);
  // The second store's save would have written defaults over the first's scores.
  first->ReportScore(12.0f, kPotion);
  world.SendApplicationQuit();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(std::string("GameCenter_Highscore_") + kPotion, 0), 12.0f);
  world.Destroy(&first->gameObject());
  Frames(1);
  EXPECT_FALSE(GameCenterWrapper::created());
}

TEST_F(BestScoreTest, ScoresAreWrittenAndFlushedOnPauseFocusLossAndQuit) {
  const auto file = dir / "store.sqlite3";
  struct Case {
    const char* what;
    std::function<void(World&)> event;
    bool saves;
  };
  const Case cases[] = {
      {"pause", [](World& w) { w.SendApplicationPause(true); }, true},
      {"resume", [](World& w) { w.SendApplicationPause(false); }, false},
      {"focus loss", [](World& w) { w.SendApplicationFocus(false); }, true},
      {"focus gain", [](World& w) { w.SendApplicationFocus(true); }, false},
      {"quit", [](World& w) { w.SendApplicationQuit(); }, true},
  };
  float score = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    KeyValueStore disk(file);
    KeyValueStore::SetCurrent(&disk);
    GameCenterWrapper* store = Make();
    score += 1;
    ASSERT_TRUE(store->ReportScore(score, kPotion));
    store->achievements[0].percentCompleted = 75;
    c.event(world);
    EXPECT_EQ(disk.PendingChanges(), 0u);
    // A save this small is written by the handler's Save itself; nothing is left to wait for,
    // and the file holds what a crash right now would leave.
    EXPECT_FALSE(disk.WriteInProgress());
    {
      KeyValueStore reread(file);
      EXPECT_EQ(reread.GetFloat(std::string("GameCenter_Highscore_") + kPotion, -5), c.saves ? score : -5.0f);
      EXPECT_EQ(reread.GetInt(std::string("GameCenter_Rank_") + kPotion, -5), c.saves ? -1 : -5);
      EXPECT_EQ(reread.GetFloat("GameCenter_Achievment_ach.first", -5), c.saves ? 75.0f : -5.0f);
    }
    world.Destroy(&store->gameObject());
    Frames(1);
    KeyValueStore::SetCurrent(nullptr);
  }
}

}  // namespace
}  // namespace tf::servicestest
