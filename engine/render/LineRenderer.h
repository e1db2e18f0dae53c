// A polyline drawn as a camera-facing strip: positions in world space (or in the object's space
// when useWorldSpace is false), width and colour blended from start to end along the points.
// Without materials it draws with a built-in "Particles" material (vertex colours, alpha).
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace tf {

class Material;
class Mesh;
struct RibbonPoint;
template <typename T>
class FieldTable;

class LineRenderer : public Renderer {
  TF_COMPONENT(LineRenderer)

 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows or shrinks the list (new points at the origin).
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (reads give zero).
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }

  Bounds bounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  static void Fields(FieldTable<LineRenderer>& t);

 private:
  std::vector<RibbonPoint> Points() const;
  Transient<std::shared_ptr<Mesh>> mesh_;
};

// The built-in material of lines, trails and particles when they have none.
std::shared_ptr<Material> DefaultEffectMaterial();

}  // namespace tf
