/*
 * Drives one robot through a frame and carries out its shots, hits and heals, leaving the
 * arithmetic to GD_DuelRules. Update turns the stick into velocity, and LateUpdate hands that
 * velocity to the rigid body, overwriting whatever speed the body had. Shoot, OnDamage and
 * OnHealthPickup change the same rocketsAvailable and Health that Update refills, regenerates and
 * displays. Awake records the starting position that RelocateToStartingPos returns to. Scene
 * references may be empty: they are tested before use, and what depends on a null one is skipped.
 */
#include "games/gearduel/GD_Player.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "games/gearduel/GD_DuelRules.h"
#include "toolkit/SharedFunctions.h"

#include <string>
#include <utility>
#include <vector>

namespace tf {

namespace {

using Rules = GD_DuelRules;

// The ground-plane part of a direction (robots turn about the up axis only).
Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0, v.z); }

// Covers every pair of colliders, since a robot and a rocket may each carry several in their
// children.
void IgnoreEachOther(GameObject& a, GameObject& b) {
  for (Collider* x : a.GetComponentsInChildren<Collider>(true))
    for (Collider* y : b.GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(x, y, true);
}

}  // namespace

// ---------------------------------------------------------------- life

void GD_Player::Awake() {
  // Recorded before the first Update can drive the robot away from it.
  startingPosition = transform().position();
  Reset();
}

// Restores rockets, health, facing and stillness for a new round but not the position, which
// RelocateToStartingPos handles.
void GD_Player::Reset() {
  rocketsAvailable = Rules::kMaxRockets;
  if (Image* fill = buttonBombActive.Get()) fill->fillAmount = 1;
  Health = Rules::kMaxHealth;
  // A limit far above pi makes RotateTowards return the target direction at once, so the robot
  // snaps round instead of turning over many frames.
  FaceOtherPlayer(1e9f);
  velocity = Vector3(0);
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3(0));
    body->SetAngularVelocity(Vector3(0));
  }
  // Otherwise a stick still held from the last round would drive the robot straight away.
  if (Joystick* stick = joystick.Get()) stick->Release();
  for (const Ref<GameObject>& slot : buttonBombSlots)
    if (GameObject* s = slot.Get()) s->SetActive(true);
}

void GD_Player::RelocateToStartingPos() { transform().SetPosition(startingPosition); }

// ---------------------------------------------------------------- per frame

Vector2 GD_Player::Stick() const {
  const Joystick* stick = joystick.Get();
  return Rules::ReadJoystick(stick ? stick->direction() : Vector2(0), reverseJoistick);
}

void GD_Player::Update() {
  const float dt = Time::deltaTime();
  // Fires before this frame's turn, so the rocket gets the robot's rotation from before it.
  if (fireKey != KeyCode::None && Input::GetKeyDown(fireKey)) Shoot();

  // 1-2: velocity follows the joystick, relative to the robot's facing.
  const Vector2 stick = Stick();
  // y drives along the facing and x sideways, so a stick held sideways curves around the other
  // robot as the turn below follows it.
  const Vector3 f = Flat(transform().forward()) * stick.y;
  const Vector3 r = Flat(transform().right()) * stick.x;
  velocity = Rules::StepVelocity(velocity, f + r, dt);
  if (Animator* a = animator.Get()) a->SetFloat("Velocity", Rules::SignedSpeed(velocity, Flat(transform().forward())));

  // 3: turn toward the other robot, faster when close and badly aligned.
  if (GameObject* other = otherPlayer.Get()) {
    const Vector3 to = Flat(other->transform().position() - transform().position());
    const float d = Magnitude(to);
    const float m = Rules::Misalignment(Flat(transform().forward()), to);
    FaceOtherPlayer(Rules::TurnRate(d, m) * dt);
  }

  // 4-5: rockets, fire button and health bar.
  rocketsAvailable = Rules::Refill(rocketsAvailable, dt);
  ShowRockets();
  if (RectTransform* bar = energyBar.Get()) bar->transform().SetLocalScale(Vector3(Rules::HealthBarScale(Health), 1, 1));

  // 6: footsteps, each clip played out before the next.
  walkSoundDelay -= dt;
  const float speed = Magnitude(velocity);
  if (speed > 0 && walkSoundDelay < 0) {
    float length = 0;
    // Speed doubles as the volume, so steps grow quieter as the robot brakes. If nothing can be
    // played, length stays 0 and the next frame tries again.
    PlayRandom(walkAudioSource.Get(), walkSounds, speed, &length);
    walkSoundDelay = length;
  }

  // 7: regeneration while alive.
  Health = Rules::Regenerate(Health, dt);
}

void GD_Player::LateUpdate() {
  // At a physics step of 0.02 s, a velocity of 1 becomes 0.02 x 300 = 6 units per second. The
  // body's vertical speed is overwritten as well, with the 0 that flat pushes leave in velocity.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(Rules::BodyVelocity(velocity, Time::fixedDeltaTime()));
}

void GD_Player::ShowRockets() {
  if (Image* fill = buttonBombActive.Get()) fill->fillAmount = Rules::FireButtonFill(rocketsAvailable);
  for (size_t i = 0; i < buttonBombSlots.size(); ++i) {
    GameObject* slot = buttonBombSlots[i].Get();
    const bool shown = Rules::IsSlotShown(static_cast<int>(i), rocketsAvailable);
    // Touches a slot only when its state changes. With 2.7 rockets, slots 0 and 1 are on and the
    // rest off.
    if (slot && slot->activeSelf() != shown) slot->SetActive(shown);
  }
}

void GD_Player::FaceOtherPlayer(float maxRadians) {
  GameObject* other = otherPlayer.Get();
  if (!other) return;
  const Vector3 to = Flat(other->transform().position() - transform().position());
  // Robots above the same ground point give no direction to turn to, so the facing stays.
  if (SqrMagnitude(to) < 1e-8f) return;
  Vector3 facing = Flat(transform().forward());
  // A robot looking straight up or down has no heading on the ground; world forward is used in its
  // place.
  if (SqrMagnitude(facing) < 1e-8f) facing = Vec3::forward;
  const Vector3 turned = Rules::RotateTowards(Normalized(facing), to, maxRadians);
  transform().SetForward(turned);
}

void GD_Player::PlayRandom(AudioSource* source, const std::vector<std::string>& clips, float volume, float* length) {
  // The early returns leave length untouched, so the caller has to initialise it.
  if (!source || clips.empty()) return;
  const std::string& name = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  AudioClipPtr clip = AudioSystem::Of(gameObject().world()).Clip(name);
  if (!clip) return;
  SharedFunctions::PlayOneShot(*source, clip, volume);
  if (length) *length = static_cast<float>(clip->length());
}

// ---------------------------------------------------------------- shooting

void GD_Player::Shoot() {
  if (!Rules::CanShoot(rocketsAvailable)) return;
  Camera* camera = playerCamera.Get();
  GameObject* reticle = targetHUD.Get();
  GameObject* templ = bulletTemplate.Get();
  Transform* leftGun = leftBulletNode.Get();
  Transform* rightGun = rightBulletNode.Get();
  // Aiming and launching need all five, so a shot without one of them ends here and costs no
  // rocket.
  if (!camera || !reticle || !templ || !leftGun || !rightGun) return;
  RectTransform* reticleRect = reticle->GetComponent<RectTransform>();
  if (!reticleRect) return;

  // The aim: through the reticle's centre (screen rectangles are top-left, rays bottom-left).
  const Vector2 centre = reticleRect->screenRect().center();
  RaycastHit aim;
  // A reticle centre at y 300 on a screen 2000 high becomes 1700 for the ray. A ray that hits
  // nothing gives no aim point, and the shot is dropped at no cost.
  if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(centre.x, static_cast<float>(Screen::height()) - centre.y, 0)), aim,
                        Physics::kInfinity, Physics::kAllLayers))
    return;
  auto gunRay = [&aim](Transform& gun, RaycastHit& hit) {
    return Physics::Raycast(gun.position(), aim.point - gun.position(), hit, Physics::kInfinity, Physics::kAllLayers);
  };
  RaycastHit left;
  RaycastHit right;
  // Both guns are tested although one fires, because ChooseGun compares them; a miss by either ray
  // cancels the shot.
  if (!gunRay(*leftGun, left) || !gunRay(*rightGun, right)) return;
  auto result = [&aim](const RaycastHit& hit) {
    // Matches by object name, not identity, so two objects with the same name count as one target.
    return Rules::RayResult{hit.collider && aim.collider && hit.collider->gameObject().name() == aim.collider->gameObject().name(),
                            Distance(hit.point, aim.point)};
  };
  const bool fromLeft =
      Rules::ChooseGun(result(left), result(right), Random::Value()) == Rules::Gun::Left;
  Transform& gun = fromLeft ? *leftGun : *rightGun;

  World& world = gameObject().world();
  GameObject* made = world.Instantiate(*templ, gun.position(), transform().rotation());
  if (!made) return;
  made->SetActive(true);
  // The rocket starts at the gun and could otherwise hit its own robot, so this comes before it is
  // given any speed.
  IgnoreEachOther(*made, gameObject());
  // The direction runs from the gun, not along the camera's ray, so the rocket heads for the point
  // under the reticle.
  if (Rigidbody* body = made->GetComponent<Rigidbody>()) body->SetVelocity(Normalized(aim.point - gun.position()) * Rules::kRocketSpeed);
  rocket = made;
  // Paid only once the rocket exists. CanShoot required at least 1, so the count cannot drop below
  // 0.
  rocketsAvailable -= 1;
  ShowRockets();

  if (Animator* a = animator.Get()) a->SetTrigger(fromLeft ? "LeftAttack" : "RightAttack");
  if (Animator* hud = reticle->GetComponent<Animator>()) {
    hud->Play("Shoot", 0, 0);
    // A zero-time step applies the restarted clip's first pose at once.
    hud->Update(0);
  }
  PlayRandom(shootAudioSource.Get(), shootSounds, 1.0f, nullptr);
}

// ---------------------------------------------------------------- hits and pickups

void GD_Player::OnDamage() {
  // From full health, three hits with no regeneration between them leave 60, 20 and 0.
  Health = Rules::Damaged(Health);
  if (Animator* a = animator.Get()) a->SetTrigger("TakeDamage");
  if (AudioSource* s = takeDamageSound.Get()) s->Play();
  if (Camera* camera = playerCamera.Get())
    if (CameraShake* shake = camera->gameObject().GetComponent<CameraShake>()) shake->AddStress(1);
}

void GD_Player::OnHealthPickup() {
  // Healing comes first, so it holds even when the effect's node or template is absent.
  Health = Rules::kMaxHealth;
  Transform* node = healFXNode.Get();
  if (!node) return;
  if (GameObject* templ = healFXTemplate.Get()) {
    if (GameObject* fx = SharedFunctions::AttachTemplate(*node, *templ)) {
      fx->transform().SetLocalScale(Vector3(0.25f));
      // A second pickup within these 2 s adds another effect, and healFX then refers to the newer
      // one.
      gameObject().world().Destroy(fx, 2.0f);
      healFX = fx;
    }
  }
  if (AudioSource* s = node->gameObject().GetComponent<AudioSource>()) s->Play();
}

// Scene data refers to the fields by these strings, odd spellings included, so a changed string no
// longer matches existing scenes.
void GD_Player::Fields(FieldTable<GD_Player>& t) {
  t.Add("animator", &GD_Player::animator);
  t.Add("joystick", &GD_Player::joystick);
  t.Add("reverseJoistick", &GD_Player::reverseJoistick);
  t.Add("otherPlayer", &GD_Player::otherPlayer);
  t.Add("targetHUD", &GD_Player::targetHUD);
  t.Add("bulletTemplate", &GD_Player::bulletTemplate);
  t.Add("leftBulletNode", &GD_Player::leftBulletNode);
  t.Add("rightBulletNode", &GD_Player::rightBulletNode);
  t.Add("buttonBombActive", &GD_Player::buttonBombActive);
  t.Add("energyBar", &GD_Player::energyBar);
  t.Add("buttonBombSlots", &GD_Player::buttonBombSlots);
  t.Add("playerCamera", &GD_Player::playerCamera);
  t.Add("healFXNode", &GD_Player::healFXNode);
  t.Add("healFXTemplate", &GD_Player::healFXTemplate);
  t.Add("takeDamageSound", &GD_Player::takeDamageSound);
  t.Add("shootAudioSource", &GD_Player::shootAudioSource);
  t.Add("shootSounds", &GD_Player::shootSounds);
  t.Add("walkAudioSource", &GD_Player::walkAudioSource);
  t.Add("walkSounds", &GD_Player::walkSounds);
  // Built once, on the first call, pairing the name of each key code with its value for the enum
  // field below.
  static const std::vector<std::pair<std::string, KeyCode>> keys = [] {
    std::vector<std::pair<std::string, KeyCode>> k;
    for (int i = 0; i < kKeyCodeCount; ++i) k.emplace_back(std::string(KeyCodeName(static_cast<KeyCode>(i))), static_cast<KeyCode>(i));
    return k;
  }();
  t.AddEnum("fireKey", &GD_Player::fireKey, keys);
}

TF_REGISTER_COMPONENT(GD_Player);

}  // namespace tf
