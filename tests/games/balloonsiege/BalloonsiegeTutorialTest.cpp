// The scripted tutorial on the first visit: its pieces appear in their frame windows, one at a
// time, the balloon knocks a blue tower down and the shovel raises it again, the big balloon
// bursts before the clip ends, and the game moves on to the intro with no tutorial piece left.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

namespace tf::bstest {
namespace {

class BalloonsiegeTutorialTest : public BalloonsiegeSceneTest {
 protected:
  void SetUp() override {
    BalloonsiegeSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EnterGame();
    ASSERT_EQ(view->GetState(), GameState::Tutorial) << "a fresh save starts with the tutorial";
    tutorial = view->gameTutorialView.Get();
  }
  // The kind of the tutorial's live piece, or -1.
  int ActiveKind() const {
    GameObject* piece = tutorial->activeBalloon.Get();
    if (!piece || piece->isDestroyed()) return -1;
    if (piece->GetComponent<BS_LargeBalloon>()) return static_cast<int>(Piece::BigBalloon);
    if (piece->GetComponent<BS_Resource>()) return static_cast<int>(Piece::Shovel);
    return static_cast<int>(Piece::Balloon);
  }
  // Steps frame by frame until the tutorial is over, noting the frame each piece first showed.
  struct Run {
    float created[3] = {-1, -1, -1};
    int piecesAtIntro = -1;
    std::string blueAfterBalloon, blueAfterShovel;
  };
  Run RunToIntro(const std::function<void(float)>& eachFrame = {}) {
    Run run;
    int last = -1;
    while (view->GetState() == GameState::Tutorial) {
      const float frame = tutorial->GetCurrentFrame();
      Frames(1);
      if (eachFrame) eachFrame(frame);
      const int kind = ActiveKind();
      if (kind >= 0 && kind != last && run.created[kind] < 0) run.created[kind] = frame;
      last = kind;
      if (frame < 268) run.blueAfterBalloon = Standing(view->blueTower);
      if (frame < 380) run.blueAfterShovel = Standing(view->blueTower);
      if (frame > 2000) break;
    }
    run.piecesAtIntro = static_cast<int>(AllPieces());
    return run;
  }

  BalloonsiegeTutorialView* tutorial = nullptr;
};

TEST_F(BalloonsiegeTutorialTest, PiecesComeInTheirWindowsAndNoneIsLeftWhenTheIntroStarts) {
  const Run run = RunToIntro();
  EXPECT_GE(run.created[0], 145.0f);
  EXPECT_LT(run.created[0], 155.0f);
  EXPECT_GE(run.created[1], 270.0f) << "the balloon popped on its tower, so the shovel comes in its window";
  EXPECT_LT(run.created[1], 280.0f);
  EXPECT_GE(run.created[2], 382.0f);
  EXPECT_LT(run.created[2], 392.0f);
  EXPECT_EQ(run.blueAfterBalloon, "11011") << "the balloon knocked blue tower 2 down";
  EXPECT_EQ(run.blueAfterShovel, "11111") << "the shovel raised it again";
  EXPECT_EQ(view->GetState(), GameState::Intro);
  EXPECT_EQ(run.piecesAtIntro, 0) << "the big balloon burst before the clip ended";
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Balloonsiege", 1), 0);
  EXPECT_EQ(Standing(view->redTower), "11111") << "the intro puts every tower back";
  EXPECT_EQ(Standing(view->blueTower), "11111");
}

TEST_F(BalloonsiegeTutorialTest, ABalloonStillAliveAt270KeepsTheShovelOut) {
  // The balloon's hit circle is switched off before it reaches the tower, so it does not pop.
  // It is removed at frame 300: too late for the shovel's window, in time for the big balloon.
  const Run run = RunToIntro([&](float frame) {
    GameObject* piece = tutorial->activeBalloon.Get();
    if (!piece || piece->isDestroyed() || !piece->GetComponent<BS_Balloon>()) return;
    if (frame >= 160 && frame < 300) {
      if (GameObject* hit = HitObject(piece)) hit->SetActive(false);
    } else if (frame >= 300) {
      world.Destroy(piece);
    }
  });
  EXPECT_GE(run.created[0], 145.0f);
  EXPECT_LT(run.created[1], 0.0f) << "no shovel came";
  EXPECT_GE(run.created[2], 382.0f);
  EXPECT_LT(run.created[2], 392.0f);
  EXPECT_EQ(run.blueAfterBalloon, "11111");
}

}  // namespace
}  // namespace tf::bstest
