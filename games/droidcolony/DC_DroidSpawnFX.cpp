/*
 * Start builds the tinted model and Update fades it, with modelRenderer as the link between them.
 * If that link is empty, because of a missing template or a model without a renderer, the first
 * Update removes the object.
 */
#include "games/droidcolony/DC_DroidSpawnFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

TF_REGISTER_COMPONENT(DC_DroidSpawnFX);

void DC_DroidSpawnFX::Fields(FieldTable<DC_DroidSpawnFX>& t) {
  t.Add("modelTemplate", &DC_DroidSpawnFX::modelTemplate);
  t.Add("spawnColor", &DC_DroidSpawnFX::spawnColor);
}

void DC_DroidSpawnFX::Start() {
  GameObject* t = modelTemplate.Get();
  if (!t) return;
  GameObject* m = gameObject().world().Instantiate(*t, &transform());
  // Rotation and scale are taken from the template again after parenting; the position is not.
  m->transform().SetLocalRotation(t->transform().localRotation());
  m->transform().SetLocalScale(t->transform().localScale());
  model = m;
  modelRenderer = m->GetComponentInChildren<Renderer>(true);
  if (Renderer* r = modelRenderer.Get())
    if (auto mat = r->material()) mat->SetColor(spawnColor);
}

void DC_DroidSpawnFX::Update() {
  Renderer* r = modelRenderer.Get();
  auto mat = r ? r->material() : nullptr;
  if (!mat) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  const float dt = Time::deltaTime();
  mat->SetMainTextureOffset(mat->mainTextureOffset() + Vector2(dt, 0));
  // Alpha falls by 1 per second, so the alpha of spawnColor is also the lifetime in seconds: 0.5
  // lasts half a second.
  const float alpha = std::max(0.0f, mat->color().a - dt);
  SharedFunctions::SetAlpha(*r, alpha);
  if (alpha <= 0) gameObject().world().Destroy(&gameObject());
}

}  // namespace tf
