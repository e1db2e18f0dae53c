// A flat textured or coloured quad (a sprite in the 3D scene): `size` world units on the
// object's XY plane, facing -z like the Quad primitive, or turned to face each camera when
// `billboard` is set. Without materials of its own it draws with a built-in material of
// `shader` tinted by `color` and showing `texture`; with sharedMaterials set those are used.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace tf {

class Material;
class Texture;
template <typename T>
class FieldTable;

class QuadRenderer : public Renderer {
  TF_COMPONENT(QuadRenderer)

 public:
  std::shared_ptr<Texture> texture;  // null: plain colour
  Color color{1, 1, 1, 1};
  Vector2 size{1, 1};
  bool billboard = false;
  std::string shader = "Transparent/Unlit";

  Bounds bounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  static void Fields(FieldTable<QuadRenderer>& t);

 private:
  Matrix4 Model(const RenderView* view) const;
  Transient<std::shared_ptr<Material>> own_;
};

}  // namespace tf
