// Resolution-independent shapes for canvas "vector graphics" images: a filled rectangle with
// rounded corners, a filled circle (an ellipse in a non-square rect) or a ring, in the
// element's colour. Edges get a one-pixel soft fringe so they look smooth without MSAA;
// the polygon is fine enough to keep within a quarter pixel of the true curve.
// Sizes (cornerRadius, thickness) are in the element's own units, so they scale with the
// canvas. fillAmount (0..1) draws an arc of a circle or ring, from fillOrigin (0 bottom,
// 1 right, 2 top, 3 left) clockwise unless fillClockwise is off; rectangles ignore it.
#pragma once

#include "engine/ui/Graphic.h"

namespace tf {

enum class ShapeKind { Rectangle, Circle, Ring };

class VectorShape : public Graphic {
  TF_COMPONENT(VectorShape)

 public:
  ShapeKind shape = ShapeKind::Rectangle;
  float cornerRadius = 0;  // rectangle; clamped to half the shorter side
  float thickness = 4;     // ring, inwards from the edge
  float fillAmount = 1;
  int fillOrigin = 2;
  bool fillClockwise = true;

  void Populate(Draw2D& list, const UiGeometry& geometry) override;
  // Circles and rings are hit inside their ellipse only; rectangles over their rect.
  bool HitTest(const UiGeometry& geometry, const Vector2& screenPoint) const override;

  static void Fields(FieldTable<VectorShape>& t);
};

}  // namespace tf
