// A collider made of a triangle mesh. Concave meshes cannot be simulated as moving dynamic
// bodies: a mesh collider is static, or a part of a kinematic body. Under a dynamic body it is
// left out of that body (logged once). An empty or broken mesh is left out too (logged).
// Scene field "mesh": the name of a mesh asset (a primitive or assets/meshes/<name>.json),
// whose triangles and UVs the collider takes.
#pragma once

#include "engine/physics/Collider.h"

namespace tf {

class MeshCollider final : public Collider {
  TF_COMPONENT(MeshCollider)

 public:
  std::shared_ptr<const TriangleMesh> mesh;

  ColliderShapeDesc Shape() const override;
  static void Fields(FieldTable<MeshCollider>& t);
};

}  // namespace tf
