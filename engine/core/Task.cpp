/*
 * Runs coroutines in steps: each co_await records in the promise what the task waits for, and Step
 * resumes the coroutine once Ready finds that met. A nested task is owned by its parent's promise
 * and stepped through it, so only the outermost task needs stepping from outside.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>

namespace tf {

// Rethrows to learn the type and logs it. The coroutine then reaches its final suspend, so done()
// turns true and the exception does not come out of resume().
void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogException(std::string("task: ") + e.what());
  } catch (...) {
    LogException("task: unknown exception");
  }
}

std::suspend_always Task::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  frameSet = Time::frameCount();
  return {};
}

std::suspend_always Task::promise_type::await_transform(WaitForSeconds w) {
  wait = Wait::Seconds;
  until = Time::time() + w.seconds;
  return {};
}

std::suspend_always Task::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = Wait::Realtime;
  until = Time::realtimeSinceStartup() + w.seconds;
  return {};
}

std::suspend_always Task::promise_type::await_transform(WaitUntil w) {
  wait = Wait::Until;
  condition = std::move(w.condition);
  return {};
}

std::suspend_always Task::promise_type::await_transform(WaitWhile w) {
  wait = Wait::While;
  condition = std::move(w.condition);
  return {};
}

Task::promise_type::ChildAwaiter Task::promise_type::await_transform(Task&& childTask) {
  child = std::make_unique<Task>(std::move(childTask));
  // The child runs to its first wait right here. If it ends there, await_ready sees it done and
  // the parent goes on without suspending.
  child->Begin();
  wait = Wait::Child;
  return ChildAwaiter{this};
}

bool Task::promise_type::ChildAwaiter::await_ready() const noexcept {
  if (parent->child && parent->child->done()) {
    parent->child.reset();
    parent->wait = Wait::None;
    return true;
  }
  return false;
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

void Task::Begin() {
  if (handle_ && !handle_.done()) handle_.resume();
}

bool Task::Ready() {
  auto& p = handle_.promise();
  switch (p.wait) {
    case Wait::None: return true;
    case Wait::Frame: return Time::frameCount() > p.frameSet;
    case Wait::Seconds: return Time::time() >= p.until;
    case Wait::Realtime: return Time::realtimeSinceStartup() >= p.until;
    case Wait::Until: return p.condition();
    case Wait::While: return !p.condition();
    case Wait::Child:
      // When the child ends in this step, the parent resumes in the same frame.
      if (p.child && p.child->Step()) return false;
      return true;
  }
  return true;
}

bool Task::Step() {
  if (done()) return false;
  if (!Ready()) return true;
  auto& p = handle_.promise();
  // The old wait is cleared before resuming, because the coroutine records its next one during
  // resume().
  p.wait = Wait::None;
  p.condition = nullptr;
  p.child.reset();
  handle_.resume();
  return !handle_.done();
}

}  // namespace tf
