// Frame-stepped tasks: C++20 coroutines owned by a component and resumed by the World after the
// per-frame pass. A task waits with
//   co_await NextFrame{};               // resume next frame
//   co_await WaitForSeconds{0.5f};      // scaled time; never resumes while time scale is 0
//   co_await WaitForSecondsRealtime{1};
//   co_await WaitUntil{[&] { return done; }};
//   co_await OtherTask();               // runs a nested task to its end
// A task stops for good when its owner is destroyed or its object is deactivated.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace tf {

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait { None, Frame, Seconds, Realtime, Until, While, Child };

  struct promise_type {
    Wait wait = Wait::None;
    int frameSet = 0;
    double until = 0;
    std::function<bool()> condition;
    std::unique_ptr<Task> child;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    struct ChildAwaiter {
      promise_type* parent;
      bool await_ready() const noexcept;
      void await_suspend(std::coroutine_handle<>) noexcept {}
      void await_resume() noexcept {}
    };
    ChildAwaiter await_transform(Task&& child);
  };

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool done() const { return !handle_ || handle_.done(); }
  // Resumes once when its wait is over; returns true while the task has more to do.
  bool Step();
  // Runs the task up to its first wait.
  void Begin();

 private:
  bool Ready();
  Handle handle_ = nullptr;
};

}  // namespace tf
