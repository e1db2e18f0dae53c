// A building that fires one ball at the approaching plane: once the plane is within 200 units
// along z, in InGame and while the cannon stands, a ball leaves the model's "Smoke" node on the
// intercept course for a plane flying at (0, 0, 50), at speed 100.
#pragma once

#include "games/paperraid/PR_Building.h"

namespace tf {

class AudioSource;
class ParticleSystem;
class Transform;

class PR_Cannon : public PR_Building {
  TF_COMPONENT(PR_Cannon)

 public:
  static constexpr float kBulletSpeed = 100;
  static constexpr float kFiringDistance = 200;
  static Vector3 PlaneVelocity() { return Vector3(0, 0, 50); }

  // --- scene data
  Ref<GameObject> bulletTemplate;
  Ref<GameObject> shootEffectTemplate;
  Ref<AudioSource> shootSound;
  int shotsLeft = 1;

  // --- run time
  Ref<GameObject> smokeDummy;
  Ref<GameObject> shootEffect;
  Ref<GameObject> lastBullet;

  static Vector3 CalculateInterceptCourse(const Vector3& targetPosition, const Vector3& targetVelocity,
                                          const Vector3& interceptorPosition, float interceptorSpeed);
  // Fires when the rules allow; true when a ball left.
  bool TryShoot(const Vector3& planePosition, bool inGame);

  void Update() override;
  static void Fields(FieldTable<PR_Cannon>& t);

 protected:
  void internalStart() override;
};

}  // namespace tf
