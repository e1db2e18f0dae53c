// A robot of the duel: its player drives it with an on-screen joystick (forward, back and
// sideways relative to its facing) and fires rockets with a fire button; it always turns toward
// the other robot by itself. GearduelView enables it for a round, resets it and reads Health;
// rockets call OnDamage, pickup platforms OnHealthPickup, the fire button Shoot.
// Rules:
// - Each frame while enabled: velocity follows the joystick (GD_DuelRules::StepVelocity; a
//   released joystick brakes to zero), the animator's "Velocity" shows it signed (negative
//   while backing), the robot
//   turns toward the other one, rockets refill one a second up to four (the fire button's fill
//   and the rocket slots show them), the health bar follows Health, footsteps play while it
//   moves, and Health regenerates 4 a second while above 0.
// - In its late pass the body's velocity becomes velocity x physics step x 300.
// - Shoot needs one whole rocket and three rays that hit something: from the player's camera
//   through the reticle (the aim point), and from each gun toward it; the gun comes from
//   GD_DuelRules::ChooseGun over the guns' rays, the rocket flies at 30 toward the aim point and
//   never collides with its own robot. The fire key (scene data, default none) calls Shoot too.
// - A disabled robot still takes OnDamage: a rocket already in flight lands after the round.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/FieldTable.h"

#include <string>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class Camera;
class Image;
class Joystick;
class RectTransform;

class GD_Player : public Component {
  TF_COMPONENT(GD_Player)

 public:
  // --- scene data
  Ref<Animator> animator;
  Ref<Joystick> joystick;
  bool reverseJoistick = false;
  Ref<GameObject> otherPlayer;
  Ref<GameObject> targetHUD;  // the reticle: a UI element with an animator
  Ref<GameObject> bulletTemplate;
  Ref<Transform> leftBulletNode;
  Ref<Transform> rightBulletNode;
  Ref<Image> buttonBombActive;
  Ref<RectTransform> energyBar;
  std::vector<Ref<GameObject>> buttonBombSlots;
  Ref<Camera> playerCamera;  // carries the CameraShake
  Ref<Transform> healFXNode;  // carries an AudioSource
  Ref<GameObject> healFXTemplate;
  Ref<AudioSource> takeDamageSound;
  Ref<AudioSource> shootAudioSource;
  std::vector<std::string> shootSounds;
  Ref<AudioSource> walkAudioSource;
  std::vector<std::string> walkSounds;
  KeyCode fireKey = KeyCode::None;

  // --- state
  Vector3 velocity{0, 0, 0};
  float rocketsAvailable = 0;
  float Health = 100;
  float walkSoundDelay = 0;
  Vector3 startingPosition{0, 0, 0};

  void Reset();
  void RelocateToStartingPos();
  void Shoot();
  void OnDamage();
  void OnHealthPickup();

  // The heal effect made by the last pickup (null once it removed itself).
  GameObject* healEffect() const { return healFX.Get(); }
  // The rocket made by the last shot that fired.
  GameObject* lastRocket() const { return rocket.Get(); }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  static void Fields(FieldTable<GD_Player>& t);

 private:
  // The robot's joystick direction as this robot reads it (zero without one).
  Vector2 Stick() const;
  void ShowRockets();
  void FaceOtherPlayer(float maxRadians);
  void PlayRandom(AudioSource* source, const std::vector<std::string>& clips, float volume, float* length);

  Ref<GameObject> healFX;
  Ref<GameObject> rocket;
};

}  // namespace tf
