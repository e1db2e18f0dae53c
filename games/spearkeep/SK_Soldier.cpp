/*
 * Walks a soldier to the enemy tower and breaks it there. Init supplies the model and the target,
 * and Update does nothing before that unless a break is pending. The trigger handler only raises
 * isBreaking; the next Update sees the flag and calls Break.
 */
#include "games/spearkeep/SK_Soldier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/spearkeep/SK_Effects.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void SK_Soldier::Init(const GameObject& modelTemplate, const std::shared_ptr<Texture>& modelTexture,
                      Transform& enemy) {
  GameObject* copy = SharedFunctions::AttachTemplate(transform(), modelTemplate);
  model = copy;
  if (copy) {
    for (Renderer* r : copy->GetComponentsInChildren<Renderer>(true)) {
      if (std::shared_ptr<Material> own = r->material()) own->SetMainTexture(modelTexture);
    }
    Transform* fuse = copy->transform().Find(kFusePath);
    // The spark hangs under the fuse node, so it moves with the model.
    if (fuse && sparkFXTemplate) sparkFX = SharedFunctions::AttachTemplate(*fuse, *sparkFXTemplate);
  }
  enemyTower = &enemy;
  isInited = true;
}

void SK_Soldier::Update() {
  // Tested before isInited and the target, so a soldier that touched a tower goes even when it has
  // nowhere to walk.
  if (isBreaking) {
    Break();
    return;
  }
  if (!isInited) return;
  Transform* enemy = enemyTower.Get();
  if (!enemy) return;
  Transform& self = transform();
  const Vector3 target = enemy->position();
  self.SetPosition(MoveTowards(self.position(), target, kSpeed * Time::deltaTime()));
  const Vector3 here = self.position();
  const Vector3 ahead(target.x, here.y, target.z);
  // A target straight above or below leaves no direction to face, so the soldier keeps its last
  // one. The limit is a squared length: 1e-8 means 0.0001 units.
  if (SqrMagnitude(ahead - here) > 1e-8f) self.LookAt(ahead);
}

void SK_Soldier::OnTriggerEnter(Collider& other) {
  // The break waits for this frame's update: destroyed inside the physics step, the soldier
  // would be gone before the tower's own handler of the same contact ran.
  if (other.CompareTag("SK_Tower")) isBreaking = true;
}

void SK_Soldier::Break() {
  if (gameObject().isDestroyed()) return;
  if (Transform* parent = transform().parent())
    SK_Effects::AttachEachAt(*parent, destroyFXTemplate, transform().position());
  gameObject().world().Destroy(&gameObject());
}

void SK_Soldier::Fields(FieldTable<SK_Soldier>& t) {
  t.Add("sparkFXTemplate", &SK_Soldier::sparkFXTemplate);
  t.Add("destroyFXTemplate", &SK_Soldier::destroyFXTemplate);
}

TF_REGISTER_COMPONENT(SK_Soldier);

}  // namespace tf
