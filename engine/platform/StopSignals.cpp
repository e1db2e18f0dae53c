/*
 * Turns SIGINT and SIGTERM into a flag the game thread polls and a byte on a pipe that wakes a
 * watcher thread. The handler only touches atomics and calls write, which is allowed inside a
 * signal handler; waiting, saving and ending the process are left to the watcher. Install and
 * Uninstall work as a pair on one shared Watch.
 */
#include "engine/platform/StopSignals.h"

#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace tf {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

std::atomic<bool> gRequested{false};
// The handler's only way out: a byte (the signal number) down a pipe the watcher reads.
std::atomic<int> gPipeWrite{-1};

struct Watch {
  std::mutex mutex;
  std::condition_variable finished;
  bool running = false;  // between Install and Uninstall
  KeyValueStore* store = nullptr;
  std::mutex storeMutex;  // held while the store is saved for a stuck game thread
  std::chrono::milliseconds grace{0};
  int pipeRead = -1;
  std::thread thread;
  struct sigaction previous[2] = {};
};

Watch& State() {
  static Watch watch;
  return watch;
}

extern "C" void OnStopSignal(int sig) {
  const int saved = errno;
  gRequested = true;
  const int fd = gPipeWrite.load();
  if (fd >= 0) {
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  // The write may have changed errno, which the interrupted code could be about to read.
  errno = saved;
}

void Say(const char* text) { std::fputs(text, stderr); }

void RunWatcher() {
  Watch& w = State();
  for (;;) {
    char byte = 0;
    const ssize_t n = ::read(w.pipeRead, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    // No signal has number zero, so a zero byte can mean stop.
    if (n <= 0 || byte == 0) return;  // Uninstall
    const int sig = static_cast<unsigned char>(byte);
    {
      std::unique_lock lock(w.mutex);
      // The predicate is checked before waiting too, so an Uninstall that got in first is not
      // missed.
      if (w.finished.wait_for(lock, w.grace, [&w] { return !w.running; })) return;
    }
    Say("twentyfold: the game did not stop after the quit signal; saving what can be saved and ending\n");
    {
      std::lock_guard lock(w.storeMutex);
      if (w.store && !w.store->FlushFromAnotherThread(std::chrono::seconds(2))) {
        Say("twentyfold: the store could not be saved; its last save is what remains\n");
      }
    }
    // With the default action back, the signal sent next ends the process, and its parent sees a
    // death by that signal.
    std::signal(sig, SIG_DFL);
    ::kill(::getpid(), sig);
    return;
  }
}

}  // namespace

void StopSignals::Install(std::chrono::milliseconds grace) {
  Watch& w = State();
  if (w.running) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  w.pipeRead = fds[0];
  gPipeWrite = fds[1];
  w.grace = grace;
  gRequested = false;
  {
    std::lock_guard lock(w.mutex);
    w.running = true;
  }
  // The pipe and grace time are set before the thread starts, and the handlers go in last, so the
  // first signal finds a reader.
  w.thread = std::thread(RunWatcher);
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &w.previous[i]);
}

void StopSignals::Uninstall() {
  Watch& w = State();
  if (!w.running) return;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &w.previous[i], nullptr);
  {
    std::lock_guard lock(w.mutex);
    w.running = false;
  }
  w.finished.notify_all();
  // The stop byte wakes a watcher blocked in read, the notify one waiting out the grace time. Both
  // descriptors stay open until the join because the watcher may still be reading.
  const int fd = gPipeWrite.exchange(-1);
  const char stop = 0;
  [[maybe_unused]] const ssize_t n = ::write(fd, &stop, 1);
  w.thread.join();
  ::close(fd);
  ::close(w.pipeRead);
  w.pipeRead = -1;
}

// Several signals between two calls give a single true.
bool StopSignals::TakeRequest() { return gRequested.exchange(false); }

void StopSignals::WatchStore(KeyValueStore* store) {
  Watch& w = State();
  std::lock_guard lock(w.storeMutex);
  w.store = store;
}

}  // namespace tf
