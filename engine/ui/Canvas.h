// A screen-space overlay canvas: the root of a tree of UI elements (RectTransform + Graphic
// components on its descendants), drawn over the 3D view by the GUI pass, before OnGUI labels.
// Scaling: ConstantPixelSize uses scaleFactor as is; ScaleWithScreenSize scales so that the
// reference resolution fits, blending between matching the width (match 0) and the height
// (match 1) logarithmically: factor = 2^lerp(log2(W / refW), log2(H / refH), match).
// The canvas rect covers the whole screen in canvas units (screen size / factor); the
// canvas's own RectTransform, position and scale are ignored.
// Canvases draw in ascending sortingOrder (ties: the one enabled first draws first); the
// highest is on top for pointer hits. A canvas under another canvas is laid out and drawn as
// an ordinary element of the outer one.
// multiTouch: every finger presses its own element (controls for two players on one screen);
// off, only the primary pointer presses (menus). A nested canvas follows its root. The rules
// are at the top of EventSystem.h.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/scene/FieldTable.h"

#include <vector>

namespace tf {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  TF_COMPONENT(Canvas)

 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;  // 0 width .. 1 height
  float scaleFactor = 1;         // ConstantPixelSize
  bool multiTouch = false;

  // Pixels per canvas unit for a screen of that size (never below a tiny positive value).
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  // For the current Screen.
  float currentScaleFactor() const;
  // The canvas size in canvas units for the current Screen.
  Vector2 size() const;
  // Is this canvas inside another one (and so drawn as part of it)?
  bool isNested() const;

  Canvas() = default;
  Canvas(const Canvas&) = default;
  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases of every world, in the order they were enabled.
  static const std::vector<Canvas*>& All();

  static void Fields(FieldTable<Canvas>& t);
};

}  // namespace tf
