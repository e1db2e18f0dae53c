// Pictures of the duel for a person to look at: the split screen in play (both robots moving,
// rockets in flight, a crate knocked out) and the end screen, drawn through a hidden GL window
// and written next to the test program as gearduel_*.png. Skipped where no GL context can be
// made. The checks pin that each half shows its own player's colour where its controls are.
#include "tests/games/gearduel/GearduelTestSupport.h"

#include "engine/core/Transform.h"

namespace tf::gdtest {
namespace {

class GearduelPictureTest : public GearduelSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    GearduelSceneTest::SetUp();
  }
};

bool Reddish(const Color& c) { return c.r > c.b + 0.3f; }
bool Bluish(const Color& c) { return c.b > c.r + 0.2f; }

TEST_F(GearduelPictureTest, SplitScreenInPlayAndTheEndScreen) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  // The transition leaves a GL error pending on this driver; a read takes it away, so the
  // pictures below report only their own.
  TakePicture("gearduel_settle.png");
  const Vector2 bottomStick = ScreenCentre("GUI/BottomHUD/Joystick");
  const Vector2 topStick = ScreenCentre("GUI/TopHUD/Joystick");
  int f = script->NextFrame();
  script->TouchDown(f, 1, bottomStick).TouchMove(f + 2, 1, bottomStick + Vector2(50, 60));
  script->TouchDown(f, 2, topStick).TouchMove(f + 2, 2, topStick + Vector2(-40, -70));
  Frames(40);
  Bottom().Shoot();
  Top().Shoot();
  Frames(6);
  Top().Health = 55;
  Frames(2);
  const test::Picture play = TakePicture("gearduel_play.png");
  EXPECT_TRUE(play.written) << play.path;
  ASSERT_TRUE(play.read) << play.path;
  EXPECT_GT(play.GridColours(), 16);
  const Vector2 bottomFire = ScreenCentre("GUI/BottomHUD/Fire");
  const Vector2 topFire = ScreenCentre("GUI/TopHUD/Fire");
  // Below each button's label, as its player sees it.
  EXPECT_TRUE(Reddish(play.At(static_cast<int>(bottomFire.x), 960 - static_cast<int>(bottomFire.y) + 40)));
  EXPECT_TRUE(Bluish(play.At(static_cast<int>(topFire.x), 960 - static_cast<int>(topFire.y) - 40)));
  f = script->NextFrame();
  script->TouchUp(f, 1, bottomStick + Vector2(50, 60)).TouchUp(f, 2, topStick + Vector2(-40, -70));

  Top().Health = 0;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }));
  Frames(150);
  EXPECT_GT(DrawPicture("gearduel_end.png"), 8);
}

}  // namespace
}  // namespace tf::gdtest
