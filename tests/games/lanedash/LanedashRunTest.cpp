// The run in the real "Main" scene, headless: the intro into play, the distance and the finish,
// the end of a run by a crash, coins, the road under the wheelchair and the swipes.
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/lanedash/LanedashTestSupport.h"

#include <cmath>

namespace tf::ldtest {
namespace {

class LanedashRunTest : public LanedashSceneTest {
 protected:
  void SetUp() override {
    // A Wednesday: the reward factor is 2.
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
    LanedashSceneTest::SetUp();
  }
  // The traffic lifted high over the road: rows still come and go, but nothing can reach the chair.
  void LiftTraffic() { view->trafficRoot->transform().SetLocalPosition(Vector3(0, 60, 0)); }
  // A car put where the wheelchair is (its trigger meets the chair's body at the next step).
  GameObject* CarOnTheChair(float aheadX = 0) {
    const GameObject& car = *view->carTemplate.at(0);
    GameObject* copy = world.Instantiate(car, view->wheelchairGO->transform().position() + Vector3(aheadX, 0, 0), Quaternion(1, 0, 0, 0));
    copy->SetActive(true);
    return copy;
  }
  OnePlayerEndGameGUI& EndScreen() { return *controller->sharedGUI->onePlayerEndGame; }
};

TEST_F(LanedashRunTest, LevelOneIsWonAfterElevenSecondsOfPlayAtTheFinishLine) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  LiftTraffic();
  EXPECT_FLOAT_EQ(view->finishLineGO->transform().localPosition().x, 55);
  EXPECT_FLOAT_EQ(view->RequiredLevelScore(), 55);
  int frames = 0;
  while (view->GetState() == GameState::InGame && frames < 2000) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_NEAR(frames / 60.0f, 11.0f, 0.05f);
  EXPECT_GE(view->playDistance, 55);
  // The finish line came to the wheelchair with the road.
  EXPECT_NEAR(view->highwayRoot->transform().localPosition().x + 55, 0, 0.2f);
  EXPECT_TRUE(EndScreen().IsLevelComplete());
  EXPECT_EQ(view->Level(), 2);
  EXPECT_EQ(view->WinStreak(), 1);
  EXPECT_FALSE(view->carCrashAudioSource->isPlaying());
  EXPECT_FALSE(view->ambulanceAudioSource->isPlaying());
  // The road and the traffic are gone with the run.
  EXPECT_TRUE(view->highwayArray.empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(view->wheelchairGO->activeSelf());
}

TEST_F(LanedashRunTest, ACrashAtFiftyEndsTheRunShortWithTheCrashAndTheAmbulance) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  LiftTraffic();
  ASSERT_TRUE(FramesUntil([&] { return view->playDistance >= 50; }));
  CarOnTheChair();
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 5));
  EXPECT_NEAR(view->playDistance / 55.0f, 50.0f / 55.0f, 0.005f);
  EXPECT_FALSE(EndScreen().IsLevelComplete());
  EXPECT_EQ(OnePlayerEndGameGUI::PercentShown(view->playDistance / 55.0f), 91);
  EXPECT_EQ(view->Level(), 1);
  EXPECT_EQ(view->WinStreak(), -1);
  EXPECT_TRUE(view->carCrashAudioSource->isPlaying());
  EXPECT_TRUE(view->ambulanceAudioSource->isPlaying());
  EXPECT_TRUE(view->highwayArray.empty());
  // The run is over: the road stands still.
  const float distance = view->playDistance;
  Frames(30);
  EXPECT_FLOAT_EQ(view->playDistance, distance);
}

TEST_F(LanedashRunTest, CoinsArePaidAtEveryFifteenUnitsEachPaymentLarger) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  LiftTraffic();
  std::vector<int> paid;
  int purse = controller->coinsCollected;
  while (view->GetState() == GameState::InGame) {
    Frames(1);
    if (view->GetState() != GameState::InGame) break;  // the level bonus is the end screen's
    if (controller->coinsCollected != purse) {
      paid.push_back(controller->coinsCollected - purse);
      // Paid on the frame after the distance passed the mark (the road rolls after the check).
      EXPECT_NEAR(std::remainder(view->playDistance, 15.0f), 0.1f, 0.1f) << "paid at " << view->playDistance;
      purse = controller->coinsCollected;
    }
  }
  // 55 units: payments at 15, 30 and 45.
  EXPECT_EQ(paid, (std::vector<int>{1, 4, 7}));
}

TEST_F(LanedashRunTest, TheRoadStartsAtTheHospitalAndNeverRunsOutInALevelHundredRun) {
  PlayerPrefs::SetInt("LD_Level", 100);
  view->LoadData();
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Frames(1);  // the intro's first highway pass
  std::vector<float> first;
  for (const Ref<GameObject>& s : view->highwayArray) first.push_back(s->transform().localPosition().x);
  EXPECT_EQ(first, (std::vector<float>{0, 40, 80, 120}));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  LiftTraffic();
  const float chairX = view->wheelchairGO->transform().position().x;
  while (view->GetState() == GameState::InGame) {
    Frames(1);
    if (view->GetState() != GameState::InGame) break;
    bool under = false;
    for (const Ref<GameObject>& s : view->highwayArray) {
      const float x = s->transform().position().x;
      under = under || (x - 20 <= chairX && chairX <= x + 20);
    }
    ASSERT_TRUE(under) << "no road under the wheelchair at " << view->playDistance;
    ASSERT_LE(view->highwayArray.size(), 5u);
  }
  EXPECT_GE(view->playDistance, 312);
  EXPECT_EQ(view->Level(), 100);
}

TEST_F(LanedashRunTest, OnePressChangesOneLaneAndASwipeOffTheRoadKeepsTracking) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  LiftTraffic();
  const float w = static_cast<float>(Screen::width());
  ASSERT_EQ(w, 960);
  // One press sweeping right twice over: one lane (0 to -1).
  Drag(400, {420, 440, 460, 480, 520, 600});
  EXPECT_EQ(view->wheelchairPosition, -1);
  // From lane -1 a right swipe does nothing and the press keeps tracking: coming back left
  // past the start in that same press still changes lane.
  const float y = static_cast<float>(Screen::height()) / 2;
  int f = script->NextFrame();
  script->Pointer(f, Vector2(400, y));
  script->MouseDown(f, 0, Vector2(400, y));
  script->Pointer(f + 1, Vector2(500, y));
  Frames(3);
  EXPECT_EQ(view->wheelchairPosition, -1);
  EXPECT_TRUE(view->mouseTrackingEnabled);
  f = script->NextFrame();
  script->Pointer(f, Vector2(370, y));
  script->MouseUp(f + 1, 0, Vector2(370, y));
  Frames(3);
  EXPECT_EQ(view->wheelchairPosition, 0);
  EXPECT_FALSE(view->mouseTrackingEnabled);
  // A move under 2 % of the width is no swipe.
  Drag(400, {410, 418});
  EXPECT_EQ(view->wheelchairPosition, 0);
  // Left twice in two presses: 0, +1, then nothing more.
  Drag(600, {560});
  Drag(600, {560});
  EXPECT_EQ(view->wheelchairPosition, 1);
}

TEST_F(LanedashRunTest, TheWheelchairAndTheCameraFollowTheLaneAtTheirOwnSpeeds) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  LiftTraffic();
  Drag(400, {440});  // to lane -1, z -2
  const float chairZ = view->wheelchairGO->transform().localPosition().z;
  const float rigZ = view->mainCameraNode->transform().localPosition().z;
  ASSERT_LT(chairZ, 0);
  Frames(1);
  EXPECT_NEAR(view->wheelchairGO->transform().localPosition().z - chairZ, -10.89f / 60, 1e-4f);
  EXPECT_NEAR(view->mainCameraNode->transform().localPosition().z - rigZ, -9.9f / 60, 1e-4f);
  Frames(60);
  EXPECT_FLOAT_EQ(view->wheelchairGO->transform().localPosition().z, -2);
  EXPECT_FLOAT_EQ(view->mainCameraNode->transform().localPosition().z, -2);
}

TEST_F(LanedashRunTest, ShowingTheGameClearsItsTutorialFlagAndSetsLandscapeWithFog) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Lanedash", 1), 0);
  EXPECT_GT(Screen::width(), Screen::height());
  const SceneSettings& s = world.ActiveScene().settings;
  EXPECT_TRUE(s.fogEnabled);
  EXPECT_FLOAT_EQ(s.fogDensity, 0.015f);
  EXPECT_FLOAT_EQ(s.ambientIntensity, 0.75f);
  // The mad laugh follows half a second into the intro.
  EXPECT_EQ(view->madLaughAudioSource->oneShotCount(), 0);
  ASSERT_TRUE(FramesUntil([&] { return view->madLaughAudioSource->oneShotCount() > 0; }, 40));
}

}  // namespace
}  // namespace tf::ldtest
