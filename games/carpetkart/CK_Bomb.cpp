/*
 * Runs a bomb from its model's animation: Awake attaches the model, gives it an animator and
 * collects the bars and offset node that Update reads. Update polls the animator state to switch
 * the trigger and copies the node's height to the bar textures. The trigger handler then hands the
 * hit to the car, spawns the effects and destroys the bomb. Without a model the bomb stays inert,
 * as the trigger is never switched on.
 */
#include "games/carpetkart/CK_Bomb.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/carpetkart/CK_ToyCar.h"
#include "toolkit/SharedFunctions.h"

#include <string>

namespace tf {

void CK_Bomb::Awake() {
  Transform& self = transform();
  if (const GameObject* source = modelTemplate.Get()) model = SharedFunctions::AttachTemplate(self, *source);
  // Off until Update sees the idle state, so a car already standing here is not hit while the
  // model is still appearing.
  if (Collider* trigger = collider.Get()) trigger->SetEnabled(false);
  GameObject* m = model.Get();
  if (!m) return;
  Animator* animator = m->GetComponent<Animator>();
  if (!animator) animator = m->AddComponent<Animator>();
  if (modelAnimator) animator->runtimeAnimatorController = modelAnimator;
  progressBar.clear();
  // Bars are numbered from 1, so the paths end in ProgressBar1 to ProgressBar8. A missing bar is
  // skipped, and one without a renderer leaves an empty entry that SetBarOffsets passes over.
  for (int i = 1; i <= kBars; ++i)
    if (Transform* bar = m->transform().Find(kBarPrefix + std::to_string(i)))
      progressBar.emplace_back(bar->gameObject().GetComponent<Renderer>());
  if (Transform* node = m->transform().Find(kOffsetNode)) progressBarOffsetNode = node;
  if (const Transform* node = progressBarOffsetNode.Get()) SetBarOffsets(node->localPosition().x, 0);
}

bool CK_Bomb::IsIdle() const {
  const GameObject* m = model.Get();
  const Animator* animator = m ? m->GetComponent<Animator>() : nullptr;
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(kIdleState);
}

void CK_Bomb::Update() {
  if (Collider* trigger = collider.Get()) {
    const bool idle = IsIdle();
    // The collider is touched only when the state changes, not on every frame.
    if (trigger->enabled() != idle) trigger->SetEnabled(idle);
  }
  if (const Transform* node = progressBarOffsetNode.Get()) SetBarOffsets(0, node->localPosition().y);
}

void CK_Bomb::SetBarOffsets(float u, float v) {
  for (const Ref<Renderer>& bar : progressBar)
    if (Renderer* r = bar.Get())
      if (std::shared_ptr<Material> m = r->material()) m->SetMainTextureOffset(Vector2(u, v));
}

// The tagged collider sits on a child of the car, so CK_ToyCar is looked up on its parent. The
// exploded flag is set before the car is told, so a second contact does nothing.
void CK_Bomb::OnTriggerEnter(Collider& other) {
  if (exploded || gameObject().isDestroyed() || !other.gameObject().CompareTag(CK_ToyCar::kCarTag)) return;
  Transform* parent = other.transform().parent();
  CK_ToyCar* car = parent ? parent->gameObject().GetComponent<CK_ToyCar>() : nullptr;
  if (!car) return;
  exploded = true;
  const Vector3 position = transform().position();
  car->OnBomb(position);
  World& world = gameObject().world();
  for (const Ref<GameObject>& effect : takeEffectTemplate)
    if (const GameObject* source = effect.Get()) {
      GameObject* burst = world.Instantiate(*source, position + Vector3(0, 0.5f, 0), source->transform().localRotation());
      world.Destroy(burst, kEffectLifetime);
    }
  world.Destroy(&gameObject());
}

void CK_Bomb::Fields(FieldTable<CK_Bomb>& t) {
  t.Add("collider", &CK_Bomb::collider);
  t.Add("modelTemplate", &CK_Bomb::modelTemplate);
  t.Add("takeEffectTemplate", &CK_Bomb::takeEffectTemplate);
  t.Add("modelAnimator", &CK_Bomb::modelAnimator);
}

TF_REGISTER_COMPONENT(CK_Bomb);

}  // namespace tf
