// Touches on the real grid and the real panels: a touched group's points, coins, sound and
// effects; the mouse's press counting once with and without its own touch; both show-jewels
// buttons pressed in one frame; and a long run of touches from both ends that must keep the
// jewel objects in step with the grid's rules.
#include "tests/games/gemfall/GemfallTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputModule.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"

#include <random>
#include <string>

namespace tf::gftest {
namespace {

using GemfallTouchTest = GemfallSceneTest;
using Cell = GF_JewelGrid::Cell;

int Count(World& world, const std::string& name) {
  int n = 0;
  for (GameObject* root : world.RootObjects()) n += root->name() == name && !root->isTemplate() ? 1 : 0;
  return n;
}

// A group of `n` jewels of type 3 in row 2 from column 0 (n <= 6), of the given owner.
std::vector<std::pair<Cell, Jewel>> Row(int n, int owner) {
  std::vector<std::pair<Cell, Jewel>> cells;
  for (int x = 0; x < n; ++x) cells.push_back({{x, 2}, {3, owner}});
  return cells;
}

TEST_F(GemfallTouchTest, AGroupScoresForItsOwnerAndPaysOneCoinLessThanItsSizeTimesTheRewardFactor) {
  struct Case {
    int n;
    int owner;
    int score;
    int wednesdayCoins;  // reward factor 2
    int saturdayCoins;   // gold rush: 2.5, halves to the even neighbour
  };
  const Case cases[] = {{1, 1, 1, 0, 0}, {2, 2, 2, 2, 2}, {4, 1, 5, 6, 8}, {6, 2, 9, 10, 12}};
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  for (bool saturday : {false, true}) {
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, saturday ? 26 : 23, 15, 0, 0, DateTimeKind::Local));
    ASSERT_EQ(MainController::IsGoldRush(), saturday);
    for (const Case& c : cases) {
      Arrange(Row(c.n, c.owner));
      const int red = view->redScore, yellow = view->yellowScore, purse = controller->coinsCollected;
      TapCell(1, c.n - 1, 2);
      const int& scored = c.owner == 1 ? view->redScore : view->yellowScore;
      EXPECT_EQ(scored - (c.owner == 1 ? red : yellow), c.score) << c.n << " jewels";
      EXPECT_EQ((c.owner == 1 ? view->yellowScore : view->redScore), c.owner == 1 ? yellow : red) << "the other keeps";
      EXPECT_EQ(controller->coinsCollected - purse, saturday ? c.saturdayCoins : c.wednesdayCoins)
          << c.n << " jewels" << (saturday ? " on a Saturday" : "");
      EXPECT_TRUE(view->board.IsFull());
      view->redScore = 0;
      view->yellowScore = 0;
    }
  }
  WallClock::UseSystem();
}

TEST_F(GemfallTouchTest, ATakenGroupLightsItsCellsAndLeavesEffectsThatGoAfterASecond) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Arrange(Row(3, 2));
  const std::shared_ptr<Texture> picture = view->jewelGrid[0][2]->GetModelTexture();
  TapCell(1, 1, 2);
  EXPECT_EQ(Count(world, "GF_TakeManyFX(Clone)"), 3);
  EXPECT_EQ(Count(world, "GF_TakeSingleFX(Clone)"), 0);
  for (int x = 0; x < 3; ++x) {
    EXPECT_TRUE(IsLit(x, 2)) << x;
    EXPECT_EQ(view->backgroundGrid[x][2]->material()->mainTexture(), picture) << "the touched jewel's picture";
  }
  EXPECT_EQ(LitCount(), 3);
  Frames(30);
  EXPECT_EQ(Count(world, "GF_TakeManyFX(Clone)"), 3);
  Frames(31);
  EXPECT_EQ(Count(world, "GF_TakeManyFX(Clone)"), 0);

  // A lone jewel lights nothing and leaves the single effect.
  Arrange();
  TapCell(2, 5, 5);
  EXPECT_EQ(Count(world, "GF_TakeSingleFX(Clone)"), 1);
  EXPECT_EQ(Count(world, "GF_TakeManyFX(Clone)"), 0);
  EXPECT_EQ(LitCount(), 0);
}

TEST_F(GemfallTouchTest, AGroupAcrossTheCentreLineGoesWholeAndTheNewJewelsGlideInFromBothEdges) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Frames(120);  // the first jewels have settled
  Arrange({{{3, 2}, {2, 1}}, {{3, 3}, {2, 1}}, {{3, 4}, {2, 1}}, {{3, 5}, {2, 1}}});
  GF_Jewel* below = view->jewelGrid[3][1].Get();
  GF_Jewel* above = view->jewelGrid[3][6].Get();
  TapCell(1, 3, 4);
  EXPECT_EQ(view->redScore, 5);
  // Each half closes towards the centre line: the jewel below moves up two cells, the one above
  // down two; new jewels start beyond the edges and glide to their cells.
  EXPECT_EQ(view->jewelGrid[3][3].Get(), below);
  EXPECT_EQ(view->jewelGrid[3][4].Get(), above);
  GF_Jewel* entering = view->jewelGrid[3][7].Get();
  ASSERT_NE(entering, nullptr);
  EXPECT_GT(entering->transform().localPosition().z, GF_JewelGrid::CellZ(8)) << "still coming in from the top";
  Frames(90);
  for (int y = 0; y < GemfallView::kGridSizeY; ++y) {
    const GF_Jewel& j = *view->jewelGrid[3][y];
    EXPECT_LT(Distance(j.transform().localPosition(), GemfallView::CellPosition(3, y)), 0.002f) << "row " << y;
  }
}

TEST_F(GemfallTouchTest, AMouseClickOnAJewelTakesItsGroupOnceWithOrWithoutTheMousesOwnTouch) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  for (bool emulation : {true, false}) {
    input->SetTwoFingerEmulation(emulation);
    Frames(1);
    Arrange(Row(3, 1));
    view->redScore = 0;
    const int f = script->NextFrame();
    script->Pointer(f, CellPoint(2, 2)).Click(f, 0, CellPoint(2, 2));
    Frames(3);
    EXPECT_EQ(view->redScore, 3) << (emulation ? "with" : "without") << " the mouse's touch";
    EXPECT_EQ(view->yellowScore, 0);
  }
}

TEST_F(GemfallTouchTest, BothShowJewelsButtonsPressedInOneFrameBothLightAndTouchNoJewel) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_TRUE(FramesUntil([&] {
    auto* animator = view->inGameGUI->GetComponent<Animator>();
    return animator->GetCurrentAnimatorStateInfo(0).IsName("Idle");
  }, 120)) << "the panels are in";
  Arrange();
  const GF_JewelGrid before = view->board;
  const int f = script->NextFrame();
  script->TouchDown(f, 11, ButtonPoint(1)).TouchDown(f, 12, ButtonPoint(2));
  Frames(1);
  EXPECT_EQ(LitCount(), 48) << "every cell belongs to one of the two";
  EXPECT_EQ(view->redScore, 0);
  EXPECT_EQ(view->yellowScore, 0);
  for (int x = 0; x < GemfallView::kGridSizeX; ++x)
    for (int y = 0; y < GemfallView::kGridSizeY; ++y) EXPECT_EQ(view->board.At(x, y), before.At(x, y));
  script->TouchUp(script->NextFrame(), 11, ButtonPoint(1)).TouchUp(script->NextFrame(), 12, ButtonPoint(2));
  Frames(1);
}

TEST_F(GemfallTouchTest, TouchesFromBothEndsKeepEveryJewelInStepWithTheRules) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  std::mt19937 pick(99);
  int touches = 0;
  while (view->GetState() == GameState::InGame && touches < 300) {
    // Two fingers a frame, one from each end of the screen.
    const int f = script->NextFrame();
    const int bottomX = std::uniform_int_distribution<int>(0, 5)(pick);
    const int bottomY = std::uniform_int_distribution<int>(0, 3)(pick);
    const int topX = std::uniform_int_distribution<int>(0, 5)(pick);
    const int topY = std::uniform_int_distribution<int>(4, 7)(pick);
    script->Tap(f, 1, CellPoint(bottomX, bottomY)).Tap(f, 2, CellPoint(topX, topY));
    Frames(2);
    touches += 2;
    if (view->GetState() != GameState::InGame) break;
    for (int x = 0; x < GemfallView::kGridSizeX; ++x) {
      for (int y = 0; y < GemfallView::kGridSizeY; ++y) {
        const GF_Jewel* j = view->jewelGrid[x][y].Get();
        ASSERT_NE(j, nullptr) << "touch " << touches << ", cell (" << x << ", " << y << ")";
        ASSERT_TRUE(view->board.At(x, y).has_value());
        ASSERT_EQ(*view->board.At(x, y), (Jewel{j->type, j->player})) << "touch " << touches;
        ASSERT_EQ(j->targetPosition, GemfallView::CellPosition(x, y)) << "touch " << touches;
        ASSERT_EQ(j->GetModelTexture(), j->TextureFor(j->player, j->type));
      }
    }
    ASSERT_EQ(Jewels().size(), 48u) << "touch " << touches;
  }
  EXPECT_EQ(view->GetState(), GameState::Winner) << "300 touches end a round";
  EXPECT_TRUE(view->redScore >= 40 || view->yellowScore >= 40);
}

}  // namespace
}  // namespace tf::gftest
