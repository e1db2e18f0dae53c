/*
 * Implements a tile that can be taken once, with isPickedUp as the state its methods share. Awake
 * builds the model and tints the glow, OnTriggerEnter sets the flag and plays the pickup effects,
 * and Update keeps the glow's visibility in line with the flag. OnEnable just requests a refresh,
 * which the next Update carries out.
 */
#include "games/tombpath/TP_PickupTile.h"

#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TP_Player.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_PickupTile);

void TP_PickupTile::Fields(FieldTable<TP_PickupTile>& t) {
  t.Add("modelTemplate", &TP_PickupTile::modelTemplate);
  t.Add("modelAnimationController", &TP_PickupTile::modelAnimationController);
  t.Add("glowColorStaff", &TP_PickupTile::glowColorStaff);
}

void TP_PickupTile::Awake() {
  if (GameObject* templ = modelTemplate.Get()) model = SharedFunctions::AttachTemplate(transform(), *templ);
  if (GameObject* m = model.Get()) {
    m->SetActive(true);
    animator = TP_PieceLinks::ModelAnimator(*m);
    // The model keeps its own controller when the scene data names none.
    if (Animator* a = animator.Get(); a && modelAnimationController) a->runtimeAnimatorController = modelAnimationController;
    staff = TP_PieceLinks::Node(m, "StaffTile/StaffBase/AnubisStaff");
    if (GameObject* g = TP_PieceLinks::Node(m, "StaffTile/StaffBase/ColorGlow")) glow = g->GetComponent<Renderer>();
  }
  takeStaffAudioSource = TP_PieceLinks::ChildSound(gameObject(), "TakeSound");
  if (GameObject* tagged = gameObject().world().FindWithTag("MainController"))
    mainController = tagged->GetComponent<MainController>();
  if (Renderer* r = glow.Get())
    if (auto m = r->material()) m->SetColor("_Color", glowColorStaff);
}

// Playing the pose here would be too early, as the model's animator can still reset to its
// defaults afterwards.
void TP_PickupTile::OnEnable() { refreshPending = true; }

void TP_PickupTile::Update() {
  if (Renderer* r = glow.Get()) {
    if (auto m = r->material()) {
      Vector2 offset = m->mainTextureOffset();
      offset.x += Time::deltaTime();
      m->SetMainTextureOffset(offset);
    }
    // Applied each frame, so the glow also stays hidden when a taken tile is shown again.
    r->SetEnabled(!isPickedUp);
  }
  if (refreshPending) {
    refreshPending = false;
    // A tile not yet taken needs no pose: the animator's default already fits it.
    if (isPickedUp)
      if (Animator* a = animator.Get()) a->Play("idleTaken");
  }
}

void TP_PickupTile::OnTriggerEnter(Collider& other) {
  // The flag, unlike the collider's state, is the lasting guard against taking the staff twice.
  if (isPickedUp) return;
  TP_Player* heroine = TP_PieceLinks::HeroineOf(other);
  if (Renderer* r = glow.Get()) r->SetEnabled(false);
  if (ParticleSystem* fx = gameObject().GetComponentInChildren<ParticleSystem>(true)) fx->Play();
  TP_PieceLinks::Play(takeStaffAudioSource);
  if (Collider* own = gameObject().GetComponent<Collider>()) own->SetEnabled(false);
  isPickedUp = true;
  if (Animator* a = animator.Get()) a->Play("Pickup");
  if (!heroine) return;
  // Replaces the point she was heading for with the tile's own position, so she does not walk on;
  // her animation speed and run sound are stopped to match.
  heroine->destination = transform().position();
  if (Animator* a = heroine->animator.Get()) a->SetFloat("Speed", 0);
  heroine->SilenceRunSound();
  heroine->OnAnubisStaffFound();
}

}  // namespace tf
