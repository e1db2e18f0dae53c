/*
 * Puts one randomly chosen room model under this object and tints it. Build stores the copy in
 * background, which makes later calls return at once, then colours the room and its carpet with
 * separate draws from their own lists.
 */
#include "games/carpetkart/CK_RaceTrackBackground.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

namespace {

// An empty colour list leaves the model's own colour and makes no random draw; the check also
// keeps the index in range.
void Recolour(GameObject* object, const std::vector<Color>& colours) {
  if (!object || colours.empty()) return;
  const Color& c = colours[static_cast<size_t>(Random::Range(0, static_cast<int>(colours.size())))];
  if (Renderer* r = object->GetComponent<Renderer>())
    if (std::shared_ptr<Material> m = r->material()) m->SetColor(c);
}

}  // namespace

void CK_RaceTrackBackground::Build() {
  if (background || models.empty()) return;
  modelIndex = Random::Range(0, static_cast<int>(models.size()));
  const GameObject* source = models[static_cast<size_t>(modelIndex)].Get();
  // An empty entry leaves background unset, so another call draws again.
  if (!source) return;
  GameObject* room = SharedFunctions::AttachTemplate(transform(), *source);
  background = room;
  Recolour(room, groundColors);
  Transform* carpet = room->transform().Find(kCarpet);
  // A room without a carpet node passes null, which Recolour ignores.
  Recolour(carpet ? &carpet->gameObject() : nullptr, carpetColors);
}

void CK_RaceTrackBackground::Fields(FieldTable<CK_RaceTrackBackground>& t) {
  t.Add("models", &CK_RaceTrackBackground::models);
  t.Add("groundColors", &CK_RaceTrackBackground::groundColors);
  t.Add("carpetColors", &CK_RaceTrackBackground::carpetColors);
}

TF_REGISTER_COMPONENT(CK_RaceTrackBackground);

}  // namespace tf
