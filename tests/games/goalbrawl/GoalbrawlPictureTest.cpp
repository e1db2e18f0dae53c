// Pictures of the duel for a person to look at: the table in play with balls and lit lamps, and
// the end screen, drawn through a hidden GL window (SDL's offscreen driver) and written next to
// the test program as goalbrawl_*.png. Skipped where no GL context can be made. The checks only
// pin that each picture is drawn and is not one flat colour.
#include "tests/games/goalbrawl/GoalbrawlTestSupport.h"

#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "tests/support/Contrast.h"

namespace tf::gbtest {
namespace {

class GoalbrawlPictureTest : public GoalbrawlSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    GoalbrawlSceneTest::SetUp();
  }
};

TEST_F(GoalbrawlPictureTest, TableInPlayAndTheEndScreen) {
  StartPlay();
  Frames(240);  // the spawner fills the table, the floodlights come on
  for (int i = 0; i < 3; ++i) view->OnRedScore();
  for (int i = 0; i < 5; ++i) view->OnBlueScore();
  // Two fingers carry a ball each.
  std::vector<GameObject*> bodies = Bodies();
  ASSERT_GE(bodies.size(), 2u);
  script->TouchDown(script->NextFrame(), 1, ScreenOf(bodies[0]->transform().position()));
  script->TouchDown(script->NextFrame(), 2, ScreenOf(bodies[1]->transform().position()));
  Frames(3);
  EXPECT_GT(DrawPicture("goalbrawl_play.png"), 12);
  script->TouchUp(script->NextFrame(), 1, ScreenOf(bodies[0]->transform().position()));
  script->TouchUp(script->NextFrame(), 2, ScreenOf(bodies[1]->transform().position()));
  Frames(2);

  while (view->redScore < GoalbrawlView::kGoalsToWin) view->OnRedScore();
  Frames(20);
  EXPECT_GT(DrawPicture("goalbrawl_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("goalbrawl_endgame.png"), 4);
}

TEST_F(GoalbrawlPictureTest, Tutorial) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  Frames(45);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_1.png"), 8);
  Frames(90);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_2.png"), 8);
  Frames(160);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_3.png"), 8);
  Frames(140);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_4.png"), 8);
}

// What the players must read or find during the duel stands out against what is behind it:
// the intro's countdown digits (the game tints their discs in its own cream), each side's name
// in its gate box, and the fill of the hold-to-quit button while a finger holds it.
TEST_F(GoalbrawlPictureTest, CountdownAndQuitFillStandOut) {
  PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Intro);
  Frames(20);  // "3"
  const Camera& overlay = *controller->sharedGUI->mainCamera;
  for (const char* side : {"Bottom", "Top"}) {
    GameObject* three = GameObject::Find(std::string("SharedGUI/TwoPlayerIntro/Model/") + side + "/Three");
    ASSERT_NE(three, nullptr) << side;
    ASSERT_TRUE(three->activeInHierarchy()) << side;
    const test::ElementContrast c = test::MeasureContrast(world, *render, overlay, *three);
    ASSERT_TRUE(c.measured) << side;
    EXPECT_GE(c.ratio, test::kTextContrast) << side << " countdown: " << test::Describe(c);
  }

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  Frames(30);
  for (const char* label : {"Player1", "Player2"}) {  // the names in each gate's box
    GameObject* o = GameObject::Find(label);
    ASSERT_NE(o, nullptr) << label;
    const test::ElementContrast c = test::MeasureContrast(world, *render, *view->mainCamera, *o);
    ASSERT_TRUE(c.measured) << label;
    EXPECT_GE(c.ratio, test::kTextContrast) << label << ": " << test::Describe(c);
  }
  const Vector2 button = ScreenOf(view->appQuitButton->transform().position());
  script->TouchDown(script->NextFrame(), 1, button);
  Frames(40);  // about half of the hold
  GameObject* fill = GameObject::Find("Goalbrawl/QuitButton/Fill");
  ASSERT_NE(fill, nullptr);
  const test::ElementContrast c = test::MeasureContrast(world, *render, *view->mainCamera, *fill);
  ASSERT_TRUE(c.measured);
  EXPECT_GE(c.ratio, test::kControlContrast) << "hold-to-quit fill: " << test::Describe(c);
  script->TouchUp(script->NextFrame(), 1, button);
  Frames(1);
}

}  // namespace
}  // namespace tf::gbtest
