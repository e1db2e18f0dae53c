#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace tf {

float FramePacer::BeginFrame(double now) {
  if (!started_) {
    started_ = true;
    lastBegin_ = now;
    due_ = now + period_;
    return static_cast<float>(period_);
  }
  const float delta = static_cast<float>(std::clamp(now - lastBegin_, 0.0, static_cast<double>(kMaxDelta)));
  lastBegin_ = now;
  // This frame was due at due_; the next one is due a period later, wherever this one began,
  // unless this one began so late that the schedule is history.
  if (now - due_ > kStallPeriods * period_)
    due_ = now + period_;
  else
    due_ += period_;
  return delta;
}

}  // namespace tf
