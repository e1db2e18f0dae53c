// Grabs over scripted fingers through the real input module: a finger takes the piece it
// touches; a big balloon or shovel that another finger touches is dropped dead and can be taken
// in a later frame; a held balloon that another finger touches is gone; the finger holding the
// quit button takes nothing; shovels come only once some tower is down.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

#include "toolkit/InputTouchWrapper.h"

namespace tf::bstest {
namespace {

class BalloonsiegeGrabTest : public BalloonsiegeSceneTest {
 protected:
  Vector2 ScreenOfField(float x, float z) const { return ScreenOf(FieldToWorld(x, z)); }
  int Copies(const std::string& templateName) const {
    int n = 0;
    for (const GameObject* g : world.RootObjects())
      if (!g->isDestroyed() && g->name() == templateName + "(Clone)") ++n;
    return n;
  }
};

class BalloonsiegeSteadyGrabTest : public BalloonsiegeGrabTest, public ::testing::WithParamInterface<Piece> {};

TEST_P(BalloonsiegeSteadyGrabTest, TouchedByASecondFingerItIsDroppedDeadAndTakenInALaterFrame) {
  StartQuietPlay();
  GameObject* piece = Put(GetParam(), 0.0f, -3.0f);
  Frames(2);
  // The first finger takes it and drags it along.
  script->TouchDown(script->NextFrame(), 10, ScreenOfField(0.0f, -3.0f));
  Frames(2);
  FingerData* first = SlotCarrying(piece);
  ASSERT_NE(first, nullptr);
  for (int i = 1; i <= 4; ++i) {
    script->TouchMove(script->NextFrame(), 10, ScreenOfField(0.1f * i, -3.0f + 0.1f * i));
    Frames(1);
  }
  ASSERT_EQ(SlotCarrying(piece), first);
  // A second finger comes down on it while the first moves on and away.
  const Vector3 at = piece->transform().position();
  script->TouchDown(script->NextFrame(), 11, ScreenOf(at));
  script->TouchMove(script->NextFrame(), 10, ScreenOfField(0.5f, -2.5f));
  Frames(1);
  EXPECT_EQ(SlotCarrying(piece), nullptr) << "nobody holds it in the frame of the second touch";
  EXPECT_LT(Magnitude(piece->GetComponent<Rigidbody>()->velocity()), 1e-4f) << "dropped dead";
  script->TouchMove(script->NextFrame(), 10, ScreenOfField(1.5f, -1.0f));
  Frames(1);
  FingerData* second = SlotCarrying(piece);
  ASSERT_NE(second, nullptr) << "the second finger takes it in the next frame";
  EXPECT_NE(second, first);
  EXPECT_EQ(second->fingerID, 1);
}

INSTANTIATE_TEST_SUITE_P(BigBalloonAndShovel, BalloonsiegeSteadyGrabTest, ::testing::Values(Piece::BigBalloon, Piece::Shovel),
                         [](const ::testing::TestParamInfo<Piece>& info) {
                           return info.param == Piece::BigBalloon ? std::string("BigBalloon") : std::string("Shovel");
                         });

TEST_F(BalloonsiegeGrabTest, AHeldBalloonTouchedByAnotherFingerIsGoneWithoutItsPop) {
  StartQuietPlay();
  Ref<GameObject> balloon = Put(Piece::Balloon, -1.0f, -2.0f);
  Frames(2);
  script->TouchDown(script->NextFrame(), 20, ScreenOfField(-1.0f, -2.0f));
  Frames(2);
  FingerData* holder = SlotCarrying(balloon.Get());
  ASSERT_NE(holder, nullptr);
  const int pops = Copies("BS_BalloonPop");
  script->TouchDown(script->NextFrame(), 21, ScreenOf(balloon->transform().position()));
  Frames(1);
  EXPECT_TRUE(!balloon || balloon->isDestroyed()) << "the balloon is gone at once";
  EXPECT_EQ(Copies("BS_BalloonPop"), pops) << "without its effect";
  EXPECT_FALSE(holder->attachedGO);
  EXPECT_EQ(holder->fingerID, -1) << "the holder's slot was let go";
  for (const FingerData& slot : view->fingerManager->fingersData) EXPECT_FALSE(slot.attachedGO);
}

TEST_F(BalloonsiegeGrabTest, TheSlotWhoseFingerIdIsTheQuitButtonsAnswerTakesNothing) {
  StartQuietPlay();
  // A balloon lifted over the quit button: the finger's ray meets it before the button.
  const Vector3 button = view->appQuitButton->transform().position();
  GameObject* lifted = Put(Piece::Balloon, 0, 0);
  lifted->transform().SetPosition(Vector3(button.x, button.y + 0.6f, button.z));
  GameObject* other = Put(Piece::Shovel, 1.0f, -2.0f);
  Frames(2);
  script->TouchDown(script->NextFrame(), 3, ScreenOf(button));
  Frames(2);
  ASSERT_EQ(InputTouchWrapper::GetTouchCount(), 1);
  const FingerData& slot = view->fingerManager->fingersData[0];
  EXPECT_EQ(slot.hits.Get(), HitObject(lifted)) << "the ray met the lifted balloon";
  EXPECT_EQ(slot.fingerID, 0);
  EXPECT_EQ(view->ProcessAppQuitButton(), 0) << "touch 0 holds the button";
  EXPECT_EQ(SlotCarrying(lifted), nullptr) << "slot 0 (finger 0) took the balloon";

  // Another finger on another piece still takes it.
  script->TouchDown(script->NextFrame(), 4, ScreenOf(other->transform().position()));
  Frames(2);
  FingerData* second = SlotCarrying(other);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->fingerID, 1);
  EXPECT_EQ(SlotCarrying(lifted), nullptr);
}

TEST_F(BalloonsiegeGrabTest, NoShovelComesWhileBothCastlesAreWholeAndShovelsComeOnceATowerIsDown) {
  StartPlay();
  auto shovelsSeenIn = [&](int seconds) {
    int seen = 0;
    for (int f = 0; f < seconds * 60; ++f) {
      Frames(1);
      if (!Pieces(Piece::Shovel).empty()) {
        ++seen;
        view->ballSpawner->ClearBalls();
      }
      if (f % 120 == 0) view->ballSpawner->ClearBalls();  // keep room for new pieces
      view->timeToNextWave = BalloonsiegeView::kWaveFrequancy;
    }
    return seen;
  };
  EXPECT_EQ(shovelsSeenIn(40), 0);
  const BallSpawner::BallInfo& shovels = view->ballSpawner->ballInfo.at(static_cast<size_t>(Piece::Shovel));
  EXPECT_EQ(shovels.localChance, 0.0f);
  ASSERT_TRUE(Blue(0).OnDamage());
  EXPECT_GT(shovelsSeenIn(40), 0);
  EXPECT_EQ(shovels.localChance, 1.0f);
}

}  // namespace
}  // namespace tf::bstest
