/*
 * Drives one toy car from a finger, or from the tutorial's finger node, and turns its speed into
 * sound, wheel scroll and glow placement. Awake has to come first: it finds the wheel nodes, the
 * glow and the controller that the other methods read. Each frame Update settles which finger
 * holds the car, aims a rotation and a strength at a floor point, and passes both to Drive with a
 * drag taken from the wheel rays. The two cars share their claims by reading each other's touchID.
 * Bombs and bumps arrive from outside that loop and act on coins, velocity and sounds.
 */
#include "games/carpetkart/CK_ToyCar.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/carpetkart/CK_KartRules.h"
#include "games/carpetkart/CarpetkartTutorialView.h"
#include "games/carpetkart/CarpetkartView.h"
#include "shell/controller/MainController.h"

#include <array>
#include <string>
#include <vector>

namespace tf {

namespace {

// The car's position (or any point) on the floor.
Vector3 OnFloor(const Vector3& p) { return Vector3(p.x, 0, p.z); }

// Indexing relies on Range leaving out its upper bound: with three sources the pick is 0, 1 or 2.
// An empty list gives null, which the caller takes as no sound.
AudioSource* PickSource(const std::vector<Ref<AudioSource>>& sources) {
  if (sources.empty()) return nullptr;
  return sources[static_cast<size_t>(Random::Range(0, static_cast<int>(sources.size())))].Get();
}

Collider* GlowCollider(GameObject* glow) { return glow ? glow->GetComponent<Collider>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- creation

void CK_ToyCar::Awake() {
  Transform& self = transform();
  // Emptied first so that a second Awake cannot list a wheel twice. A missing node is skipped, so
  // the list can hold fewer than four and the road count then tops out lower.
  wheelColliders.clear();
  for (int i = 1; i <= 4; ++i)
    if (Transform* wheel = self.Find("Wheels/" + std::to_string(i))) wheelColliders.emplace_back(wheel);
  if (Transform* glow = self.Find(kGlowName)) carGlow = &glow->gameObject();
  // Has to follow the glow lookup, because it reads carGlow.
  SetGlowTexture(false);
  if (GameObject* tagged = gameObject().world().FindWithTag("MainController"))
    mainController = tagged->GetComponent<MainController>();
}

// Looked up afresh on each call and null without a controller or its Carpetkart view, so callers
// test the result.
CarpetkartView* CK_ToyCar::View() const { return CarpetkartView::Of(mainController.Get()); }

Rigidbody* CK_ToyCar::Body() const { return gameObject().GetComponent<Rigidbody>(); }

// ---------------------------------------------------------------- coins, bombs, wheels, touches

void CK_ToyCar::SetCoinCollected(int n) { coinCollected = kart::CappedCoins(n); }

void CK_ToyCar::OnBomb(const Vector3& bombPosition) {
  coinCollected = 0;
  if (AudioSource* sound = bombAudioSource.Get()) sound->Play();
  if (CarpetkartView* view = View())
    if (Animator* panel = view->inGameGUI.Get(); panel && !bombAnimationName.empty()) panel->Play(bombAnimationName);
  // The driving speed is dropped before the blast, so the throw does not depend on how fast the
  // car was going. The spin is left alone.
  if (Rigidbody* body = Body()) {
    body->SetVelocity(Vector3(0, 0, 0));
    body->AddExplosionForce(kExplosionForce, bombPosition, kExplosionRadius);
  }
}

int CK_ToyCar::GetNumberOfWheelsOnRoad() const {
  const int layer = gameObject().world().NameToLayer(kRoadLayer);
  // An unknown layer has no bit in the mask, and shifting by a negative number is undefined, so no
  // wheel counts as on the road.
  if (layer < 0) return 0;
  int onRoad = 0;
  for (const Ref<Transform>& wheel : wheelColliders) {
    const Transform* w = wheel.Get();
    if (!w) continue;
    RaycastHit hit;
    // The ray starts half a unit above the wheel node, so a node level with the surface or
    // slightly below it still hits. With no length limit, a wheel lifted off the road but above it
    // counts too.
    if (Physics::Raycast(w->position() + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), hit, Physics::kInfinity, 1 << layer))
      ++onRoad;
  }
  return onRoad;
}

// A finger keeps its id while its place in the touch list can shift as others lift, hence the
// search in each frame. Gives -1 for a finger that is gone; Update asks only after KeepsFinger has
// accepted the id.
int CK_ToyCar::GetTouchIndex(int fingerId) {
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i)
    if (Input::GetTouch(i).fingerId == fingerId) return i;
  return -1;
}

// ---------------------------------------------------------------- each frame

void CK_ToyCar::Update() {
  CarpetkartView* view = View();
  Rigidbody* body = Body();
  const float dt = Time::deltaTime();
  const Vector3 velocity = body ? body->velocity() : Vector3(0, 0, 0);
  const float v = glm::length(velocity);
  Transform& self = transform();
  // These defaults mean "no aim": the car holds its heading and gets no push unless aimAt runs
  // below.
  Quaternion target = self.rotation();
  float strength = 0;

  // Sounds and wheels.
  const int onRoad = GetNumberOfWheelsOnRoad();
  // Sounds and wheel scroll come before the state check, so they still follow a car that is
  // rolling out after the round.
  if (AudioSource* drive = carDriveAudioSource.Get()) {
    drive->SetVolume(kart::DriveVolume(v));
    drive->SetPitch(kart::DrivePitch(v));
  }
  if (AudioSource* carpet = carDriveCarpetAudioSource.Get()) carpet->SetVolume(kart::CarpetVolume(v, onRoad));
  for (const Ref<Renderer>& wheel : wheels)
    if (Renderer* r = wheel.Get())
      if (std::shared_ptr<Material> m = r->material())
        m->SetMainTextureOffset(m->mainTextureOffset() + Vector2(0, kart::WheelScroll(dt, v)));

  GameObject* glow = carGlow.Get();
  // Puts the glow back on the car before anything else moves it. A released car therefore regains
  // its glow at once, and the claim test below finds the circle at the car.
  if (glow) glow->transform().SetLocalPosition(Vector3(0, 0, 0));

  const GameBaseView::State state = view ? view->GetState() : GameBaseView::State::None;
  const bool tutorial = state == GameBaseView::State::Tutorial;
  // A missing view counts as None and idles here as well. The return skips Drive, so the car
  // neither turns nor accelerates, and touchID stays as it was.
  if (!tutorial && state != GameBaseView::State::InGame) {
    if (body) body->drag = kart::kIdleDrag;
    if (glow) glow->SetActive(false);
    return;
  }
  if (glow) glow->SetActive(true);

  // Aims at a floor point: the target rotation, the drive strength, the glow on the point.
  auto aimAt = [&](const Vector3& point, bool tutorialFinger) {
    // Both points are flattened to height 0, so height neither tips the car nor adds to the
    // distance. A car at (1, 0.2, 1) and a point at (4, 0.5, 5) give d = (3, 0, 4) and a distance
    // of 5.
    const Vector3 p = OnFloor(point);
    const Vector3 d = p - OnFloor(self.position());
    if (kart::LooksAlong(d.x, d.z)) target = LookRotation(d);
    strength = kart::DriveStrength(glm::length(d), tutorialFinger);
    if (glow) glow->transform().SetPosition(Vector3(p.x, glow->transform().position().y, p.z));
  };

  Camera* camera = view ? view->mainCamera.Get() : nullptr;
  // The view cannot be null from here on, since without one the state is None and Update has
  // returned.
  if (tutorial) {
    const CarpetkartTutorialView* tutorialView = view->tutorialView.Get();
    // Converts seconds to tutorial frames, the unit of the two limits. The window includes its
    // start but not its end: with limits 30 and 90 the car drives from 1 s and stops at 3 s.
    const float t = tutorialView ? tutorialView->GetAnimationTime() * 30.0f : 0.0f;
    if (const Transform* finger = tutorialFingerNode.Get();
        finger && tutorialFingerTouchAnimationTime <= t && t < tutorialFingerReleaseAnimationTime)
      aimAt(finger->position(), true);
  } else {
    const std::vector<Touch> touches = Input::touches();
    std::vector<kart::TouchInfo> infos;
    infos.reserve(touches.size());
    const CK_ToyCar* other = otherCar.Get();
    const int otherTouch = other ? other->touchID : kart::kNoTouch;
    if (touchID == kart::kNoTouch) {
      // The glow's collider is disabled: its bounds still follow its shape and transform.
      const Collider* glowCollider = GlowCollider(glow);
      // Only a free car tests its glow. Fingers that are not live or that the other car holds keep
      // onGlow false. A finger claimed here steers from the next frame, because aiming sits in the
      // other branch.
      for (const Touch& touch : touches) {
        kart::TouchInfo info{touch.fingerId, static_cast<kart::Phase>(touch.phase), false};
        if (camera && glowCollider && kart::IsLive(info.phase) && touch.fingerId != otherTouch)
          info.onGlow = glowCollider->bounds().IntersectRay(camera->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0)));
        infos.push_back(info);
      }
      touchID = kart::ClaimFinger(infos, otherTouch);
    } else {
      for (const Touch& touch : touches) infos.push_back({touch.fingerId, static_cast<kart::Phase>(touch.phase), false});
      // A held finger is not tested against the glow again, so it may run ahead of the car. When
      // it is lost the car is freed now and looks for a new finger in the next frame.
      if (!kart::KeepsFinger(infos, touchID)) {
        touchID = kart::kNoTouch;
      } else if (Collider* floor = view->fingerCollider.Get(); floor && camera) {
        const Touch& touch = touches[static_cast<size_t>(GetTouchIndex(touchID))];
        RaycastHit hit;
        // A ray that misses the floor leaves strength at 0 and the glow on the car, though the
        // finger keeps its claim.
        if (floor->Raycast(camera->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0)), hit, Physics::kInfinity))
          aimAt(hit.point, false);
      }
    }
  }

  SetGlowTexture(touchID != kart::kNoTouch);
  for (const Ref<Renderer>& wheel : wheels)
    if (Renderer* r = wheel.Get()) {
      Transform& w = r->transform();
      // Eases the wheel back to its unrotated pose: a fifth of the way at dt 0.02, the whole way
      // from 0.1 s up.
      w.SetLocalRotation(glm::normalize(glm::lerp(w.localRotation(), IdentityQuat(), std::min(1.0f, dt * 10.0f))));
    }
  // Measured before Drive turns the car; afterwards the angle would already be smaller and a sharp
  // turn would brake less.
  const float drag = kart::Drag(onRoad, Angle(self.rotation(), target), true);
  Drive(target, strength, drag, dt);
}

void CK_ToyCar::Drive(const Quaternion& target, float strength, float drag, float dt) {
  Transform& self = transform();
  if (Rigidbody* body = Body()) {
    body->drag = drag;
    // Pushes along the present heading, not the target, so the car swings round in a curve.
    // Acceleration mode leaves the body's mass out.
    if (strength > 0) body->AddForce(self.forward() * strength * dt, ForceMode::Acceleration);
  }
  Quaternion from = self.rotation();
  // Lerp the shorter way round.
  Quaternion to = glm::dot(from, target) < 0 ? -target : target;
  // The cap at 1 keeps a slow frame from turning past the target. A lerp of two quaternions is
  // shorter than unit length, hence the normalize.
  self.SetRotation(glm::normalize(glm::lerp(from, to, std::min(1.0f, dt * 10.0f))));
}

void CK_ToyCar::SetGlowTexture(bool claimed) {
  GameObject* glow = carGlow.Get();
  Renderer* r = glow ? glow->GetComponent<Renderer>() : nullptr;
  // Runs in each playing frame, so the material is written only when the texture differs. A
  // texture that is not set leaves the current one in place.
  const std::shared_ptr<Texture>& texture = claimed ? carGlowTexture : carGlowInactiveTexture;
  if (!r || !texture) return;
  std::shared_ptr<Material> m = r->material();
  if (m && m->mainTexture() != texture) m->SetMainTexture(texture);
}

// Lasts only until the next Update sets the volumes again, so the view deactivates the car right
// after this call.
void CK_ToyCar::Silence() {
  if (AudioSource* drive = carDriveAudioSource.Get()) drive->SetVolume(0);
  if (AudioSource* carpet = carDriveCarpetAudioSource.Get()) carpet->SetVolume(0);
  if (GameObject* glow = carGlow.Get()) glow->SetActive(false);
}

// ---------------------------------------------------------------- bumps

void CK_ToyCar::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  const kart::BumpKind kind = kart::BumpKindOfTag(collision.gameObject->tag());
  AudioSource* sound = nullptr;
  switch (kind) {
    // Touching the ground is no bump and stays silent.
    case kart::BumpKind::Ground: return;
    case kart::BumpKind::Car: {
      // Car bump sounds belong to the view and serve both cars; cube and wall sounds are the car's
      // own.
      CarpetkartView* view = View();
      sound = view ? PickSource(view->carBounceSoundSource) : nullptr;
      break;
    }
    case kart::BumpKind::Cube: sound = PickSource(cubeBounceAudioSource); break;
    case kart::BumpKind::Wall: sound = PickSource(wallBounceAudioSource); break;
  }
  if (!sound) return;
  sound->SetVolume(kart::BumpVolume(kind, glm::length(collision.impulse)));
  sound->Play();
}

// ---------------------------------------------------------------- scene data

void CK_ToyCar::Fields(FieldTable<CK_ToyCar>& t) {
  // The wheel nodes, the glow and the controller are absent from this table because Awake finds
  // them.
  t.Add("otherCar", &CK_ToyCar::otherCar);
  t.Add("guiCamera", &CK_ToyCar::guiCamera);
  t.Add("wheels", &CK_ToyCar::wheels);
  t.Add("carGlowTexture", &CK_ToyCar::carGlowTexture);
  t.Add("carGlowInactiveTexture", &CK_ToyCar::carGlowInactiveTexture);
  t.Add("pickupStarAudioSource", &CK_ToyCar::pickupStarAudioSource);
  t.Add("bombAudioSource", &CK_ToyCar::bombAudioSource);
  t.Add("wallBounceAudioSource", &CK_ToyCar::wallBounceAudioSource);
  t.Add("cubeBounceAudioSource", &CK_ToyCar::cubeBounceAudioSource);
  t.Add("carDriveAudioSource", &CK_ToyCar::carDriveAudioSource);
  t.Add("carDriveCarpetAudioSource", &CK_ToyCar::carDriveCarpetAudioSource);
  t.Add("tutorialFingerNode", &CK_ToyCar::tutorialFingerNode);
  t.Add("tutorialFingerTouchAnimationTime", &CK_ToyCar::tutorialFingerTouchAnimationTime);
  t.Add("tutorialFingerReleaseAnimationTime", &CK_ToyCar::tutorialFingerReleaseAnimationTime);
  t.Add("bombAnimationName", &CK_ToyCar::bombAnimationName);
  t.Add("coinCollected", &CK_ToyCar::coinCollected);
  t.Add("touchID", &CK_ToyCar::touchID);
}

TF_REGISTER_COMPONENT(CK_ToyCar);

}  // namespace tf
