// The base of every drawn canvas element (Image, VectorShape, Text): a colour, whether it
// catches the pointer, and a runtime tint. The CanvasSystem calls Populate with the element's
// geometry in draw order (parents before children, siblings in order).
// Colour drawn = color * tint, where the tint belongs to whoever drives the element at run
// time (a Button's pressed colour, a Toggle's check mark showing or not); the tint is not
// saved or copied and starts white, so animating `color` never fights a button's tint.
// raycastTarget: the element can be hit by the pointer (its screen rect, whatever its alpha),
// which makes it count for EventSystem::IsPointerOverGameObject and blocks elements below.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace tf {

class Draw2D;

// Where to draw: the element's rect in its own units mapped to the screen.
struct UiGeometry {
  Rect local;           // own units, y-up
  UiXform toScreen;     // own units -> screen pixels
  Rect screen;          // pixels, origin top-left (sorted corners)
  // Screen position of the local point at (u, v) of the rect (0..1, v up).
  Vector2 At(float u, float v) const {
    return toScreen.Apply({local.x + u * local.width, local.y + v * local.height});
  }
  // Pixels per own unit (absolute).
  Vector2 pixelScale() const { return {std::abs(toScreen.scale.x), std::abs(toScreen.scale.y)}; }
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  const Color& tint() const { return tint_->value; }
  void SetTint(const Color& c) { tint_->value = c; }
  Color drawColor() const { return color * tint_->value; }

  // Appends this element's triangles.
  virtual void Populate(Draw2D& list, const UiGeometry& geometry) = 0;
  // Screen point (pixels, origin top-left) inside the element's hit area.
  virtual bool HitTest(const UiGeometry& geometry, const Vector2& screenPoint) const {
    return geometry.screen.Contains(screenPoint);
  }

  static void Fields(FieldTable<Graphic>& t);

 private:
  struct White {
    Color value{1, 1, 1, 1};
  };
  Transient<White> tint_;
};

}  // namespace tf
