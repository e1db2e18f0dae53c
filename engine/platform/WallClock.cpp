/*
 * Gives the time from the system clock or from a fixed one, chosen by a flag in one mutex-guarded
 * state. SetFixed stores a base instant, Advance moves a count of whole seconds and carries the
 * fraction, and UtcNow returns base plus count.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace tf {
namespace {

// Sums of frame steps like 1/60 land a hair below the whole second in binary.
constexpr double kRoundingSlack = 1e-6;

struct ClockState {
  std::mutex mutex;
  bool fixed = false;
  DateTime base;
  int64_t wholeSeconds = 0;
  double fraction = 0.0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

DateTime WallClock::UtcNow() {
  ClockState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.fixed) {
      return state.base.AddSeconds(state.wholeSeconds);
    }
  }
  // floor rounds towards the past even before 1970, where a plain cast would round towards zero.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::FromUnixSeconds(std::chrono::floor<std::chrono::seconds>(now).count());
}

DateTime WallClock::LocalNow() { return UtcNow().ToLocal(); }

void WallClock::SetFixed(DateTime utc) {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  state.fixed = true;
  state.base = utc.ToUtc();
  state.wholeSeconds = 0;
  state.fraction = 0.0;
}

void WallClock::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) {
    return;
  }
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.fixed) {
    return;
  }
  // Anything past the calendar's end saturates anyway; keep the sum well inside int64.
  constexpr double kMaxStep = 1e15;
  state.fraction += seconds < kMaxStep ? seconds : kMaxStep;
  // A fraction of 0.75 plus a step of 0.5 makes 1.25: one second moves on, 0.25 stays.
  const double whole = std::floor(state.fraction + kRoundingSlack);
  state.fraction -= whole;
  // The slack can turn 0.9999999 into a whole second, leaving a tiny negative rest.
  if (state.fraction < 0.0) {
    state.fraction = 0.0;
  }
  const int64_t step = static_cast<int64_t>(whole);
  // Tested before adding, since signed overflow is undefined.
  state.wholeSeconds = state.wholeSeconds > INT64_MAX - step ? INT64_MAX : state.wholeSeconds + step;
}

void WallClock::UseSystem() {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  state.fixed = false;
}

bool WallClock::IsFixed() {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  return state.fixed;
}

}  // namespace tf
