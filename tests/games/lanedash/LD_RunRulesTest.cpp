#include "games/lanedash/LD_RunRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace tf {
namespace {

TEST(LD_RunRulesTest, RequiredDistanceGrowsFrom55To312) {
  const struct {
    int level;
    float distance;
  } table[] = {{1, 55}, {2, 58}, {3, 60}, {10, 78}, {100, 312}};
  for (const auto& row : table) EXPECT_FLOAT_EQ(LD_RunRules::RequiredLevelScore(row.level), row.distance) << "level " << row.level;
}

// A run rolled in small steps pays at 15, 30, 45 ... and each payment is the rounded bonus.
std::vector<int> PaymentsOverRun(float factor, int count) {
  std::vector<int> paid;
  float last = 0, bonus = 1;
  for (float d = 0; static_cast<int>(paid.size()) < count && d < 1000; d += 5.0f / 60.0f) {
    if (!LD_RunRules::IsCoinDue(d, last)) continue;
    last = d;
    paid.push_back(LD_RunRules::CoinPayment(bonus));
    bonus = LD_RunRules::NextCoinBonus(bonus, factor);
  }
  return paid;
}

TEST(LD_RunRulesTest, CoinPaymentsGrowByTheAdjustedStepRoundedHalfToEven) {
  EXPECT_EQ(PaymentsOverRun(2.0f, 10), (std::vector<int>{1, 4, 7, 9, 12, 15, 18, 21, 23, 26}));
  EXPECT_EQ(PaymentsOverRun(2.5f, 10), (std::vector<int>{1, 4, 8, 12, 15, 18, 22, 26, 29, 32}));
}

TEST(LD_RunRulesTest, CoinsFallDueOnlyWhenAStretchOf15IsCrossed) {
  const struct {
    float distance, last;
    bool due;
  } table[] = {
      {14.99f, 0, false}, {15, 0, true},   {29.9f, 15.05f, false}, {30.01f, 15.05f, true},
      // A long frame that jumps two stretches pays once; the next is due at the next stretch.
      {31, 0, true},      {44.9f, 31, false}, {45, 31, true},
  };
  for (const auto& row : table)
    EXPECT_EQ(LD_RunRules::IsCoinDue(row.distance, row.last), row.due) << row.distance << " after " << row.last;
}

TEST(LD_RunRulesTest, FillChanceGrowsWithLevelAndDistance) {
  const struct {
    int level;
    float distance, chance;
  } table[] = {{1, 0, 0.50371f}, {50, 0, 0.68561f}, {100, 0, 0.87121f}, {100, 312, 0.99f},
               // past the full distance the factor stays clamped
               {100, 5000, 0.99f}, {1, 312, 0.50371f + 0.49f * 0.25f}};
  for (const auto& row : table)
    EXPECT_NEAR(LD_RunRules::FillChance(static_cast<float>(row.level) / 99.0f, row.distance), row.chance, 1e-5f)
        << "level " << row.level << " distance " << row.distance;
}

TEST(LD_RunRulesTest, SwipesChangeOneLaneAndStopAtTheRoadsEdges) {
  using Turn = LD_RunRules::Turn;
  const float w = 960;  // 2 % is 19.2 pixels
  const struct {
    int lane;
    float dx;
    int newLane;
    bool tracking;
    Turn turn;
  } table[] = {
      {0, 19.2f, -1, false, Turn::Right}, {1, 30, 0, false, Turn::Right},  {0, -19.2f, 1, false, Turn::Left},
      {-1, -40, 0, false, Turn::Left},    {0, 19.1f, 0, true, Turn::None}, {0, -19.1f, 0, true, Turn::None},
      // toward a side with no lane left: nothing, and the press keeps tracking
      {-1, 200, -1, true, Turn::None},    {1, -200, 1, true, Turn::None},
  };
  for (const auto& row : table) {
    const LD_RunRules::Swipe s = LD_RunRules::TrackSwipe(row.lane, row.dx, w);
    EXPECT_EQ(s.lane, row.newLane) << "lane " << row.lane << " dx " << row.dx;
    EXPECT_EQ(s.tracking, row.tracking) << "lane " << row.lane << " dx " << row.dx;
    EXPECT_EQ(s.turn, row.turn) << "lane " << row.lane << " dx " << row.dx;
  }
}

TEST(LD_RunRulesTest, MoveTowardsStopsOnTheTarget) {
  EXPECT_FLOAT_EQ(LD_RunRules::MoveTowards(0, 2, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(LD_RunRules::MoveTowards(1.8f, 2, 0.5f), 2);
  EXPECT_FLOAT_EQ(LD_RunRules::MoveTowards(0, -2, 0.5f), -0.5f);
  EXPECT_FLOAT_EQ(LD_RunRules::MoveTowards(-2, -2, 0.5f), -2);
}

TEST(LD_RunRulesTest, RoadStreamsAheadAndNeverRunsOutUnderTheWheelchair) {
  float last = LD_RunRules::kFirstSegmentMark;
  std::vector<float> segments = LD_RunRules::SegmentsToAdd(0, last);
  EXPECT_EQ(segments, (std::vector<float>{0, 40, 80, 120}));
  // A whole 312-unit run in frames: the wheelchair at road position 0 always stands on a segment
  // (each covers its position -20 .. +20), and at most a handful of segments exist at once.
  for (float rootX = 0; rootX >= -312.0f; rootX -= 5.0f / 60.0f) {
    for (float x : LD_RunRules::SegmentsToAdd(rootX, last)) segments.push_back(x);
    std::erase_if(segments, [&](float x) { return LD_RunRules::IsSegmentBehind(rootX, x); });
    bool under = false;
    for (float x : segments) under = under || (rootX + x - 20 <= 0 && rootX + x + 20 >= 0);
    ASSERT_TRUE(under) << "no road under the wheelchair at distance " << -rootX;
    ASSERT_LE(segments.size(), 5u);
    ASSERT_GE(rootX + last, LD_RunRules::kRoadAhead);
  }
}

TEST(LD_RunRulesTest, TrafficRowsFollowHalfACycleApartTwoAtMost) {
  // A model of the view's two slots over many frames: each row's time grows by `step` a frame.
  struct Row {
    int id;
    float time;
  };
  std::optional<Row> first, second;
  int next = 0;
  std::vector<std::pair<int, float>> spawnedAt;  // row id and the first row's time at its spawn
  const float step = 0.01f;
  for (int frame = 0; frame < 500; ++frame) {
    const LD_RunRules::TrafficStep s = LD_RunRules::PlanTraffic(first.has_value(), second.has_value(), first ? first->time : 0);
    if (s.spawnFirst) first = Row{next++, 0};
    if (s.spawnSecond) {
      second = Row{next++, 0};
      spawnedAt.emplace_back(second->id, first->time);
    }
    if (s.swap) {
      first = second;
      second = Row{next++, 0};
      spawnedAt.emplace_back(second->id, first ? first->time : -1);
    }
    ASSERT_TRUE(first.has_value());
    if (first) first->time += step;
    if (second) second->time += step;
  }
  ASSERT_GE(spawnedAt.size(), 5u);
  // The second row comes when the first is halfway; every later row when the one ahead of it is.
  for (const auto& [id, leaderTime] : spawnedAt) EXPECT_NEAR(leaderTime, 0.5f, 0.011f) << "row " << id;
}

}  // namespace
}  // namespace tf
