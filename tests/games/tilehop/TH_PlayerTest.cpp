// Tilehop's runner in the real scene: the held jump that cannot land for half a second, the
// tap that hops lower than a hold, the quit corner, the ground snap, the fall that ends the run
// once, and the global time scale with its pause and its reset for the menu.
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "tests/games/tilehop/TilehopTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tf::thtest {
namespace {

class TH_PlayerTest : public TilehopSceneTest {
 protected:
  void Press(Vector2 at) { script->MouseDown(script->NextFrame(), 0, at); }
  void Release() { script->MouseUp(script->NextFrame(), 0, Middle()); }
  // The highest the runner gets within `frames` frames.
  float PeakWithin(int frames) {
    float peak = runner->transform().position().y;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      peak = std::max(peak, runner->transform().position().y);
    }
    return peak;
  }
};

TEST_F(TH_PlayerTest, HeldJumpCannotLandForHalfASecondThoughTheGroundIsNear) {
  StartRun();
  Frames(5);
  ASSERT_TRUE(runner->isTouchingGround);
  Press(Middle());
  Frames(1);
  ASSERT_FALSE(runner->isTouchingGround);
  // Held down: keep the runner at the ground's height; it stays in the air until 0.5 s.
  bool landedEarly = false, landed = false;
  for (int i = 0; i < 45 && !landed; ++i) {
    Vector3 p = runner->transform().position();
    runner->transform().SetPosition(Vector3(p.x, 0.0f, p.z));
    Body().SetVelocity(Vector3(0, 0, TH_Player::kRunSpeed));
    const float airBefore = runner->timeInAir;
    Frames(1);
    if (runner->isTouchingGround) {
      landed = true;
      landedEarly = airBefore + 1.0f / 60.0f < TH_RunRules::kHeldJumpTime - 1e-4f;
    }
  }
  EXPECT_TRUE(landed) << "the held runner never landed once half a second had passed";
  EXPECT_FALSE(landedEarly);
  EXPECT_GE(runner->timeInAir, TH_RunRules::kHeldJumpTime);
}

TEST_F(TH_PlayerTest, TapHopsLowerThanAHoldAndTheQuitCornerNeverJumps) {
  StartRun();
  Frames(3);
  // The top-right corner is the quit corner.
  Press(Vector2(Screen::width() * 0.95f, Screen::height() * 0.95f));
  Frames(2);
  EXPECT_TRUE(runner->isTouchingGround);
  Release();
  Frames(2);
  const float ground = runner->transform().position().y;
  Press(Middle());
  Frames(4);
  Release();
  const float tap = PeakWithin(40) - ground;
  ASSERT_TRUE(runner->isTouchingGround) << "the tap's hop did not land";
  Press(Middle());
  const float hold = PeakWithin(60) - ground;
  EXPECT_GT(tap, 0.2f);
  EXPECT_GT(hold, tap * 2.0f) << "tap " << tap << ", hold " << hold;
}

TEST_F(TH_PlayerTest, OnTheGroundItsHeightFollowsTheGroundRay) {
  StartRun();
  Frames(3);
  ASSERT_FALSE(view->spawnedTiles.empty());
  TH_Tile* start = view->spawnedTiles.front().Get();
  Vector3 p = start->transform().localPosition();
  start->transform().SetLocalPosition(Vector3(p.x, p.y + 0.6f, p.z));  // a step up under the feet
  Frames(4);
  EXPECT_TRUE(runner->isTouchingGround);
  EXPECT_NEAR(runner->transform().position().y, 0.6f, 0.02f);
  start->transform().SetLocalPosition(Vector3(p.x, p.y - 0.4f, p.z));  // a step down
  Frames(6);
  EXPECT_TRUE(runner->isTouchingGround);
  EXPECT_NEAR(runner->transform().position().y, -0.4f, 0.02f);
}

TEST_F(TH_PlayerTest, ATriggerEndsTheRunOnce) {
  StartRun();
  const int levelBefore = view->Level();
  const int streakBefore = view->WinStreak();
  ASSERT_TRUE(RunIntoGap());
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(runner->falls, 1);
  EXPECT_TRUE(Body().isKinematic);
  EXPECT_TRUE(view->playerAnimator->GetBool("IsFalling"));
  const int streakAfter = view->WinStreak();
  EXPECT_EQ(streakAfter, std::min(-1, streakBefore - 1));
  // Further triggers change nothing.
  runner->OnTriggerEnter(*runner->gameObject().GetComponent<Collider>());
  Frames(2);
  EXPECT_EQ(runner->falls, 1);
  EXPECT_EQ(view->WinStreak(), streakAfter);
  EXPECT_EQ(view->Level(), levelBefore);
}

// The global time scale follows the distance; a pause (0) stays a pause; the run's end puts it
// back to 1, so the menu after a fast run runs at normal speed.
TEST_F(TH_PlayerTest, TimeScaleFollowsDistanceLeavesAPauseAndIsResetForTheMenu) {
  // Level 100: the goal lies past 2675, so the far jumps below stay inside the run.
  PlayerPrefs::SetInt("TH_Level", 100);
  view->LoadData();
  StartRun();
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  const auto jumpTo = [&](float z) {
    // The runner's own ground snap is queued for the next step: the jump replaces it.
    const Vector3 p = runner->transform().position();
    Body().MovePosition(Vector3(p.x, 0, z));
    Frames(1);
  };
  jumpTo(2700);
  EXPECT_NEAR(Time::timeScale(), 1.5f, 0.01f);
  EXPECT_NEAR(view->playerAnimator->GetFloat("RunSpeedMultiplier"), 0.9167f, 0.003f);
  Time::SetTimeScale(0);
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(1);
  jumpTo(3800);
  EXPECT_NEAR(Time::timeScale(), 1.7f, 1e-4f);
  runner->OnTriggerEnter(*runner->gameObject().GetComponent<Collider>());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  LeaveToMenu();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace tf::thtest
