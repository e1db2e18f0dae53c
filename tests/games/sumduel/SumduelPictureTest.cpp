// Pictures of the duel for a person to look at: the intro, a round in play, the cups and the end
// screen, drawn through a hidden GL window (SDL's offscreen driver) and written as sumduel_*.png
// next to the test program (TF_TEST_BIN), else under the temporary folder's
// twentyfold-pictures. Skipped where no GL context can be made. The checks only pin that each
// picture is drawn and is not one flat colour.
#include "tests/games/sumduel/SumduelTestSupport.h"

#include "shell/views/SharedGUI.h"
#include "tests/support/Contrast.h"

namespace tf::sdtest {
namespace {

class SumduelPictureTest : public SumduelSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    SumduelSceneTest::SetUp();
  }
};

TEST_F(SumduelPictureTest, DuelInPlayAndTheEndScreen) {
  EnterDuel();
  Frames(40);
  EXPECT_GT(DrawPicture("sumduel_intro.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));
  Answer(false, true);
  Answer(false, true);
  Answer(true, false);
  // Mid-change: the bottom player has just answered right, the top one wrongly.
  Tap(1, ScreenOf(AnswerButton(false, true)));
  Tap(2, ScreenOf(AnswerButton(true, false)));
  Frames(3);
  EXPECT_GT(DrawPicture("sumduel_duel.png"), 8);

  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));
  EXPECT_GT(DrawPicture("sumduel_duel_idle.png"), 8);

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 60 * 40));
  Frames(20);
  EXPECT_GT(DrawPicture("sumduel_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("sumduel_endgame.png"), 4);
}

// The measure itself: WCAG 2.1 ratios of known pairs.
TEST(ContrastRatioTest, KnownPairs) {
  EXPECT_NEAR(test::ContrastRatio(Colors::black, Colors::white), 21.0, 1e-6);
  EXPECT_NEAR(test::ContrastRatio(Colors::white, Colors::white), 1.0, 1e-9);
  const Color grey(0x76 / 255.0f, 0x76 / 255.0f, 0x76 / 255.0f, 1);  // the lightest grey that passes on white
  EXPECT_NEAR(test::ContrastRatio(grey, Colors::white), 4.54, 0.01);
  EXPECT_NEAR(test::ContrastRatio(Colors::white, grey), test::ContrastRatio(grey, Colors::white), 1e-12);
}

// The duel's end screen keeps both halves white; what a player must read or tap on it stands
// out against what is behind it: the round wins and their caption on each half, the buttons
// and their captions.
TEST_F(SumduelPictureTest, EndScreenTextAndButtonsStandOutOnTheWhiteHalves) {
  StartPlay();
  Answer(false, true);
  view->time = view->GetMaxPlayTime();
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  const Camera& camera = *controller->sharedGUI->mainCamera;
  const std::string e2 = "SharedGUI/TwoPlayerEndGame/EndGame/Panel/";
  struct Element {
    std::string path;
    double least;
    bool ownOnly;
  };
  const Element elements[] = {
      {e2 + "Sides/Bottom/Background/BottomDigit1/Glyph", test::kTextContrast, false},
      {e2 + "Sides/Top/Background/TopDigit1/Glyph", test::kTextContrast, false},
      {e2 + "Sides/Bottom/Caption/Text", test::kTextContrast, false},
      {e2 + "Sides/Top/Caption/Text", test::kTextContrast, false},
      {e2 + "Middle/Buttons/Replay/Button", test::kControlContrast, true},
      {e2 + "Middle/Buttons/Menu/Button", test::kControlContrast, true},
      {e2 + "Middle/Buttons/Next", test::kControlContrast, true},
      {e2 + "Middle/Buttons/Replay/Label/Text", test::kTextContrast, false},
      {e2 + "Middle/Buttons/Next/Caption/Label/Text", test::kTextContrast, false},
  };
  // The halves stay white, as the duel asks.
  const test::Picture picture = TakePicture("sumduel_endgame_contrast.png");
  ASSERT_TRUE(picture.read);
  EXPECT_GT(test::RelativeLuminance(picture.At(20, 20)), 0.9);
  EXPECT_GT(test::RelativeLuminance(picture.At(20, picture.height - 20)), 0.9);
  for (const Element& e : elements) {
    GameObject* o = GameObject::Find(e.path);
    ASSERT_NE(o, nullptr) << e.path;
    const test::ElementContrast c = test::MeasureContrast(world, *render, camera, *o, e.ownOnly);
    ASSERT_TRUE(c.measured) << e.path << " draws nothing of its own";
    EXPECT_GE(c.ratio, e.least) << e.path << ": " << test::Describe(c);
  }
}

}  // namespace
}  // namespace tf::sdtest
