// A fading strip behind a moving object. At the start of each Render phase (after LateUpdate)
// it records the object's position when it has moved minVertexDistance from the last point, and
// drops points older than `time` seconds of scaled time. The newest end (at the object) has
// startWidth and startColor, the oldest end endWidth and endColor, blended by age.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace tf {

class Mesh;
struct RibbonPoint;
template <typename T>
class FieldTable;

class TrailRenderer : public Renderer {
  TF_COMPONENT(TrailRenderer)

 public:
  float time = 5;
  float startWidth = 1;
  float endWidth = 0;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;  // false: no new points, old ones still fade

  // Forgets every point.
  void Clear();
  // Adds a point as if the object had passed there now (it ages from now like the others).
  void AddPosition(const Vector3& p);
  int positionCount() const { return static_cast<int>(points_->size()); }
  Vector3 GetPosition(int index) const;

  void OnEnable() override;
  void BeforeRender() override;
  Bounds bounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  static void Fields(FieldTable<TrailRenderer>& t);

 private:
  struct Point {
    Vector3 position;
    double born = 0;
  };
  double Now() const;
  std::vector<RibbonPoint> Ribbon() const;
  Transient<std::vector<Point>> points_;  // oldest first
  Transient<std::shared_ptr<Mesh>> mesh_;
};

}  // namespace tf
