/*
 * Start stores the material's own colour at alpha 0 as the fade target, and Update then covers a
 * share of the remaining way in size and colour each frame.
 */
#include "games/droidcolony/DC_ExplosionSphere.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

TF_REGISTER_COMPONENT(DC_ExplosionSphere);

void DC_ExplosionSphere::Start() {
  if (Renderer* r = GetComponent<Renderer>())
    if (auto m = r->material()) {
      destColor = m->color();
      destColor.a = 0;
    }
}

void DC_ExplosionSphere::Update() {
  const float dt = Time::deltaTime();
  const Vector3 target(kTargetSize, kTargetSize, kTargetSize);
  transform().SetLocalScale(Lerp(transform().localScale(), target, 10 * dt));
  if (Renderer* r = GetComponent<Renderer>())
    if (auto m = r->material()) m->SetColor(LerpColor(m->color(), destColor, 5 * dt));
  // The easing only creeps up on 2, hence the lower limit. At 0.02 s a frame, scale 1 goes to 1.2,
  // then 1.36.
  if (transform().localScale().x >= 1.98f) gameObject().world().Destroy(&gameObject());
}

}  // namespace tf
