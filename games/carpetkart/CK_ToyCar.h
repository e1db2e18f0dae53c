// One of the two toy cars of the race. A car belongs to at most one finger at a time: a free
// finger that touches the car's glow circle claims it (or any free finger once the other car has
// one). While a finger holds it, the glow follows the finger on the floor, the car turns towards
// it and accelerates the harder the farther the finger is; wheels off the road and sharp turns
// brake it through a higher drag. In the tutorial the tutorial's finger node drives instead. The
// car keeps its coins (at most 50), takes bombs and plays its drive and bump sounds.
// The car object carries the rigid body; its first collider (child "Body", tagged "Car") is the
// shell, above a lower collider it rests on; "Wheels/1".."Wheels/4" are the wheel nodes the road
// rays start from and "CarGlow" the glow circle, whose collider is disabled and serves only for
// its bounds. CarpetkartView enables the car in Tutorial and InGame and disables it otherwise.
// Rules beyond the plain game:
// - The view frees both cars (touchID -1) when a round starts, so a finger lifted while the cars
//   were not looking cannot leave a stale claim for the next round.
// - A target on the car's own floor point gives no direction: the car keeps its rotation then.
// - Drive and carpet volumes are clamped to 0..1.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class Camera;
class CarpetkartView;
class GameObject;
class MainController;
class Renderer;
class Rigidbody;
class Texture;
class Transform;
struct Collision;

class CK_ToyCar : public Component {
  TF_COMPONENT(CK_ToyCar)

 public:
  static constexpr int maxCoins = 50;
  static constexpr const char* kCarTag = "Car";
  static constexpr const char* kRedCarName = "RedCar";
  static constexpr const char* kGlowName = "CarGlow";
  static constexpr const char* kRoadLayer = "Floor";
  static constexpr float kExplosionForce = 1500.0f;
  static constexpr float kExplosionRadius = 3.5f;

  // --- scene data
  Ref<CK_ToyCar> otherCar;
  Ref<Camera> guiCamera;
  std::vector<Ref<Renderer>> wheels;  // the first two are the front wheels
  std::shared_ptr<Texture> carGlowTexture;
  std::shared_ptr<Texture> carGlowInactiveTexture;
  Ref<AudioSource> pickupStarAudioSource;
  Ref<AudioSource> bombAudioSource;
  std::vector<Ref<AudioSource>> wallBounceAudioSource;
  std::vector<Ref<AudioSource>> cubeBounceAudioSource;
  Ref<AudioSource> carDriveAudioSource;
  Ref<AudioSource> carDriveCarpetAudioSource;
  Ref<Transform> tutorialFingerNode;
  std::int32_t tutorialFingerTouchAnimationTime = 0;    // tutorial frames
  std::int32_t tutorialFingerReleaseAnimationTime = 0;  // tutorial frames
  std::string bombAnimationName;  // the round panel's state to play on a bomb

  // --- play
  std::int32_t coinCollected = 0;
  std::int32_t touchID = -1;
  // Made when the car is created.
  std::vector<Ref<Transform>> wheelColliders;
  Ref<GameObject> carGlow;
  Ref<MainController> mainController;

  void SetCoinCollected(int n);
  void OnBomb(const Vector3& bombPosition);
  int GetNumberOfWheelsOnRoad() const;
  static int GetTouchIndex(int fingerId);

  // The car's body and its first collider (the shell), or null.
  Rigidbody* Body() const;
  // Hides the glow and silences the drive sounds (the view leaving).
  void Silence();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Fields(FieldTable<CK_ToyCar>& t);

 private:
  CarpetkartView* View() const;
  void SetGlowTexture(bool claimed);
  void Drive(const Quaternion& target, float strength, float drag, float dt);
};

}  // namespace tf
