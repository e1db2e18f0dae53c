// The engine's one source of wall time: daily rewards, timestamps and clocks read it instead
// of the system so that headless runs and tests can pin the date. The frame loop advances a
// fixed clock by the frame time; everyone else only reads it.
//
// Rules: a fixed clock starts at the given instant (a local value is converted to UTC) and
// moves only through Advance. Fractions of a second accumulate (sixty 1/60 steps make one
// second; a micro-second of rounding slack absorbs the binary error of such sums). Advance
// ignores negative, NaN and infinite steps and does nothing on the system clock. Readings
// saturate at DateTime::MaxValue. All functions are thread-safe.
#pragma once

#include "engine/platform/DateTime.h"

namespace tf {

class WallClock {
 public:
  static DateTime UtcNow();
  static DateTime LocalNow();

  static void SetFixed(DateTime utc);
  static void Advance(double seconds);
  static void UseSystem();
  static bool IsFixed();
};

}  // namespace tf
