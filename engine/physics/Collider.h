// The base of every collider component (box, sphere, capsule, mesh). A collider is in the
// physics world while it is active and enabled: as a compound part of the nearest Rigidbody on
// its own object or an ancestor, or as a static collider when there is none. Its size, center,
// trigger flag, layer, parent and the transform's scale may change at any time; the physics
// module picks the change up before the next step or query. Callback rules are in
// PhysicsWorld.h. Scale: boxes scale per axis; spheres by the largest axis; capsules' radius by
// the largest of the two cross axes and their height by their own axis; meshes per axis.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>

namespace tf {

class Rigidbody;
template <typename T>
class FieldTable;

namespace detail {
struct ColliderPart;
class PhysicsImpl;
}  // namespace detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's local space, before the transform's scale applies.
struct ColliderShapeDesc {
  ColliderShape kind = ColliderShape::Box;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2.0f;    // capsule, end to end
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const TriangleMesh> mesh;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Null: friction 0.6, bounciness 0, both averaged.
  std::shared_ptr<PhysicMaterial> material;

  virtual ColliderShapeDesc Shape() const = 0;

  // The world-space box around the collider as its transform is now (also when disabled). A
  // mesh collider reports the box around its mesh's local box carried into world space.
  Bounds bounds() const;
  // The body this collider is a part of (nearest active Rigidbody on this object or above).
  Rigidbody* attachedRigidbody() const;
  // A ray against this collider alone (layers and trigger flags do not matter); false while the
  // collider is not in the physics world.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  Vector3 ClosestPointOnBounds(const Vector3& p) const { return bounds().ClosestPoint(p); }

  static void Fields(FieldTable<Collider>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsImpl;
  Transient<detail::ColliderPart*> part_;
};

}  // namespace tf
