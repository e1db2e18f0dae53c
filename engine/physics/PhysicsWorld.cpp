// [SECTION] module and registration
// [SECTION] shapes and Bullet objects
// [SECTION] bodies
// [SECTION] picking up changes (Sync)
// [SECTION] the fixed step
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

namespace tf {

// Keeps a Bullet world in step with the engine's colliders and rigidbodies and advances it by
// fixed steps. Registration only creates records; Sync later compares each record with its
// component and builds, moves or removes Bullet objects to match. A step runs Sync, turns pending
// forces, gravity and drag into velocities, lets Bullet simulate, writes poses back to the
// Transforms and then dispatches contacts. Queries use the same Sync between steps. Bullet holds
// raw pointers to shapes, so an object has to leave the world before its shape is freed.
TF_REGISTER_MODULE(PhysicsWorld, 100, [](World& w, const ModuleContext&) { w.AddModule<PhysicsWorld>(); });

namespace detail {

void InstallBulletHooks();  // PhysicsContacts.cpp
std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter(PhysicsImpl* impl);
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

namespace {
// Bullet treats mass 0 as immovable, so a dynamic body must keep a mass above zero.
constexpr float kMinMass = 1e-7f;
constexpr float kMinSize = 1e-4f;
// Bullet lets a body fall asleep only after both its linear and angular speed have stayed below
// these limits for a while.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Applies the Transform's scale to a collider description. Sync compares the result with the
// stored one to notice changes, so it must depend on nothing but its two arguments.
ScaledShape ScaleShape(const ColliderShapeDesc& d, const Vector3& scale) {
  ScaledShape s;
  s.kind = d.kind;
  Vector3 as = glm::abs(scale);
  switch (d.kind) {
    case ColliderShape::Box:
      s.halfExtents = glm::abs(d.size * as) * 0.5f;
      break;
    case ColliderShape::Sphere:
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 3,
      // 2) becomes 1.5.
      s.radius = std::fabs(d.radius) * std::max(as.x, std::max(as.y, as.z));
      break;
    case ColliderShape::Capsule: {
      int a = std::clamp(d.direction, 0, 2);
      s.axis = a;
      float cross = a == 0 ? MaxAbs(as.y, as.z) : a == 1 ? MaxAbs(as.x, as.z) : MaxAbs(as.x, as.y);
      s.radius = std::fabs(d.radius) * cross;
      float h = std::fabs(d.height) * as[a];
      // Height includes both caps. With radius 0.5, height 2 and scale (1, 2, 1) along y, h is 4
      // and the straight half is 4 * 0.5 - 0.5 = 1.5. A capsule shorter than its caps becomes a
      // sphere.
      s.halfHeight = std::max(0.0f, h * 0.5f - s.radius);
      break;
    }
    case ColliderShape::Mesh:
      // The sign is kept here, unlike for the other shapes, so a mirrored mesh stays mirrored.
      s.meshScale = scale;
      s.mesh = d.mesh.get();
      break;
  }
  return s;
}

// Hashes the addresses of all ancestors, so Sync can notice a change of parent anywhere above
// without looking up the body each time. The collider's own object is not part of it.
size_t ChainKey(const Transform& t) {
  size_t h = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) h = h * 1000003u ^ reinterpret_cast<uintptr_t>(p);
  return h;
}

void EraseValue(std::vector<ColliderPart*>& v, ColliderPart* p) { v.erase(std::remove(v.begin(), v.end(), p), v.end()); }
}  // namespace

btCollisionObject* ColliderPart::BulletObject() const {
  if (object) return object.get();
  if (body && body->body) return body->body.get();
  return nullptr;
}

btTransform ColliderPart::WorldTransform() const {
  if (object) return object->getWorldTransform();
  // Solid parts have no object; their pose is the body's centre-of-mass pose times the part's
  // local offset.
  if (body && body->body) return body->body->getWorldTransform() * local;
  return btTransform::getIdentity();
}

// Bullet's own rule rejects a pair when both objects are inactive. Objects without contact
// response are answered before that rule is asked.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  auto trig = [](const btCollisionObject* o) { return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0; };
  if (trig(a) || trig(b)) return true;
  return btCollisionDispatcher::needsCollision(a, b);
}

PhysicsImpl* ImplOf(World& world) {
  auto* m = world.GetModule<PhysicsWorld>();
  return m ? &m->impl() : nullptr;
}

// [SECTION] module and registration

PhysicsImpl::PhysicsImpl() {
  InstallBulletHooks();
  layerMasks.fill(0xFFFFFFFFu);
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get(), this);
  dispatcher->setNearCallback(&NearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // Step adds gravity itself because each body has its own useGravity switch.
  dynamics->setGravity(btVector3(0, 0, 0));  // gravity is ours: see Step
  // Bullet then refreshes the bounds of active objects only. Code that moves or resizes an object
  // has to call updateSingleAabb, or sleeping and static ones keep their old bounds.
  dynamics->setForceUpdateAllAabbs(false);
  filter = MakeOverlapFilter(this);
  dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsImpl::~PhysicsImpl() {
  // Components normally leave first; whatever is still in the world goes out before the world.
  for (int i = dynamics->getNumCollisionObjects() - 1; i >= 0; --i)
    dynamics->removeCollisionObject(dynamics->getCollisionObjectArray()[i]);
  // Components can outlive the module, so their links back to the records are cleared before the
  // records go.
  for (ColliderPart* p : parts)
    if (p->collider) p->collider->part_.value = nullptr;
  for (BodyRecord* b : bodies)
    if (b->rb) b->rb->body_.value = nullptr;
  // Scaled mesh shapes point into the shared mesh entries, so the shapes are released before
  // meshes is cleared.
  for (auto& [_, p] : ownedParts_) {
    p->shape.reset();
    p->object.reset();
  }
  graveyard_.clear();
  ownedParts_.clear();
  ownedBodies_.clear();
  meshes.clear();
  dynamics.reset();
}

// Picks up components that were enabled before the module knew its world. The flag is set before
// the loops because Register calls Adopt while it is still false, which would recurse.
void PhysicsImpl::Adopt(World& w) {
  world = &w;
  if (adopted) return;
  adopted = true;
  for (Rigidbody* rb : w.FindObjectsOfType<Rigidbody>())
    if (rb->isActiveAndEnabled()) Register(*rb);
  for (Collider* c : w.FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled()) Register(*c);
  for (ConstantForce* cf : w.FindObjectsOfType<ConstantForce>())
    if (cf->isActiveAndEnabled()) Register(*cf);
}

void PhysicsImpl::Register(Collider& c) {
  if (!adopted) Adopt(c.gameObject().world());
  // Adopt may just have registered this same collider, so this check has to come after it.
  if (*c.part_) return;
  auto owned = std::make_unique<ColliderPart>();
  ColliderPart* p = owned.get();
  p->impl = this;
  p->collider = &c;
  // Ids are reused to keep partById_ small. An id returns to the free list only in FrameEnd, after
  // the old part has left the graveyard.
  if (!freeIds_.empty()) {
    p->id = freeIds_.back();
    freeIds_.pop_back();
    partById_[static_cast<size_t>(p->id)] = p;
  } else {
    p->id = static_cast<int>(partById_.size());
    partById_.push_back(p);
  }
  p->trigger = c.isTrigger;
  p->layer = c.gameObject().layer();
  *c.part_ = p;
  parts.push_back(p);
  ownedParts_[p] = std::move(owned);
}

// Exits are sent first, while the part is still whole and findable by id. Afterwards it is
// detached, its shape and mesh are released, and the record moves to the graveyard so that
// pointers held by a running dispatch stay valid.
void PhysicsImpl::Unregister(Collider& c) {
  ColliderPart* p = *c.part_;
  if (!p) return;
  SendExitsFor(p);
  DropPairsOf(p);
  if (p->body) {
    BodyRecord* b = p->body;
    // The body's shape may hold this part's shape: take the body out before the shape goes.
    RemoveBodyFromWorld(b);
    // Must follow the removal above, which walks b->parts to take out the trigger objects. The
    // dirty flag makes the next Sync rebuild the body without this part.
    EraseValue(b->parts, p);
    b->dirty = true;
    if (b->direct == p) b->direct = nullptr;
    p->body = nullptr;
  }
  RemoveOwnObject(p);
  p->shape.reset();
  ReleaseMesh(p);
  EraseValue(parts, p);
  partById_[static_cast<size_t>(p->id)] = nullptr;
  *c.part_ = nullptr;
  p->registered = false;
  p->alive = false;
  auto it = ownedParts_.find(p);
  // Callbacks being sent may still name this part: keep it until the dispatch ends.
  graveyard_.push_back(std::move(it->second));
  ownedParts_.erase(it);
  if (dispatchDepth == 0) FrameEnd();
}

// Drops each ignore entry that names this collider. The entries are kept by collider id and not by
// part, so unregistering alone leaves them in place.
void PhysicsImpl::Forget(Collider& c) {
  uint64_t k = c.Id().Key();
  for (auto it = ignored.begin(); it != ignored.end();) {
    if (it->first == k || it->second == k)
      it = ignored.erase(it);
    else
      ++it;
  }
  UpdateFiltering();
}

// Must be called after each change to ignored or layerMasks, because contact filtering relies on
// this cached answer.
void PhysicsImpl::UpdateFiltering() {
  filtering = !ignored.empty();
  for (uint32_t m : layerMasks) filtering = filtering || m != 0xFFFFFFFFu;
}

void PhysicsImpl::Register(Rigidbody& rb) {
  if (!adopted) Adopt(rb.gameObject().world());
  if (*rb.body_) return;
  GameObject* obj = &rb.gameObject();
  // Colliders find their body through its object, so an object can have only one. A second
  // Rigidbody gets no record, and its later Unregister returns early.
  if (bodyByObject.count(obj)) {
    LogError("Rigidbody: " + obj->transform().Path() + " already has a Rigidbody; the second one is ignored");
    return;
  }
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord* b = owned.get();
  b->impl = this;
  b->rb = &rb;
  b->object = obj;
  *rb.body_ = b;
  bodies.push_back(b);
  bodyByObject[obj] = b;
  ownedBodies_[b] = std::move(owned);
  // A new body changes no parent chain, so the hashes would not reveal it; this makes Sync look up
  // the bodies again.
  resolveAll = true;
}

void PhysicsImpl::Unregister(Rigidbody& rb) {
  BodyRecord* b = *rb.body_;
  if (!b) return;
  // The velocities live in the Bullet body while it exists. Copying them back lets RebuildBody
  // start a later registration with the same motion.
  if (b->body) {
    *rb.velocity_ = FromBt(b->body->getLinearVelocity());
    *rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
  RemoveBodyFromWorld(b);
  // The parts outlive the body. The next Sync gives them to a body higher up or turns them into
  // static colliders.
  for (ColliderPart* p : b->parts) {
    p->body = nullptr;
    p->needsResolve = true;
    p->needsBuild = true;
  }
  bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
  bodyByObject.erase(b->object);
  *rb.body_ = nullptr;
  resolveAll = true;
  ownedBodies_.erase(b);
}

void PhysicsImpl::Register(ConstantForce& cf) {
  if (std::find(constantForces.begin(), constantForces.end(), &cf) == constantForces.end()) constantForces.push_back(&cf);
}

void PhysicsImpl::Unregister(ConstantForce& cf) {
  constantForces.erase(std::remove(constantForces.begin(), constantForces.end(), &cf), constantForces.end());
}

void PhysicsImpl::FrameEnd() {
  // During a dispatch, callbacks may still refer to dead parts, so neither their memory nor their
  // ids are released yet.
  if (dispatchDepth > 0) return;
  for (auto& p : graveyard_) freeIds_.push_back(p->id);
  graveyard_.clear();
}

std::pair<uint64_t, uint64_t> PhysicsImpl::IgnoreKey(const Collider& a, const Collider& b) {
  uint64_t x = a.Id().Key(), y = b.Id().Key();
  // Ordered by key so that (a, b) and (b, a) find the same entry.
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// [SECTION] shapes and Bullet objects

std::unique_ptr<btCollisionShape> PhysicsImpl::BuildShape(ColliderPart* p) {
  const ScaledShape& s = p->scaled;
  std::unique_ptr<btCollisionShape> shape;
  MeshEntry* entry = nullptr;
  p->unsupported = false;
  switch (s.kind) {
    case ColliderShape::Box: {
      Vector3 h = glm::max(s.halfExtents, Vector3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet's usual margin of 0.04 would be too large for thin boxes, so it is limited to a
      // fifth of the smallest half extent: 0.05 gives 0.01.
      box->setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
      p->volume = 8 * h.x * h.y * h.z;
      shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: {
      float r = std::max(s.radius, kMinSize);
      shape = std::make_unique<btSphereShape>(r);
      p->volume = 4.18879f * r * r * r;
      break;
    }
    case ColliderShape::Capsule: {
      // Bullet takes the length between the cap centres, which is twice halfHeight, and adds the
      // caps itself.
      float r = std::max(s.radius, kMinSize), h = 2 * s.halfHeight;
      if (s.axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (s.axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, h);
      else
        shape = std::make_unique<btCapsuleShape>(r, h);
      p->volume = 3.14159265f * r * r * h + 4.18879f * r * r * r;
      break;
    }
    case ColliderShape::Mesh: {
      ColliderShapeDesc d = p->collider->Shape();
      if (!d.mesh) {
        p->unsupported = true;
        break;
      }
      // Colliders with the same mesh share one entry, so the costly triangle tree is built once;
      // the scale is applied by a thin wrapper per collider.
      auto it = meshes.find(d.mesh.get());
      if (it == meshes.end()) {
        std::string problem = d.mesh->Problem();
        if (!problem.empty()) {
          LogError("MeshCollider on " + p->collider->transform().Path() + ": mesh '" + d.mesh->name + "' is left out: " + problem);
          p->unsupported = true;
          break;
        }
        auto e = std::make_unique<MeshEntry>();
        e->mesh = d.mesh;
        // Bullet reads the vertex and index arrays in place and makes no copy. The entry's shared
        // pointer to the mesh keeps them alive as long as the tree uses them.
        e->arrays = std::make_unique<btTriangleIndexVertexArray>(
            d.mesh->triangleCount(), reinterpret_cast<int*>(const_cast<uint32_t*>(d.mesh->indices.data())),
            static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(d.mesh->positions.size()),
            reinterpret_cast<btScalar*>(const_cast<Vector3*>(d.mesh->positions.data())), static_cast<int>(sizeof(Vector3)));
        e->shape = std::make_unique<btBvhTriangleMeshShape>(e->arrays.get(), true);
        it = meshes.emplace(d.mesh.get(), std::move(e)).first;
      }
      entry = it->second.get();
      // Counted before the old reference is released below. Otherwise rebuilding the only user of
      // a mesh would drop the entry and leave the new shape pointing at freed memory.
      ++entry->users;
      Vector3 sc = s.meshScale;
      for (int i = 0; i < 3; ++i)
        if (std::fabs(sc[i]) < kMinSize) sc[i] = kMinSize;
      shape = std::make_unique<btScaledBvhTriangleMeshShape>(entry->shape.get(), ToBt(sc));
      p->volume = 0;
      break;
    }
  }
  // The new shape holds its own mesh reference; the old one goes now.
  p->shape.reset();
  ReleaseMesh(p);
  p->mesh = entry;
  if (shape) shape->setUserPointer(p);
  return shape;
}

// Call this only after the part's shape is gone, since that shape points at the entry's tree. The
// last user removes the entry.
void PhysicsImpl::ReleaseMesh(ColliderPart* p) {
  if (!p->mesh) return;
  MeshEntry* e = p->mesh;
  p->mesh = nullptr;
  if (--e->users <= 0) meshes.erase(e->mesh.get());
}

void PhysicsImpl::RemoveOwnObject(ColliderPart* p) {
  if (!p->object) return;
  if (p->inWorld) {
    // Has to happen before the removal, which also destroys the contact records that show who was
    // resting on it.
    if (!p->trigger) WakeTouching(p->object.get());
    dynamics->removeCollisionObject(p->object.get());
    p->inWorld = false;
  }
  p->object.reset();
}

void PhysicsImpl::BuildStaticObject(ColliderPart* p) {
  RemoveOwnObject(p);
  // Cleared even if no shape comes out, so a broken mesh is not retried and logged on each Sync
  // until something about the collider changes.
  p->needsBuild = false;
  if (!p->alive) return;
  p->shape = BuildShape(p);
  if (!p->shape) return;
  const Transform& t = p->collider->transform();
  p->lastPos = t.TransformPoint(p->collider->Shape().center);
  p->lastRot = t.rotation();
  btTransform pose = MakeBt(p->lastPos, p->lastRot);
  if (p->trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(p->shape.get());
    // Without the custom material flag Bullet would not call the contact-added hook for this
    // object. No contact response makes it a trigger that is detected but does not push.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                         btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o->setWorldTransform(pose);
    o->setUserPointer(p);
    // All group and mask bits are set, so the decision about pairs is left to the overlap filter
    // installed in the constructor.
    dynamics->addCollisionObject(o.get(), -1, -1);
    o->forceActivationState(ISLAND_SLEEPING);
    p->object = std::move(o);
  } else {
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, p->shape.get());
    auto o = std::make_unique<btRigidBody>(ci);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o->setWorldTransform(pose);
    o->setUserPointer(p);
    dynamics->addRigidBody(o.get(), -1, -1);
    p->object = std::move(o);
  }
  p->inWorld = true;
  btVector3 lo, hi;
  p->object->getCollisionShape()->getAabb(pose, lo, hi);
  // A new collider may appear inside or beside resting bodies, which would otherwise sleep on
  // without noticing it.
  WakeInBox(lo, hi);
}

// Wakes the dynamic bodies that have a contact with obj, for use just before it moves or goes.
// Pairs that are merely close have a manifold without contacts and are skipped.
void PhysicsImpl::WakeTouching(btCollisionObject* obj) {
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = m->getBody0() == obj ? m->getBody1() : m->getBody1() == obj ? m->getBody0() : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// Works on bounds and not exact shapes, so it can wake a body that is not really touched. That
// costs some time but changes no result by itself.
void PhysicsImpl::WakeInBox(const btVector3& lo, const btVector3& hi) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!o->isStaticOrKinematicObject() && o->getActivationState() == ISLAND_SLEEPING) o->activate(true);
      return true;
    }
  } waker;
  broadphase->aabbTest(lo, hi, waker);
}

// [SECTION] bodies

BodyRecord* PhysicsImpl::FindBodyFor(Collider* c) const {
  if (bodyByObject.empty()) return nullptr;
  // The search starts at the collider's own object, so the nearest body upwards wins over one
  // farther up.
  for (const Transform* t = &c->transform(); t; t = t->parent()) {
    auto it = bodyByObject.find(&t->gameObject());
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

btTransform PhysicsImpl::BodyPoseFromObject(const BodyRecord* b, const Vector3& pos, const Quaternion& rot) const {
  // With the object at (10, 0, 0), no rotation and a centre of mass at (0, 1, 0), the Bullet body
  // sits at (10, 1, 0). ObjectPoseFromBody undoes this.
  return MakeBt(pos + rot * b->com, rot);
}

void PhysicsImpl::ObjectPoseFromBody(const BodyRecord* b, Vector3& pos, Quaternion& rot) const {
  const btTransform& t = b->body->getWorldTransform();
  rot = glm::normalize(FromBt(t.getRotation()));
  pos = FromBt(t.getOrigin()) - rot * b->com;
}

void PhysicsImpl::RemoveBodyFromWorld(BodyRecord* b) {
  // Done even when the body itself is already out, because its triggers are separate objects.
  for (ColliderPart* p : b->parts)
    if (p->trigger) RemoveOwnObject(p);
  if (!b->inWorld) return;
  WakeTouching(b->body.get());
  dynamics->removeRigidBody(b->body.get());
  b->inWorld = false;
}

// Takes the body out, rebuilds missing shapes, works out centre of mass, collision shape and
// inertia, and puts it back with its triggers. The btRigidBody itself is reused, so a dynamic body
// keeps its velocity through a rebuild.
void PhysicsImpl::RebuildBody(BodyRecord* b) {
  RemoveBodyFromWorld(b);
  b->dirty = false;
  Rigidbody* rb = b->rb;
  const Transform& t = b->object->transform();
  Vector3 pos = t.position();
  Quaternion rot = t.rotation();
  b->kinematic = rb->isKinematic;
  b->mass = std::max(rb->mass, kMinMass);
  // Written back so that the component shows the mass in use; an input of 0 reads back as 1e-7.
  if (!(rb->mass >= kMinMass)) rb->mass = kMinMass;
  b->constraints = static_cast<uint32_t>(rb->constraints);

  std::vector<ColliderPart*> solids;
  for (ColliderPart* p : b->parts) p->childIndex = -2;  // not in the body's shape
  for (ColliderPart* p : b->parts) {
    if (!p->alive) continue;
    if (p->scaled.kind == ColliderShape::Mesh && !b->kinematic && !p->trigger) {
      if (!b->warnedMesh)
        LogError("MeshCollider on " + p->collider->transform().Path() +
                 " is left out of its dynamic Rigidbody: mesh colliders are static or kinematic only");
      b->warnedMesh = true;
      p->unsupported = true;
      p->shape.reset();
      ReleaseMesh(p);
      // Keeps the request open, so that the mesh is built if the body later becomes kinematic.
      p->needsBuild = true;
      continue;
    }
    if (p->needsBuild || !p->shape) {
      p->shape = BuildShape(p);
      p->needsBuild = false;
    }
    if (p->shape && !p->trigger) solids.push_back(p);
  }

  // Centre of mass: set by the game, or volume weighted over the solid parts.
  Vector3 com(0);
  if (rb->customCenterOfMass_) {
    com = rb->centerOfMass_;
  } else if (!solids.empty()) {
    float total = 0;
    for (ColliderPart* p : solids) total += p->volume;
    // Parts with volumes 3 and 1 at x = 0 and x = 4 give a centre at x = 1. When no part has a
    // volume, as with meshes alone, each counts the same.
    for (ColliderPart* p : solids) com += p->relPos * (total > 0 ? p->volume / total : 1.0f / solids.size());
  }
  b->com = com;

  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  b->direct = nullptr;
  // The direct case needs an exact match, because the part's shape then stands in the body frame
  // with no offset. A single part that is turned or off centre gets a compound of one.
  if (solids.size() == 1 && solids[0]->relRot == Quaternion(1, 0, 0, 0) && solids[0]->relPos == com) {
    b->direct = solids[0];
    solids[0]->childIndex = -1;
    solids[0]->local = btTransform::getIdentity();
    shape = solids[0]->shape.get();
  } else if (!solids.empty()) {
    // The flag asks Bullet for a tree over the children, which pays off only with more than a few.
    compound = std::make_unique<btCompoundShape>(solids.size() > 8);
    for (size_t i = 0; i < solids.size(); ++i) {
      ColliderPart* p = solids[i];
      p->local = MakeBt(p->relPos - com, p->relRot);
      p->childIndex = static_cast<int>(i);
      compound->addChildShape(p->local, p->shape.get());
    }
    shape = compound.get();
  } else {
    if (!b->empty) b->empty = std::make_unique<btEmptyShape>();
    shape = b->empty.get();
  }

  // Inertia: each part's own, turned into the body frame and moved by the parallel axis rule;
  // only the diagonal is kept (Bullet's bodies are diagonal in their frame).
  btVector3 inertia(0, 0, 0);
  float totalVolume = 0;
  for (ColliderPart* p : solids) totalVolume += p->volume;
  if (solids.empty()) {
    // A body without solid parts still needs some inertia; Bullet would turn zero into an inverse
    // of zero, and torque could not rotate it.
    inertia = btVector3(1, 1, 1) * (0.1f * b->mass);
  } else {
    glm::mat3 sum(0.0f);
    for (ColliderPart* p : solids) {
      float m = b->mass * (totalVolume > 0 ? p->volume / totalVolume : 1.0f / solids.size());
      btVector3 li;
      p->shape->calculateLocalInertia(m, li);
      glm::mat3 r = glm::mat3_cast(p->relRot);
      glm::mat3 local(0.0f);
      local[0][0] = li.x();
      local[1][1] = li.y();
      local[2][2] = li.z();
      Vector3 d = p->relPos - com;
      // For mass 2 split over equal spheres at x = -1 and x = 1, each adds 1 * (1 - 0) to the y
      // and z terms and nothing to x, on top of its own inertia.
      sum += r * local * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
  }

  float mass = b->kinematic ? 0.0f : b->mass;
  if (b->kinematic) inertia = btVector3(0, 0, 0);
  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_friction = 0.6f;
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(b);
    // Only a new Bullet body takes its velocity from the component; an existing one already has
    // it.
    b->body->setLinearVelocity(ToBt(*rb->velocity_));
    b->body->setAngularVelocity(ToBt(*rb->angularVelocity_));
  } else {
    b->body->setCollisionShape(shape);
    b->body->setMassProps(mass, inertia);
  }
  btRigidBody* body = b->body.get();
  // Bullet marks a body with mass 0 as static, so that flag is cleared before the kinematic one is
  // set. This must be settled before addRigidBody, which handles static bodies differently.
  int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  // A factor of 0 on an axis stops the solver, and the velocity changes added in Step, from acting
  // along it.
  auto freeze = [&](RigidbodyConstraints c) { return HasFlag(rb->constraints, c) ? 0.0f : 1.0f; };
  body->setLinearFactor(btVector3(freeze(RigidbodyConstraints::FreezePositionX), freeze(RigidbodyConstraints::FreezePositionY),
                                  freeze(RigidbodyConstraints::FreezePositionZ)));
  body->setAngularFactor(btVector3(freeze(RigidbodyConstraints::FreezeRotationX), freeze(RigidbodyConstraints::FreezeRotationY),
                                   freeze(RigidbodyConstraints::FreezeRotationZ)));
  body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  // Drag is applied in Step, so Bullet's own damping is off to keep it from counting twice.
  body->setDamping(0, 0);
  body->updateInertiaTensor();
  btTransform pose = BodyPoseFromObject(b, pos, rot);
  body->setWorldTransform(pose);
  // Both poses are set so that a kinematic body shows no movement between them; Bullet would read
  // a difference as velocity.
  body->setInterpolationWorldTransform(pose);
  if (b->kinematic) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet refuses to leave this state through activate, so a body that was kinematic has to be
    // forced out of it first.
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  dynamics->addRigidBody(body, -1, -1);
  b->compound = std::move(compound);  // the old compound goes only now that nothing uses it
  b->inWorld = true;
  b->lastPos = pos;
  b->lastRot = rot;

  // Trigger parts are added last because they need the final centre of mass and body pose. They
  // are kinematic objects of their own that follow the body.
  for (ColliderPart* p : b->parts) {
    if (!p->alive || !p->trigger || !p->shape) continue;
    p->local = MakeBt(p->relPos - com, p->relRot);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(p->shape.get());
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                         btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o->setWorldTransform(pose * p->local);
    o->setUserPointer(p);
    o->forceActivationState(DISABLE_DEACTIVATION);
    dynamics->addCollisionObject(o.get(), -1, -1);
    p->object = std::move(o);
    p->inWorld = true;
  }
}

void PhysicsImpl::PlaceTriggerParts(BodyRecord* b) {
  if (!b->inWorld) return;
  const btTransform& pose = b->body->getWorldTransform();
  for (ColliderPart* p : b->parts) {
    if (!p->trigger || !p->object || !p->inWorld) continue;
    p->object->setWorldTransform(pose * p->local);
    // Refreshes the bounds at once, so a query made before the next step finds the trigger in its
    // new place.
    dynamics->updateSingleAabb(p->object.get());
  }
}

Vector3 PhysicsImpl::BodyVelocity(const BodyRecord* b) const {
  return b && b->body ? FromBt(b->body->getLinearVelocity()) : Vector3(0);
}

void PhysicsImpl::WakeUp(BodyRecord* b) {
  if (b && b->body && !b->kinematic) b->body->activate(true);
}

// [SECTION] picking up changes (Sync)

void PhysicsImpl::Sync(bool forStep) {
  if (!world) return;
  for (size_t i = 0; i < parts.size(); ++i) {
    ColliderPart* p = parts[i];
    Collider* c = p->collider;
    bool alive = c->isActiveAndEnabled();
    if (alive != p->alive) {
      p->alive = alive;
      p->needsBuild = true;
      if (p->body) p->body->dirty = true;
    }
    if (!alive) {
      RemoveOwnObject(p);
      continue;
    }
    const Transform& t = c->transform();
    size_t key = ChainKey(t);
    if (key != p->chainKey || resolveAll) {
      p->chainKey = key;
      p->needsResolve = true;
    }
    if (p->needsResolve) {
      p->needsResolve = false;
      BodyRecord* nb = FindBodyFor(c);
      if (nb != p->body) {
        if (p->body) {
          // The old body goes out first, since its collision shape may be or contain this part's
          // shape, which is about to be rebuilt.
          RemoveBodyFromWorld(p->body);
          EraseValue(p->body->parts, p);
          p->body->dirty = true;
        }
        RemoveOwnObject(p);
        p->body = nb;
        if (nb) {
          nb->parts.push_back(p);
          nb->dirty = true;
        }
        p->needsBuild = true;
      }
    }
    int layer = c->gameObject().layer();
    if (layer != p->layer) {
      p->layer = layer;
      // Contacts already made may no longer be allowed; the next Step clears them and wakes the
      // bodies.
      filterChanged = true;
    }
    if (c->isTrigger != p->trigger) {
      p->trigger = c->isTrigger;
      p->needsBuild = true;
      if (p->body) p->body->dirty = true;
    }
    if (const PhysicMaterial* m = c->material.get()) {
      p->friction = m->dynamicFriction;
      p->bounciness = m->bounciness;
      p->frictionCombine = m->frictionCombine;
      p->bounceCombine = m->bounceCombine;
    } else {
      p->friction = 0.6f;
      p->bounciness = 0;
      p->frictionCombine = p->bounceCombine = PhysicMaterialCombine::Average;
    }

    ColliderShapeDesc desc = c->Shape();
    Vector3 scale = t.lossyScale();
    ScaledShape s = ScaleShape(desc, scale);
    if (!(s == p->scaled)) {
      // A sphere resizes in place, so a growing ball keeps its contacts.
      bool inPlace = p->shape && !p->needsBuild && s.kind == ColliderShape::Sphere && p->scaled.kind == ColliderShape::Sphere;
      // Stored only after the test above, which needs the old kind to see whether the collider was
      // already a sphere.
      p->scaled = s;
      if (inPlace) {
        float r = std::max(s.radius, kMinSize);
        static_cast<btSphereShape*>(p->shape.get())->setUnscaledRadius(r);
        p->volume = 4.18879f * r * r * r;
        // When the sphere is the body's whole shape, new inertia and bounds are enough. In any
        // other role within a body it affects shared bounds or mass, so the body is rebuilt.
        if (p->body && p->body->direct == p && p->body->inWorld && !p->body->dirty) {
          BodyRecord* b = p->body;
          if (!b->kinematic) {
            btVector3 inertia;
            p->shape->calculateLocalInertia(b->mass, inertia);
            b->body->setMassProps(b->mass, inertia);
            b->body->updateInertiaTensor();
          }
          dynamics->updateSingleAabb(b->body.get());
          b->body->activate(true);
        } else if (p->body) {
          p->body->dirty = true;  // mass properties and compound bounds
        } else if (p->object && p->inWorld) {
          dynamics->updateSingleAabb(p->object.get());
          btVector3 lo, hi;
          p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), lo, hi);
          WakeInBox(lo, hi);
        }
      } else {
        p->needsBuild = true;
        if (p->body) p->body->dirty = true;
      }
    }

    if (p->body) {
      Vector3 relPos;
      Quaternion relRot;
      if (&c->gameObject() == p->body->object) {
        relPos = desc.center * scale;
        relRot = Quaternion(1, 0, 0, 0);
      } else {
        const Transform& bt = p->body->object->transform();
        Quaternion inv = glm::conjugate(bt.rotation());
        // Offset in the body's rotated frame, in world units. For a body at (5, 0, 0) turned 90
        // degrees about y, a collider centre at (5, 0, -2) gives (2, 0, 0).
        relPos = inv * (t.TransformPoint(desc.center) - bt.position());
        relRot = glm::normalize(inv * t.rotation());
      }
      if (relPos != p->relPos || relRot != p->relRot) {
        p->relPos = relPos;
        p->relRot = relRot;
        BodyRecord* b = p->body;
        if (p->trigger && p->object) {
          p->local = MakeBt(relPos - b->com, relRot);  // placed with the body below
        } else if (b->kinematic && b->compound && p->childIndex >= 0 && !b->dirty) {
          // Animated parts of kinematic bodies move inside the compound; nothing is rebuilt.
          p->poseChanged = true;
          b->posesChanged = true;
        } else {
          b->dirty = true;
        }
      }
    } else if (p->needsBuild) {
      BuildStaticObject(p);
    } else if (p->object && p->inWorld) {
      Vector3 pos = t.TransformPoint(desc.center);
      Quaternion rot = t.rotation();
      if (pos != p->lastPos || rot != p->lastRot) {
        p->lastPos = pos;
        p->lastRot = rot;
        // Bodies resting at the old place are woken before the move, and those near the new place
        // after it; otherwise a sleeping body could hang in the air where a floor was.
        if (!p->trigger) WakeTouching(p->object.get());
        p->object->setWorldTransform(MakeBt(pos, rot));
        dynamics->updateSingleAabb(p->object.get());
        btVector3 lo, hi;
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), lo, hi);
        WakeInBox(lo, hi);
      }
    }
  }
  resolveAll = false;

  for (BodyRecord* b : bodies) {
    Rigidbody* rb = b->rb;
    bool alive = rb->isActiveAndEnabled();
    if (alive != b->alive) {
      b->alive = alive;
      if (!alive)
        RemoveBodyFromWorld(b);
      else
        b->dirty = true;
    }
    if (!alive) continue;
    // The mass is clamped the same way as in RebuildBody, so a value below the minimum does not
    // count as a change each time.
    if (rb->isKinematic != b->kinematic || std::max(rb->mass, kMinMass) != b->mass ||
        static_cast<uint32_t>(rb->constraints) != b->constraints || (rb->customCenterOfMass_ && rb->centerOfMass_ != b->com))
      b->dirty = true;
    Transform& t = b->object->transform();
    if (b->posesChanged && !b->dirty) {
      for (ColliderPart* p : b->parts) {
        if (!p->poseChanged) continue;
        p->poseChanged = false;
        p->local = MakeBt(p->relPos - b->com, p->relRot);
        // The false puts off recomputing the compound's bounds, so that many moved children cost
        // one recalculation after the loop.
        b->compound->updateChildTransform(p->childIndex, p->local, false);
      }
      b->compound->recalculateLocalAabb();
      dynamics->updateSingleAabb(b->body.get());
    }
    b->posesChanged = false;
    if (b->dirty) {
      // The rebuild places children from relPos anyway, so pending in-place moves are dropped.
      for (ColliderPart* p : b->parts) p->poseChanged = false;
      RebuildBody(b);
    } else {
      Vector3 pos = t.position();
      Quaternion rot = t.rotation();
      // A difference means something other than the simulation moved the Transform. The body is
      // placed there directly and keeps its velocity.
      if (pos != b->lastPos || rot != b->lastRot) {
        btTransform pose = BodyPoseFromObject(b, pos, rot);
        b->body->setWorldTransform(pose);
        b->body->setInterpolationWorldTransform(pose);
        if (!b->kinematic) b->body->activate(true);
        dynamics->updateSingleAabb(b->body.get());
        b->lastPos = pos;
        b->lastRot = rot;
      }
    }
    if (forStep && (*rb->hasMovePosition_ || *rb->hasMoveRotation_)) {
      Vector3 pos = *rb->hasMovePosition_ ? *rb->movePosition_ : b->lastPos;
      Quaternion rot = *rb->hasMoveRotation_ ? glm::normalize(*rb->moveRotation_) : b->lastRot;
      btTransform pose = BodyPoseFromObject(b, pos, rot);
      // For a kinematic body only this pose is set. Bullet then derives its velocity from the
      // distance to the previous pose, so it pushes what it meets instead of jumping through it.
      b->body->setWorldTransform(pose);
      if (!b->kinematic) {
        // A dynamic body moved by MovePosition is placed there (velocity kept).
        b->body->setInterpolationWorldTransform(pose);
        b->body->activate(true);
        *rb->hasMovePosition_ = *rb->hasMoveRotation_ = false;
        t.SetPositionAndRotation(pos, rot);
        // Read back instead of storing pos, because going through a parent's transform can round
        // the value and the next Sync compares exactly.
        b->lastPos = t.position();
        b->lastRot = t.rotation();
      }
    }
    PlaceTriggerParts(b);
  }
}

// [SECTION] the fixed step

void PhysicsImpl::Step(World& w, float dt) {
  if (!adopted) Adopt(w);
  world = &w;
  lastDt = dt;
  Sync(true);
  if (filterChanged) {
    // Runs after Sync, which can set filterChanged through a layer change. The bodies are woken
    // because one may have been resting on something it no longer collides with.
    ClearFilteredContacts();
    for (BodyRecord* b : bodies) WakeUp(b);
    filterChanged = false;
  }

  for (size_t i = 0; i < constantForces.size(); ++i) {
    ConstantForce* cf = constantForces[i];
    if (!cf->isActiveAndEnabled()) continue;
    Rigidbody* rb = cf->GetComponent<Rigidbody>();
    if (!rb) continue;
    // These go into the same accumulators as forces from game code, so this loop has to run before
    // they are emptied below.
    rb->AddForce(cf->force);
    rb->AddRelativeForce(cf->relativeForce);
    rb->AddTorque(cf->torque);
    rb->AddRelativeTorque(cf->relativeTorque);
  }

  const Vector3 gravity = w.ActiveScene().settings.gravity;
  std::vector<char> wasAsleep(bodies.size(), 0);
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRecord* b = bodies[i];
    Rigidbody* rb = b->rb;
    bool pending = *rb->hasPending_;
    Vector3 force = *rb->force_, impulse = *rb->impulse_, accel = *rb->acceleration_, dvel = *rb->velocityChange_;
    Vector3 torque = *rb->torque_, angImpulse = *rb->angularImpulse_, angAccel = *rb->angularAcceleration_,
            dang = *rb->angularVelocityChange_;
    *rb->force_ = *rb->impulse_ = *rb->acceleration_ = *rb->velocityChange_ = Vector3(0);
    *rb->torque_ = *rb->angularImpulse_ = *rb->angularAcceleration_ = *rb->angularVelocityChange_ = Vector3(0);
    *rb->hasPending_ = false;
    if (!b->alive || !b->inWorld) continue;
    btRigidBody* body = b->body.get();
    b->stepVelocity = btVector3(0, 0, 0);
    if (b->kinematic) continue;
    // Must come before the sleep test, or a push on a resting body would be lost.
    if (pending) body->activate(true);
    if (body->getActivationState() == ISLAND_SLEEPING) {
      wasAsleep[i] = 1;
      continue;
    }
    float invMass = body->getInvMass();
    // At mass 2 and dt 0.02 a value of 10 adds 0.1 as a force, 0.2 as an acceleration, 5 as an
    // impulse and 10 as a velocity change.
    Vector3 dv = (force * invMass + accel) * dt + impulse * invMass + dvel;
    if (rb->useGravity) dv += gravity * dt;
    btVector3 v = body->getLinearVelocity() + ToBt(dv) * body->getLinearFactor();
    btVector3 dw = body->getInvInertiaTensorWorld() * ToBt(torque * dt + angImpulse) + ToBt(angAccel * dt + dang);
    btVector3 av = body->getAngularVelocity() + dw * body->getAngularFactor();
    // Drag 5 at dt 0.02 divides the speed by 1.1, so 11 becomes 10. Dividing cannot reverse the
    // motion, however large the drag.
    v *= 1.0f / (1.0f + std::max(rb->drag, 0.0f) * dt);
    av *= 1.0f / (1.0f + std::max(rb->angularDrag, 0.0f) * dt);
    body->setLinearVelocity(v);
    body->setAngularVelocity(av);
    // Kept because the solver changes the body's velocity during the step, so the speed before a
    // collision could not be read afterwards.
    b->stepVelocity = v;
  }

  // With 0 substeps Bullet advances once by exactly dt, without splitting or interpolating, so the
  // body poses read below are the simulated ones.
  dynamics->stepSimulation(dt, 0);

  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRecord* b = bodies[i];
    if (!b->alive || !b->inWorld) continue;
    Rigidbody* rb = b->rb;
    Transform& t = b->object->transform();
    if (b->kinematic) {
      // Bullet worked this out from the distance moved during the step; there was nothing to
      // record before it.
      b->stepVelocity = b->body->getLinearVelocity();
      if (*rb->hasMovePosition_ || *rb->hasMoveRotation_) {
        *rb->hasMovePosition_ = *rb->hasMoveRotation_ = false;
        Vector3 pos;
        Quaternion rot;
        ObjectPoseFromBody(b, pos, rot);
        t.SetPositionAndRotation(pos, rot);
        b->lastPos = t.position();
        b->lastRot = t.rotation();
      }
      continue;
    }
    // Bodies that were asleep before the step are not written back, which leaves the Transforms of
    // resting objects alone.
    if (i < wasAsleep.size() && wasAsleep[i]) continue;
    Vector3 pos;
    Quaternion rot;
    ObjectPoseFromBody(b, pos, rot);
    t.SetPositionAndRotation(pos, rot);
    b->lastPos = t.position();
    b->lastRot = t.rotation();
  }

  // Comes last so that collision callbacks see the Transforms as they are after the step.
  CollectAndDispatch();
}

}  // namespace detail

// [SECTION] module facade

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsImpl>()) {}
// Defined here because destroying the unique_ptr needs the full PhysicsImpl type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(World& world, float dt) { impl_->Step(world, dt); }
void PhysicsWorld::FrameEnd(World&) { impl_->FrameEnd(); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    LogError("SetLayerCollision: layers must be 0-31");
    return;
  }
  auto& m = impl_->layerMasks;
  // Both directions are written to keep the table symmetric: for layers 2 and 5, bit 5 of row 2
  // and bit 2 of row 5. Lookups can then read one side only.
  uint32_t ba = 1u << a, bb = 1u << b;
  if (collide) {
    m[static_cast<size_t>(a)] |= bb;
    m[static_cast<size_t>(b)] |= ba;
  } else {
    m[static_cast<size_t>(a)] &= ~bb;
    m[static_cast<size_t>(b)] &= ~ba;
  }
  impl_->filterChanged = true;
  impl_->UpdateFiltering();
}

void PhysicsWorld::ResetLayerCollisions() {
  impl_->layerMasks.fill(0xFFFFFFFFu);
  impl_->filterChanged = true;
  impl_->UpdateFiltering();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  auto key = detail::PhysicsImpl::IgnoreKey(a, b);
  if (ignore)
    impl_->ignored.insert(key);
  else
    impl_->ignored.erase(key);
  // Existing contacts of the pair are dealt with in the next Step and not right here.
  impl_->filterChanged = true;
  impl_->UpdateFiltering();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->ignored.count(detail::PhysicsImpl::IgnoreKey(a, b)) > 0;
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

// Works with automatic syncing off too, so a game can sync once and then run many queries.
void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }
bool PhysicsWorld::autoSyncTransforms() const { return impl_->autoSyncTransforms; }
void PhysicsWorld::SetAutoSyncTransforms(bool on) { impl_->autoSyncTransforms = on; }

// Counts registered bodies, including those that are currently out of the Bullet world.
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->parts.size()); }
int PhysicsWorld::TouchingPairCount() const { return static_cast<int>(impl_->pairs.size()); }

void PhysicsWorld::Register(Collider& c) { impl_->Register(c); }
void PhysicsWorld::Unregister(Collider& c) { impl_->Unregister(c); }
void PhysicsWorld::Forget(Collider& c) { impl_->Forget(c); }
void PhysicsWorld::Register(Rigidbody& rb) { impl_->Register(rb); }
void PhysicsWorld::Unregister(Rigidbody& rb) { impl_->Unregister(rb); }
void PhysicsWorld::Register(ConstantForce& cf) { impl_->Register(cf); }
void PhysicsWorld::Unregister(ConstantForce& cf) { impl_->Unregister(cf); }

}  // namespace tf
