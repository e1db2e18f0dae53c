/*
 * Turns each collider's authored fields into a ColliderShapeDesc and ties its lifetime to the
 * physics module. Enabling registers it, disabling unregisters it and destruction makes the module
 * forget it; a world without the module skips all three. bounds() works from Shape() and the live
 * transform, so it needs no physics state. Raycast() and attachedRigidbody() go through part_, the
 * link to the physics side, which is null while the module holds no part for the collider.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(BoxCollider);
TF_REGISTER_COMPONENT(SphereCollider);
TF_REGISTER_COMPONENT(CapsuleCollider);
TF_REGISTER_COMPONENT(MeshCollider);

void Collider::OnEnable() {
  if (auto* m = gameObject().world().GetModule<PhysicsWorld>()) m->Register(*this);
}

void Collider::OnDisable() {
  if (auto* m = gameObject().world().GetModule<PhysicsWorld>()) m->Unregister(*this);
}

void Collider::OnDestroy() {
  if (auto* m = gameObject().world().GetModule<PhysicsWorld>()) m->Forget(*this);
}

// The part's recorded body answers first. Without a part or a recorded body, the walk starts at
// this object and climbs the parents, so the nearest active and enabled Rigidbody wins and a
// disabled one is passed over.
Rigidbody* Collider::attachedRigidbody() const {
  if (detail::ColliderPart* p = *part_) {
    if (p->body) return p->body->rb;
  }
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  ColliderShapeDesc d = Shape();
  const Transform& t = transform();
  Vector3 scale = glm::abs(t.lossyScale());
  Vector3 c = t.TransformPoint(d.center);
  glm::mat3 r = glm::mat3_cast(t.rotation());
  Bounds b;
  b.center = c;
  switch (d.kind) {
    case ColliderShape::Box: {
      Vector3 half = glm::abs(d.size * scale) * 0.5f;
      Vector3 e(0);
      // Each column of r is one of the box's axes in world space, and summing their absolute reach
      // gives the enclosing axis-aligned box. A unit cube turned 45° about y gets 0.5 × 0.707
      // twice on x, so its x extent grows from 0.5 to about 0.707.
      for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * half[col];
      b.extents = e;
      break;
    }
    case ColliderShape::Sphere: {
      float rad = std::fabs(d.radius) * std::max(scale.x, std::max(scale.y, scale.z));
      b.extents = Vector3(rad);
      break;
    }
    case ColliderShape::Capsule: {
      int a = std::clamp(d.direction, 0, 2);
      float cross = a == 0 ? std::max(scale.y, scale.z) : a == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
      float rad = std::fabs(d.radius) * cross;
      // Half the core segment, without the round caps. Height 2 and radius 0.5 at scale 1 leave
      // 0.5, and the next line adds the radius back for a reach of 1 along the axis. A height
      // below the diameter clamps to 0, giving a sphere's box.
      float half = std::max(0.0f, std::fabs(d.height) * scale[a] * 0.5f - rad);
      b.extents = glm::abs(r[a]) * half + Vector3(rad);
      break;
    }
    case ColliderShape::Mesh: {
      // Without a vertex there is nothing to enclose, and positions[0] below would be out of
      // range, so only the centre is set.
      if (!d.mesh || d.mesh->positions.empty()) {
        b.center = t.position();
        break;
      }
      Vector3 lo = d.mesh->positions[0], hi = lo;
      for (const Vector3& p : d.mesh->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      b = TransformBounds(Bounds::FromMinMax(lo, hi), t.localToWorldMatrix());
      break;
    }
  }
  return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  detail::ColliderPart* p = *part_;
  if (!p) return false;
  detail::PhysicsImpl* impl = p->impl;
  // The sync may apply pending changes that replace or remove the part, so part_ is read again
  // afterwards; the earlier pointer must not be used past this call.
  impl->SyncForQuery();
  p = *part_;
  if (!p) return false;
  detail::PhysicsImpl::QueryFilter all;
  if (!impl->PartPasses(p, all)) return false;
  Vector3 dir = Normalized(ray.direction);
  // Capping the length keeps the ray's end point finite when maxDistance is infinite. The negated
  // comparison on the next line also turns away NaN, which a plain `length <= 0` would let
  // through.
  float length = std::min(maxDistance, 100000.0f);
  if (!(length > 0) || SqrMagnitude(dir) == 0) return false;
  return impl->RayPart(p, detail::ToBt(ray.origin), detail::ToBt(ray.origin + dir * length), length, hit);
}

void Collider::Fields(FieldTable<Collider>& t) {
  t.Add("isTrigger", &Collider::isTrigger);
  t.Add("material", &Collider::material);
}

ColliderShapeDesc BoxCollider::Shape() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Box;
  d.center = center;
  d.size = size;
  return d;
}

void BoxCollider::Fields(FieldTable<BoxCollider>& t) {
  t.Base<Collider>();
  t.Add("center", &BoxCollider::center);
  t.Add("size", &BoxCollider::size);
}

ColliderShapeDesc SphereCollider::Shape() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Sphere;
  d.center = center;
  d.radius = radius;
  return d;
}

void SphereCollider::Fields(FieldTable<SphereCollider>& t) {
  t.Base<Collider>();
  t.Add("center", &SphereCollider::center);
  t.Add("radius", &SphereCollider::radius);
}

ColliderShapeDesc CapsuleCollider::Shape() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

void CapsuleCollider::Fields(FieldTable<CapsuleCollider>& t) {
  t.Base<Collider>();
  t.Add("center", &CapsuleCollider::center);
  t.Add("radius", &CapsuleCollider::radius);
  t.Add("height", &CapsuleCollider::height);
  t.Add("direction", &CapsuleCollider::direction);
}

ColliderShapeDesc MeshCollider::Shape() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Mesh;
  d.mesh = mesh;
  return d;
}

void MeshCollider::Fields(FieldTable<MeshCollider>& t) {
  t.Base<Collider>();
  // The field table deals in pointers to non-const meshes while the collider holds a const one, so
  // the getter casts the const away and the setter adds it back.
  t.AddProperty<std::shared_ptr<TriangleMesh>>(
      "mesh", [](const MeshCollider& c) { return std::const_pointer_cast<TriangleMesh>(c.mesh); },
      [](MeshCollider& c, const std::shared_ptr<TriangleMesh>& m) { c.mesh = m; });
}

}  // namespace tf
