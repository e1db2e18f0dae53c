// Pictures of the duel for a person to look at: the intro, a round in play, the cups and the end
// screen, drawn through a hidden GL window (SDL's offscreen driver) and written as sumduel_*.png
// next to the test program (TF_TEST_BIN), else under the temporary folder's
// twentyfold-pictures. Skipped where no GL context can be made. The checks only pin that each
// picture is drawn and is not one flat colour.
#include "tests/games/sumduel/SumduelTestSupport.h"

#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace tf::sdtest {
namespace {

class SumduelPictureTest : public SumduelSceneTest {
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
    SumduelSceneTest::SetUp();
  }
  // Draws a frame and writes it; returns how many distinct colours a coarse grid saw.
  int Picture(const std::string& name) {
    Frames(1);
    RenderModule* render = world.GetModule<RenderModule>();
    EXPECT_NE(render, nullptr);
    if (!render) return 0;
    // Next to the test program, else in the temporary folder (never into the source tree).
    const char* bin = std::getenv("TF_TEST_BIN");
    const std::filesystem::path dir =
        bin && *bin ? std::filesystem::path(bin) : std::filesystem::temp_directory_path() / "twentyfold-pictures";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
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

TEST_F(SumduelPictureTest, DuelInPlayAndTheEndScreen) {
  EnterDuel();
  Frames(40);
  EXPECT_GT(Picture("sumduel_intro.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));
  Answer(false, true);
  Answer(false, true);
  Answer(true, false);
  // Mid-change: the bottom player has just answered right, the top one wrongly.
  Tap(1, ScreenOf(AnswerButton(false, true)));
  Tap(2, ScreenOf(AnswerButton(true, false)));
  Frames(3);
  EXPECT_GT(Picture("sumduel_duel.png"), 8);

  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));
  EXPECT_GT(Picture("sumduel_duel_idle.png"), 8);

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 60 * 40));
  Frames(20);
  EXPECT_GT(Picture("sumduel_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(Picture("sumduel_endgame.png"), 4);
}

}  // namespace
}  // namespace tf::sdtest
