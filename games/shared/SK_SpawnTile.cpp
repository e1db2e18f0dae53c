/*
 * Awake copies the model and fills model and glow; OnSpawn and Update then share glowAlpha as the
 * fade's state, while Reset recolours the copy. Each checks its reference first, so a tile whose
 * setup failed stays inert.
 */
#include "games/shared/SK_SpawnTile.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <string>

namespace tf {

namespace {

// The second name matters from the second Reset on, when the renderer already wears its own copy.
bool IsPlayerMaterial(const std::string& name) { return name == "SoldierPlayer" || name == "SoldierPlayer (Instance)"; }

}  // namespace

void SK_SpawnTile::Awake() {
  GameObject* source = modelTemplate.Get();
  if (!source) {
    LogError("SK_SpawnTile " + transform().Path() + ": no modelTemplate");
    return;
  }
  GameObject* copy = SharedFunctions::AttachTemplate(transform(), *source);
  model = copy;
  Transform* glowNode = copy ? copy->transform().Find(kGlowPath) : nullptr;
  glow = glowNode ? glowNode->gameObject().GetComponent<Renderer>() : nullptr;
  if (!glow) LogError("SK_SpawnTile " + transform().Path() + ": the model has no renderer at " + kGlowPath);
}

void SK_SpawnTile::Update() {
  // A long frame cannot push alpha below zero: 0.3 less 0.5 gives 0.
  glowAlpha = std::max(0.0f, glowAlpha - Time::deltaTime());
  if (Renderer* r = glow.Get()) SharedFunctions::SetAlpha(*r, glowAlpha);
}

void SK_SpawnTile::OnSpawn() {
  glowAlpha = 1;
  // Applied here too, so the flare doesn't wait for the next Update.
  if (Renderer* r = glow.Get()) SharedFunctions::SetAlpha(*r, glowAlpha);
}

void SK_SpawnTile::Reset(const std::shared_ptr<Texture>& texture) {
  GameObject* m = model.Get();
  if (!m) return;
  for (Renderer* r : m->GetComponentsInChildren<Renderer>(true)) {
    // The name is tested on the shared material, so renderers that don't match never get a copy of
    // their own.
    const std::shared_ptr<Material> shared = r->sharedMaterial();
    if (!shared || !IsPlayerMaterial(shared->name)) continue;
    if (std::shared_ptr<Material> own = r->material()) own->SetMainTexture(texture);
  }
}

void SK_SpawnTile::Fields(FieldTable<SK_SpawnTile>& t) { t.Add("modelTemplate", &SK_SpawnTile::modelTemplate); }

TF_REGISTER_COMPONENT(SK_SpawnTile);

}  // namespace tf
