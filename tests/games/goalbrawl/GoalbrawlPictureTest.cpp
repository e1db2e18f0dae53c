// Pictures of the duel for a person to look at: the table in play with balls and lit lamps, and
// the end screen, drawn through a hidden GL window (SDL's offscreen driver) and written next to
// the test program as goalbrawl_*.png. Skipped where no GL context can be made. The checks only
// pin that each picture is drawn and is not one flat colour.
#include "tests/games/goalbrawl/GoalbrawlTestSupport.h"

#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"

#include <cstdlib>
#include <set>

namespace tf::gbtest {
namespace {

class GoalbrawlPictureTest : public GoalbrawlSceneTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc d;
    d.hidden = true;
    d.vsync = false;
    d.width = 540;
    d.height = 960;
    window = Window::Create(d);
    if (!window) GTEST_SKIP() << "no GL context here";
    context = ModuleContext{false, window.get()};
    GoalbrawlSceneTest::SetUp();
  }

  // Draws a frame and writes it; returns how many distinct colours a coarse grid saw.
  int Picture(const std::string& name) {
    Frames(1);
    RenderModule* render = world.GetModule<RenderModule>();
    EXPECT_NE(render, nullptr);
    if (!render) return 0;
    const char* dir = std::getenv("TF_TEST_BIN");
    const std::string path = std::string(dir ? dir : ".") + "/" + name;
    EXPECT_TRUE(render->CaptureScreenshot(path)) << path;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!render->ReadPixels(px, w, h)) return 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < h; y += 16)
      for (int x = 0; x < w; x += 16) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      }
    return static_cast<int>(colours.size());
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
  EXPECT_GT(Picture("goalbrawl_play.png"), 12);
  script->TouchUp(script->NextFrame(), 1, ScreenOf(bodies[0]->transform().position()));
  script->TouchUp(script->NextFrame(), 2, ScreenOf(bodies[1]->transform().position()));
  Frames(2);

  while (view->redScore < GoalbrawlView::kGoalsToWin) view->OnRedScore();
  Frames(20);
  EXPECT_GT(Picture("goalbrawl_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(Picture("goalbrawl_endgame.png"), 4);
}

TEST_F(GoalbrawlPictureTest, Tutorial) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  Frames(45);
  EXPECT_GT(Picture("goalbrawl_tutorial_1.png"), 8);
  Frames(90);
  EXPECT_GT(Picture("goalbrawl_tutorial_2.png"), 8);
  Frames(160);
  EXPECT_GT(Picture("goalbrawl_tutorial_3.png"), 8);
  Frames(140);
  EXPECT_GT(Picture("goalbrawl_tutorial_4.png"), 8);
}

}  // namespace
}  // namespace tf::gbtest
