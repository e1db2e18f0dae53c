/*
 * Draws the mesh held by the object's MeshFilter with the renderer's materials. bounds() and
 * CollectDraws() both get the mesh from CurrentMesh(), which returns null for a missing filter or
 * an unset mesh; bounds() then answers with an empty box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace tf {

void MeshFilter::Fields(FieldTable<MeshFilter>& t) { t.Add("mesh", &MeshFilter::mesh); }

void MeshRenderer::Fields(FieldTable<MeshRenderer>& t) {
  t.Add("materials", &MeshRenderer::sharedMaterials);
  // A single-material shorthand for scene files.
  t.AddProperty<std::shared_ptr<Material>>(
      "material", [](const MeshRenderer& r) { return r.sharedMaterial(); },
      [](MeshRenderer& r, const std::shared_ptr<Material>& m) { r.SetSharedMaterial(m); });
  t.Add("sortingOrder", &MeshRenderer::sortingOrder);
}

const Mesh* MeshRenderer::CurrentMesh() const {
  uint64_t version = gameObject().componentsVersion();
  // Only the filter pointer is cached, not its mesh, so a newly assigned mesh shows at the next
  // call. A failed lookup is cached too, until the version moves on.
  if (filterLookup_.version != version) {
    filterLookup_.filter = GetComponent<MeshFilter>();
    filterLookup_.version = version;
  }
  return filterLookup_.filter ? filterLookup_.filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* mesh = CurrentMesh();
  if (!mesh) return Bounds(transform().position(), Vec3::zero);
  return TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const RenderView&, std::vector<DrawItem>& out) {
  AddMaterialDraws(CurrentMesh(), transform().localToWorldMatrix(), out);
}

TF_REGISTER_COMPONENT(MeshFilter);
TF_REGISTER_COMPONENT(MeshRenderer);

}  // namespace tf
