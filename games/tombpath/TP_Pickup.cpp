/*
 * Turns a touch into a single payout. Start attaches the visible model and finds the view;
 * OnTriggerEnter then pays, updates the maze totals, plays sound and clip, and has the object
 * destroyed. A pickup whose model was not made ignores touches.
 */
#include "games/tombpath/TP_Pickup.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TombpathView.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_Pickup);

void TP_Pickup::Fields(FieldTable<TP_Pickup>& t) {
  t.Add("modelTemplate", &TP_Pickup::modelTemplate);
  t.Add("gold", &TP_Pickup::gold);
  t.Add("ambers", &TP_Pickup::ambers);
  t.Add("goldSounds", &TP_Pickup::goldSounds);
  t.Add("ambersSound", &TP_Pickup::ambersSound);
}

namespace {

// Prefers the model's root, then searches below it, inactive children included.
Animation* ModelClips(const Ref<GameObject>& model) {
  GameObject* m = model.Get();
  if (!m) return nullptr;
  if (Animation* a = m->GetComponent<Animation>()) return a;
  return m->GetComponentInChildren<Animation>(true);
}

}  // namespace

void TP_Pickup::Start() {
  if (GameObject* templ = modelTemplate.Get()) {
    model = SharedFunctions::AttachTemplate(transform(), *templ);
    if (GameObject* m = model.Get()) m->SetActive(true);
  }
  if (Animation* clips = ModelClips(model)) clips->cullingMode = AnimatorCullingMode::CullCompletely;
  tombpathView = TP_PieceLinks::FindView(*this);
}

void TP_Pickup::OnTriggerEnter(Collider&) {
  if (!enabled() || !model) return;
  // Switched off first, because the pickup stays in the world until its clip ends and must not be
  // triggered again meanwhile.
  if (Collider* own = gameObject().GetComponent<Collider>()) own->SetEnabled(false);
  Animation* clips = ModelClips(model);
  if (clips) clips->Play("pickup");
  TombpathView* view = tombpathView.Get();
  if (view) view->OnTreasureFound(gold, ambers);
  AudioSource* source = gameObject().GetComponent<AudioSource>();
  AudioSystem& sounds = AudioSystem::Of(gameObject().world());
  if (gold > 0) {
    if (view) view->totalGoldFoundInGeneratedMaze += gold;
    const int count = static_cast<int>(goldSounds.size());
    if (count > 0) {
      // The shared counter may come from a pickup with a longer list: at 4, a pickup with three
      // clips plays clip 1 and leaves the counter at 2.
      playedGoldSound = nextGoldSound % count;
      if (source) SharedFunctions::PlayOneShot(*source, sounds.Clip(goldSounds[static_cast<size_t>(playedGoldSound)]), 1.0f);
      nextGoldSound = playedGoldSound + 1 == count ? 0 : playedGoldSound + 1;
    }
  }
  if (ambers > 0) {
    if (view) view->totalAmbersFoundInGeneratedMaze += ambers;
    if (source) SharedFunctions::PlayOneShot(*source, sounds.Clip(ambersSound), 1.0f);
  }
  // Cleared only after the view, the totals and the sound choice have read them.
  gold = 0;
  ambers = 0;
  AnimationState* pickup = clips ? clips->GetState("pickup") : nullptr;
  // Waits for the length of "pickup" so that the clip can be seen; without that state the delay is
  // 0.
  gameObject().world().Destroy(&gameObject(), pickup ? pickup->length() : 0.0f);
}

}  // namespace tf
