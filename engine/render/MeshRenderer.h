// MeshFilter holds the mesh of an object; MeshRenderer draws it with its materials (one draw of
// the whole mesh per material). World bounds are the mesh bounds carried through the object's
// transform, so culling and bounds queries work without GL.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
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

  // The object's MeshFilter, looked up again only when the object's components change. A copy
  // (Instantiate) starts without one: its object has other components.
  struct FilterLookup {
    const MeshFilter* filter = nullptr;
    uint64_t version = 0;  // the owner's componentsVersion() when looked up; 0 never
    FilterLookup() = default;
    FilterLookup(const FilterLookup&) {}
    FilterLookup& operator=(const FilterLookup&) {
      filter = nullptr;
      version = 0;
      return *this;
    }
  };
  mutable FilterLookup filterLookup_;
};

}  // namespace tf
