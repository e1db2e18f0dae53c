// A child process flushes a second generation of values over a first one and is SIGKILLed
// somewhere while it writes; the parent then reopens the file and must find one generation
// complete, never a blend.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "StoreTestUtil.h"
#include "engine/store/KeyValueStore.h"

namespace tf::test {
namespace {

// Generation g holds: int k_i = g, string s_i = "g<g>_i", float f_i = g + i/4, and keys only_g_i
// that the other generation lacks (so deletes and inserts are part of every flush).
void WriteGeneration(KeyValueStore& store, int gen, int n) {
  const int other = gen == 1 ? 2 : 1;
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    store.SetInt("k_" + id, gen);
    store.SetString("s_" + id, "g" + std::to_string(gen) + "_" + id);
    store.SetFloat("f_" + id, static_cast<float>(gen) + static_cast<float>(i) / 4.0f);
    if (i % 10 == 0) {
      store.DeleteKey("only_" + std::to_string(other) + "_" + id);
      store.SetInt("only_" + std::to_string(gen) + "_" + id, i);
    }
  }
}

std::size_t GenerationSize(int n) { return static_cast<std::size_t>(3 * n + (n + 9) / 10); }

// Which generation the store holds in full; 0 when it is a mix or incomplete.
int WhichGeneration(const KeyValueStore& store, int n) {
  const int gen = store.GetInt("k_0", 0);
  if (gen != 1 && gen != 2) return 0;
  const int other = gen == 1 ? 2 : 1;
  if (store.Count() != GenerationSize(n)) return 0;
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    if (store.GetInt("k_" + id, 0) != gen) return 0;
    if (store.GetString("s_" + id) != "g" + std::to_string(gen) + "_" + id) return 0;
    if (store.GetFloat("f_" + id, -1.0f) != static_cast<float>(gen) + static_cast<float>(i) / 4.0f)
      return 0;
    if (i % 10 == 0) {
      if (store.GetInt("only_" + std::to_string(gen) + "_" + id, -1) != i) return 0;
      if (store.HasKey("only_" + std::to_string(other) + "_" + id)) return 0;
    }
  }
  return gen;
}

class StoreKillTest : public StoreDirTest {
 protected:
  void WriteFirstGeneration(int n) {
    KeyValueStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    WriteGeneration(store, 1, n);
    ASSERT_TRUE(store.SaveAndWait());
  }

  // Forks a child that loads the file, sets generation 2 and saves. The hook may kill it from
  // inside Save; otherwise the parent kills it `delay` after it announces the Save (never,
  // when negative). Returns the child's wait status; `took` gets the time from the
  // announcement to the child's end.
  int RunChild(int n, KeyValueStore::SaveHook hook, std::chrono::microseconds delay,
               std::chrono::microseconds* took = nullptr) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      KeyValueStore store(path);
      if (!store.IsPersistent() || WhichGeneration(store, n) != 1) _exit(3);
      WriteGeneration(store, 2, n);
      store.SetSaveHookForTests(std::move(hook));
      const char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(4);
      store.SaveAndWait();
      _exit(0);  // skip destructors: nothing else may touch the file
    }
    close(ready[1]);
    char byte = 0;
    const bool announced = read(ready[0], &byte, 1) == 1;
    const auto start = std::chrono::steady_clock::now();
    close(ready[0]);
    if (announced && delay.count() >= 0) {
      std::this_thread::sleep_for(delay);
      kill(pid, SIGKILL);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (took) {
      *took = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - start);
    }
    return status;
  }

  int ReopenedGeneration(int n) {
    KeyValueStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    return WhichGeneration(store, n);
  }
};

bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

TEST_F(StoreKillTest, KillInsideSaveKeepsThePreviousOrTheNewFlushWhole) {
  constexpr int kKeys = 20000;
  const std::size_t rows = GenerationSize(kKeys) + static_cast<std::size_t>((kKeys + 9) / 10);
  struct KillPoint {
    KeyValueStore::SaveStage stage;
    std::size_t afterRows;
    int expected;
  };
  using S = KeyValueStore::SaveStage;
  const KillPoint points[] = {
      {S::Begun, 0, 1},         {S::RowsWritten, 1, 1},     {S::RowsWritten, rows / 3, 1},
      {S::RowsWritten, rows, 1}, {S::BeforeCommit, rows, 1}, {S::Committed, rows, 2},
  };
  for (const auto& point : points) {
    SCOPED_TRACE("stage " + std::to_string(static_cast<int>(point.stage)) + " after " +
                 std::to_string(point.afterRows) + " rows");
    std::filesystem::remove_all(dir);
    WriteFirstGeneration(kKeys);
    const int status = RunChild(
        kKeys,
        [point](KeyValueStore::SaveStage stage, std::size_t written) {
          if (stage == point.stage && written >= point.afterRows) raise(SIGKILL);
        },
        std::chrono::microseconds(-1));
    ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;
    EXPECT_EQ(ReopenedGeneration(kKeys), point.expected);
  }
}

TEST_F(StoreKillTest, KillFromOutsideAtAnyMomentNeverLeavesAMix) {
  constexpr int kKeys = 40000;
  // An uninterrupted flush first tells how long one takes here, so the kills below spread
  // over the whole of it (and a little past its end) on a slow machine as on a fast one.
  WriteFirstGeneration(kKeys);
  std::chrono::microseconds full{0};
  const int clean = RunChild(kKeys, nullptr, std::chrono::microseconds(-1), &full);
  ASSERT_TRUE(WIFEXITED(clean) && WEXITSTATUS(clean) == 0) << "child status " << clean;
  ASSERT_EQ(ReopenedGeneration(kKeys), 2);

  int sawOld = 0;
  int sawNew = 0;
  for (double fraction : {0.0, 0.1, 0.25, 0.4, 0.55, 0.7, 0.8, 0.9, 0.97, 1.1}) {
    const auto delay =
        std::chrono::microseconds(static_cast<long>(fraction * static_cast<double>(full.count())));
    SCOPED_TRACE("kill after " + std::to_string(delay.count()) + " us of " +
                 std::to_string(full.count()));
    std::filesystem::remove_all(dir);
    WriteFirstGeneration(kKeys);
    const int status = RunChild(kKeys, nullptr, delay);
    ASSERT_TRUE(KilledBySigkill(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "child status " << status;
    const int gen = ReopenedGeneration(kKeys);
    EXPECT_TRUE(gen == 1 || gen == 2) << "found a mixed or incomplete state";
    sawOld += gen == 1;
    sawNew += gen == 2;
  }
  // Not asserted: timing decides how many kills land before the commit.
  RecordProperty("killed_before_commit", sawOld);
  RecordProperty("killed_after_commit", sawNew);
}

// A purchase saved while the writer still works on a large batch: once its Save returns true
// it must survive a kill at that very moment.
TEST_F(StoreKillTest, ASmallSaveThatReturnedTrueSurvivesAKillWhileALargeOneIsBeingWritten) {
  struct Round {
    int bulkKeys;
    int writerDelayMs;  // the writer lingers this long at the start of the large batch
  };
  for (const Round round : {Round{2000, 150}, Round{2000, 300}, Round{40000, 0}, Round{40000, 0}}) {
    SCOPED_TRACE(std::to_string(round.bulkKeys) + " keys, writer delayed " +
                 std::to_string(round.writerDelayMs) + " ms");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      KeyValueStore store(path);
      const int delay = round.writerDelayMs;
      store.SetSaveHookForTests([delay](KeyValueStore::SaveStage stage, std::size_t) {
        if (stage == KeyValueStore::SaveStage::Begun && delay > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        }
      });
      for (int i = 0; i < round.bulkKeys; ++i) store.SetInt("bulk_" + std::to_string(i), i);
      store.Save();  // over the inline limit: the writer thread takes it
      store.SetInt("purchase", 1);
      const char verdict = store.Save() ? 'y' : 'n';
      if (write(ready[1], &verdict, 1) != 1) _exit(4);
      pause();  // killed here
      _exit(0);
    }
    close(ready[1]);
    char verdict = 0;
    ASSERT_EQ(read(ready[0], &verdict, 1), 1);
    kill(pid, SIGKILL);
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;

    ASSERT_EQ(verdict, 'y') << "the small save reported a failure";
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("purchase", 0), 1) << "a save that returned true was not on disk";
  }
}

}  // namespace
}  // namespace tf::test
