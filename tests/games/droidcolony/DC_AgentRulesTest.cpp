// The agents' figures alone: droid health and speeds by level and skin, the ground's effect on
// walking, the virus's walk and friendships, the speed factor, the dig sound's delay and the
// checks on a loaded record.
#include "games/droidcolony/DC_AgentRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace tf {
namespace {

using namespace DC_AgentRules;

// Checks the agents' arithmetic with plain function calls, without a scene, a map or saved data.
// Most tests walk a table of inputs and expected results and name the failing row; single calls
// cover the remaining figures. The tables put the edges beside ordinary values: first and last
// level, both ends of the rubble range, dying agents and numbers that are not finite.
TEST(DC_AgentRules, DroidFiguresByLevelAndSkin) {
  // Each special skin changes one figure and leaves the rest at the skin 0 value. At level 9,
  // health is 2500 / 9, about 277.8, and skin 6 makes it 416.7; skin 2 gives attack the same half
  // extra, while skins 7 and 8 triple digging and building, 29 / 18 to 29 / 6.
  struct Case {
    int level, skin;
    float health, dig, build, attack;
  } cases[] = {
      {1, 0, 100, 0.5f, 0.5f, 1},
      {1, 2, 100, 0.5f, 0.5f, 1.5f},
      {1, 6, 150, 0.5f, 0.5f, 1},
      {1, 7, 100, 1.5f, 0.5f, 1},
      {1, 8, 100, 0.5f, 1.5f, 1},
      {9, 0, 2500.0f / 9, 29.0f / 18, 29.0f / 18, 25.0f / 9},
      {9, 2, 2500.0f / 9, 29.0f / 18, 29.0f / 18, 25.0f / 9 * 1.5f},
      {9, 6, 2500.0f / 9 * 1.5f, 29.0f / 18, 29.0f / 18, 25.0f / 9},
      {9, 7, 2500.0f / 9, 29.0f / 6, 29.0f / 18, 25.0f / 9},
      {9, 8, 2500.0f / 9, 29.0f / 18, 29.0f / 6, 25.0f / 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " skin " << c.skin);
    // Health runs into the hundreds, where a float is coarser, hence the wider tolerance than for
    // the speeds.
    EXPECT_NEAR(DroidMaxHealth(c.level, c.skin), c.health, 1e-3f);
    EXPECT_NEAR(DroidDigSpeed(c.level, c.skin), c.dig, 1e-5f);
    EXPECT_NEAR(DroidConstructionSpeed(c.level, c.skin), c.build, 1e-5f);
    EXPECT_NEAR(DroidAttackSpeed(c.level, c.skin), c.attack, 1e-5f);
  }
  EXPECT_FLOAT_EQ(DroidWalkSpeed(1, 1, 0), 1);
  EXPECT_FLOAT_EQ(DroidWalkSpeed(1, 9, 0), 17.0f / 9);
  // Skin 5 walks half again as fast: base 2 at level 1 gives 3.
  EXPECT_FLOAT_EQ(DroidWalkSpeed(2, 1, 5), 3);
  // The two thresholds fit 100 times the level squared: 400 for level 2, 8100 for level 9.
  EXPECT_FLOAT_EQ(DroidLevelExperience(2), 400);
  EXPECT_FLOAT_EQ(DroidLevelExperience(9), 8100);
}

TEST(DC_AgentRules, GroundUnderADroid) {
  // Floor below 0 speeds a droid up by depth / 60, so -30 gives 1.5 and -60 gives 2. Rubble slows
  // it to 0.25 at 50 and no further: 25 gives 0.625, and 80 still 0.25. Skin 10 ignores the
  // slowing but keeps the gain from floor. Damage on the motherbase overrides its finished floor,
  // 0.1 instead of 2.
  struct Case {
    const char* name;
    bool tile, finished;
    float rubble;
    bool damaged;
    int skin;
    float factor;
  } cases[] = {
      {"no tile", false, false, 0, false, 0, 1},
      {"finished floor", true, true, -60, false, 0, 2},
      {"motherbase, damaged", true, true, -60, true, 0, 0.1f},
      {"floor at -30", true, false, -30, false, 0, 1.5f},
      {"dug at -0.5", true, false, -0.5f, false, 0, 1 + 0.5f / 60},
      {"rubble 0", true, false, 0, false, 0, 1},
      {"rubble 25", true, false, 25, false, 0, 0.625f},
      {"rubble 50", true, false, 50, false, 0, 0.25f},
      {"rubble 80", true, false, 80, false, 0, 0.25f},
      {"skin 10 on rubble 80", true, false, 80, false, 10, 1},
      {"skin 10 on floor at -30", true, false, -30, false, 10, 1.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DroidGroundFactor(c.tile, c.finished, c.rubble, c.damaged, c.skin), c.factor, 1e-5f) << c.name;
}

TEST(DC_AgentRules, VirusWalkAndFriends) {
  // The ground works the other way round for a virus: floor slows it, to 0.625 at -30 and 0.25 at
  // -60, and rubble helps. Colour doubles the result, so 1.5 on rubble 50 becomes 3. Burrowing
  // wins over all of this and gives 0.
  struct Case {
    const char* name;
    bool burrowing, coloured, tile, central;
    float rubble, speed;
  } cases[] = {
      {"burrowing", true, false, true, false, 10, 0},
      {"burrowing, coloured", true, true, false, false, 0, 0},
      {"no tile", false, false, false, false, 0, 1},
      {"no tile, coloured", false, true, false, false, 0, 2},
      {"motherbase", false, false, true, true, -60, 0.25f},
      {"finished floor", false, false, true, false, -60, 0.25f},
      {"floor at -30", false, false, true, false, -30, 0.625f},
      {"rubble 0", false, false, true, false, 0, 1},
      {"rubble 50, coloured", false, true, true, false, 50, 3},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(VirusWalkSpeed(c.burrowing, c.coloured, c.tile, c.central, c.rubble), c.speed, 1e-5f) << c.name;
  // Viruses spare each other whatever their colour. Among droids, skin 1 is spared by a plain
  // virus but not by a coloured one.
  EXPECT_TRUE(VirusIsFriendlyTo(false, "Virus", 0));
  EXPECT_TRUE(VirusIsFriendlyTo(true, "Virus", 0));
  EXPECT_TRUE(VirusIsFriendlyTo(false, "Droid", 1));
  EXPECT_FALSE(VirusIsFriendlyTo(true, "Droid", 1));
  EXPECT_FALSE(VirusIsFriendlyTo(false, "Droid", 0));
  EXPECT_FLOAT_EQ(VirusMaxHealth(false), 90);
  EXPECT_FLOAT_EQ(VirusMaxHealth(true), 300);
}

TEST(DC_AgentRules, SpeedFactorAndDigSound) {
  EXPECT_FLOAT_EQ(SpeedFactor(1, 100, 100), 1);
  // A quarter of the speed remains at zero health and the rest scales with it: 0.25 + 0.75 * 20 /
  // 100 = 0.4. At -500 the sum would be -3.5, so it is held at 0.
  EXPECT_FLOAT_EQ(SpeedFactor(1, 20, 100), 0.4f);
  EXPECT_FLOAT_EQ(SpeedFactor(1.5f, 100, 100), 1.5f);
  EXPECT_FLOAT_EQ(SpeedFactor(1, 0, 100), 0.25f);
  EXPECT_FLOAT_EQ(SpeedFactor(1, -500, 100), 0);  // never backwards
  // The delay is 30000 samples divided by the speed, so half speed doubles it. Speeds with no
  // usable quotient give -1; NaN needs its own case because it fails every ordered comparison,
  // including a test for zero or less.
  EXPECT_EQ(DigSoundDelaySamples(0.5f), 60000);
  EXPECT_EQ(DigSoundDelaySamples(1), 30000);
  EXPECT_EQ(DigSoundDelaySamples(0), -1);
  EXPECT_EQ(DigSoundDelaySamples(-0.25f), -1);
  EXPECT_EQ(DigSoundDelaySamples(std::numeric_limits<float>::quiet_NaN()), -1);
  // Skins 7 and 8, the fast digger and the fast builder, are halved under opposite values of the
  // flag.
  EXPECT_FLOAT_EQ(DigCoinsMultiplier(7, false), 0.5f);
  EXPECT_FLOAT_EQ(DigCoinsMultiplier(7, true), 1);
  EXPECT_FLOAT_EQ(DigCoinsMultiplier(8, true), 0.5f);
  EXPECT_FLOAT_EQ(DigCoinsMultiplier(8, false), 1);
  EXPECT_FLOAT_EQ(DigCoinsMultiplier(4, true), 1.5f);
  EXPECT_FLOAT_EQ(DigCoinsMultiplier(0, false), 1);
}

TEST(DC_AgentRules, LoadedRecordsAreChecked) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A row holds two leading numbers, then health, skin, three colours, experience and level. Bad
  // skins and colours fall back to 0 instead of the nearest valid value, whereas the level is
  // clamped, 0 to 1 and 12 to 9.
  struct Case {
    const char* name;
    Record stored, loaded;
  } cases[] = {
      {"as stored", {1, 2, 150, 10, 3, 8, 0, 55, 9}, {1, 2, 150, 10, 3, 8, 0, 55, 9}},
      {"skin above 10", {0, 0, 50, 11, 0, 0, 0, 0, 1}, {0, 0, 50, 0, 0, 0, 0, 0, 1}},
      {"skin below 0", {0, 0, 50, -1, 0, 0, 0, 0, 1}, {0, 0, 50, 0, 0, 0, 0, 0, 1}},
      {"colours off the palette", {0, 0, 50, 0, 9, -1, 100, 0, 1}, {0, 0, 50, 0, 0, 0, 0, 0, 1}},
      {"level 0", {0, 0, 50, 0, 0, 0, 0, 0, 0}, {0, 0, 50, 0, 0, 0, 0, 0, 1}},
      {"level 12", {0, 0, 50, 0, 0, 0, 0, 0, 12}, {0, 0, 50, 0, 0, 0, 0, 0, 9}},
      {"health not a number", {0, 0, nan, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"experience infinite", {0, 0, 50, 0, 0, 0, 0, inf, 1}, {0, 0, 50, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    const Record r = CheckedRecord(c.stored, 9);
    // NaN equals nothing, itself included, so one that slipped through the check would fail here.
    EXPECT_FLOAT_EQ(r.health, c.loaded.health) << c.name;
    EXPECT_EQ(r.skin, c.loaded.skin) << c.name;
    EXPECT_EQ(r.color1, c.loaded.color1) << c.name;
    EXPECT_EQ(r.color2, c.loaded.color2) << c.name;
    EXPECT_EQ(r.color3, c.loaded.color3) << c.name;
    EXPECT_FLOAT_EQ(r.experience, c.loaded.experience) << c.name;
    EXPECT_EQ(r.level, c.loaded.level) << c.name;
  }
  // Infinity must end as 0 just as NaN does, not as a huge but accepted health.
  EXPECT_FLOAT_EQ(CheckedHealth(inf), 0);
}

}  // namespace
}  // namespace tf
