// Lays out, draws and hit-tests the canvases of one World (owned by its GuiModule).
// Layout walks each root canvas's hierarchy (active objects only; parents before children,
// children in sibling order), stores every RectTransform's result and lists the enabled
// graphics in draw order, canvases by ascending sortingOrder. It is redone for each use
// (pointer handling, drawing, ray casts), so fields changed at any time show up at once; the
// walk is linear in the number of elements.
// Pointer rules are at the top of EventSystem.h.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace tf {

class Canvas;
class Draw2D;
class GameObject;
class World;

class CanvasSystem {
 public:
  struct Element {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    UiGeometry geometry;
  };

  explicit CanvasSystem(World& world);

  // Root canvases of the world sorted for drawing.
  std::vector<Canvas*> SortedCanvases() const;
  // Recomputes every rect; returns the graphics in draw order.
  const std::vector<Element>& Layout();
  const std::vector<Element>& elements() const { return elements_; }
  // Layout, then every graphic's triangles.
  void Draw(Draw2D& list);

  // Raycast-target graphics under a screen point (pixels, origin top-left), topmost first.
  std::vector<Graphic*> RaycastAll(const Vector2& screenTopLeft);
  Graphic* Raycast(const Vector2& screenTopLeft);
  // The first of the object and its ancestors with an enabled PointerHandler component.
  static GameObject* FindHandler(GameObject* hit);

  // Reads the primary pointer from Input and dispatches press, release and click.
  void ProcessPointer();
  // Primary pointer position, pixels, origin bottom-left.
  Vector2 pointerPosition() const { return pointer_; }
  GameObject* pressedObject() const { return pressed_.Get(); }

 private:
  void Walk(GameObject& object, const Rect& parentRect, const UiXform& parentToScreen, Canvas* canvas, bool isRoot);
  void Press(const Vector2& position);
  void Release(const Vector2& position, bool canceled);

  World& world_;
  std::vector<Element> elements_;
  int stamp_ = 0;

  Ref<GameObject> pressed_;
  Vector2 pointer_{0, 0};
  Vector2 lastMouse_{0, 0};
  Vector2 pressPosition_{0, 0};
  bool mouseHeld_ = false;
  bool touchHeld_ = false;
  int touchFinger_ = -1;
};

// Screen pixels origin bottom-left <-> origin top-left for the current Screen.
Vector2 FlipScreenY(const Vector2& p);

}  // namespace tf
