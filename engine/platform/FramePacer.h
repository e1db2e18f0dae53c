// Paces a window's frames to a fixed cadence (60 a second). Each frame is due one period after
// the previous frame was due, not after it actually began, so the few hundred microseconds
// every sleep oversleeps never add up, and a frame that ran a little long is made up by the
// next one starting at once. A frame that begins more than kStallPeriods periods late is a
// real stall (a long hitch, a dragged window, a stretch in the background): the cadence starts
// again from it instead of rushing out the frames it missed. The App's frame loop sleeps until
// DueAt and calls BeginFrame; times are seconds on any steady clock, so tests use a fake one.
#pragma once

namespace tf {

class FramePacer {
 public:
  static constexpr int kStallPeriods = 3;
  static constexpr float kMaxDelta = 0.1f;  // a hitch counts as one long frame, not many

  explicit FramePacer(double periodSeconds = 1.0 / 60.0) : period_(periodSeconds) {}

  // When the next frame is due; `now` before the first frame (no wait).
  double DueAt(double now) const { return started_ ? due_ : now; }
  // The frame begins at `now`; returns its delta time: the time since the previous frame
  // began (one period for the first), at most kMaxDelta.
  float BeginFrame(double now);

  double period() const { return period_; }

 private:
  double period_;
  bool started_ = false;
  double due_ = 0;        // when the frame after the current one is due
  double lastBegin_ = 0;  // when the current frame began
};

}  // namespace tf
