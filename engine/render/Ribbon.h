// Camera-facing strips through a list of points, shared by LineRenderer and TrailRenderer.
// Each point becomes two vertices across the strip, turned towards the viewer.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace tf {

class Mesh;

struct RibbonPoint {
  Vector3 position;
  float width = 1;
  Color color{1, 1, 1, 1};
  float u = 0;  // texture coordinate along the strip
};

// Rebuilds `mesh` as the strip; fewer than two points leave it empty.
void BuildRibbon(const std::vector<RibbonPoint>& points, const RenderView& view, bool loop, Mesh& mesh);
// Box around the points grown by half the widest width.
Bounds RibbonBounds(const std::vector<RibbonPoint>& points);

}  // namespace tf
