// Pictures of the race at 540x960, drawn through a hidden GL window (SDL's offscreen driver):
// the intro with both players' jewels, play with one player's cells lit, and the end screen,
// held against tests/golden/screens/gemfall_*.png (rewritten with TF_UPDATE_GOLDEN=1). Skipped
// where no GL context can be made.
#include "tests/games/gemfall/GemfallTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ImageCompare.h"

#include <string>

namespace tf::gftest {
namespace {

class GemfallGolden : public GemfallSceneTest {
 protected:
  GemfallGolden() : GemfallSceneTest(20261223) {}
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
    GemfallSceneTest::SetUp();
  }
  // The frame last drawn against tests/golden/screens/<name>.png.
  void Golden(const std::string& name) {
    TakeGoldenPicture(name);
  }
  bool GuiIs(const char* state) {
    return view->inGameGUI->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
};

TEST_F(GemfallGolden, IntroPlayWithLitCellsAndTheEndScreen) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Frames(30);  // the countdown's "3" with both rows of intro jewels and their captions
  Golden("gemfall_intro");

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 5));
  ASSERT_TRUE(FramesUntil([&] { return GuiIs("Idle"); }, 120));
  Frames(60);  // the jewels have glided in
  // A few touches from both ends, then the bottom player shows their jewels.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{4, 6}, std::pair{2, 2}, std::pair{3, 5}}) TapCell(1, x, y);
  view->redScore = 17;
  view->yellowScore = 26;
  Frames(40);
  script->Tap(script->NextFrame(), 5, ButtonPoint(1));
  Frames(6);
  ASSERT_GT(LitCount(), 0);
  Golden("gemfall_play");

  view->yellowScore = 40;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  Golden("gemfall_end");
}

}  // namespace
}  // namespace tf::gftest
