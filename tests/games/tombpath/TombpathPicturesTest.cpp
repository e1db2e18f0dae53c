// Pictures of the maze for a person to look at, drawn at 960x540 through a hidden GL window
// and written as tombpath_*.png next to the test program (TF_TEST_BIN), else under the
// temporary folder's twentyfold-pictures: hand-built level 1 at the start and in play, a
// three-floor generated maze with visited fragments, the heroine mid-fall. The checks pin only
// that each picture is drawn and is not one flat colour. Skipped without a GL context.
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ImageCompare.h"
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
  // The picture also held against tests/golden/screens/<name> (rewritten with
  // TF_UPDATE_GOLDEN=1): a button moved off the chest, a glow gone or a badge lost fails here.
  void SaveGolden(const char* name) {
    Save(name);
    const test::Picture picture = TakePicture(name, "pictures");
    auto actual = Texture::FromPixels(picture.width, picture.height, picture.pixels, name);
    const std::string failure = test::CheckGolden(*actual, std::string("tests/golden/screens/") + name, name);
    EXPECT_TRUE(failure.empty()) << failure;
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

TEST_F(TombpathPicturesTest, LevelTwoAtItsElevatorAndAFallThroughItsTrap) {
  StartAtLevel(2);
  EnterAndWaitIntro();
  ASSERT_TRUE(WalkTo(1, 0));
  ASSERT_TRUE(WalkTo(3, 0));
  ASSERT_TRUE(WalkTo(3, -4));
  ASSERT_TRUE(WalkTo(2, -4));
  Save("tombpath_level2_elevator.png");
  // Back and round to the trap on the right.
  ASSERT_TRUE(WalkTo(3, -4));
  ASSERT_TRUE(WalkTo(3, 0));
  ASSERT_TRUE(WalkTo(-3, 0));
  InputScript s(world);
  s.MouseDown(s.NextFrame(), 0, ScreenOf(Cell(-3, -2)));
  ASSERT_TRUE(FramesUntil([&] { return Heroine().IsAnimationPlaying("FallIntoTrap"); }, 200));
  s.MouseUp(s.NextFrame(), 0, ScreenOf(Cell(-3, -2)));
  Frames(12);
  Save("tombpath_level2_fall.png");
  ASSERT_TRUE(FramesUntil([&] { return Heroine().IsAnimationPlaying("Idle"); }, 300));
  Save("tombpath_level2_below.png");
}

TEST_F(TombpathPicturesTest, AThreeFloorGeneratedMazeWithVisitedFragments) {
  StartAtLevel(60);
  GameBaseView::DisableTutorial("Tombpath");
  EnterAndWaitIntro();
  // A maze with a pedestal (one in ten single dead ends gets one).
  for (int tries = 0; tries < 30 && view->currentMaze->GetTotalItemPedestal() == 0; ++tries) {
    view->GenerateMaze();
    view->OnChangeFragment(view->currentMaze->GetEntranceFragmentID());
    Heroine().PlaceAt(Vector3(view->currentMaze->GetEntrancePositionX(), 0, view->currentMaze->GetEntrancePositionZ()),
                      IdentityQuat());
  }
  TP_SmartMaze* maze = view->currentMaze.Get();
  ASSERT_NE(maze, nullptr);
  ASSERT_EQ(maze->kMaxMazeFloors, 3);
  ASSERT_GT(maze->GetTotalItemPedestal(), 0);
  // Every fragment of the entrance's floor visited, then back where she stands.
  const int entrance = maze->GetEntranceFragmentID();
  for (int id : maze->GetFloorFragments(maze->GetFragmentFloor(entrance))) view->OnChangeFragment(id);
  view->OnChangeFragment(entrance);
  Frames(30);
  Save("tombpath_generated.png");
  // Beside a trap and beside a pedestal: their fragment shown with the visited ones of its
  // floor, the heroine on a floor cell next to the piece.
  for (const char* kind : {"TP_MazeTriggeredTrap(Clone)", "TP_MazeItemPedestal(Clone)"}) {
    bool placed = false;
    for (int id = 0; id < static_cast<int>(maze->fragmentsGO.size()) && !placed; ++id) {
      Transform& f = maze->fragmentsGO[static_cast<size_t>(id)]->transform();
      Transform* piece = f.Find(kind);
      if (!piece) continue;
      for (Transform* c : f.children()) {
        if (c->gameObject().name() != "TP_MazeFloor(Clone)" || Distance(c->localPosition(), piece->localPosition()) != 1.0f) continue;
        for (int other : maze->GetFloorFragments(maze->GetFragmentFloor(id))) view->OnChangeFragment(other);
        view->OnChangeFragment(id);
        Heroine().PlaceAt(c->localPosition(), IdentityQuat());
        placed = true;
        break;
      }
    }
    ASSERT_TRUE(placed) << kind;
    Frames(30);
    Save(std::string(kind).find("Trap") != std::string::npos ? "tombpath_generated_trap.png" : "tombpath_generated_pedestal.png");
  }
}

TEST_F(TombpathPicturesTest, LevelThreeWithItsStatueStaffAndPedestal) {
  StartAtLevel(3);
  GameBaseView::DisableTutorial("Tombpath");
  EnterAndWaitIntro();
  ASSERT_TRUE(WalkTo(0, -2));
  Save("tombpath_level3.png");
}

TEST_F(TombpathPicturesTest, TheEndScreenAfterAWinWithItsChestBadge) {
  EnterAndWaitIntro();
  Heroine().OnArtifactFound();
  Frames(150);
  SaveGolden("tombpath_end.png");
}

TEST_F(TombpathPicturesTest, TheTreasuryInThePlayersTurnWithTheArtifactAndBackOnTheEndScreen) {
  WinLevel();
  TP_MusicChest* chest = OpenTreasury();
  ASSERT_NE(chest, nullptr);
  ASSERT_TRUE(UntilPlayersTurn(*chest));
  ClickButton(*chest, chest->tune.musicSequance[0]);
  Frames(6);
  SaveGolden("tombpath_treasury_turn.png");
  for (size_t i = 1; i < chest->tune.musicSequance.size(); ++i) ClickButton(*chest, chest->tune.musicSequance[i]);
  ASSERT_TRUE(FramesUntil([&] { return chest->IsInState("finalOpenIdle"); }, 60 * 5));
  Frames(40);
  SaveGolden("tombpath_treasury_artifact.png");
  ClickAt(Vector2(480, 300));
  Frames(20);
  Save("tombpath_treasury_paid.png");
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 5));
  Frames(60);
  Save("tombpath_treasury_end.png");
}

}  // namespace
}  // namespace tf::tptest
