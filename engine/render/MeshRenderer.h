// MeshFilter holds the mesh of an object; MeshRenderer draws it with its materials (one draw of
// the whole mesh per material). World bounds are the mesh bounds carried through the object's
// transform, so culling and bounds queries work without GL.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace tf {

class Mesh;
template <typename T>
class FieldTable;

class MeshFilter : public Component {
  TF_COMPONENT(MeshFilter)

 public:
  std::shared_ptr<Mesh> mesh;

  static void Fields(FieldTable<MeshFilter>& t);
};

class MeshRenderer : public Renderer {
  TF_COMPONENT(MeshRenderer)

 public:
  // A box of zero size at the object's position when there is no mesh.
  Bounds bounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  static void Fields(FieldTable<MeshRenderer>& t);

 private:
  const Mesh* CurrentMesh() const;
};

}  // namespace tf
