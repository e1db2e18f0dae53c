/*
 * Draws one shared unit quad, stretched to `size` by the model matrix instead of by its vertices.
 * Model() builds that matrix for both drawing and bounds, and CollectDraws() uses either the
 * shared materials or a material of its own that it keeps in step with the public fields.
 */
#include "engine/render/QuadRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tf {

namespace {
const std::shared_ptr<Mesh>& UnitQuad() {
  static const std::shared_ptr<Mesh> quad = [] {
    auto q = Primitives::Quad();
    q->name = "QuadRenderer quad";
    return q;
  }();
  return quad;
}
}  // namespace

void QuadRenderer::Fields(FieldTable<QuadRenderer>& t) {
  t.Add("texture", &QuadRenderer::texture);
  t.Add("color", &QuadRenderer::color);
  t.Add("size", &QuadRenderer::size);
  t.Add("billboard", &QuadRenderer::billboard);
  t.Add("shader", &QuadRenderer::shader);
  t.Add("materials", &QuadRenderer::sharedMaterials);
  t.Add("sortingOrder", &QuadRenderer::sortingOrder);
}

Matrix4 QuadRenderer::Model(const RenderView* view) const {
  const Transform& t = transform();
  Vector3 s = t.lossyScale() * Vector3(size, 1.0f);
  // A billboard keeps the object's position and scale but takes its rotation from the camera.
  // Without a view it falls through to the object's own matrix.
  if (billboard && view && view->camera) {
    // Parallel to the camera's image plane, so every quad of a crowd lines up.
    Matrix4 m = glm::translate(Matrix4(1.0f), t.position());
    m *= glm::mat4_cast(view->camera->transform().rotation());
    return glm::scale(m, s);
  }
  return glm::scale(t.localToWorldMatrix(), Vector3(size, 1.0f));
}

Bounds QuadRenderer::bounds() const {
  if (billboard) {
    // Any facing fits in the sphere around the quad.
    Vector3 s = transform().lossyScale() * Vector3(size, 1.0f);
    // Half the quad's diagonal: a 3 by 4 quad at scale 1 gives r = 2.5 and a box of side 5.
    float r = 0.5f * std::sqrt(s.x * s.x + s.y * s.y);
    return Bounds(transform().position(), Vector3(2 * r));
  }
  return TransformBounds(UnitQuad()->bounds(), Model(nullptr));
}

void QuadRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  if (!sharedMaterials.empty()) {
    AddMaterialDraws(UnitQuad().get(), Model(&view), out);
    return;
  }
  auto& own = *own_;
  // The shader is fixed when the material is made, so a new shader name needs a new material;
  // colour and texture are updated in place below, and only when they differ.
  if (!own || own->shader() != shader) {
    own = std::make_shared<Material>(shader);
    own->name = name() + " quad";
  }
  if (own->color() != color) own->SetColor(color);
  if (own->mainTexture() != texture) own->SetMainTexture(texture);
  DrawItem item;
  item.mesh = UnitQuad().get();
  item.material = own.get();
  item.model = Model(&view);
  item.renderer = this;
  item.queue = own->renderQueue();
  item.sortingOrder = sortingOrder;
  // An odd number of negative scale axes flips the winding: a scale of (-1, 1, 1) has determinant
  // -1.
  item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
  out.push_back(item);
}

TF_REGISTER_COMPONENT(QuadRenderer);

}  // namespace tf
