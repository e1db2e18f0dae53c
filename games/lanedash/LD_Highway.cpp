/*
 * Builds a road segment's look once, in Start, from a template copy and random tree visibility.
 */
#include "games/lanedash/LD_Highway.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(LD_Highway);

void LD_Highway::Start() {
  GameObject* source = modelTemplate.Get();
  if (!source) return;
  GameObject* copy = SharedFunctions::AttachTemplate(transform(), *source);
  if (!copy) return;
  copy->SetActive(true);
  model = copy;
  // Trees are switched on or off rather than removed, and a model without this node simply keeps
  // its look.
  if (Transform* trees = copy->transform().Find("TreesRoot"))
    for (Transform* tree : trees->children()) tree->gameObject().SetActive(Random::Value() < kTreeChance);
}

void LD_Highway::Fields(FieldTable<LD_Highway>& t) { t.Add("modelTemplate", &LD_Highway::modelTemplate); }

}  // namespace tf
