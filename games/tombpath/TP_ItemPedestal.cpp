/*
 * Builds the pedestal from its templates in Awake and pays it out once on a collision. Awake
 * leaves behind what the collision needs: the view, the amber model, the effect and the number of
 * ambers. The collision then disables the component, and that disabled state is what marks the
 * pedestal as spent.
 */
#include "games/tombpath/TP_ItemPedestal.h"

#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TP_Rules.h"
#include "games/tombpath/TombpathView.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_ItemPedestal);

void TP_ItemPedestal::Fields(FieldTable<TP_ItemPedestal>& t) {
  t.Add("itemPedestalTemplate", &TP_ItemPedestal::itemPedestalTemplate);
  t.Add("itemPedestalAnimatorTemplate", &TP_ItemPedestal::itemPedestalAnimatorTemplate);
  t.Add("amberTemplate", &TP_ItemPedestal::amberTemplate);
  t.Add("takeAmbersEffectTemplate", &TP_ItemPedestal::takeAmbersEffectTemplate);
  t.Add("takeAmberAudioSource", &TP_ItemPedestal::takeAmberAudioSource);
}

void TP_ItemPedestal::Awake() {
  tombpathView = TP_PieceLinks::FindView(*this);
  if (GameObject* templ = itemPedestalTemplate.Get()) model = SharedFunctions::AttachTemplate(transform(), *templ);
  if (GameObject* m = model.Get()) {
    m->SetActive(true);
    if (Animator* a = TP_PieceLinks::ModelAnimator(*m)) {
      if (itemPedestalAnimatorTemplate) a->runtimeAnimatorController = itemPedestalAnimatorTemplate;
      a->cullingMode = AnimatorCullingMode::CullCompletely;
    }
    // The amber and the effect hang on this node; a model without it still pays, but shows
    // neither.
    if (GameObject* node = TP_PieceLinks::Node(m, "ItemAmber")) {
      if (GameObject* templ = amberTemplate.Get()) amberModel = SharedFunctions::AttachTemplate(node->transform(), *templ);
      if (GameObject* templ = takeAmbersEffectTemplate.Get())
        takeAmbersEffect = SharedFunctions::AttachTemplate(node->transform(), *templ);
    }
    for (const char* key : kKeys)
      if (GameObject* k = TP_PieceLinks::Node(m, key)) k->SetActive(false);
    if (GameObject* glow = TP_PieceLinks::Node(m, "ColorGlow")) glow->SetActive(false);
  }
  // Stands outside the model's block, so a pedestal whose model is missing still draws its ambers.
  ambers = TP_Rules::PedestalAmbers(Random::Value());
}

void TP_ItemPedestal::OnCollisionEnter(const Collision&) {
  // Together with SetEnabled(false) at the end, this keeps a second collision from paying again.
  if (!enabled()) return;
  if (TombpathView* view = tombpathView.Get()) {
    // Paid before ambers is set to 0 below. Without a view nothing is paid, yet the pedestal is
    // still emptied.
    view->OnTreasureFound(0, ambers);
    view->totalItemPedestalFoundInGeneratedMaze += 1;
  }
  if (GameObject* m = model.Get())
    if (Animator* a = TP_PieceLinks::ModelAnimator(*m)) a->Play("takeSimple");
  if (GameObject* fx = takeAmbersEffect.Get()) {
    fx->SetActive(true);
    if (ParticleSystem* p = fx->GetComponentInChildren<ParticleSystem>(true)) p->Play();
  }
  TP_PieceLinks::Play(takeAmberAudioSource);
  if (GameObject* amber = amberModel.Get()) amber->SetActive(false);
  ambers = 0;
  SetEnabled(false);
}

}  // namespace tf
