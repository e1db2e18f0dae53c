/*
 * Pins down the numeric edge cases of the math helpers and random draws: rounding ties, floats too
 * large for an int, angles that wrap, and the ends of ranges. The conversions run through tables
 * of inputs, and a failure prints the input that caused it. Random is used through static calls,
 * so each random test seeds it with InitState before drawing.
 */
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace tf {
namespace {

TEST(MathTest, RoundHalvesGoToTheEvenNeighbour) {
  struct Case {
    float in;
    int out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4999f, 2}, {2.5001f, 3}};
  // 2.5 lies midway between 2 and 3 and goes to the even 2, while 3.5 goes to 4; adding a half and
  // truncating would give 3 for 2.5.
  for (auto c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, ToIntSaturatesOutsideTheIntRangeAndNaNIsZero) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float in;
    int round, floor, ceil;
  } cases[] = {
      {nan, 0, 0, 0},
      {inf, kMax, kMax, kMax},
      {-inf, kMin, kMin, kMin},
      {3e9f, kMax, kMax, kMax},
      {-3e9f, kMin, kMin, kMin},
      {2147483648.0f, kMax, kMax, kMax},        // 2^31, the first float past the range
      {-2147483648.0f, kMin, kMin, kMin},       // -2^31 itself is in range
      {2147483520.0f, 2147483520, 2147483520, 2147483520},  // the largest float below 2^31
      {-7.5f, -8, -8, -7},
  };
  for (const Case& c : cases) {
    // Casting NaN or an out-of-range float to int is undefined in C++, so the helpers have to
    // settle these inputs before they convert.
    EXPECT_EQ(RoundToInt(c.in), c.round) << c.in;
    EXPECT_EQ(FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(CeilToInt(c.in), c.ceil) << c.in;
  }
}

TEST(MathTest, LerpClampsAndAnglesTakeTheShortWay) {
  EXPECT_FLOAT_EQ(Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Lerp(0, 10, -1), 0);
  // From 350 to 10 the short way is +20, so halfway is 360; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(MoveTowards(0, 1, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1, 0.25f), 1);
  EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Sign(0), 1);
}

TEST(MathTest, EulerRoundTripAndAxes) {
  Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 300}, {0, 90, 0}, {90, 0, 0}};
  for (auto e : cases) {
    Quaternion q = Euler(e);
    Quaternion back = Euler(ToEuler(q));
    // Compares rotations, not angles, because different Euler triples can describe the same
    // rotation.
    EXPECT_LT(Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw of +90 turns forward to the right; pitch of +90 turns forward down.
  Vector3 f = Euler(0, 90, 0) * Vec3::forward;
  EXPECT_NEAR(f.x, 1, 1e-5);
  Vector3 d = Euler(90, 0, 0) * Vec3::forward;
  EXPECT_NEAR(d.y, -1, 1e-5);
  Quaternion look = LookRotation({1, 0, 0});
  EXPECT_NEAR((look * Vec3::forward).x, 1, 1e-5);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  Random::InitState(1);
  // An empty range returns its bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  std::map<int, int> seen;
  for (int i = 0; i < 3000; ++i) seen[Random::Range(0, 3)]++;
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.count(3), 0u);
  // A reversed range mirrors: (b, a].
  for (int i = 0; i < 200; ++i) {
    int v = Random::Range(3, 0);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 3);
  }
}

TEST(RandomTest, FloatDrawsStayInsideBothBoundsAndSeedsRepeat) {
  Random::InitState(7);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float r = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 2.0f);
    ASSERT_LE(SqrMagnitude(Random::InsideUnitSphere()), 1.0f);
  }
  Random::InitState(99);
  int a = Random::Range(0, 1000000);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
}  // namespace tf
