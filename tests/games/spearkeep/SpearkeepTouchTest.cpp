// Both players at once on the real button panels, with scripted fingers and the mouse: the
// panels' canvas lets every finger press its own button, a held Defend holds while the other
// player plays, and a finger parked with Shift holds Defend for the mouse's other hand.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"

#include "engine/input/KeyCode.h"

namespace tf::sktest {
namespace {

using SpearkeepTouchTest = SpearkeepSceneTest;

TEST_F(SpearkeepTouchTest, BothAttacksPressedInOneFrameSendBothSoldiers) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  const int f = script->NextFrame();
  script->TouchDown(f, 11, ButtonPoint(1, "Attack"));
  script->TouchDown(f, 12, ButtonPoint(2, "Attack"));
  Frames(1);
  std::vector<SK_Soldier*> soldiers = Soldiers();
  ASSERT_EQ(soldiers.size(), 2u);
  int atTwo = 0, atOne = 0;
  for (SK_Soldier* s : soldiers) (s->enemyTower.Get() == &Two().transform() ? atTwo : atOne)++;
  EXPECT_EQ(atTwo, 1);
  EXPECT_EQ(atOne, 1);
  // A press on a button is no tap on a tower: the panels lie clear of both.
  EXPECT_TRUE(Spears().empty());
  script->TouchUp(script->NextFrame(), 11, ButtonPoint(1, "Attack"));
  script->TouchUp(script->NextFrame(), 12, ButtonPoint(2, "Attack"));
  Frames(1);
}

TEST_F(SpearkeepTouchTest, OneHoldsDefendWhileTheOtherAttacksAndTheShieldStaysUpUntilThatFingerLifts) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  const Vector2 defend = ButtonPoint(1, "Defend");
  script->TouchDown(script->NextFrame(), 21, defend);
  ASSERT_TRUE(FramesUntil([&] { return One().IsShielded(); }, 5));
  for (int i = 0; i < 3; ++i) {
    script->Tap(script->NextFrame(), 22, ButtonPoint(2, "Attack"));
    for (int k = 0; k < 20; ++k) {
      Frames(1);
      ASSERT_TRUE(One().IsShielded()) << "tap " << i << ", frame " << k;
    }
  }
  EXPECT_EQ(Soldiers().size(), 3u);
  EXPECT_FALSE(Two().isDefending);

  script->TouchUp(script->NextFrame(), 21, defend);
  Frames(1);
  EXPECT_FALSE(One().isDefending);
  EXPECT_TRUE(FramesUntil([&] { return !One().IsShielded(); }, 19)) << "the last period ends";
}

TEST_F(SpearkeepTouchTest, AFingerParkedWithShiftOnDefendHoldsItWhileTheMouseClicksTheOtherAttack) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  const Vector2 defend = ButtonPoint(2, "Defend");
  const Vector2 attack = ButtonPoint(1, "Attack");
  int f = script->NextFrame();
  script->Pointer(f, defend).MouseDown(f, 0, defend);
  script->KeyDown(f + 2, KeyCode::LeftShift).MouseUp(f + 3, 0, defend).KeyUp(f + 4, KeyCode::LeftShift);
  Frames(6);
  EXPECT_TRUE(Two().isDefending) << "parked on Defend";
  EXPECT_TRUE(Two().IsShielded());

  f = script->NextFrame();
  script->Pointer(f, attack).Click(f + 1, 0, attack);
  Frames(4);
  EXPECT_EQ(Soldiers().size(), 1u);
  EXPECT_TRUE(Two().isDefending) << "the parked finger still holds";
  EXPECT_TRUE(Two().IsShielded());

  // Shift and a press on the parked finger take it back; letting go lifts it.
  f = script->NextFrame();
  script->Pointer(f, defend).KeyDown(f, KeyCode::LeftShift).MouseDown(f + 1, 0, defend).KeyUp(f + 2, KeyCode::LeftShift);
  script->MouseUp(f + 3, 0, defend);
  Frames(5);
  EXPECT_FALSE(Two().isDefending);
}

}  // namespace
}  // namespace tf::sktest
