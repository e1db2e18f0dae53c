// Layout of a canvas element: where its rectangle sits inside its parent's rectangle.
// Canvas units are y-up with anchors (0, 0) at the parent's bottom-left and (1, 1) at its
// top-right (as scene data is written); the CanvasSystem turns them into screen pixels (origin
// top-left) each time it lays the canvases out (for drawing, and for every pointer press,
// release or ray cast), so the fields are plain and may be set (or animated) at any time.
// Rules:
// - anchor box = parent rect spanned by anchorMin..anchorMax; size = anchor box size + sizeDelta;
//   the pivot point lands at lerp(anchorMin, anchorMax, pivot) of the parent + anchoredPosition.
// - The Transform's localScale (x, y) scales the element and its children about the pivot.
//   A local rotation is ignored, except that one closer to 180 degrees about z than to 0
//   turns the element and its children half round (drawn mirrored on both axes).
// - The Transform's position is not used. An object under a canvas without a RectTransform
//   fills its parent's rect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Canvas;

// Canvas units to screen pixels: screen = offset + scale * p (scale.y is negative on an
// upright element because the screen's y points down).
struct UiXform {
  Vector2 scale{1, 1};
  Vector2 offset{0, 0};
  Vector2 Apply(const Vector2& p) const { return offset + scale * p; }
  UiXform Then(const UiXform& child) const { return {scale * child.scale, Apply(child.offset)}; }
};

class RectTransform : public Component {
  TF_COMPONENT(RectTransform)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // Corners relative to the anchor box (lower-left and upper-right), as a pair of views on
  // anchoredPosition and sizeDelta.
  Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max) { anchorMin = min, anchorMax = max; }
  // Full stretch with no margins.
  void Stretch();

  // Results of the last layout: the rect in its own units (pivot at 0, 0; y-up), the mapping
  // of those units to screen pixels, and the screen rectangle (pixels, origin top-left).
  const Rect& rect() const { return *rect_; }
  const UiXform& toScreen() const { return *xform_; }
  const Rect& screenRect() const { return *screenRect_; }
  Canvas* canvas() const { return *canvas_; }
  int layoutStamp() const { return *stamp_; }

  // Lays out the element's canvas now and returns the fresh screen rectangle (for code that
  // moved something and needs the result before the next frame). Zero-sized outside a canvas.
  Rect ComputeScreenRect();

  // Parent-relative placement: the local rect and the mapping into the parent's units.
  void Place(const Rect& parentRect, Rect& localRect, UiXform& toParent) const;
  void StoreLayout(const Rect& localRect, const UiXform& toScreen, const Rect& screenRect, Canvas* canvas, int stamp);

  static void Fields(FieldTable<RectTransform>& t);

 private:
  Transient<Rect> rect_;
  Transient<UiXform> xform_;
  Transient<Rect> screenRect_;
  Transient<Canvas*> canvas_;
  Transient<int> stamp_;
};

// Screen rectangle of a local rect through a mapping (corners sorted).
Rect ScreenRectOf(const Rect& local, const UiXform& x);
// True when the Transform's rotation counts as half a turn (see the top of this file).
bool IsHalfTurned(const Quaternion& localRotation);

}  // namespace tf
