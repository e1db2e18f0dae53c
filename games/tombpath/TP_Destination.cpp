/*
 * Start looks up three nodes of the instantiated model, and Update copies two of them onto the
 * ring's renderer before it tests whether the clip has ended. A node that isn't found is skipped,
 * but a missing model or clip ends the marker at its first update.
 */
#include "games/tombpath/TP_Destination.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_Destination);

void TP_Destination::Fields(FieldTable<TP_Destination>& t) { t.Base<InstantiateModel>(); }

namespace {

GameObject* Node(const Ref<GameObject>& model, const char* name) {
  GameObject* m = model.Get();
  Transform* t = m ? m->transform().Find(name) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

void TP_Destination::Start() {
  if (GameObject* d = Node(model, "Destination")) destination = d->GetComponent<Renderer>();
  destinationFlashOffset = Node(model, "DestinationFlashOffset");
  destinationOpacity = Node(model, "DestinationOpacity");
}

// The nodes' x is negated on the way: at -0.3 the flash node gives a texture offset of 0.3, at
// -0.8 the opacity node gives an alpha of 0.8.
void TP_Destination::Update() {
  if (Renderer* r = destination.Get()) {
    if (GameObject* flash = destinationFlashOffset.Get())
      if (auto m = r->material()) m->SetMainTextureOffset(Vector2(-flash->transform().localPosition().x, 0));
    if (GameObject* opacity = destinationOpacity.Get()) SharedFunctions::SetAlpha(*r, -opacity->transform().localPosition().x);
  }
  GameObject* m = model.Get();
  Animation* clip = m ? m->GetComponent<Animation>() : nullptr;
  // The clip may sit on the model's root or on a child, so both are tried.
  if (!clip) clip = m ? m->GetComponentInChildren<Animation>(true) : nullptr;
  AnimationState* idle = clip ? clip->GetState("idle") : nullptr;
  // A clip played once stops at its end; either way it has played through.
  if (!idle || !idle->enabled || idle->normalizedTime() >= 1.0f) gameObject().world().Destroy(&gameObject());
}

}  // namespace tf
