// Quit signals: answered by the game in time they only ask it to quit; a game thread stuck in
// a blocking read is ended anyway, after its store has been saved.
#include "engine/platform/StopSignals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits for a child to end, at most `limit`; -1 when it is still running (it is then killed).
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(10ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(StopSignalsTest, ASignalAnsweredInTimeOnlyAsksTheGameToQuit) {
  StopSignals::Install(5s);
  EXPECT_FALSE(StopSignals::TakeRequest());
  raise(SIGTERM);
  EXPECT_TRUE(StopSignals::TakeRequest());
  EXPECT_FALSE(StopSignals::TakeRequest()) << "one request per signal";
  raise(SIGINT);
  EXPECT_TRUE(StopSignals::TakeRequest());
  StopSignals::Uninstall();  // the game quit in time: nothing ends the process
  std::this_thread::sleep_for(50ms);
  SUCCEED();
}

TEST(StopSignalsTest, AGameThreadStuckInABlockingReadIsEndedAfterItsStoreIsSaved) {
  Log::SetEchoToStderr(false);
  const fs::path dir = fs::temp_directory_path() / ("tf_stop_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path path = dir / "store.sqlite3";
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    fs::remove_all(dir);
    int ready[2];
    int never[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(never), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      close(never[1]);
      StopSignals::Install(300ms);
      KeyValueStore store(path);
      StopSignals::WatchStore(&store);
      store.SetInt("coins", 42);  // changed, not saved
      const char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(3);
      char got = 0;
      while (read(never[0], &got, 1) != 0) {
      }  // blocks: nobody writes, and the parent keeps its end open
      _exit(0);
    }
    close(ready[1]);
    close(never[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    const auto start = std::chrono::steady_clock::now();
    kill(pid, sig);
    const int status = WaitFor(pid, 10s);
    const auto took = std::chrono::steady_clock::now() - start;
    close(never[1]);
    ASSERT_NE(status, -1) << "the stuck process did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_GE(took, 300ms) << "the game thread gets its grace time first";
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("coins"), 42) << "the pending change was saved before the end";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf::test
