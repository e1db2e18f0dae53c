// The siege's rules alone: which tower a wave takes, when waves and shovels come, the colour and
// decoration draws, the tutorial's frame windows, the fuse, and what free fingers take.
#include "games/balloonsiege/BS_SiegeRules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tf::siege {

// Found by GoogleTest next to the type, for readable failures.
void PrintTo(const GrabAction& a, std::ostream* os);
void PrintTo(const GrabAction& a, std::ostream* os) {
  // The last name covers every remaining kind, so a kind added to the enum needs its own arm here.
  const char* kind = a.kind == GrabAction::Kind::Take       ? "Take"
                     : a.kind == GrabAction::Kind::DropDead ? "DropDead"
                                                            : "DropAndDestroy";
  *os << kind << "(slot " << a.slot << ", piece " << a.piece << ")";
}

namespace {

// One character per tower, index 0 first: '1' stands, anything else is down. "11000" gives five
// towers with 0 and 1 standing, and "" a castle with none.
std::vector<bool> Castle(const char* pattern) {
  std::vector<bool> out;
  for (const char* c = pattern; *c; ++c) out.push_back(*c == '1');
  return out;
}

TEST(SiegeCastleRules, WavesTakeTheHighestStandingTowerAndComeWhileEitherCastleHasTwo) {
  struct Case {
    const char* castle;
    int highest;
  } cases[] = {{"11111", 4}, {"11110", 3}, {"10101", 4}, {"11011", 4}, {"11000", 1}, {"10000", 0}, {"00000", -1}, {"", -1}};
  // The answer is an index, not a count, and gaps below do not matter: "11011" gives 4 with tower
  // 2 down. -1 means none stands.
  for (const Case& c : cases) EXPECT_EQ(HighestStanding(Castle(c.castle)), c.highest) << c.castle;

  // Both castles at one tower (or less): no wave; one castle at two is enough.
  EXPECT_FALSE(IsWaveEnabled(1, 1));
  EXPECT_FALSE(IsWaveEnabled(0, 1));
  EXPECT_TRUE(IsWaveEnabled(2, 1));
  EXPECT_TRUE(IsWaveEnabled(1, 2));
  // A fallen castle does not stop the waves while the other still has two towers.
  EXPECT_TRUE(IsWaveEnabled(5, 0));

  EXPECT_FLOAT_EQ(CastleHealth(3, 5), 0.6f);
  EXPECT_FLOAT_EQ(CastleHealth(0, 5), 0.0f);
  // Zero of zero must give 0, not the NaN a plain division would.
  EXPECT_FLOAT_EQ(CastleHealth(0, 0), 0.0f) << "a castle without towers counts as fallen";
  // Shovels only once some tower is down.
  EXPECT_EQ(ResourceLocalChance(CastleHealth(5, 5), CastleHealth(5, 5)), 0.0f);
  // The chance is all or nothing: one lost tower in either castle (4 of 5, health 0.8) already
  // gives 1.
  EXPECT_EQ(ResourceLocalChance(CastleHealth(4, 5), CastleHealth(5, 5)), 1.0f);
  EXPECT_EQ(ResourceLocalChance(CastleHealth(5, 5), CastleHealth(0, 5)), 1.0f);
}

TEST(SiegeDraws, ColourIndexRoundsHalvesToEvenAndPicksStayInRange) {
  struct Case {
    float u;
    int count;
    int index;
  } colours[] = {
      {0.0f, 6, 0}, {1.0f, 6, 5}, {0.5f, 6, 2},   // 2.5 rounds to 2
      {0.7f, 6, 4},                              // 3.5 rounds to 4
      {0.09f, 6, 0}, {0.11f, 6, 1}, {0.5f, 1, 0}, {0.3f, 0, -1},
  };
  // The results fit u times (count - 1), rounded: 0.09 of 6 is 0.45, so 0, and 0.11 is 0.55, so 1.
  // The first and last colours thus get half the share of the others. No colours give -1.
  for (const Case& c : colours) EXPECT_EQ(BalloonColorIndex(c.u, c.count), c.index) << c.u << " of " << c.count;

  // Here the results fit u times count rounded down, which gives equal shares. u = 1 would land
  // one past the end (2 of 2), so it is held to the last index.
  Case picks[] = {{0.0f, 2, 0}, {0.49f, 2, 0}, {0.5f, 2, 1}, {1.0f, 2, 1}, {1.0f, 1, 0}, {0.5f, 0, -1}};
  for (const Case& c : picks) EXPECT_EQ(PickIndex(c.u, c.count), c.index) << c.u << " of " << c.count;
}

TEST(SiegeTutorialRules, PiecesDummiesAndHoldStatesByFrame) {
  struct Case {
    float frame;
    TutorialPiece create;
    TutorialPiece dummy;
    // Empty while the tutorial leaves the fuse alone, 0 to stop it, 1 to let it run.
    std::optional<int> hold;
  } cases[] = {
      {144.5f, TutorialPiece::None, TutorialPiece::Balloon, std::nullopt},
      {145, TutorialPiece::Balloon, TutorialPiece::Balloon, std::nullopt},
      {154.5f, TutorialPiece::Balloon, TutorialPiece::Balloon, std::nullopt},
      {155, TutorialPiece::None, TutorialPiece::Balloon, std::nullopt},
      {270, TutorialPiece::Shovel, TutorialPiece::None, std::nullopt},  // on no dummy at exactly 270
      {279.5f, TutorialPiece::Shovel, TutorialPiece::Shovel, std::nullopt},
      {280, TutorialPiece::None, TutorialPiece::Shovel, std::nullopt},
      {380, TutorialPiece::None, TutorialPiece::None, std::nullopt},
      {382, TutorialPiece::BigBalloon, TutorialPiece::None, std::nullopt},
      {382.5f, TutorialPiece::BigBalloon, TutorialPiece::BigBalloon, std::nullopt},
      {392, TutorialPiece::None, TutorialPiece::BigBalloon, std::nullopt},
      {411.5f, TutorialPiece::None, TutorialPiece::BigBalloon, std::nullopt},
      {412, TutorialPiece::None, TutorialPiece::BigBalloon, 0},
      {459.5f, TutorialPiece::None, TutorialPiece::BigBalloon, 0},
      {460, TutorialPiece::None, TutorialPiece::BigBalloon, 1},
      {500, TutorialPiece::None, TutorialPiece::BigBalloon, 0},
      {525, TutorialPiece::None, TutorialPiece::BigBalloon, 1},
      {900, TutorialPiece::None, TutorialPiece::BigBalloon, 1},
  };
  // A creation window includes its first frame and excludes its end: 145 creates the balloon, 155
  // no longer does. The dummies for the shovel and the big balloon appear only after 270 and 382,
  // so at exactly those frames the piece is created with no dummy. From 412 the hold state
  // alternates, changing at 460, 500 and 525.
  for (const Case& c : cases) {
    EXPECT_EQ(TutorialPieceToCreate(c.frame), c.create) << "frame " << c.frame;
    EXPECT_EQ(TutorialDummyAt(c.frame), c.dummy) << "frame " << c.frame;
    EXPECT_EQ(TutorialHoldState(c.frame), c.hold) << "frame " << c.frame;
  }
}

TEST(SiegeFuseRules, HeldStopsTheFuseTheTutorialOverridesAndTheGlowFollows) {
  // The second argument is the tutorial's hold state, with -1 for no say; only then does the
  // finger decide.
  EXPECT_EQ(FuseSpeed(false, -1), 1.0f);
  EXPECT_EQ(FuseSpeed(true, -1), 0.0f);
  EXPECT_EQ(FuseSpeed(true, 1), 1.0f) << "the tutorial's running state wins over a finger";
  EXPECT_EQ(FuseSpeed(false, 0), 0.0f);

  // The glow heads for 1 while the fuse is stopped and for 0 while it runs. A step of 0.1 x 5
  // covers half the way; zero frame time leaves it unchanged.
  EXPECT_FLOAT_EQ(FuseGlow(0.0f, 0.0f, 0.1f), 0.5f) << "towards 1 by frame time x 5";
  EXPECT_FLOAT_EQ(FuseGlow(1.0f, 1.0f, 0.1f), 0.5f);
  EXPECT_FLOAT_EQ(FuseGlow(0.2f, 0.0f, 1.0f), 1.0f) << "the lerp clamps";
  EXPECT_FLOAT_EQ(FuseGlow(0.4f, 1.0f, 0.0f), 0.4f);
}

using Kind = GrabAction::Kind;

constexpr PieceKind B = PieceKind::Balloon, L = PieceKind::LargeBalloon, R = PieceKind::Resource,
                    N = PieceKind::None;

struct GrabCase {
  const char* name;
  // A slot reads as touched kind, touched piece, held piece, finger id, with -1 for no piece. {B,
  // 7, -1, 0} is finger 0 touching balloon 7 with nothing held. Slots a case leaves out must cause
  // no action.
  std::array<GrabSlot, kFingerSlots> slots;
  // The id of the finger on the quit button, or -1 for none.
  int quit;
  // Each action names a slot by its place in the array; a drop names the holder's slot, not the
  // toucher's.
  std::vector<GrabAction> actions;
};

TEST(SiegeGrabRules, WhatFreeFingersTake) {
  const GrabCase cases[] = {
      {"a free finger takes the piece it touches",
       {{{B, 7, -1, 0}, {L, 8, -1, 1}, {R, 9, -1, 2}}}, -1,
       {{Kind::Take, 0, 7}, {Kind::Take, 1, 8}, {Kind::Take, 2, 9}}},
      {"a finger that holds something takes nothing more",
       {{{B, 7, 3, 0}}}, -1, {}},
      {"the finger holding the quit button takes nothing, the others do",
       {{{B, 7, -1, 0}, {R, 9, -1, 1}}}, 0, {{Kind::Take, 1, 9}}},
      {"the quit answer is compared with finger ids, not slot places",
       {{{B, 7, -1, 3}, {R, 9, -1, 1}}}, 1, {{Kind::Take, 0, 7}}},
      {"a held big balloon touched by another finger is dropped dead and not taken",
       {{{N, -1, 8, 0}, {L, 8, -1, 1}}}, -1, {{Kind::DropDead, 0, 8}}},
      {"a held shovel touched by another finger is dropped dead and not taken",
       {{{R, 9, 9, 0}, {R, 9, -1, 1}}}, -1, {{Kind::DropDead, 0, 9}}},
      {"a held balloon touched by another finger is dropped uncapped and destroyed, ending the pass",
       {{{N, -1, 7, 0}, {B, 7, -1, 1}, {R, 9, -1, 2}}}, -1, {{Kind::DropAndDestroy, 0, 7}}},
      {"slots before the balloon's toucher still act",
       {{{R, 9, -1, 0}, {N, -1, 7, 1}, {B, 7, -1, 2}}}, -1,
       {{Kind::Take, 0, 9}, {Kind::DropAndDestroy, 1, 7}}},
      {"two free fingers on one piece: the first takes it, the second drops it dead again",
       {{{L, 8, -1, 0}, {L, 8, -1, 1}}}, -1, {{Kind::Take, 0, 8}, {Kind::DropDead, 0, 8}}},
      {"two free fingers on one balloon: the first takes it, the second destroys it",
       {{{B, 7, -1, 0}, {B, 7, -1, 1}}}, -1, {{Kind::Take, 0, 7}, {Kind::DropAndDestroy, 0, 7}}},
      {"a slot released earlier in the pass is free for a later toucher",
       {{{N, -1, 8, 0}, {L, 8, -1, 1}, {L, 8, -1, 2}}}, -1, {{Kind::DropDead, 0, 8}, {Kind::Take, 2, 8}}},
  };
  // The lists must match in order, because slots are handled in turn and each sees what earlier
  // ones changed. In the last case slot 1 makes slot 0 drop piece 8, so slot 2 finds it free and
  // takes it. A destroyed balloon ends the pass, so a shovel touched by a later slot stays
  // untaken.
  for (const GrabCase& c : cases) EXPECT_EQ(DecideGrabs(c.slots, c.quit), c.actions) << c.name;
}

}  // namespace
}  // namespace tf::siege
