/*
 * One trigger handler that runs the pickup in a fixed order: effects, flag, halting the heroine,
 * the end of the level, and last the removal of the chest.
 */
#include "games/tombpath/TP_FinalExit.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TP_Player.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_FinalExit);

void TP_FinalExit::Fields(FieldTable<TP_FinalExit>& t) { t.Add("pickupAudioSource", &TP_FinalExit::pickupAudioSource); }

void TP_FinalExit::OnTriggerEnter(Collider& other) {
  if (isPickedUp) return;
  TP_Player* heroine = TP_PieceLinks::HeroineOf(other);
  if (!heroine) {
    LogError("null player");
    return;
  }
  if (ParticleSystem* fx = gameObject().GetComponentInChildren<ParticleSystem>(true)) fx->Play();
  TP_PieceLinks::Play(pickupAudioSource);
  // Set before OnArtifactFound, so that a trigger event during or after the ending finds the chest
  // already taken.
  isPickedUp = true;
  // Replaces the target she was walking to, which may lie beyond this cell.
  heroine->destination = transform().position();
  if (Animator* a = heroine->animator.Get()) a->SetFloat("Speed", 0);
  heroine->SilenceRunSound();
  heroine->OnArtifactFound();
  if (GameObject* chest = TP_PieceLinks::Node(&gameObject(), "PuzzleChest")) chest->SetActive(false);
}

}  // namespace tf
