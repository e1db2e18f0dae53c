// Ray casts, sphere casts and overlap tests. Bullet's broadphase finds the candidate objects;
// each collider part is then tested on its own shape, so compound bodies report the exact
// collider (and a mesh the exact triangle) that was hit.
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

namespace tf::detail {

namespace {
// Answers ray casts, sphere sweeps and sphere overlaps against the colliders of the Bullet world.
// The public calls at the end turn the layer mask and trigger setting into a filter and pass it to
// PhysicsImpl. Transforms are synced first when automatic syncing is on; the two casts then gather
// candidate objects, split them into collider parts and test each part that passes the filter. The
// overlap test instead runs Bullet's contact test and maps each contact back to its part.
// Filtering is done per part because one body can hold parts on different layers.
constexpr float kMaxRayLength = 100000.0f;

// Used only to list candidates: needsCollision records each object the broadphase offers and
// returns false, so Bullet skips its own exact test. The list is mutable because Bullet declares
// needsCollision const.
struct RayCandidates : btCollisionWorld::RayResultCallback {
  mutable std::vector<btCollisionObject*> objects;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

struct SweepCandidates : btCollisionWorld::ConvexResultCallback {
  mutable std::vector<btCollisionObject*> objects;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override { return 1; }
};

// Keeps the nearest hit on one shape. The returned fraction tells Bullet to ignore anything
// farther along, and got separates a miss from a hit at the very end of the ray.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  btVector3 normal{0, 0, 0};
  int triangle = -1;
  bool got = false;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction > m_closestHitFraction && got) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Bullet passes no shape info for shapes without triangles, so -1 means there is no triangle
    // to report.
    triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    got = true;
    return r.m_hitFraction;
  }
};

// Besides the fraction this keeps the contact point, which lies on the sphere's surface and so
// cannot be worked out from the fraction alone.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  btVector3 point{0, 0, 0}, normal{0, 0, 0};
  bool got = false;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (got && r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    got = true;
    return r.m_hitFraction;
  }
};

// The parts whose shapes make up a Bullet object.
void PartsOf(const btCollisionObject* o, std::vector<ColliderPart*>& out) {
  // The void pointer can be read as a PhysObject because that is the first base of both
  // ColliderPart and BodyRecord; its kind then says which of them it is.
  auto* po = static_cast<PhysObject*>(o->getUserPointer());
  if (!po) return;
  if (po->kind == PhysObject::Kind::Part) {
    out.push_back(static_cast<ColliderPart*>(po));
    return;
  }
  // A childIndex of -2 marks a part RebuildBody left out, -1 the body's own shape, and 0 or more a
  // compound child. Triggers are skipped because they have Bullet objects of their own.
  for (ColliderPart* p : static_cast<BodyRecord*>(po)->parts)
    if (!p->trigger && p->childIndex >= -1) out.push_back(p);
}

ColliderPart* PartOfWrapper(const btCollisionObjectWrapper* w) {
  // For a mesh the innermost wrapper holds a single triangle with no part pointer, so the search
  // climbs until a shape made by BuildShape is found.
  for (const btCollisionObjectWrapper* x = w; x; x = x->m_parent)
    if (ColliderPart* p = PhysicsImpl::PartOfShape(x->getCollisionShape())) return p;
  return nullptr;
}

void SortHits(std::vector<RaycastHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Weights of corners a, b and c at p. With a=(0,0,0), b=(1,0,0), c=(0,1,0) and p=(0.25,0.5,0), v
// is 0.25 and w is 0.5, giving (0.25, 0.25, 0.5).
Vector3 Barycentric(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
  float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
  float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
  float den = d00 * d11 - d01 * d01;
  // A triangle without area would divide by zero; the first corner gets the full weight instead.
  if (std::fabs(den) < 1e-20f) return {1, 0, 0};
  float v = (d11 * d20 - d01 * d21) / den;
  float w = (d00 * d21 - d01 * d20) / den;
  return {1 - v - w, v, w};
}
}  // namespace

PhysicsImpl::QueryFilter PhysicsImpl::MakeFilter(int layerMask, QueryTriggerInteraction q) const {
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return f;
}

bool PhysicsImpl::PartPasses(const ColliderPart* p, const QueryFilter& f) const {
  if (!p->registered || !p->alive || !p->shape || p->unsupported) return false;
  // Asks the component as well, because alive is only refreshed by Sync and can be out of date
  // when automatic syncing is off.
  if (!p->collider->isActiveAndEnabled()) return false;
  // Layer 3 with mask 8 gives (8 >> 3) & 1 = 1 and passes. The unsigned cast makes the shift fill
  // with zeros for masks such as ~0.
  if (!((static_cast<uint32_t>(f.layerMask) >> (p->layer & 31)) & 1u)) return false;
  if (p->trigger && !f.hitTriggers) return false;
  // A part of a body counts only while the body is in the world; a trigger part also needs its own
  // object there.
  if (p->body) {
    if (!p->body->inWorld) return false;
    if (!p->trigger && p->childIndex < -1) return false;
    if (p->trigger && !p->inWorld) return false;
  } else if (!p->inWorld) {
    return false;
  }
  return true;
}

void PhysicsImpl::FillHit(ColliderPart* p, RaycastHit& hit) const {
  hit.collider = p->collider;
  hit.rigidbody = p->body ? p->body->rb : nullptr;
  hit.transform = &p->collider->transform();
}

bool PhysicsImpl::RayPart(ColliderPart* p, const btVector3& from, const btVector3& to, float length, RaycastHit& hit) const {
  btCollisionObject* obj = p->BulletObject();
  if (!obj || !p->shape) return false;
  ClosestRay cb;
  btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  btTransform world = p->WorldTransform();
  btCollisionWorld::rayTestSingle(fromT, toT, obj, p->shape.get(), world, cb);
  if (!cb.got) return false;
  float fraction = cb.m_closestHitFraction;
  hit = RaycastHit{};
  hit.point = FromBt(from + (to - from) * fraction);
  hit.normal = Normalized(FromBt(cb.normal));
  hit.distance = fraction * length;
  FillHit(p, hit);
  // The index is checked against the source mesh before it is used to read indices and texture
  // coordinates.
  if (p->scaled.kind == ColliderShape::Mesh && p->mesh && cb.triangle >= 0 && cb.triangle < p->mesh->mesh->triangleCount()) {
    const TriangleMesh& m = *p->mesh->mesh;
    hit.triangleIndex = cb.triangle;
    if (!m.uvs.empty()) {
      // The hit point in the mesh's own (unscaled) space, where the triangle's corners are.
      btVector3 local = world.invXform(ToBt(hit.point));
      // Dividing by this scale is possible because BuildShape replaces near-zero components before
      // it makes the shape.
      const btVector3& sc = static_cast<const btScaledBvhTriangleMeshShape*>(p->shape.get())->getLocalScaling();
      Vector3 lp(local.x() / sc.x(), local.y() / sc.y(), local.z() / sc.z());
      size_t t = static_cast<size_t>(cb.triangle) * 3;
      uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
      Vector3 w = Barycentric(lp, m.positions[i0], m.positions[i1], m.positions[i2]);
      hit.textureCoord = m.uvs[i0] * w.x + m.uvs[i1] * w.y + m.uvs[i2] * w.z;
    }
  }
  return true;
}

std::vector<RaycastHit> PhysicsImpl::RayQuery(const Ray& ray, float maxDistance, const QueryFilter& f, bool all) {
  std::vector<RaycastHit> hits;
  Vector3 dir = Normalized(ray.direction);
  float length = std::min(maxDistance, kMaxRayLength);
  // The negated test also turns away a NaN distance. An infinite one has already been cut to
  // kMaxRayLength, which keeps the end point finite.
  if (!(length > 0) || SqrMagnitude(dir) == 0) return hits;
  SyncForQuery();
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
  RayCandidates cands;
  dynamics->rayTest(from, to, cands);
  std::vector<ColliderPart*> list;
  for (btCollisionObject* o : cands.objects) {
    list.clear();
    PartsOf(o, list);
    for (ColliderPart* p : list) {
      if (!PartPasses(p, f)) continue;
      RaycastHit h;
      if (RayPart(p, from, to, length, h)) hits.push_back(h);
    }
  }
  SortHits(hits);
  // Candidates come in no order of distance, so even a single-hit query has to test them all and
  // sort before it keeps the first.
  if (!all && hits.size() > 1) hits.resize(1);
  return hits;
}

bool PhysicsImpl::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, const QueryFilter& f) {
  Vector3 dir = Normalized(ray.direction);
  float length = std::min(maxDistance, kMaxRayLength);
  if (!(length > 0) || SqrMagnitude(dir) == 0) return false;
  SyncForQuery();
  // The floor keeps a zero radius usable as a very thin sweep.
  btSphereShape cast(std::max(radius, 1e-4f));
  btTransform fromT(btQuaternion::getIdentity(), ToBt(ray.origin));
  btTransform toT(btQuaternion::getIdentity(), ToBt(ray.origin + dir * length));
  SweepCandidates cands;
  dynamics->convexSweepTest(&cast, fromT, toT, cands, 0);
  bool found = false;
  std::vector<ColliderPart*> list;
  for (btCollisionObject* o : cands.objects) {
    list.clear();
    PartsOf(o, list);
    for (ColliderPart* p : list) {
      if (!PartPasses(p, f)) continue;
      ClosestSweep cb;
      btCollisionWorld::objectQuerySingle(&cast, fromT, toT, p->BulletObject(), p->shape.get(), p->WorldTransform(), cb, 0);
      if (!cb.got) continue;
      float d = cb.m_closestHitFraction * length;
      // The caller's old hit.distance is not read until something was found, and hit stays
      // untouched on a miss. At equal distance the earlier part wins.
      if (found && d >= hit.distance) continue;
      found = true;
      hit = RaycastHit{};
      hit.point = FromBt(cb.point);
      hit.normal = Normalized(FromBt(cb.normal));
      hit.distance = d;
      FillHit(p, hit);
    }
  }
  return found;
}

std::vector<Collider*> PhysicsImpl::OverlapSphere(const Vector3& center, float radius, const QueryFilter& f) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  SyncForQuery();
  btSphereShape shape(std::max(radius, 1e-4f));
  // A temporary object that is not added to the world. Its shape lives on the stack, which is
  // enough because contactTest finishes before the function returns.
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const PhysicsImpl* impl;
    const QueryFilter* filter;
    const btCollisionObject* self;
    std::vector<ColliderPart*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer() != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Bullet also reports points that are still slightly apart; a positive distance is a gap and
      // not an overlap.
      if (cp.getDistance() > 0) return 0;
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
      ColliderPart* p = PartOfWrapper(other);
      // One collider can give several contact points, so it is added only if it is not in the list
      // yet.
      if (p && impl->PartPasses(p, *filter) && std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
      return 0;
    }
  } cb;
  cb.impl = this;
  cb.filter = &f;
  cb.self = &query;
  dynamics->contactTest(&query, cb);
  for (ColliderPart* p : cb.found) out.push_back(p->collider);
  return out;
}

}  // namespace tf::detail

namespace tf {

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  auto hits = impl_->RayQuery(ray, maxDistance, impl_->MakeFilter(layerMask, q), false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return impl_->RayQuery(ray, maxDistance, impl_->MakeFilter(layerMask, q), true);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                              QueryTriggerInteraction q) {
  return impl_->SphereCast(ray, radius, hit, maxDistance, impl_->MakeFilter(layerMask, q));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction q) {
  return impl_->OverlapSphere(center, radius, impl_->MakeFilter(layerMask, q));
}

}  // namespace tf
