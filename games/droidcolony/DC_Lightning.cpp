/*
 * Start attaches the model and settles the lifetime once, and Update then only copies the animated
 * alpha to the bolt and moves its texture. Without a template the object is removed at once.
 */
#include "games/droidcolony/DC_Lightning.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(DC_Lightning);

void DC_Lightning::Fields(FieldTable<DC_Lightning>& t) { t.Add("modelTemplate", &DC_Lightning::modelTemplate); }

void DC_Lightning::Start() {
  GameObject* t = modelTemplate.Get();
  if (!t) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  GameObject* m = SharedFunctions::AttachTemplate(transform(), *t);
  model = m;
  if (Transform* a = m->transform().Find("Alpha")) alphaNode = &a->gameObject();
  if (Transform* l = m->transform().Find("Lightning")) lightning = l->gameObject().GetComponent<Renderer>();
  // Lifetime in seconds when the model has no "Idle" clip.
  float life = 1;
  if (Animation* clip = m->GetComponentInChildren<Animation>(true))
    if (AnimationState* idle = clip->GetState("Idle")) {
      idle->speed = 2;
      clip->Play("Idle");
      // Must match the speed set above: a clip of 1.5 s played at double speed is over after 0.75
      // s.
      life = idle->length() / 2;
    }
  gameObject().world().Destroy(&gameObject(), life);
}

void DC_Lightning::Update() {
  Renderer* r = lightning.Get();
  if (!r) return;
  if (GameObject* a = alphaNode.Get()) SharedFunctions::SetAlpha(*r, -a->transform().localPosition().x);
  // The offset is set from the running clock, not added up, so bolts alive together scroll in
  // step.
  if (auto m = r->material()) m->SetMainTextureOffset(Vector2(0, 3 * Time::realtimeSinceStartup()));
}

}  // namespace tf
