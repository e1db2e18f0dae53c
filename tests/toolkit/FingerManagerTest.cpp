// Touch-finger tracking on the fixture field: slots bound by finger id, pucks carried at their
// own height, release impulses from the last 0.1 s of movement (capped), dead releases, and the
// desktop one-touch emulation of the pointer.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "toolkit/FingerManager.h"
#include "toolkit/InputTouchWrapper.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tf;

namespace {

// World x, z to screen pixels for the fixture's camera.
Vector2 ScreenOf(float x, float z) { return {270 + 100 * x, 480 + 100 * z}; }

class FingerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Screen::SetSize(540, 960);
    world.AddModule<PhysicsWorld>();
    script = std::make_unique<InputScript>(world);
    SceneLoadResult r = SceneLoader::Load(world, "tests/fixtures/toolkit", "field.json");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0].message);
    fingers = r.Find("Fingers")->GetComponent<FingerManager>();
    for (int i = 0; i < 6; ++i) pucks.push_back(r.Find("Pucks/Puck" + std::to_string(i)));
  }
  void TearDown() override { Log::SetEchoToStderr(true); }

  int Next() const { return script->NextFrame(); }
  void Step(int frames = 1) { script->Step(frames); }
  FingerData& Slot(int i) { return fingers->fingersData[static_cast<size_t>(i)]; }
  Vector3 Velocity(GameObject* puck) { return puck->GetComponent<Rigidbody>()->velocity(); }

  // Finger 0 touches the puck, the game attaches it, then the finger moves `frames` frames by
  // `step` pixels per frame.
  void GrabAndMove(GameObject* puck, Vector2 step, int frames, int finger = 0) {
    Vector3 p = puck->transform().position();
    Vector2 at = ScreenOf(p.x, p.z);
    script->TouchDown(Next(), finger, at);
    Step();
    FingerData* slot = SlotHitting(puck);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->touchPhase, TouchPhase::Began);
    slot->Attach(puck);
    for (int i = 1; i <= frames; ++i) {
      script->TouchMove(Next(), finger, at + step * static_cast<float>(i));
      Step();
    }
    last = at + step * static_cast<float>(frames);
  }
  FingerData* SlotHitting(GameObject* puck) {
    for (auto& s : fingers->fingersData)
      if (s.hits.Get() == puck) return &s;
    return nullptr;
  }

  World world;
  std::unique_ptr<InputScript> script;
  FingerManager* fingers = nullptr;
  std::vector<GameObject*> pucks;
  Vector2 last{0, 0};
};

TEST_F(FingerTest, CarriedPuckFollowsTheFingerAtItsOwnHeight) {
  GameObject* puck = pucks[4];
  GrabAndMove(puck, {6, -4}, 10);
  FingerData& slot = Slot(0);
  EXPECT_EQ(slot.fingerID, 0);
  EXPECT_EQ(slot.attachedGO.Get(), puck);
  EXPECT_EQ(slot.touchPhase, TouchPhase::Moved);
  Vector3 p = puck->transform().position();
  EXPECT_NEAR(p.x, -1 + 0.6f, 1e-3f);
  EXPECT_NEAR(p.z, 2 - 0.4f, 1e-3f);
  EXPECT_NEAR(p.y, 0.5f, 1e-3f);
  // The finger's ray hit the puck's top, the puck stays at its own height below it.
  EXPECT_GT(slot.position.y, 0.8f);
}

TEST_F(FingerTest, FlickReleasesWithTheSpeedOfTheLastTenthOfASecond) {
  GameObject* puck = pucks[4];
  // Slow for a while, then fast: only the fast part lies inside the 0.1 s window.
  GrabAndMove(puck, {2, 0}, 10);
  for (int i = 1; i <= 8; ++i) {
    script->TouchMove(Next(), 0, last + Vector2(8, 0) * static_cast<float>(i));
    Step();
  }
  last += Vector2(64, 0);
  script->TouchUp(Next(), 0, last);
  Step();
  EXPECT_EQ(Slot(0).fingerID, -1);
  EXPECT_EQ(Slot(0).attachedGO.Get(), nullptr);
  EXPECT_TRUE(Slot(0).positionData.empty());
  Step(3);
  // 8 pixels a frame = 0.08 units / (1/60 s) = 4.8 units/s.
  EXPECT_NEAR(Velocity(puck).x, 4.8f, 0.01f);
  EXPECT_NEAR(Velocity(puck).z, 0, 0.01f);
  EXPECT_NEAR(Velocity(puck).y, 0, 0.01f);
}

TEST_F(FingerTest, ReleaseSpeedIsCappedAtMaxReleaseForceKeepingItsDirection) {
  fingers->SetMaxReleaseForce(2.5f);
  GameObject* puck = pucks[4];
  GrabAndMove(puck, {6, 8}, 12);  // 10 px a frame = 6 units/s along (0.6, 0.8)
  script->TouchUp(Next(), 0, last);
  Step(4);
  Vector3 v = Velocity(puck);
  EXPECT_NEAR(Magnitude(v), 2.5f, 0.01f);
  EXPECT_NEAR(v.x / Magnitude(v), 0.6f, 0.01f);
  EXPECT_NEAR(v.z / Magnitude(v), 0.8f, 0.01f);
}

TEST_F(FingerTest, FingerHeldStillBeforeLiftingReleasesDead) {
  GameObject* puck = pucks[4];
  GrabAndMove(puck, {10, 0}, 10);
  for (int i = 0; i < 8; ++i) {  // 8 frames = 0.133 s without moving
    script->TouchMove(Next(), 0, last);
    Step();
  }
  EXPECT_EQ(Slot(0).touchPhase, TouchPhase::Stationary);
  script->TouchUp(Next(), 0, last);
  Step(4);
  EXPECT_NEAR(Magnitude(Velocity(puck)), 0, 1e-4f);
}

TEST_F(FingerTest, ReleaseAllDropsEveryPieceDeadAndFreesTheSlots) {
  GrabAndMove(pucks[4], {10, 0}, 4, 0);
  const Vector2 finger0 = last;
  GrabAndMove(pucks[0], {0, 10}, 4, 1);
  ASSERT_NE(Slot(0).attachedGO.Get(), nullptr);
  ASSERT_NE(Slot(1).attachedGO.Get(), nullptr);
  fingers->ReleaseAll();
  for (auto& s : fingers->fingersData) {
    EXPECT_EQ(s.fingerID, -1);
    EXPECT_EQ(s.attachedGO.Get(), nullptr);
    EXPECT_EQ(s.hits.Get(), nullptr);
    EXPECT_TRUE(s.positionData.empty());
  }
  Vector3 held = pucks[4]->transform().position();
  // The fingers keep moving: the slots bind again but carry nothing.
  script->TouchMove(Next(), 0, finger0 + Vector2(30, 0));
  Step(4);
  EXPECT_NEAR(Magnitude(Velocity(pucks[4])), 0, 1e-4f);
  EXPECT_NEAR(Magnitude(Velocity(pucks[0])), 0, 1e-4f);
  EXPECT_NEAR(Distance(pucks[4]->transform().position(), held), 0, 1e-4f);
}

TEST_F(FingerTest, SixthFingerIsNeverTracked) {
  for (int i = 0; i < 6; ++i) {
    Vector3 p = pucks[static_cast<size_t>(i)]->transform().position();
    script->TouchDown(Next(), 100 + i, ScreenOf(p.x, p.z));
  }
  Step();
  ASSERT_EQ(Input::touchCount(), 6);
  GameObject* sixth = nullptr;
  for (const Touch& t : Input::touches())
    if (t.fingerId == 5)
      for (GameObject* puck : pucks) {
        Vector3 p = puck->transform().position();
        if (glm::distance(ScreenOf(p.x, p.z), t.position) < 1) sixth = puck;
      }
  ASSERT_NE(sixth, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    for (int i = 0; i < FingerManager::kMaxFingers; ++i) {
      EXPECT_EQ(Slot(i).fingerID, i);
      EXPECT_NE(Slot(i).hits.Get(), nullptr);
      EXPECT_NE(Slot(i).hits.Get(), sixth);
    }
    Step();
  }
}

TEST_F(FingerTest, RayThatLeavesEveryColliderKeepsCarryingAtTheLastPoint) {
  GameObject* puck = pucks[4];  // at x = -1
  GrabAndMove(puck, {-9, 0}, 10);  // to x = -1.9, still over the ground
  Vector3 lastHit = Slot(0).position;
  EXPECT_NEAR(lastHit.x, -1.9f, 1e-3f);
  // Off the ground's edge at x = -2 and clear of the puck's own collider: nothing under the finger.
  for (int i = 0; i < 5; ++i) {
    script->TouchMove(Next(), 0, last + Vector2(-70.0f - 2.0f * static_cast<float>(i), 0));
    Step();
    EXPECT_EQ(Slot(0).hits.Get(), nullptr);
  }
  EXPECT_EQ(Slot(0).fingerID, 0);
  EXPECT_EQ(Slot(0).attachedGO.Get(), puck);
  EXPECT_EQ(Slot(0).position, lastHit);
  EXPECT_NEAR(puck->transform().position().x, -1.9f, 1e-3f);
}

TEST_F(FingerTest, ReleaseWhoseHistorySpansNoTimeGivesNoImpulse) {
  GameObject* puck = pucks[4];
  // Time stands still: every history entry has the same time stamp.
  Time::SetTimeScale(0);
  GrabAndMove(puck, {10, 0}, 4);
  EXPECT_GE(Slot(0).positionData.size(), 3u);
  EXPECT_EQ(Slot(0).FingerMovementForce(), Vector2(0, 0));
  script->TouchUp(Next(), 0, last);
  Step();
  Time::SetTimeScale(1);
  Step(3);
  Vector3 v = Velocity(puck);
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
  EXPECT_NEAR(Magnitude(v), 0, 1e-4f);

  // A release in the frame the only history entry was made.
  FingerData& slot = Slot(1);
  slot.Attach(pucks[5]);
  slot.SetPosition({1, 0.9f, 2});
  slot.SetPosition({1.5f, 0.9f, 2});
  EXPECT_EQ(slot.FingerMovementForce(), Vector2(0, 0));
  slot.Release(std::numeric_limits<float>::infinity());
  Step(3);
  EXPECT_NEAR(Magnitude(Velocity(pucks[5])), 0, 1e-4f);
}

TEST_F(FingerTest, HistoryIsTrimmedToATenthOfASecondButNeverEmptied) {
  GrabAndMove(pucks[4], {5, 0}, 30);
  const FingerData& slot = Slot(0);
  ASSERT_FALSE(slot.positionData.empty());
  EXPECT_LE(Time::time() - slot.positionData.front().time, FingerData::kMaxPositionIterpolationTime + 1e-4f);
  EXPECT_GE(slot.positionData.size(), 6u);
  // Held still much longer: one entry is always left.
  for (int i = 0; i < 30; ++i) {
    script->TouchMove(Next(), 0, last);
    Step();
  }
  EXPECT_GE(slot.positionData.size(), 1u);
  EXPECT_EQ(slot.FingerMovementForce(), Vector2(0, 0));
}

TEST_F(FingerTest, NewTouchNeverMeasuresAgainstAnOldFinger) {
  GrabAndMove(pucks[4], {10, 0}, 5);
  // The game lets go of the piece but the finger stays bound; a new touch later begins.
  script->TouchUp(Next(), 0, last);
  Step();
  Vector3 p = pucks[5]->transform().position();
  script->TouchDown(Next(), 7, ScreenOf(p.x, p.z));
  Step();
  EXPECT_EQ(Slot(0).hits.Get(), pucks[5]);
  EXPECT_TRUE(Slot(0).positionData.empty());
}

// ---------------------------------------------------------------- desktop emulation

TEST_F(FingerTest, PointerStandsInForOneTouchOnADesktop) {
  struct Expect {
    TouchPhase phase;
    Vector2 position;
  };
  auto check = [](const Expect& e, const char* what) {
    EXPECT_TRUE(InputTouchWrapper::IsEmulatingTouch()) << what;
    EXPECT_EQ(InputTouchWrapper::GetTouchCount(), 1) << what;
    EXPECT_EQ(InputTouchWrapper::GetFingerID(0), 0) << what;
    EXPECT_EQ(InputTouchWrapper::GetPhase(0), e.phase) << what;
    EXPECT_EQ(InputTouchWrapper::GetPosition(0), e.position) << what;
  };
  Step();
  check({TouchPhase::Canceled, {0, 0}}, "idle");
  script->MouseDown(Next(), 0, {100, 200});
  Step();
  check({TouchPhase::Began, {100, 200}}, "down");
  script->Pointer(Next(), {120, 210});
  Step();
  check({TouchPhase::Moved, {120, 210}}, "held, moving");
  Step();
  check({TouchPhase::Moved, {120, 210}}, "held, still");
  script->MouseUp(Next(), 0, {120, 210});
  Step();
  check({TouchPhase::Ended, {0, 0}}, "up");
  Step();
  check({TouchPhase::Canceled, {0, 0}}, "after");
  // A click within one frame: Began, then Ended.
  script->MouseDown(Next(), 0, {50, 50}).MouseUp(Next(), 0, {50, 50});
  Step();
  check({TouchPhase::Began, {50, 50}}, "click down");
  Step();
  check({TouchPhase::Ended, {0, 0}}, "click up");
}

TEST_F(FingerTest, RealTouchesAndTheRightButtonFingersWinOverThePointer) {
  script->MouseDown(Next(), 1, {300, 400});  // the engine's fixed emulated finger
  Step();
  EXPECT_FALSE(InputTouchWrapper::IsEmulatingTouch());
  EXPECT_EQ(InputTouchWrapper::GetTouchCount(), 1);
  EXPECT_EQ(InputTouchWrapper::GetPhase(0), TouchPhase::Began);
  EXPECT_EQ(InputTouchWrapper::GetPosition(0), Vector2(300, 400));
  script->MouseDown(Next(), 0, {100, 100});  // a second, moving finger
  Step();
  ASSERT_EQ(InputTouchWrapper::GetTouchCount(), 2);
  EXPECT_EQ(InputTouchWrapper::GetFingerID(1), 1);
  EXPECT_EQ(InputTouchWrapper::GetPhase(1), TouchPhase::Began);
  EXPECT_THROW(InputTouchWrapper::GetPhase(2), std::out_of_range);
  script->MouseUp(Next(), 1, {100, 100}).MouseUp(Next(), 0, {100, 100});
  Step(3);
  EXPECT_TRUE(InputTouchWrapper::IsEmulatingTouch());
}

TEST_F(FingerTest, PointerDragCarriesAPuckThroughSlotZero) {
  GameObject* puck = pucks[5];
  Vector3 p = puck->transform().position();
  Vector2 at = ScreenOf(p.x, p.z);
  script->MouseDown(Next(), 0, at);
  Step();
  ASSERT_EQ(Slot(0).hits.Get(), puck);
  Slot(0).Attach(puck);
  for (int i = 1; i <= 10; ++i) {
    script->Pointer(Next(), at + Vector2(0, -10) * static_cast<float>(i));
    Step();
  }
  EXPECT_NEAR(puck->transform().position().z, 1, 1e-3f);
  script->MouseUp(Next(), 0, at + Vector2(0, -100));
  Step(3);
  EXPECT_NEAR(Velocity(puck).z, -6, 0.01f);
  EXPECT_EQ(Slot(0).fingerID, -1);
}

}  // namespace
