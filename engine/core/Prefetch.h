// Work made ahead on worker threads. Generated pixels and synthesized samples are queued as
// their assets load; while something that shows or plays them is running (a window's renderer,
// a real audio device: each holds a Prefetch::User), low-priority workers make them before the
// frame or the sound that first needs them. Headless runs hold no User, so no worker starts
// and nothing is made that only a window or a speaker would use.
// Workers run only in spare time (the idle scheduling class), so nothing waits for them: the
// game thread makes what it needs itself when no worker has yet, and a queued item may find
// nothing left to do. Items hold their assets weakly (a dropped asset is skipped). Work must
// not log (the log is the game thread's).
#pragma once

#include <functional>

namespace tf::Prefetch {

void Queue(std::function<void()> work);

// While at least one User lives, workers run the queue.
class User {
 public:
  User();
  ~User();
  User(const User&) = delete;
  User& operator=(const User&) = delete;
};

// Items waiting or being worked on.
int Pending();
// Blocks until the queue is empty and no item is running (tests, benchmarks); returns at once
// when no worker runs.
void WaitIdle();

}  // namespace tf::Prefetch
