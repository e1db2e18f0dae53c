// The colony's energy, catch-up and spawning rules on plain tiles and droids, with a scripted
// random source.
#include "games/droidcolony/DC_CatchUp.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace tf {
namespace {

using DC_ColonyRules::TileState;

// Answers the scripted draws in order; past the script, Range counts up through its range and
// Value answers 0.5. Every Range call is recorded.
class ScriptedRandom : public DC_CatchUp::RandomSource {
 public:
  std::deque<int> ranges;
  std::deque<float> values;
  std::vector<std::pair<int, int>> rangeCalls;
  int next = 0;
  int Range(int lo, int hi) override {
    rangeCalls.emplace_back(lo, hi);
    if (!ranges.empty()) {
      const int v = ranges.front();
      ranges.pop_front();
      return v;
    }
    return hi > lo ? lo + (next++ % (hi - lo)) : lo;
  }
  float Value() override {
    if (values.empty()) return 0.5f;
    const float v = values.front();
    values.pop_front();
    return v;
  }
};

struct Map {
  std::vector<std::unique_ptr<TileState>> owned;
  std::vector<TileState*> tiles;
  TileState& Add(float rubble, bool central = false) {
    owned.push_back(std::make_unique<TileState>());
    owned.back()->rubble = rubble;
    owned.back()->isCentral = central;
    owned.back()->positionX = static_cast<int>(owned.size());
    tiles.push_back(owned.back().get());
    return *owned.back();
  }
};

TEST(DC_EnergyTest, RechargeFillsInTwoAndAHalfSecondsAndDrainStopsAtZero) {
  float e = 0;
  for (int i = 0; i < 150; ++i) e = DC_CatchUp::Recharge(e, 1.0f / 60, 14400);  // 2.5 s of frames
  EXPECT_NEAR(e, 14400, 1e-2);
  EXPECT_FLOAT_EQ(DC_CatchUp::Recharge(e, 1, 14400), 14400);  // never above the capacity
  EXPECT_FLOAT_EQ(DC_CatchUp::Drain(0.5f, 1), 0);
  EXPECT_FLOAT_EQ(DC_CatchUp::Drain(10, 0), 10);  // a frozen frame drains nothing
}

TEST(DC_EnergyTest, ClockAndUpgradePrice) {
  const std::pair<float, const char*> clocks[] = {{3725, "1:02:05"}, {0, "0:00:00"}, {36000, "10:00:00"},
                                                  {59.9f, "0:00:59"}, {-4, "0:00:00"}};
  for (const auto& [energy, shown] : clocks) EXPECT_EQ(DC_CatchUp::ClockText(energy), shown) << energy;
  const DC_CatchUp::EnergyClock c = DC_CatchUp::ClockOf(3725);
  EXPECT_EQ(c.hours, 1);
  EXPECT_EQ(c.minutes, 2);
  EXPECT_EQ(c.seconds, 5);
  const std::pair<int, int> prices[] = {{14400, 1}, {17940, 1}, {18000, 2}, {100800, 25}, {1000000, 25}};
  for (const auto& [capacity, price] : prices) EXPECT_EQ(DC_CatchUp::TimeUpgradePrice(capacity), price) << capacity;
}

TEST(DC_EnergyTest, CatchUpSpan) {
  EXPECT_FLOAT_EQ(DC_CatchUp::CatchUpSpan(300000), 260000);
  EXPECT_FLOAT_EQ(DC_CatchUp::CatchUpSpan(1000), 1000);
  EXPECT_FLOAT_EQ(DC_CatchUp::CatchUpSpan(-3600), 0);  // the clock was set back
  EXPECT_FLOAT_EQ(DC_CatchUp::CatchUpSpan(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(DC_EnergyTest, BadgeAndCollectibleCoins) {
  struct Case {
    int gold, droids, price, badge;
  };
  const Case cases[] = {{10, 3, 1, 2}, {2, 3, 1, 1}, {0, 3, 1, 0}, {10, 9, 1, 1}, {4, 3, 5, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(DC_CatchUp::NumberOfNotifications(c.gold, c.droids, c.price), c.badge) << c.gold << " gold, " << c.droids;
  Map m;
  m.Add(0).coins = 1.6f;
  m.Add(0).coins = 2.4f;
  m.Add(0, true).coins = 0.9f;
  EXPECT_EQ(DC_CatchUp::CollectibleCoins(m.tiles), 6);
}

// Ten hours away on four hours of energy: the droids work 4 h; the remaining 6 h bring rubble
// back on six tiles and four blows of 25 on the one droid, healed first, which is removed.
TEST(DC_CatchUpTest, TenHoursAwayOnFourHoursOfEnergy) {
  Map m;
  for (int i = 0; i < 100; ++i) m.Add(0);
  DC_CatchUp::Colony colony;
  colony.tiles = m.tiles;
  colony.availableEnergy = 14400;
  DC_CatchUp::Droid d;
  d.health = 60;  // damaged: healed to full before the blows
  colony.droids.push_back(d);
  ScriptedRandom r;
  DC_CatchUp::FastForwardTime(colony, 36000, false, 1, r);

  // The droid's work: c = 14400 x 0.015, budget 108: tile 0 down by 100 (clamped to -60), tile 1 by 7.
  EXPECT_FLOAT_EQ(m.tiles[0]->rubble, -60);
  EXPECT_FLOAT_EQ(m.tiles[1]->rubble, -7);
  int raised = 0;
  for (int i = 2; i < 100; ++i) raised += m.tiles[static_cast<size_t>(i)]->rubble == 50 ? 1 : 0;
  EXPECT_EQ(raised, 6);
  EXPECT_TRUE(colony.droids[0].removed);
  EXPECT_LE(colony.droids[0].health, 0);
  EXPECT_FLOAT_EQ(colony.droids[0].health, 0);  // 100 - 4 x 25: healed first
  EXPECT_FLOAT_EQ(colony.droids[0].experienceGained, 107);
  EXPECT_FLOAT_EQ(colony.availableEnergy, 0);
  // 2 dig draws, 6 rubble draws, 4 droid draws; the remaining 50 damage is dropped.
  EXPECT_EQ(r.rangeCalls.size(), 12u);
}

// A worked budget: 100 tiles, half finished, one construction tile at -20, the flag on a
// finished tile, one level-1 droid of skin 0 without a ground tile.
TEST(DC_CatchUpTest, WorkedBudgetOnTheWorkList) {
  for (const bool whilePlaying : {false, true}) {
    Map m;
    for (int i = 0; i < 50; ++i) m.Add(-60);
    TileState& construction = m.Add(-20);
    for (int i = 0; i < 49; ++i) m.Add(5);
    DC_CatchUp::Colony colony;
    colony.tiles = m.tiles;
    colony.flagTile = 3;  // finished: not on the list
    colony.availableEnergy = 14400;
    colony.droids.push_back({});
    ScriptedRandom r;
    DC_CatchUp::FastForwardTime(colony, 1000, whilePlaying, 2, r);
    EXPECT_FLOAT_EQ(construction.rubble, whilePlaying ? -27.5f : -23.75f);
    EXPECT_FLOAT_EQ(construction.coins, whilePlaying ? 22.5f : 11.25f);
    EXPECT_FLOAT_EQ(colony.droids[0].experienceGained, whilePlaying ? 7.5f : 3.75f);
    EXPECT_FLOAT_EQ(colony.availableEnergy, 13400);
    EXPECT_TRUE(r.rangeCalls.empty());  // no draw: the work list had the target
  }
}

TEST(DC_CatchUpTest, FlagAndGroundTilesComeFirstAndMissingOnesAreSkipped) {
  Map m;
  for (int i = 0; i < 10; ++i) m.Add(-60);
  TileState& flag = m.Add(40);
  TileState& ground = m.Add(30);
  TileState& construction = m.Add(-30);
  DC_CatchUp::Colony colony;
  colony.tiles = m.tiles;
  colony.flagTile = 10;
  colony.availableEnergy = 1000;
  DC_CatchUp::Droid onGround;
  onGround.groundTile = 11;
  DC_CatchUp::Droid onList;
  colony.droids = {onGround, onList};
  ScriptedRandom r;
  DC_CatchUp::FastForwardTime(colony, 1000, true, 1, r);  // c = 1000 x 0.03 x 3 / 13
  const float budget = 1000 * (0.03f * 3 / 13) * 0.5f;
  EXPECT_FLOAT_EQ(ground.rubble, 30 - budget);
  EXPECT_FLOAT_EQ(flag.rubble, 40 - budget);  // the flag before the construction tile
  EXPECT_FLOAT_EQ(construction.rubble, -30);

  // No flag tile, a ground tile index off the map: the construction tile is worked.
  colony.flagTile = -1;
  colony.droids = {DC_CatchUp::Droid{}};
  colony.droids[0].groundTile = 500;
  colony.availableEnergy = 1000;
  DC_CatchUp::FastForwardTime(colony, 100, true, 1, r);
  EXPECT_LT(construction.rubble, -30);
  EXPECT_TRUE(r.rangeCalls.empty());
}

TEST(DC_CatchUpTest, NoSpanChangesNothing) {
  Map m;
  m.Add(10);
  DC_CatchUp::Colony colony;
  colony.tiles = m.tiles;
  colony.availableEnergy = 500;
  colony.droids.push_back({});
  ScriptedRandom r;
  for (float span : {0.0f, -3600.0f, std::numeric_limits<float>::quiet_NaN()}) {
    DC_CatchUp::FastForwardTime(colony, span, false, 1, r);
    EXPECT_FLOAT_EQ(colony.availableEnergy, 500) << span;
    EXPECT_FLOAT_EQ(m.tiles[0]->rubble, 10) << span;
  }
}

TEST(DC_SpawnTest, WeakForceSpawnsTwoPlainVirusesWithGrowingDelays) {
  Map m;
  for (int i = 0; i < 20; ++i) m.Add(0);
  ScriptedRandom r;
  r.values = {0.0f, 0.0f, 0.0f};  // every draw would colour a virus of a strong force
  const float p = 2.9f;
  float delay = 0;
  int viruses = 0;
  std::vector<float> delays;
  for (int frame = 0; frame < 600; ++frame) {
    const DC_CatchUp::SpawnDecision d = DC_CatchUp::SpawnStep(p, viruses, delay, 1.0f / 60, m.tiles, 9, r);
    if (!d.spawn) continue;
    EXPECT_EQ(d.colorID, 0);
    EXPECT_FLOAT_EQ(d.rubbleRise, 1);
    ++viruses;
    delay = DC_CatchUp::DelayAfterSpawn(viruses, p);
    delays.push_back(delay);
  }
  EXPECT_EQ(viruses, 2);
  ASSERT_EQ(delays.size(), 2u);
  EXPECT_FLOAT_EQ(delays[0], 1 / 2.9f);
  EXPECT_FLOAT_EQ(delays[1], 4 / 2.9f);
}

TEST(DC_SpawnTest, StrongForceColoursRareDrawsAndTheMotherbaseRetries) {
  Map m;
  m.Add(0, true);
  m.Add(0);
  ScriptedRandom r;
  float delay = 0;
  r.ranges = {0};  // the motherbase
  DC_CatchUp::SpawnDecision d = DC_CatchUp::SpawnStep(3, 0, delay, 0.1f, m.tiles, 9, r);
  EXPECT_FALSE(d.spawn);
  EXPECT_LE(delay, 0);  // still expired: the next frame tries again

  r.ranges = {1, 7};
  r.values = {0.055f};
  d = DC_CatchUp::SpawnStep(3, 0, delay, 0.1f, m.tiles, 9, r);
  ASSERT_TRUE(d.spawn);
  EXPECT_EQ(d.tile, 1);
  EXPECT_EQ(d.colorID, 7);
  EXPECT_FLOAT_EQ(d.rubbleRise, 5);
  EXPECT_EQ(r.rangeCalls.back(), std::make_pair(3, 9));  // a collectible colour of the palette

  r.ranges = {1};
  r.values = {0.056f};
  d = DC_CatchUp::SpawnStep(3, 0, delay, 0.1f, m.tiles, 9, r);
  ASSERT_TRUE(d.spawn);
  EXPECT_EQ(d.colorID, 0);

  // The strength of the force.
  EXPECT_FLOAT_EQ(DC_CatchUp::SpawnStrength({}), 1);
  EXPECT_FLOAT_EQ(DC_CatchUp::SpawnStrength({{0, 1}, {4, 1}, {0, 10}}), 1 + 1.5f + 2);
}

}  // namespace
}  // namespace tf
