// The window's frame pacing on a fake clock: a loop that sleeps until the frame is due (each
// sleep running over by a fixed amount, as real sleeps do), does the frame's work and repeats.
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tf {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

struct Frames {
  std::vector<double> begins;
  std::vector<float> deltas;
};

// `work(i)` is how long frame i takes once begun.
Frames Simulate(int frames, double oversleep, const std::function<double(int)>& work) {
  FramePacer pacer(kPeriod);
  Frames run;
  double now = 100.0;
  for (int i = 0; i < frames; ++i) {
    double due = pacer.DueAt(now);
    if (due > now) now = due + oversleep;
    run.deltas.push_back(pacer.BeginFrame(now));
    run.begins.push_back(now);
    now += work(i);
  }
  return run;
}

TEST(FramePacerTest, OversleepingNeverAddsUpOverALongRun) {
  // Every sleep runs 0.9 ms over and a frame takes 4 ms: frame i still begins i periods after
  // the first, give or take that one oversleep, and each delta is one period.
  Frames run = Simulate(900, 0.0009, [](int) { return 0.004; });
  for (int i = 1; i < 900; ++i) {
    EXPECT_NEAR(run.begins[i] - run.begins[0], i * kPeriod, 0.001) << "frame " << i;
    EXPECT_NEAR(run.deltas[i], kPeriod, 0.001) << "frame " << i;
  }
  EXPECT_NEAR(run.deltas[0], kPeriod, 1e-6);
}

TEST(FramePacerTest, AShortHitchIsMadeUpAndTheCadenceKept) {
  // Frame 100 takes 40 ms (2.4 periods): the frames after it start at once until they are back
  // on the old schedule, so 900 frames still take 900 periods.
  Frames run = Simulate(900, 0.0005, [](int i) { return i == 100 ? 0.040 : 0.003; });
  EXPECT_NEAR(run.deltas[101], 0.040, 1e-4);
  EXPECT_LT(run.deltas[102], 0.004);  // no wait: catching up
  for (int i = 110; i < 900; ++i) EXPECT_NEAR(run.begins[i] - run.begins[0], i * kPeriod, 0.001) << "frame " << i;
}

TEST(FramePacerTest, ARealStallRestartsTheCadenceWithoutABurstOfFrames) {
  // Frame 50 stalls for half a second: that frame's delta is capped, the next frame waits a
  // whole period (no rush to replay 30 missed frames), and the cadence runs on from there.
  Frames run = Simulate(200, 0.0005, [](int i) { return i == 50 ? 0.5 : 0.003; });
  EXPECT_FLOAT_EQ(run.deltas[51], FramePacer::kMaxDelta);
  for (int i = 52; i < 200; ++i) {
    EXPECT_NEAR(run.deltas[i], kPeriod, 0.001) << "frame " << i;
    EXPECT_NEAR(run.begins[i] - run.begins[51], (i - 51) * kPeriod, 0.001) << "frame " << i;
  }
}

TEST(FramePacerTest, FramesSlowerThanThePeriodRunBackToBack) {
  // 20 ms frames cannot make 60 a second: no frame waits, each delta is the work time, and
  // the schedule keeps restarting rather than drifting ever further behind.
  Frames run = Simulate(300, 0.0005, [](int) { return 0.020; });
  for (int i = 1; i < 300; ++i) EXPECT_NEAR(run.deltas[i], 0.020, 1e-6) << "frame " << i;
}

}  // namespace
}  // namespace tf
