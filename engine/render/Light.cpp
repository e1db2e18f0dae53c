/*
 * Keeps enabled lights in one process-wide registry, which OnEnable and OnDisable maintain, and
 * filters it by world when a caller asks for the active ones.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include <algorithm>

namespace tf {

namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> r;
  return r;
}
}  // namespace

Vector3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { Registry().push_back(this); }
void Light::OnDisable() { std::erase(Registry(), this); }
// Erasing an absent pointer does nothing, so this is harmless after OnDisable; a light destroyed
// while still listed would otherwise leave a dangling pointer behind.
Light::~Light() { std::erase(Registry(), this); }

std::vector<Light*> Light::Active(World& world) {
  std::vector<Light*> out;
  for (Light* l : Registry())
    if (&l->gameObject().world() == &world) out.push_back(l);
  return out;
}

void Light::Fields(FieldTable<Light>& t) {
  t.AddEnum("type", &Light::type,
            {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
  t.Add("color", &Light::color);
  t.Add("intensity", &Light::intensity);
  t.Add("cullingMask", &Light::cullingMask);
}

TF_REGISTER_COMPONENT(Light);

}  // namespace tf
