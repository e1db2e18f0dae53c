// Inside the physics module only (never included by a public header): the Bullet world and the
// records that tie components to Bullet objects.
// - A ColliderPart per registered collider. Static colliders and every trigger have a Bullet
//   object of their own; solid parts of a body are children of its compound shape (or the
//   body's shape itself when it is the only one and sits at the centre of mass).
// - A BodyRecord per registered Rigidbody, whose Bullet frame is the centre-of-mass frame:
//   bodyPose = objectPose * translate(com).
// - Every collider shape carries its part as user pointer, and the contact-added hook writes
//   the part ids of both sides into each contact point (m_index0/1), so contacts map back to
//   colliders even inside compounds and meshes.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tf {

class World;
class Rigidbody;
class ConstantForce;

namespace detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodyRecord;
class PhysicsImpl;

// What a Bullet collision object's user pointer points at.
struct PhysObject {
  enum class Kind { Part, Body } kind;
  explicit PhysObject(Kind k) : kind(k) {}
};

// A collider's shape after scale, for building and for noticing changes.
struct ScaledShape {
  ColliderShape kind = ColliderShape::Box;
  Vector3 halfExtents{0, 0, 0};
  float radius = 0;
  float halfHeight = 0;  // capsule: half the length of the straight part
  int axis = 1;
  Vector3 meshScale{1, 1, 1};
  const TriangleMesh* mesh = nullptr;
  bool operator==(const ScaledShape&) const = default;
};

struct MeshEntry {
  std::shared_ptr<const TriangleMesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  int users = 0;
};

struct ColliderPart : PhysObject {
  ColliderPart() : PhysObject(Kind::Part) {}
  PhysicsImpl* impl = nullptr;
  Collider* collider = nullptr;
  int id = -1;
  bool registered = true;  // false once unregistered (kept until the current dispatch ends)
  BodyRecord* body = nullptr;
  bool alive = true;       // active, enabled and not marked destroyed
  bool trigger = false;
  bool unsupported = false;  // left out (mesh under a dynamic body, broken mesh)
  int layer = 0;
  size_t chainKey = 0;
  bool needsResolve = true;  // find its body again
  bool needsBuild = true;    // shape or own object to be made again

  ScaledShape scaled;
  std::unique_ptr<btCollisionShape> shape;
  MeshEntry* mesh = nullptr;
  // Static colliders and triggers: their own Bullet object (btRigidBody for static solids).
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  // World pose last given to the own object (static parts).
  Vector3 lastPos{0, 0, 0};
  Quaternion lastRot{1, 0, 0, 0};
  // Body parts: pose relative to the body object (rotated frame, world units) last seen, and the
  // pose in the body's centre-of-mass frame.
  Vector3 relPos{0, 0, 0};
  Quaternion relRot{1, 0, 0, 0};
  btTransform local = btTransform::getIdentity();
  int childIndex = -1;
  bool poseChanged = false;  // kinematic compound child to be moved in place
  float volume = 0;
  // Material, read each step.
  float friction = 0.6f, bounciness = 0;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  btCollisionObject* BulletObject() const;
  btTransform WorldTransform() const;
};

struct BodyRecord : PhysObject {
  BodyRecord() : PhysObject(Kind::Body) {}
  PhysicsImpl* impl = nullptr;
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderPart*> parts;  // registration order
  ColliderPart* direct = nullptr;    // the single solid part used as the body's own shape
  bool inWorld = false;
  bool dirty = true;
  bool posesChanged = false;
  bool alive = true;
  // Values the Bullet body was built with.
  bool kinematic = false;
  float mass = 1;
  uint32_t constraints = 0;
  Vector3 com{0, 0, 0};
  // Transform pose last seen or written.
  Vector3 lastPos{0, 0, 0};
  Quaternion lastRot{1, 0, 0, 0};
  btVector3 stepVelocity{0, 0, 0};  // linear velocity going into the last step
  bool warnedMesh = false;

  bool Dynamic() const { return !kinematic; }
};

struct PairState {
  ColliderPart* a = nullptr;  // lower id
  ColliderPart* b = nullptr;
  bool trigger = false;
  bool enteredA = false, enteredB = false;
  Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  std::vector<ContactPoint> contacts;  // seen from a: normals point towards a
};

class Dispatcher;

class PhysicsImpl {
 public:
  explicit PhysicsImpl();
  ~PhysicsImpl();

  // --- registration
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Forget(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(ConstantForce& cf);
  void Unregister(ConstantForce& cf);
  void Adopt(World& world);

  // --- stepping
  void Sync(bool forStep);
  void Step(World& world, float dt);
  void FrameEnd();

  // --- contacts (PhysicsContacts.cpp)
  void CollectAndDispatch();
  void SendExitsFor(ColliderPart* part);
  void DropPairsOf(ColliderPart* part);
  bool Interacts(const ColliderPart* a, const ColliderPart* b) const;
  bool BroadphaseAllows(const PhysObject* a, const PhysObject* b) const;
  void ClearFilteredContacts();

  // --- queries (PhysicsQueries.cpp)
  struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
  };
  QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction q) const;
  bool PartPasses(const ColliderPart* p, const QueryFilter& f) const;
  bool RayPart(ColliderPart* part, const btVector3& from, const btVector3& to, float length, RaycastHit& hit) const;
  std::vector<RaycastHit> RayQuery(const Ray& ray, float maxDistance, const QueryFilter& f, bool all);
  bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, const QueryFilter& f);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& f);
  void FillHit(ColliderPart* part, RaycastHit& hit) const;

  // --- body access for Rigidbody methods
  Vector3 BodyVelocity(const BodyRecord* b) const;
  void WakeUp(BodyRecord* b);

  // --- shapes and objects
  std::unique_ptr<btCollisionShape> BuildShape(ColliderPart* part);
  void ReleaseMesh(ColliderPart* part);
  void BuildStaticObject(ColliderPart* part);
  void RemoveOwnObject(ColliderPart* part);
  void RebuildBody(BodyRecord* b);
  void RemoveBodyFromWorld(BodyRecord* b);
  void PlaceTriggerParts(BodyRecord* b);
  void WakeTouching(btCollisionObject* obj);
  void WakeInBox(const btVector3& lo, const btVector3& hi);
  BodyRecord* FindBodyFor(Collider* c) const;
  btTransform BodyPoseFromObject(const BodyRecord* b, const Vector3& pos, const Quaternion& rot) const;
  void ObjectPoseFromBody(const BodyRecord* b, Vector3& pos, Quaternion& rot) const;
  ColliderPart* PartById(int id) const {
    return id >= 0 && id < static_cast<int>(partById_.size()) ? partById_[static_cast<size_t>(id)] : nullptr;
  }
  static ColliderPart* PartOfShape(const btCollisionShape* s) {
    return s ? static_cast<ColliderPart*>(s->getUserPointer()) : nullptr;
  }

  World* world = nullptr;
  bool adopted = false;
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = true;
  void SyncForQuery() {
    if (autoSyncTransforms) Sync(false);
  }
  std::array<uint32_t, 32> layerMasks;  // bit b of [a]: layers a and b collide
  struct PairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
      return std::hash<uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
  };
  std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> ignored;  // collider id keys, ordered
  static std::pair<uint64_t, uint64_t> IgnoreKey(const Collider& a, const Collider& b);
  bool filterChanged = false;
  // True while some layer pair is off or some collider pair ignored: only then do narrow-phase
  // pairs need the layer/ignore check again (the broadphase filter covers the fixed rules).
  bool filtering = false;
  void UpdateFiltering();

  // Bullet
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<ColliderPart*> parts;  // registration order
  std::vector<ColliderPart*> partById_;
  std::vector<int> freeIds_;
  std::vector<std::unique_ptr<ColliderPart>> graveyard_;
  std::unordered_map<const ColliderPart*, std::unique_ptr<ColliderPart>> ownedParts_;
  std::vector<BodyRecord*> bodies;
  std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
  std::unordered_map<const BodyRecord*, std::unique_ptr<BodyRecord>> ownedBodies_;
  std::vector<ConstantForce*> constantForces;
  std::unordered_map<const TriangleMesh*, std::unique_ptr<MeshEntry>> meshes;
  bool resolveAll = true;
  int dispatchDepth = 0;
  float lastDt = 0.02f;

  // Touching pairs after the last step, keyed by (lower part id, higher part id).
  std::vector<PairState> pairs;
  std::unordered_map<uint64_t, size_t> pairIndex;
  // Reused each step so that steady contact does not allocate.
  std::vector<PairState> nextPairs;
  std::unordered_map<uint64_t, size_t> nextPairIndex;
  std::vector<PairState> exitScratch;
  std::vector<uint64_t> enterScratch, stayScratch;
  std::vector<char> continuingScratch;
  std::vector<std::unique_ptr<Collision>> collisionPool;  // one per nested delivery depth
  int deliveryDepth = 0;
  static uint64_t PairKey(const ColliderPart* a, const ColliderPart* b) {
    int lo = std::min(a->id, b->id), hi = std::max(a->id, b->id);
    return (static_cast<uint64_t>(static_cast<uint32_t>(lo)) << 32) | static_cast<uint32_t>(hi);
  }
  PairState* FindPair(uint64_t key) {
    auto it = pairIndex.find(key);
    return it == pairIndex.end() ? nullptr : &pairs[it->second];
  }
  void ErasePair(uint64_t key);
};

// Our own trigger rule: trigger pairs are tested even when both sides sleep, so that a trigger
// switched on around a resting body still sees it.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, PhysicsImpl* impl) : btCollisionDispatcher(c), impl_(impl) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  PhysicsImpl* impl_;
};

PhysicsImpl* ImplOf(World& world);  // null without a physics module

}  // namespace detail
}  // namespace tf
