/*
 * Runs a statue that guards a passage and lets the heroine by once she carries the staff. Start
 * builds the model from its template and gathers the nodes, sounds and particles that the other
 * methods use. From then on the animator's current state steers everything: a trigger entry counts
 * only in "Idle", and Update opens the passage while "IdleSit" plays. An accepted entry goes
 * through ReceiveStaff, whose delayed part shows the statue's staff; a refused one goes through
 * ShowHint. Init has to come before Start, which reads the point to face.
 */
#include "games/tombpath/TP_AnubisStatue.h"

#include "engine/audio/AudioSource.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TP_Player.h"
#include "games/tombpath/TombpathView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_AnubisStatue);

void TP_AnubisStatue::Fields(FieldTable<TP_AnubisStatue>& t) {
  t.Add("anubisStatueTemplate", &TP_AnubisStatue::anubisStatueTemplate);
  t.Add("anubisStatueAnimatorTemplate", &TP_AnubisStatue::anubisStatueAnimatorTemplate);
  t.Add("staffRevealParticlesTemplate", &TP_AnubisStatue::staffRevealParticlesTemplate);
  t.Add("tutorialAnubisStaffTemplate", &TP_AnubisStatue::tutorialAnubisStaffTemplate);
}

// The height is read here, not in Start, so the statue must already stand at its final height;
// otherwise LookAt would tilt it. Without a call to Init the statue keeps the rotation it was
// placed with.
void TP_AnubisStatue::Init(int lookAtX, int lookAtZ) {
  lookAtDirection = Vector3(static_cast<float>(lookAtX), transform().position().y, static_cast<float>(lookAtZ));
  isInited = true;
}

// Looks the view up on first need and keeps it; while none is found, each call searches again.
TombpathView* TP_AnubisStatue::View() const {
  if (!tombpathView) tombpathView = TP_PieceLinks::FindView(*this);
  return tombpathView.Get();
}

void TP_AnubisStatue::Start() {
  if (GameObject* tagged = gameObject().world().FindWithTag("MainController"))
    mainController = tagged->GetComponent<MainController>();
  if (GameObject* templ = anubisStatueTemplate.Get()) {
    model = SharedFunctions::AttachTemplate(transform(), *templ);
    if (GameObject* m = model.Get()) {
      m->SetActive(true);
      m->transform().SetLocalPosition(Vec3::zero);
      animator = TP_PieceLinks::ModelAnimator(*m);
      // Without a controller in the scene data the model keeps its own.
      if (Animator* a = animator.Get(); a && anubisStatueAnimatorTemplate)
        a->runtimeAnimatorController = anubisStatueAnimatorTemplate;
    }
  }
  if (isInited) transform().LookAt(lookAtDirection);
  GameObject* m = model.Get();
  anubisStaff = TP_PieceLinks::Node(m, "Body/LeftUpperArm/LeftLowerArm/LeftLowerArmBracelet/LeftHand/AnubisStaff");
  denyEntrance1Sound = TP_PieceLinks::ChildSound(gameObject(), "DenyEntrance1Sound");
  denyEntrance2Sound = TP_PieceLinks::ChildSound(gameObject(), "DenyEntrance2Sound");
  allowEntranceSound = TP_PieceLinks::ChildSound(gameObject(), "AllowEntranceSound");
  const char* nodes[2] = {"StaffAppearFXRoot/StaffAppearSpriteNode1", "StaffAppearFXRoot/StaffAppearSpriteNode2"};
  for (int i = 0; i < 2; ++i) {
    GameObject* node = TP_PieceLinks::Node(m, nodes[i]);
    GameObject* templ = staffRevealParticlesTemplate.Get();
    // A missing node or template leaves this slot empty, and ReceiveStaff skips empty slots.
    if (!node || !templ) continue;
    if (GameObject* copy = SharedFunctions::AttachTemplate(node->transform(), *templ)) {
      copy->SetActive(true);
      staffRevealParticles[i] = copy->GetComponentInChildren<ParticleSystem>(true);
    }
  }
  // A first value only: OnTriggerEnter replaces it with the heroine who actually walked in.
  if (TombpathView* view = View()) player = view->player;
  // The staff's active flag doubles as the record that the hand-over took place; Update reads it
  // to decide whether to seat the statue again.
  if (GameObject* staff = anubisStaff.Get()) staff->SetActive(false);
}

void TP_AnubisStatue::OnEnable() { refreshPending = true; }

void TP_AnubisStatue::Update() {
  Animator* a = animator.Get();
  if (refreshPending) {
    refreshPending = false;
    GameObject* staff = anubisStaff.Get();
    if (a && staff && staff->activeSelf()) {
      a->Play("IdleSit", 0, 0);
      // A zero-length step applies the Play without advancing time, so the seated test below can
      // see "IdleSit" in this same frame.
      a->Update(0);
    }
  }
  // A seated statue no longer blocks the passage.
  const bool seated = a && a->GetCurrentAnimatorStateInfo(0).IsName("IdleSit");
  // This covers the colliders of inactive children too. Without an animator, seated is false and
  // the passage stays blocked.
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(!seated);
}

// The task holds a Ref instead of a plain pointer because the statue can be destroyed during the
// delay; the task then does nothing. Staff and heroine are looked up when it runs, not when it is
// queued.
void TP_AnubisStatue::ReceiveStaff() {
  Ref<TP_AnubisStatue> self(this);
  auto handOver = [self] {
    TP_AnubisStatue* statue = self.Get();
    if (!statue) return;
    if (GameObject* staff = statue->anubisStaff.Get()) staff->SetActive(true);
    if (TP_Player* heroine = statue->player.Get()) heroine->OnAnubisStaffReturn();
    for (const Ref<ParticleSystem>& fx : statue->staffRevealParticles)
      if (ParticleSystem* p = fx.Get()) p->Play();
  };
  // Without a view there is nothing to run the delay, so the hand-over happens at once.
  if (TombpathView* view = View()) view->RunAfter(kHandOverDelay, handOver);
  else handOver();
}

void TP_AnubisStatue::ShowHint() {
  // One staff hint at a time: walking in again while it still plays adds no second copy.
  if (tutorialAnubisStaff) return;
  if (GameBaseView::IsTutorialEnabled(TombpathView::kAnubisTutorial)) {
    if (TombpathView* view = View()) view->ShowAnubisTutorial();
    GameBaseView::DisableTutorial(TombpathView::kAnubisTutorial);
    return;
  }
  GameObject* templ = tutorialAnubisStaffTemplate.Get();
  if (!templ) return;
  GameObject* hint = SharedFunctions::AttachTemplate(transform(), *templ);
  if (!hint) return;
  hint->SetActive(true);
  // Cancels the statue's own turn, so the hint faces the same way whichever way the statue looks:
  // at a yaw of 90 the hint gets -90, which adds up to 0.
  hint->transform().SetLocalRotation(Euler(0, -transform().localEulerAngles().y, 0));
  tutorialAnubisStaff = hint;
  Animation* clips = hint->GetComponentInChildren<Animation>(true);
  AnimationState* idle = clips ? clips->GetState("Idle") : nullptr;
  // The hint lives exactly as long as one pass of its "Idle" clip; without that clip the delay is
  // 0.
  gameObject().world().Destroy(hint, idle ? idle->length() : 0.0f);
}

void TP_AnubisStatue::OnTriggerEnter(Collider& other) {
  Animator* a = animator.Get();
  // Entries during a gesture or after sitting down are ignored, so they neither restart the
  // animation nor queue another hand-over.
  if (!a || !a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) return;
  TP_Player* heroine = TP_PieceLinks::HeroineOf(other);
  if (!heroine) return;
  player = heroine;
  if (heroine->HasAnubisStaff()) {
    a->Play("AllowEntrance");
    TP_PieceLinks::Play(allowEntranceSound);
    ReceiveStaff();
    return;
  }
  ShowHint();
  // The first refusal and the later ones have their own sound and gesture. The flag belongs to
  // this statue and is independent of the tutorial setting that ShowHint checks.
  if (!denyedEntrance) {
    TP_PieceLinks::Play(denyEntrance1Sound);
    a->Play("DenyEntrance");
  } else {
    TP_PieceLinks::Play(denyEntrance2Sound);
    a->Play("DenyEntrance2");
  }
  denyedEntrance = true;
}

}  // namespace tf
