/*
 * Pins down the life of a touch: which id it gets, in which frame each phase shows, and how
 * movement and taps are judged. The tests script events for numbered frames ahead of time, step
 * the world and read the touch list after the step. An ended or cancelled touch stays listed for
 * one frame, and Began gets a frame of its own, so an end that arrives with it waits for the next
 * frame.
 */
#include "InputFixture.h"

#include <stdexcept>

namespace tf::test {
namespace {

using TouchTest = InputFixture;

TEST_F(TouchTest, FingerIdsAreLowestFreeAndReusedOnlyAfterTheEndedFrame) {
  // Source ids are deliberately large: the list hands out its own small ids.
  script.TouchDown(1, 100, {10, 10}).TouchDown(1, 200, {20, 20}).TouchDown(1, 300, {30, 30});
  Frame();
  EXPECT_EQ(Summary(), "0:Began 1:Began 2:Began");

  // The middle finger lifts while a new one lands: the ended touch still holds id 1.
  script.TouchUp(2, 200, {20, 20}).TouchDown(2, 400, {40, 40});
  Frame();
  EXPECT_EQ(Summary(), "0:Stationary 1:Ended 2:Stationary 3:Began");

  // The ended touch is gone, and the others keep their ids: nothing is renumbered to fill the gap.
  Frame();
  EXPECT_EQ(Summary(), "0:Stationary 2:Stationary 3:Stationary");

  // Now 1 is the lowest free id; after that 4.
  script.TouchDown(4, 500, {50, 50}).TouchDown(4, 600, {60, 60});
  Frame();
  EXPECT_EQ(ById(1)->position, Vector2(50, 50));
  EXPECT_EQ(ById(4)->position, Vector2(60, 60));

  // Everything lifts; the next touch starts again from 0.
  for (int64_t src : {100, 300, 400, 500, 600}) script.TouchUp(5, src, {0, 0});
  // Two frames are needed: the first still lists the lifted touches as ended, the second drops
  // them.
  Frame();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  script.TouchDown(7, 700, {1, 1});
  Frame();
  EXPECT_EQ(Summary(), "0:Began");
}

TEST_F(TouchTest, TouchThatBeginsAndEndsInOneFrameIsSeenAsBeganThenEnded) {
  script.TouchDown(1, 5, {100, 100}).TouchMove(1, 5, {110, 100}).TouchUp(1, 5, {130, 90});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // The move counts for the position in the Began frame, but the delta stays zero because there is
  // no earlier frame to measure from.
  EXPECT_EQ(t.position, Vector2(110, 100));
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vector2(130, 90));
  // The lift held over from frame 1 brings its own position: (130, 90) minus (110, 100) is (20,
  // -10).
  EXPECT_EQ(t.deltaPosition, Vector2(20, -10));

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, CancelInTheBeganFrameIsReportedNextFrameAtTheLastPosition) {
  script.TouchDown(1, 5, {100, 100}).TouchCancel(1, 5);
  Frame();
  EXPECT_EQ(Summary(), "0:Began");
  Frame();
  EXPECT_EQ(Summary(), "0:Canceled");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 100));
}

TEST_F(TouchTest, MovedOrStationaryFollowsThePositionChangeSincePreviousFrame) {
  script.TouchDown(1, 1, {100, 100});
  script.TouchMove(2, 1, {100, 100});                             // reported, same place
  script.TouchMove(3, 1, {150, 80});                              // moved
  script.TouchMove(4, 1, {160, 80}).TouchMove(4, 1, {150, 80});   // went and came back
  script.TouchUp(6, 1, {170, 80});
  struct Expect {
    TouchPhase phase;
    Vector2 position, delta;
  };
  // One row per frame, from frame 1. Only the net change counts: frame 4 goes to 160 and back to
  // 150, so it is stationary, just like frame 5, which has no events.
  const Expect expected[] = {
      {TouchPhase::Began, {100, 100}, {0, 0}},      {TouchPhase::Stationary, {100, 100}, {0, 0}},
      {TouchPhase::Moved, {150, 80}, {50, -20}},    {TouchPhase::Stationary, {150, 80}, {0, 0}},
      {TouchPhase::Stationary, {150, 80}, {0, 0}},  {TouchPhase::Ended, {170, 80}, {20, 0}},
  };
  for (const Expect& e : expected) {
    int f = Frame();
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << f;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, e.phase) << "frame " << f;
    EXPECT_EQ(t.position, e.position) << "frame " << f;
    EXPECT_EQ(t.deltaPosition, e.delta) << "frame " << f;
  }
}

TEST_F(TouchTest, StrayEventsForUnknownFingersAreIgnoredAndRepeatedDownIsAMove) {
  script.TouchMove(1, 9, {5, 5}).TouchUp(1, 9, {5, 5}).TouchCancel(1, 8);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  script.TouchDown(2, 1, {10, 10});
  // Source 1 is still down, so this second down keeps id 0 and moves that touch instead of adding
  // another.
  script.TouchDown(3, 1, {20, 10});
  Frame();
  Frame();
  EXPECT_EQ(Summary(), "0:Moved");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 10));
}

TEST_F(TouchTest, TapCountGrowsForQuickTapsNearTheSamePlace) {
  // Frames are 1/60 s: 20 frames is 1/3 s, 40 frames is 2/3 s.
  script.Tap(1, 1, {100, 100});
  script.Tap(20, 1, {120, 110});  // close in time and place
  script.Tap(40, 1, {130, 110});
  script.Tap(90, 1, {130, 110});  // too late
  script.Tap(100, 1, {300, 110}); // too far
  // Frames 1 to 20 are 19/60 s apart and the taps about 22 pixels, so the count grows. Frames 40
  // to 90 are 50/60 s apart, and the tap on frame 100 lands 170 pixels away, so both start again
  // at 1.
  const std::pair<int, int> expected[] = {{1, 1}, {20, 2}, {40, 3}, {90, 1}, {100, 1}};
  for (auto [frame, taps] : expected) {
    // The script uses absolute frame numbers, so step only the difference: from frame 1 to 20 that
    // is 19.
    script.Step(frame - world.time().frameCount);
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << frame;
    EXPECT_EQ(Input::GetTouch(0).tapCount, taps) << "frame " << frame;
  }
}

TEST_F(TouchTest, GetTouchOutOfRangeThrowsAndNoWorldMeansNoTouches) {
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
  World other;  // newest world is current and has no input module
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

}  // namespace
}  // namespace tf::test
