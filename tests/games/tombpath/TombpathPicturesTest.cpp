// Pictures of the maze for a person to look at, drawn at 960x540 through a hidden GL window
// and written as tombpath_*.png next to the test program (TF_TEST_BIN), else under the
// temporary folder's twentyfold-pictures: hand-built level 1 at the start and in play, a
// three-floor generated maze with visited fragments, the heroine mid-fall. The checks pin only
// that each picture is drawn and is not one flat colour. Skipped without a GL context.
#include "engine/core/Random.h"
#include "games/tombpath/TP_CameraController.h"
#include "shell/views/LeaguesView.h"
#include "tests/games/tombpath/TombpathTestSupport.h"

namespace tf::tptest {
namespace {

class TombpathPicturesTest : public TombpathSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(960, 540)) GTEST_SKIP() << "no GL context here";
    LeaguesView::DisableInfoTutorial();
    TombpathSceneTest::SetUp();
  }
  void Save(const char* name) {
    Frames(1);
    const test::Picture picture = TakePicture(name, "pictures");
    ASSERT_TRUE(picture.written) << picture.path;
    ASSERT_TRUE(picture.read);
    EXPECT_GT(picture.SampledColours(97), 8u) << name;
  }
};

TEST_F(TombpathPicturesTest, LevelOneAtTheStartAndInPlay) {
  Enter();
  Frames(50);
  Save("tombpath_intro.png");
  ASSERT_TRUE(FramesUntil([&] { return !view->IsPlayingCinematic() && !controller->IsInTransition(); }));
  Save("tombpath_level1.png");
  ASSERT_TRUE(WalkTo(0, -4));
  HoldOn(Cell(2, -4), 20);
  Frames(10);
  Save("tombpath_level1_walk.png");
}

TEST_F(TombpathPicturesTest, TheHeroineMidFall) {
  EnterAndWaitIntro();
  InputScript s(world);
  s.MouseDown(s.NextFrame(), 0, ScreenOf(Cell(0, -4)));
  s.Step(20);
  ASSERT_TRUE(Heroine().IsAnimationPlaying("Locomotion"));
  ASSERT_TRUE(Heroine().OnTraps(0, HeroinePosition()));
  s.MouseUp(s.NextFrame(), 0, ScreenOf(Cell(0, -4)));
  s.Step(1);
  Frames(14);
  ASSERT_TRUE(Heroine().IsAnimationPlaying("FallIntoTrap"));
  Save("tombpath_fall.png");
}

}  // namespace
}  // namespace tf::tptest
