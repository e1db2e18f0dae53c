/*
 * Runs queued work on a few background threads that exist only while some User lives. The first
 * User starts them and the last one stops and joins them; one mutex guards the queue, the counters
 * and the stop flag.
 */
#include "engine/core/Prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace tf::Prefetch {

namespace {

struct State {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> queue;
  std::vector<std::thread> workers;
  int users = 0;
  int running = 0;
  bool stopping = false;

  ~State() { Stop(); }

  void Start() {
    // Leaves one core free and starts 1 to 3 workers: 8 cores give 3, and an unknown count (0)
    // gives 1.
    int n = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
    stopping = false;
    for (int i = 0; i < n; ++i) workers.emplace_back([this] { Work(); });
  }

  void Stop() {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      // The threads are taken out under the lock but joined after it is released, since a worker
      // needs the mutex to wake and leave.
      joining.swap(workers);
    }
    wake.notify_all();
    for (std::thread& t : joining) t.join();
  }

  void Work() {
    // Only spare time: the game thread and the audio callback always come first.
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      // Items still queued stay there for the next Start.
      if (stopping) break;
      std::function<void()> item = std::move(queue.front());
      queue.pop_front();
      // Counted under the same lock as the pop, so WaitIdle can't see an empty queue while this
      // item is yet to run.
      ++running;
      lock.unlock();
      item();
      item = nullptr;  // drop what it holds outside the lock
      lock.lock();
      --running;
      if (queue.empty() && running == 0) idle.notify_all();
    }
  }
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Queue(std::function<void()> work) {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(work));
  }
  s.wake.notify_one();
}

User::User() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.users++ == 0) s.Start();
}

User::~User() {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    // The lock ends with this block because Stop takes the same mutex.
    if (--s.users > 0) return;
  }
  s.Stop();
}

int Pending() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.queue.size()) + s.running;
}

void WaitIdle() {
  State& s = S();
  std::unique_lock lock(s.mutex);
  if (s.workers.empty()) return;
  s.idle.wait(lock, [&s] { return s.queue.empty() && s.running == 0; });
}

}  // namespace tf::Prefetch
