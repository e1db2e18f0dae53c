// Lays out, draws and hit-tests the canvases of one World (owned by its GuiModule).
// Layout walks each root canvas's hierarchy (active objects only; parents before children,
// children in sibling order), stores every RectTransform's result and lists the enabled
// graphics in draw order, canvases by ascending sortingOrder. It is redone for each use
// (drawing, ray casts, and once a frame for all of the pointer handling), so fields changed at
// any time show up at once; the walk is linear in the number of elements.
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

  // Reads the pointer and the touches from Input and dispatches press, drag, release and
  // click (rules at the top of EventSystem.h).
  void ProcessPointer();
  // Primary pointer position, pixels, origin bottom-left.
  Vector2 pointerPosition() const { return pointer_; }
  // What the primary pointer holds on the single-pointer canvases.
  GameObject* pressedObject() const { return pressed_.Get(); }
  // The object that finger holds (either kind of canvas), or null.
  GameObject* HeldBy(int fingerId) const;
  // Lets go of whatever finger holds the object, with no events; that finger presses nothing
  // more until it lifts (a control that releases itself, like the joystick).
  void LetGo(const GameObject& object);

 private:
  // An element hit by a ray cast: its graphic and the root canvas it is drawn in.
  struct Hit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
  };
  // One finger holding an element of a multi-touch canvas.
  struct Hold {
    int fingerId = -1;
    Ref<GameObject> handler;
    Vector2 pressPosition{0, 0};
    Vector2 position{0, 0};
  };

  void Walk(GameObject& object, const Rect& parentRect, const UiXform& parentToScreen, Canvas* canvas, bool isRoot);
  // The topmost raycast-target element under a screen point (pixels, origin bottom-left), on
  // this frame's layout (laid out at the first call of a ProcessPointer).
  Hit HitAt(const Vector2& position);
  void ProcessSinglePointer();
  void ProcessFingers();
  void Press(const Vector2& position, int fingerId);
  void Drag(const Vector2& position);
  void Release(const Vector2& position, bool canceled);

  World& world_;
  std::vector<Element> elements_;
  int stamp_ = 0;
  bool laidOutThisFrame_ = false;

  // The single-pointer canvases' primary pointer.
  Ref<GameObject> pressed_;
  int pressedFinger_ = -1;
  Vector2 pointer_{0, 0};
  Vector2 lastMouse_{0, 0};
  Vector2 pressPosition_{0, 0};
  Vector2 dragPosition_{0, 0};
  bool mouseHeld_ = false;
  bool touchHeld_ = false;
  int touchFinger_ = -1;

  // The multi-touch canvases' fingers.
  std::vector<Hold> holds_;
  bool mouseFingerHeld_ = false;  // button 0 as finger -1 (emulation off)
};

// Screen pixels origin bottom-left <-> origin top-left for the current Screen.
Vector2 FlipScreenY(const Vector2& p);

}  // namespace tf
