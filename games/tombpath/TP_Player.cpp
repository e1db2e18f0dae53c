/*
 * Turns a held pointer into a destination cell and walks a rigidbody toward it, one physics step
 * at a time, while the animator's current state decides whether she may move. FixedUpdate reads
 * the pointer first, then passes the offset to TP_Rules::Walk and applies the result to velocity,
 * facing, run volume and dust. Code that moves her by other means must also reset `destination`,
 * or the next step would walk her back. A fall is a chain: OnTraps stores the target fragment and
 * triggers the animation, and the later callbacks switch fragment, show her again and charge
 * coins.
 */
#include "games/tombpath/TP_Player.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_Rules.h"
#include "games/tombpath/TombpathView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(TP_Player);

namespace {

// Gives null when either the child or its AudioSource is absent, so each use of the stored
// reference has to check it.
AudioSource* ChildSound(const GameObject& owner, const char* name) {
  Transform* t = owner.transform().Find(name);
  return t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
}

void PlaySound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled()) a->Play();
}

}  // namespace

void TP_Player::Fields(FieldTable<TP_Player>& t) {
  t.Add("destinationTemplate", &TP_Player::destinationTemplate);
  t.Add("loseTreasureTemplate", &TP_Player::loseTreasureTemplate);
  t.Add("getUpAudioSource", &TP_Player::getUpAudioSource);
}

void TP_Player::Awake() {
  if (Transform* m = transform().Find("Model/MainCharacter")) {
    model = &m->gameObject();
    animator = m->gameObject().GetComponent<Animator>();
    if (Transform* staff = m->Find("AmberRoot/NodeBody/BoneRobe5/AnubisStaff")) {
      anubisStaff = &staff->gameObject();
      // The staff's active flag is the only record of whether she carries it; HasAnubisStaff reads
      // it back, so it must start off.
      staff->gameObject().SetActive(false);
    }
  }
  runSound = ChildSound(gameObject(), "RunSound");
  fallIntoTrapSound = ChildSound(gameObject(), "FallIntoTrapSound");
  goldDropSound = ChildSound(gameObject(), "GoldDropSound");
  fallDownSound = ChildSound(gameObject(), "FallDownSound");
  if (Transform* dust = transform().Find("DustParticles")) {
    dustEmision = dust->gameObject().GetComponent<ParticleSystem>();
    // Kept because FixedUpdate overwrites the particle system's rate with a fraction of this
    // value.
    if (dustEmision) initialDustEmissionRate = dustEmision->rateOverTime;
  }
  // Without this she would set off for the world origin, the field's default.
  destination = transform().position();
}

// Caches the view on first success and searches again while the reference is empty. The result is
// null when there is no tagged controller or its view is of another type, so callers check it.
TombpathView* TP_Player::View() const {
  if (TombpathView* v = tombpathView.Get()) return v;
  GameObject* tagged = gameObject().world().FindWithTag("MainController");
  MainController* c = tagged ? tagged->GetComponent<MainController>() : nullptr;
  tombpathView = c ? dynamic_cast<TombpathView*>(c->GetGameView(MainController::State::Tombpath)) : nullptr;
  return tombpathView.Get();
}

Rigidbody* TP_Player::Body() const { return gameObject().GetComponent<Rigidbody>(); }

// --- walking

void TP_Player::ReadPointer(TombpathView& view) {
  if (!Input::GetMouseButton(0) || view.IsPlayingCinematic() || view.GetState() != GameBaseView::State::InGame) return;
  const Vector3 pointer = Input::mousePosition();
  if (TP_Rules::IsInButtonCorner(pointer.x, pointer.y, static_cast<float>(Screen::width()),
                                 static_cast<float>(Screen::height())))
    return;
  Camera* camera = view.mainCamera.Get();
  if (!camera) return;
  const int floorLayer = gameObject().world().NameToLayer("Floor");
  // Must come before the shift below, since shifting by a negative count is undefined.
  if (floorLayer < 0) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(pointer), hit, Physics::kInfinity, 1 << floorLayer)) return;
  // Snaps the hit to whole cells at height 0: a hit at x 3.4, z -1.6 gives cell (3, 0, -2).
  const Vector3 cell(Round(hit.point.x), 0, Round(hit.point.z));
  // The comparison keeps a held button from dropping a new marker on each step while she is on her
  // way to the same cell.
  if (cell != destination && !view.IsPlayingCinematic())
    if (GameObject* marker = destinationTemplate.Get())
      if (GameObject* copy = gameObject().world().Instantiate(*marker, cell, IdentityQuat())) copy->SetActive(true);
  destination = cell;
}

void TP_Player::FixedUpdate() {
  // While the trap sound plays the whole step is skipped, so pointer input cannot replace the
  // destination that OnTraps has just reset.
  if (AudioSource* s = fallIntoTrapSound.Get(); s && s->isPlaying()) return;
  TombpathView* view = View();
  if (view) ReadPointer(*view);

  Transform& t = transform();
  const Vector3 position = t.position();
  // Points from the destination to her, the reverse of her heading; Walk multiplies by a negative
  // speed to turn it round.
  const Vector3 v = position - destination;
  const bool canWalk = view && view->GetState() == GameBaseView::State::InGame && !view->IsPlayingCinematic();
  const float step = Time::fixedDeltaTime();
  const TP_Rules::WalkStep walk = TP_Rules::Walk(v.x, v.z, Magnitude(v), canWalk, step);
  // Uses her own height so that only x and z count afterwards. After StopWalking at x 2.3 the
  // distance is zero, so this sets x to 2 and the next steps walk her back to the cell's centre.
  if (walk.arrived) destination = Vector3(Round(position.x), position.y, Round(position.z));

  Animator* a = animator.Get();
  if (a) a->SetFloat("Speed", walk.speed);
  // Speed is set even when she is not in the walk state, but movement waits for that state, so
  // fall and elevator animations hold her in place.
  const bool walking = a && a->GetCurrentAnimatorStateInfo(0).IsName(kLocomotion);
  Rigidbody* body = Body();
  const Vector3 move(walking ? walk.moveX : 0.0f, 0, walking ? walk.moveZ : 0.0f);
  // Dividing the displacement by the step gives units per second; a zero step would divide by
  // zero, so it yields no velocity.
  if (body) body->SetVelocity(step > 0 ? move / step : Vec3::zero);
  // A zero vector has no direction to look along, so she keeps her last facing.
  if (move.x != 0 || move.z != 0) t.SetRotation(LookRotation(move));

  // The longer axis of the remaining offset, so sound and dust fade near the goal: offsets of 0.5
  // and 0.2 give half the dust rate. It is 0 when walking is not allowed.
  const float pace = std::max(std::fabs(walk.dx), std::fabs(walk.dz));
  if (AudioSource* run = runSound.Get()) run->SetVolume(walking ? pace : 0.0f);
  if (ParticleSystem* dust = dustEmision.Get()) dust->rateOverTime = std::min(1.0f, pace) * initialDustEmissionRate;
}

void TP_Player::StopWalking() {
  destination = transform().position();
  if (Rigidbody* body = Body()) body->SetVelocity(Vec3::zero);
  if (Animator* a = animator.Get()) a->SetFloat("Speed", 0);
  SilenceRunSound();
}

void TP_Player::SilenceRunSound() {
  if (AudioSource* run = runSound.Get()) run->SetVolume(0);
}

// The transform is set first because StopWalking takes the new world position as the destination.
void TP_Player::PlaceAt(const Vector3& localPosition, const Quaternion& rotation) {
  transform().SetLocalPosition(localPosition);
  transform().SetLocalRotation(rotation);
  StopWalking();
}

// --- falls, rides, the exit and the staff

bool TP_Player::OnTraps(int iDestinationFragment, const Vector3& trapPosition) {
  // Together with the walk-state test this admits one fall at a time, so a second trap cannot
  // replace the stored fragment midway.
  if (AudioSource* s = fallIntoTrapSound.Get(); s && s->isPlaying()) return false;
  Animator* a = animator.Get();
  if (!a || !a->GetCurrentAnimatorStateInfo(0).IsName(kLocomotion)) return false;
  a->SetTrigger("FallDown");
  PlaySound(fallIntoTrapSound);
  destinationFragment = iDestinationFragment;
  // Moved before StopWalking, which would otherwise leave the old spot as her destination.
  transform().SetPosition(trapPosition);
  StopWalking();
  return true;
}

void TP_Player::OnElevator(bool directionUp, const Vector3& elevatorPosition) {
  if (Animator* a = animator.Get()) a->SetTrigger(directionUp ? "ElevatorUp" : "ElevatorDown");
  transform().SetPosition(elevatorPosition);
  StopWalking();
}

void TP_Player::OnArtifactFound() {
  if (TombpathView* view = View()) view->EnterState(GameBaseView::State::EndGame);
}

void TP_Player::OnAnubisStaffFound() {
  if (GameObject* staff = anubisStaff.Get()) staff->SetActive(true);
}

void TP_Player::OnAnubisStaffReturn() {
  if (GameObject* staff = anubisStaff.Get()) staff->SetActive(false);
}

bool TP_Player::HasAnubisStaff() const {
  GameObject* staff = anubisStaff.Get();
  return staff && staff->activeSelf();
}

bool TP_Player::IsAnimationPlaying(std::string_view name) const {
  Animator* a = animator.Get();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}

void TP_Player::OnFallDown() { PlaySound(fallDownSound); }

// Relies on the fragment number OnTraps stored when the fall began.
void TP_Player::OnFallDownComplete() {
  if (GameObject* m = model.Get()) SharedFunctions::SetRenderingEnabled(*m, false);
  if (TombpathView* view = View()) view->OnChangeFragment(destinationFragment);
}

void TP_Player::OnFallBack() {
  SharedFunctions::SetRenderingEnabled(gameObject(), true);
  PlaySound(fallDownSound);
  // She may have been moved since the fall began, so the old destination is dropped before walking
  // resumes.
  destination = transform().position();
  TombpathView* view = View();
  MainController* c = view ? view->controller() : nullptr;
  if (!c) return;
  // Only coins gained since the level began count: a purse of 137 that started at 100 loses 3.
  // With no loss, the gold sound and effect are skipped too.
  const int loss = TP_Rules::FallLoss(c->coinsCollected, view->gameStartCoinsCollected);
  if (loss <= 0) return;
  c->GiveCoins(-loss);
  PlaySound(goldDropSound);
  if (GameObject* effect = loseTreasureTemplate.Get())
    if (GameObject* copy = gameObject().world().Instantiate(*effect, transform().position(), IdentityQuat()))
      copy->SetActive(true);
}

void TP_Player::OnGetUp() { PlaySound(getUpAudioSource); }

}  // namespace tf
