/*
 * Implements two floor traps on a shared base that attaches the model, mirrors isDisabled to the
 * animator and reads from the animator whether the trap is open. While a collider stays in the
 * trigger, the derived trap checks for a cinematic, the open state and the heroine, in that order,
 * then asks her OnTraps to accept the fall. Only after she accepts does it pull her in and disable
 * itself, at once or after a delay.
 */
#include "games/tombpath/TP_BaseTraps.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TP_Player.h"
#include "games/tombpath/TombpathView.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_AreaTraps);
TF_REGISTER_COMPONENT(TP_PeriodicTrap);

void TP_BaseTraps::Fields(FieldTable<TP_BaseTraps>& t) {
  t.Add("modelTemplate", &TP_BaseTraps::modelTemplate);
  t.Add("modelAnimationController", &TP_BaseTraps::modelAnimationController);
  t.Add("destinationFragment", &TP_BaseTraps::destinationFragment);
}
void TP_AreaTraps::Fields(FieldTable<TP_AreaTraps>& t) { t.Base<TP_BaseTraps>(); }
void TP_PeriodicTrap::Fields(FieldTable<TP_PeriodicTrap>& t) { t.Base<TP_BaseTraps>(); }

// Hashed once, on the first call. The string needs the layer name in front because IsOpen compares
// it with fullPathHash.
int TP_BaseTraps::OpenIdleState() {
  static const int hash = Animator::StringToHash("Base Layer.OpenIdle");
  return hash;
}
int TP_BaseTraps::OpenState() {
  static const int hash = Animator::StringToHash("Base Layer.open");
  return hash;
}

TombpathView* TP_BaseTraps::View() const {
  if (!tombpathView) tombpathView = TP_PieceLinks::FindView(*this);
  return tombpathView.Get();
}

void TP_BaseTraps::Awake() {
  if (GameObject* templ = modelTemplate.Get()) model = SharedFunctions::AttachTemplate(transform(), *templ);
  if (GameObject* m = model.Get()) {
    m->SetActive(true);
    animator = TP_PieceLinks::ModelAnimator(*m);
  }
  if (Animator* a = animator.Get()) {
    if (modelAnimationController) a->runtimeAnimatorController = modelAnimationController;
    // The animator stands still while its model is out of sight, and with it the state that IsOpen
    // reads.
    a->cullingMode = AnimatorCullingMode::CullCompletely;
  }
  View();
}

// Playing "disableIdle" directly puts a disabled trap in its resting pose without a transition,
// which suits a trap that has just been shown.
void TP_BaseTraps::ApplyState() {
  Animator* a = animator.Get();
  if (!a) return;
  a->SetBool("Enabled", !isDisabled);
  if (isDisabled) a->Play("disableIdle");
}

void TP_BaseTraps::OnEnable() {
  ApplyState();
  refreshPending = true;
}

// Does its work once per showing: OnEnable raises the flag and the first update clears it.
void TP_BaseTraps::Update() {
  if (!refreshPending) return;
  refreshPending = false;
  ApplyState();
}

// Sets only the bool, unlike ApplyState, so the animation now on screen is not cut short by a jump
// to "disableIdle".
void TP_BaseTraps::DisableTrap() {
  isDisabled = true;
  if (Animator* a = animator.Get()) a->SetBool("Enabled", false);
}

void TP_BaseTraps::EnableTrap() {
  isDisabled = false;
  if (Animator* a = animator.Get()) a->SetBool("Enabled", true);
}

bool TP_BaseTraps::IsOpen() const {
  Animator* a = animator.Get();
  // A trap without an animator counts as closed and so never drops her.
  if (!a) return false;
  const int state = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
  return state == OpenIdleState() || state == OpenState();
}

void TP_BaseTraps::PullIn(TP_Player& heroine) const {
  Transform& her = heroine.transform();
  const Vector3 at = her.position();
  const Vector3 centre(transform().position().x, at.y, transform().position().z);
  // Moves her part of the way at her own height: with a fixed step of 0.02 s the factor is 0.2, so
  // from 1 unit off centre she ends 0.8 away.
  her.SetPosition(Lerp(at, centre, Time::fixedDeltaTime() * 10));
  if (Animator* a = heroine.animator.Get()) a->SetBool("FallBack", true);
}

// --- the triggered trap

void TP_AreaTraps::OnTriggerEnter(Collider&) {
  if (isDisabled) return;
  // This only starts the breaking animation; the fall waits until OnTriggerStay finds the trap
  // open.
  if (Animator* a = animator.Get()) a->SetTrigger("Shatter");
  if (AudioSource* s = gameObject().GetComponent<AudioSource>(); s && s->isActiveAndEnabled()) s->Play();
}

void TP_AreaTraps::OnTriggerStay(Collider& other) {
  TombpathView* view = View();
  if ((view && view->IsPlayingCinematic()) || isDisabled || !IsOpen()) return;
  TP_Player* heroine = TP_PieceLinks::HeroineOf(other);
  // A refusal changes nothing on the trap, so the question is put again on the next stay call.
  if (!heroine || !heroine->OnTraps(destinationFragment, transform().position())) return;
  PullIn(*heroine);
  // Disabling in the same call makes the test above stop any later stay, which limits this trap to
  // one fall.
  DisableTrap();
}

void TP_AreaTraps::OnTriggerExit(Collider& other) {
  // After an accepted fall the trap is already disabled, so leaving it does not touch her
  // "FallDown" trigger; only leaving a trap that is still enabled resets it.
  if (isDisabled) return;
  if (TP_Player* heroine = TP_PieceLinks::HeroineOf(other))
    if (Animator* a = heroine->animator.Get()) a->ResetTrigger("FallDown");
}

// --- the periodic trap

void TP_PeriodicTrap::OnTriggerStay(Collider& other) {
  TombpathView* view = View();
  // No isDisabled test: once "Enabled" is false its animator never opens again.
  if ((view && view->IsPlayingCinematic()) || !IsOpen()) return;
  TP_Player* heroine = TP_PieceLinks::HeroineOf(other);
  if (!heroine || !heroine->OnTraps(destinationFragment, transform().position())) return;
  PullIn(*heroine);
  if (view) {
    Ref<TP_PeriodicTrap> self(this);
    // The Ref lets the task find out that the trap was destroyed during the delay. Until it runs,
    // isDisabled stays false.
    view->RunAfter(kDisableDelay, [self] {
      if (TP_PeriodicTrap* trap = self.Get()) trap->DisableTrap();
    });
  } else {
    DisableTrap();
  }
}

void TP_PeriodicTrap::OnTriggerExit(Collider& other) {
  if (TP_Player* heroine = TP_PieceLinks::HeroineOf(other))
    if (Animator* a = heroine->animator.Get()) a->ResetTrigger("FallDown");
}

}  // namespace tf
