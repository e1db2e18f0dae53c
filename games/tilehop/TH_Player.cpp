/*
 * Drives the runner once per frame by overwriting its rigidbody's velocity, so gravity and forces
 * only show up in the y speed that each frame reads back and passes on. Two downward rays and the
 * pointer go to TH_RunRules, which decides on landings and jumps. The answer is kept in
 * isTouchingGround, which the sound, animator, camera and motion steps then read in that order. A
 * run starts with Reset, which makes the body dynamic, and stops in OnTriggerEnter, which makes it
 * kinematic again. In between, Update needs both a dynamic body and an animator in neither the
 * intro nor the falling state.
 */
#include "games/tilehop/TH_Player.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tilehop/TH_RunRules.h"
#include "games/tilehop/TilehopView.h"
#include "shell/controller/MainController.h"
#include "toolkit/ApplicationSettings.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(TH_Player);

void TH_Player::Fields(FieldTable<TH_Player>& t) {
  t.Add("mainCamera", &TH_Player::mainCamera);
  t.Add("playerAnimator", &TH_Player::playerAnimator);
  t.Add("jumpSounds", &TH_Player::jumpSounds);
  t.Add("landSounds", &TH_Player::landSounds);
  t.Add("runAudioSource", &TH_Player::runAudioSource);
}

void TH_Player::Start() {
  if (GameObject* c = GameObject::FindWithTag("MainController")) mainController = c->GetComponent<MainController>();
}

Rigidbody* TH_Player::Body() const { return gameObject().GetComponent<Rigidbody>(); }

// Clears the kinematic flag that TilehopView sets in its intro and OnTriggerEnter sets after a
// fall; until then Update returns early and the runner stands still.
void TH_Player::Reset() {
  isTouchingGround = true;
  lookAtHeight = 0;
  timeInAir = 0;
  if (Rigidbody* rb = Body()) rb->isKinematic = false;
}

// The state is derived from the animator, not stored. A missing or disabled animator matches
// neither name and so reads as InGame.
TH_Player::State TH_Player::GetState() const {
  if (IsPlayingAnimation("MainMenu_Intro")) return State::Intro;
  if (IsPlayingAnimation("IsFalling")) return State::EndGame;
  return State::InGame;
}

bool TH_Player::IsPlayingAnimation(std::string_view name) const {
  Animator* a = playerAnimator.Get();
  return a && a->isActiveAndEnabled() && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}

// Rounding gives the first and last sounds half the share of the others: with three sounds, draws
// up to 0.5 pick the first, those around 1 the second, and those above 1.5 the third.
void TH_Player::PlayOneOf(const std::vector<Ref<AudioSource>>& sounds) {
  if (sounds.empty()) return;
  const int last = static_cast<int>(sounds.size()) - 1;
  const int i = std::clamp(RoundToInt(Random::Value() * static_cast<float>(last)), 0, last);
  if (AudioSource* s = sounds[static_cast<size_t>(i)].Get(); s && s->isActiveAndEnabled()) s->Play();
}

void TH_Player::Update() {
  Rigidbody* rb = Body();
  if (!rb || rb->isKinematic || GetState() != State::InGame) return;
  const float dt = Time::deltaTime();
  Transform& t = transform();
  if (!isTouchingGround) timeInAir += dt;

  // 1. The ground under the feet and half a unit ahead.
  const int floorMask = 1 << std::max(0, gameObject().world().NameToLayer("Floor"));
  const Vector3 pos = t.position();
  RaycastHit a, b;
  // The ray starts one unit above the feet, so a distance of 1 means the feet are level with the
  // ground. It is this offset that kLandReach allows for.
  const bool aHit = Physics::Raycast(pos + Vector3(0, 1, 0), Vector3(0, -1, 0), a, Physics::kInfinity, floorMask);
  const bool bHit = Physics::Raycast(pos + Vector3(0, 1, 0.5f), Vector3(0, -1, 0), b, Physics::kInfinity, floorMask);
  const bool held = Input::GetMouseButton(0);
  // Only a miss takes a standing runner off the ground here. A hit at another height keeps it
  // standing, and step 5 moves it to that height.
  if (!aHit) {
    isTouchingGround = false;
  } else if (TH_RunRules::ShouldLand(isTouchingGround, aHit, a.distance, bHit, b.distance, held, timeInAir)) {
    isTouchingGround = true;
    PlayOneOf(landSounds);
  }

  // 2. The run sound follows the feet.
  if (AudioSource* run = runAudioSource.Get()) {
    if (Time::timeScale() == 0.0f) {
      run->SetVolume(0);
    } else {
      const float target = isTouchingGround && ApplicationSettings::IsSoundsEnabled() ? 1.0f : 0.0f;
      run->SetVolume(Lerp(run->volume(), target, dt * 4.0f));
    }
  }

  // 3. Animator and camera aim.
  if (Animator* anim = playerAnimator.Get()) anim->SetBool("IsTouchingGround", isTouchingGround);
  lookAtHeight = isTouchingGround ? Lerp(lookAtHeight, 0.0f, dt * 10.0f) : Lerp(lookAtHeight, kAirLookHeight, dt * 5.0f);

  // 4. Jump and release.
  Vector3 velocity = rb->velocity();
  if (Input::GetMouseButtonDown(0) && isTouchingGround) {
    const Vector3 p = Input::mousePosition();
    if (TH_RunRules::IsJumpPress(p.x, p.y, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))) {
      velocity.y = kJumpStartSpeed;
      rb->SetVelocity(velocity);
      rb->AddForce(Vector3(0, kJumpForce, 0), ForceMode::Force);
      // Must be cleared before step 5, which would otherwise snap the body back to the ground and
      // wipe out the upward speed just set.
      isTouchingGround = false;
      PlayOneOf(jumpSounds);
      timeInAir = 0;
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    // Cuts a rise short but leaves a fall as it is. The local velocity has to change too, because
    // step 5 writes its y to the body again.
    velocity.y = std::min(0.0f, velocity.y);
    rb->SetVelocity(velocity);
    rb->AddForce(Vector3(0, -kReleaseForce, 0), ForceMode::Force);
  }

  // 5. Motion: snapped to the ground, or flying on.
  if (isTouchingGround && aHit) {
    rb->MovePosition(Vector3(pos.x, a.point.y, pos.z));
    rb->SetVelocity(Vector3(0, 0, kRunSpeed));
  } else {
    rb->SetVelocity(Vector3(0, velocity.y, kRunSpeed));
  }

  // 6. The global time scale grows with the distance run (a pause stays a pause).
  const float z = t.localPosition().z;
  // Without this check the formula's result would restart a clock that a pause has stopped.
  if (Time::timeScale() != 0.0f) {
    const float scale = TH_RunRules::TimeScale(z, Time::timeScale());
    Time::SetTimeScale(scale);
    if (Animator* anim = playerAnimator.Get()) anim->SetFloat("RunSpeedMultiplier", TH_RunRules::RunSpeedMultiplier(scale));
  }

  // 7. The camera looks ahead, lower while in the air.
  if (GameObject* cam = mainCamera.Get()) {
    // The aim point shares the camera's x, so the view never turns sideways. At the full -7.5 it
    // looks about 37 degrees down.
    const Vector3 c = cam->transform().position();
    cam->transform().LookAt(Vector3(c.x, c.y + lookAtHeight, c.z + 10.0f));
  }
}

void TH_Player::OnTriggerEnter(Collider& /*other*/) {
  Rigidbody* rb = Body();
  if (!rb || rb->isKinematic) return;
  if (Animator* anim = playerAnimator.Get()) anim->SetBool("IsFalling", true);
  // Set before the view enters EndGame, so a second trigger stops at the check above and neither
  // counts nor ends the run again.
  rb->isKinematic = true;
  ++falls;
  if (MainController* c = mainController.Get())
    if (auto* view = dynamic_cast<TilehopView*>(c->GetGameView(MainController::State::Tilehop)))
      view->EnterState(GameBaseView::State::EndGame);
  if (AudioSource* run = runAudioSource.Get()) run->SetVolume(0);
}

}  // namespace tf
