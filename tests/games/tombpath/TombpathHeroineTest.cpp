// The heroine on hand-built level 1: she walks to the held cell at 4 units a second, walls
// stop her body, and touches during the opening cinematic, in the buttons' corners or on her
// own cell neither move her nor drop a marker; a zero step leaves her facing where she was.
#include "engine/physics/Rigidbody.h"
#include "games/tombpath/TP_Destination.h"
#include "tests/games/tombpath/TombpathTestSupport.h"

namespace tf::tptest {
namespace {

class TombpathHeroineTest : public TombpathSceneTest {
 protected:
  int Markers() const { return static_cast<int>(world.FindObjectsOfType<TP_Destination>().size()); }
};

TEST_F(TombpathHeroineTest, SheWalksToTheHeldCellAtFourUnitsASecond) {
  EnterAndWaitIntro();
  InputScript s(world);
  s.MouseDown(s.NextFrame(), 0, ScreenOf(Cell(0, -4)));
  s.Step(1);
  EXPECT_EQ(Heroine().destination, Cell(0, -4)) << "the touched cell's centre";
  EXPECT_EQ(Markers(), 1);
  s.Step(30);
  const float walked = Distance(HeroinePosition(), Cell(0, 0));
  EXPECT_GT(walked, 1.2f);
  EXPECT_LT(walked, 2.1f) << "4 units a second, after a step or two to start";
  EXPECT_TRUE(Heroine().IsAnimationPlaying("Locomotion"));
  s.MouseUp(s.NextFrame(), 0, ScreenOf(Cell(0, -4)));
  ASSERT_TRUE(FramesUntil([&] { return Distance(HeroinePosition(), Cell(0, -4)) < 0.05f; }, 300));
  // She faces the way she walked (-z).
  EXPECT_NEAR(Dot(Heroine().transform().forward(), Vector3(0, 0, -1)), 1.0f, 1e-3f);
  EXPECT_EQ(Markers(), 0) << "the marker removes itself";
  ASSERT_TRUE(FramesUntil([&] { return Heroine().IsAnimationPlaying("Idle"); }, 200));
}

TEST_F(TombpathHeroineTest, AWallStopsHer) {
  EnterAndWaitIntro();
  // (2, 0) lies behind the wall at (1, 0).
  HoldOn(Cell(2, 0), 90);
  const Vector3 p = HeroinePosition();
  EXPECT_LT(p.x - Cell(0, 0).x, 0.3f) << "her body stops at the wall's face";
  EXPECT_NEAR(p.z, Cell(0, 0).z, 0.05f);
  EXPECT_NEAR(p.y, Cell(0, 0).y, 1e-4f) << "her height is locked";
}

TEST_F(TombpathHeroineTest, TouchesInTheIntroInTheButtonCornersOrOnHerOwnCellDoNotMoveHer) {
  Enter();
  ASSERT_TRUE(view->IsPlayingCinematic());
  HoldOn(Cell(0, -3), 20);
  EXPECT_LT(Distance(HeroinePosition(), Cell(0, 0)), 1e-4f) << "the opening cinematic";
  EXPECT_EQ(Markers(), 0);
  ASSERT_TRUE(FramesUntil([&] { return !view->IsPlayingCinematic() && !controller->IsInTransition(); }));

  // Top right beside the exit button, and bottom right by the coin counter.
  for (const Vector2 corner : {Vector2(868, 489), Vector2(950, 20), Vector2(880, 130)}) {
    HoldAtScreen(corner, 20);
    EXPECT_LT(Distance(HeroinePosition(), Cell(0, 0)), 1e-4f) << corner.x << ", " << corner.y;
  }
  EXPECT_EQ(Markers(), 0);

  // Her own cell: no marker, no step, no turn.
  Heroine().transform().SetRotation(Euler(0, 37, 0));
  Frames(1);
  HoldOn(Cell(0, 0), 20);
  EXPECT_EQ(Markers(), 0);
  EXPECT_LT(Distance(HeroinePosition(), Cell(0, 0)), 1e-4f);
  EXPECT_NEAR(Heroine().transform().eulerAngles().y, 37.0f, 0.01f);
  EXPECT_EQ(Heroine().Body()->velocity(), Vec3::zero);
}

}  // namespace
}  // namespace tf::tptest
