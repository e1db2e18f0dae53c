// Both players at once on the real scenes: scripted fingers drive both joysticks and press both
// fire buttons in the same frames, and a shaken camera moves only what is drawn, never the
// ray a shot is aimed along.
#include "tests/games/gearduel/GearduelTestSupport.h"

#include "engine/core/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/ui/Joystick.h"
#include "games/gearduel/GD_Bullet.h"

#include <vector>

namespace tf::gdtest {
namespace {

class GearduelTouchTest : public GearduelSceneTest {
 protected:
  void SetUp() override {
    GearduelSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(EnterGame());
  }
  Ray AimOf(const GD_Player& p) const {
    const Vector2 c = p.targetHUD->GetComponent<RectTransform>()->screenRect().center();
    return p.playerCamera->ScreenPointToRay(Vector3(c.x, 960.0f - c.y, 0));
  }
};

TEST_F(GearduelTouchTest, FourFingersDriveBothJoysticksAndFireBothButtonsInTheSameFrames) {
  const Vector2 bottomStick = ScreenCentre("GUI/BottomHUD/Joystick");
  const Vector2 topStick = ScreenCentre("GUI/TopHUD/Joystick");
  const Vector2 bottomFire = ScreenCentre("GUI/BottomHUD/Fire");
  const Vector2 topFire = ScreenCentre("GUI/TopHUD/Fire");
  const Vector3 bottomFrom = Bottom().transform().position();
  const Vector3 topFrom = Top().transform().position();
  int f = script->NextFrame();
  script->TouchDown(f, 1, bottomStick).TouchDown(f, 2, topStick);
  script->TouchMove(f + 1, 1, bottomStick + Vector2(0, 120)).TouchMove(f + 1, 2, topStick + Vector2(0, -120));
  Frames(30);
  EXPECT_TRUE(Bottom().joystick->owned());
  EXPECT_TRUE(Top().joystick->owned());
  // Both fire buttons tapped in one frame while both sticks are held.
  f = script->NextFrame();
  script->TouchDown(f, 3, bottomFire).TouchDown(f, 4, topFire);
  script->TouchUp(f + 1, 3, bottomFire).TouchUp(f + 1, 4, topFire);
  Frames(2);
  EXPECT_EQ(world.FindObjectsOfType<GD_Bullet>().size(), 2u);
  EXPECT_LT(Bottom().rocketsAvailable, 3.1f);
  EXPECT_LT(Top().rocketsAvailable, 3.1f);
  // Both pushed forward (the top player's stick read reversed): the robots closed in.
  const float before = Distance(bottomFrom, topFrom);
  EXPECT_LT(Distance(Bottom().transform().position(), Top().transform().position()), before - 4.0f);
  EXPECT_GT(Dot(Bottom().velocity, Bottom().transform().forward()), 0.9f);
  EXPECT_GT(Dot(Top().velocity, Top().transform().forward()), 0.9f);
  f = script->NextFrame();
  script->TouchUp(f, 1, bottomStick + Vector2(0, 120)).TouchUp(f, 2, topStick + Vector2(0, -120));
  Frames(1);
  EXPECT_FALSE(Bottom().joystick->owned());
  EXPECT_FALSE(Top().joystick->owned());
}

TEST_F(GearduelTouchTest, AShakenCameraLeavesTheReticlesRayWhereItWas) {
  for (GD_Player* p : {&Top(), &Bottom()}) p->SetEnabled(false);
  Frames(1);
  const Ray topAim = AimOf(Top());
  const Ray bottomAim = AimOf(Bottom());
  Top().OnDamage();
  Bottom().OnDamage();
  Frames(3);
  for (GD_Player* p : {&Top(), &Bottom()}) {
    EXPECT_GT(p->playerCamera->gameObject().GetComponent<CameraShake>()->stress(), 0.5f);
    EXPECT_TRUE(p->playerCamera->hasRenderOffset());
  }
  for (auto [p, before] : {std::pair{&Top(), topAim}, std::pair{&Bottom(), bottomAim}}) {
    const Ray now = AimOf(*p);
    EXPECT_LT(Distance(now.origin, before.origin), 1e-5f);
    EXPECT_GT(Dot(now.direction, before.direction), 0.999999f);
  }
  // A shot while shaking flies along the unshaken aim.
  Bottom().rocketsAvailable = 4;
  Bottom().Shoot();
  const std::vector<GD_Bullet*> rockets = world.FindObjectsOfType<GD_Bullet>();
  ASSERT_EQ(rockets.size(), 1u);
  RaycastHit aim;
  ASSERT_TRUE(Physics::Raycast(bottomAim, aim, Physics::kInfinity, Physics::kAllLayers));
  const Vector3 from = rockets[0]->transform().position();
  EXPECT_GT(Dot(Normalized(rockets[0]->GetComponent<Rigidbody>()->velocity()), Normalized(aim.point - from)), 0.9999f);
}

}  // namespace
}  // namespace tf::gdtest
