/*
 * Drives one blob from spawn to pop. Awake attaches the model and draws an unlocked colour, Start
 * plays the spawn clip, and Update moves the model on to idle, looks for the nearest finger and
 * pushes the rigid body. The clip being played doubles as the life state, which IsAlive reads.
 * Splash ends the blob, and the static unlock functions keep their answers in PlayerPrefs, so they
 * hold for every blob.
 */
#include "games/bubbleburst/BB_Blob.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "games/bubbleburst/BB_Pieces.h"
#include "games/bubbleburst/BB_Rules.h"
#include "shell/controller/MainController.h"
#include "toolkit/InputTouchWrapper.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

// Id 0 is answered before the store is read, and an id that was never stored reads as 0, which
// means locked.
bool BB_Blob::IsColorUnlocked(int id) {
  if (id == 0) return true;
  return PlayerPrefs::GetInt(kUnlockKeyPrefix + std::to_string(id), 0) == 1;
}

void BB_Blob::SetIsColorUnlocked(int id, bool value) {
  PlayerPrefs::SetInt(kUnlockKeyPrefix + std::to_string(id), value ? 1 : 0);
}

std::vector<int> BB_Blob::GetAvailableColors() const {
  return BB_Rules::AvailableColors(static_cast<int>(colors.size()), &BB_Blob::IsColorUnlocked);
}

std::vector<int> BB_Blob::GetNotAvailableColors() const {
  return BB_Rules::NotAvailableColors(static_cast<int>(colors.size()), &BB_Blob::IsColorUnlocked);
}

bool BB_Blob::IsAlive() const {
  if (gameObject().isDestroyed()) return false;
  Animation* animation = bb::ModelAnimation(model.Get());
  return animation && animation->IsPlaying(kIdleClip);
}

void BB_Blob::Awake() {
  // Scales whatever radius the scene gave, 0.4 becoming 0.5, so the radius set in the scene is not
  // the one in play.
  if (auto* sphere = gameObject().GetComponent<SphereCollider>()) sphere->radius *= 1.25f;
  if (const GameObject* original = blobModelTemplate.Get()) model = SharedFunctions::AttachTemplate(transform(), *original);

  const std::vector<int> available = GetAvailableColors();
  // The draw indexes the list directly, so the list must hold at least one id. The check below
  // keeps an id beyond the colour table from being looked up.
  selectedColorId = available[static_cast<size_t>(Random::Range(0, static_cast<int>(available.size())))];
  if (selectedColorId < static_cast<int>(colors.size())) {
    // Kept on the blob as well as on the material, because Splash tints its particles from it.
    // Without a table colour it stays white.
    selectedColor = colors[static_cast<size_t>(selectedColorId)];
    if (GameObject* m = model.Get())
      if (Transform* body = m->transform().Find(kBodyPath))
        if (auto* renderer = body->gameObject().GetComponent<Renderer>())
          if (auto material = renderer->material()) material->SetColor(selectedColor);
  }
  if (GameObject* owner = gameObject().world().FindWithTag("MainController"))
    mainController = owner->GetComponent<MainController>();
}

// IsAlive stays false until Update sees this clip played through and starts idle.
void BB_Blob::Start() {
  bb::PlayClampForever(model.Get(), kSpawnClip);
  bb::PlayOneOf(spawnSoundSource);
}

void BB_Blob::Update() {
  if (gameObject().isDestroyed()) return;
  Animation* animation = bb::ModelAnimation(model.Get());
  if (animation && bb::HasPlayedThrough(*animation, kSpawnClip)) animation->Play(kIdleClip);

  FindNearestFinger();
  nextImpulseTime -= Time::deltaTime();
  const Vector3 here = transform().position();
  // Measured again each frame because a remembered spot stays put while the blob moves: a finger
  // lifted 2 units away is 3 away once the blob has drifted on. A zero spot leaves the distance at
  // its maximum.
  if (closestFingerPosition != Vector3(0)) closestFingerDistance = Distance(closestFingerPosition, here);

  const BB_Rules::Push push = BB_Rules::BlobPush(nextImpulseTime, closestFingerDistance);
  if (push == BB_Rules::Push::None) return;
  const Vector3 impulse = push == BB_Rules::Push::Flee ? BB_Rules::FleeDirection(here, closestFingerPosition)
                                                       : Random::InsideUnitSphere();
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->AddForce(impulse * kForce, ForceMode::Impulse);
  // Drawn anew only after a push; while the answer is None the timer just keeps falling, below
  // zero if need be.
  nextImpulseTime = Random::Range(0.01f, 0.5f);
}

// Works in two passes: the first only asks whether any finger is down, the second casts a ray for
// each one and keeps the hit nearest to the blob. Once a finger is down the old spot is dropped,
// so if no ray hits anything, or there is no camera, the blob knows no finger.
void BB_Blob::FindNearestFinger() {
  const int count = InputTouchWrapper::GetTouchCount();
  bool anyDown = false;
  for (int n = 0; n < count; ++n)
    if (bb::IsDown(InputTouchWrapper::GetPhase(n))) anyDown = true;
  if (!anyDown) return;  // the last known spot stays

  ForgetFinger();
  Camera* camera = bb::GameCamera(mainController.Get());
  if (!camera) return;
  const Vector3 here = transform().position();
  for (int n = 0; n < count; ++n) {
    if (!bb::IsDown(InputTouchWrapper::GetPhase(n))) continue;
    const Vector2 p = InputTouchWrapper::GetPosition(n);
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(p.x, p.y, 0)), hit)) continue;
    const float d = Distance(hit.point, here);
    // The distance starts at the maximum, so the first hit is taken; of two equal distances the
    // earlier touch stays.
    if (d < closestFingerDistance) {
      closestFingerDistance = d;
      closestFingerPosition = hit.point;
    }
  }
}

void BB_Blob::ForgetFinger() {
  closestFingerPosition = Vector3(0);
  closestFingerDistance = std::numeric_limits<float>::max();
}

// Drops the spot of a lifted finger for good, while a finger still held down is found again by the
// next Update.
void BB_Blob::OnTriggerEnter(Collider&) { ForgetFinger(); }

// Does not ask IsAlive, so a caller that wants to spare a spawning blob has to check that first.
void BB_Blob::Splash() {
  if (gameObject().isDestroyed()) return;
  World& world = gameObject().world();
  if (const GameObject* original = splashTemplate.Get()) {
    GameObject* splash = world.Instantiate(*original, transform().position() - Vector3(0, 0.5f, 0), IdentityQuat());
    if (auto* particles = splash->GetComponentInChildren<ParticleSystem>(true)) {
      particles->startColor = MinMaxColor(selectedColor);
      if (!splashTextures.empty()) {
        const auto& texture = splashTextures[static_cast<size_t>(Random::Range(0, static_cast<int>(splashTextures.size())))];
        if (auto material = particles->material()) material->SetMainTexture(texture);
      }
    }
  }
  // nearbyint rounds to the nearest whole coin, halves going to the even number by default: 1.5
  // pays 2 and 2.5 also pays 2. Without a controller nothing is paid, but the blob still goes.
  if (MainController* c = mainController.Get())
    c->GiveCoins(static_cast<std::int32_t>(std::nearbyint(MainController::GetAdjustedCoins(1))));
  world.Destroy(&gameObject());
}

// Lists the scene data only; the model, colour and finger state are filled in at run time.
void BB_Blob::Fields(FieldTable<BB_Blob>& t) {
  t.Add("kForce", &BB_Blob::kForce);
  t.Add("nextImpulseTime", &BB_Blob::nextImpulseTime);
  t.Add("blobModelTemplate", &BB_Blob::blobModelTemplate);
  t.Add("splashTemplate", &BB_Blob::splashTemplate);
  t.Add("colors", &BB_Blob::colors);
  t.Add("splashTextures", &BB_Blob::splashTextures);
  t.Add("spawnSoundSource", &BB_Blob::spawnSoundSource);
}

TF_REGISTER_COMPONENT(BB_Blob);

}  // namespace tf
