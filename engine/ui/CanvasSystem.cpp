/*
 * Flattens one world's canvases into a list of graphics in draw order, then draws it forwards and
 * hit-tests it backwards so the topmost element wins. ProcessPointer turns input into down, drag,
 * up and click calls along two paths: one primary pointer for ordinary canvases, and one hold per
 * finger for multi-touch canvases. Both paths share a single layout per ProcessPointer call, made
 * at the first hit test. Handlers may disable or destroy objects and let go of presses, so pressed
 * objects are kept as Refs and state is updated before a handler is called.
 */
#include "engine/ui/CanvasSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace tf {

// Converts between y-up pointer positions and the y-down space of the layout; at height 600, y 100
// becomes 500, and flipping again gives 100.
Vector2 FlipScreenY(const Vector2& p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

CanvasSystem::CanvasSystem(World& world) : world_(world) {}

std::vector<Canvas*> CanvasSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::All()) {
    GameObject& o = c->gameObject();
    // The list spans all worlds, hence the world test. Nested canvases are left out because Walk
    // reaches them through the outer one; listing them too would draw them twice.
    if (&o.world() != &world_ || o.isDestroyed() || !c->isActiveAndEnabled() || c->isNested()) continue;
    out.push_back(c);
  }
  // The sort must be stable: canvases with equal sortingOrder keep the order in which they were
  // enabled.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

const std::vector<CanvasSystem::Element>& CanvasSystem::Layout() {
  elements_.clear();
  // Objects that Walk skips keep the stamp of an earlier pass, which tells their stored layout
  // from a current one.
  ++stamp_;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  for (Canvas* canvas : SortedCanvases()) {
    float f = canvas->currentScaleFactor();
    // Canvas units run y up from the bottom, screen pixels y down from the top. On a 1600x1200
    // screen with factor 2 the root rect is 800x600, canvas y 0 lands at pixel 1200 and y 600 at
    // pixel 0.
    Walk(canvas->gameObject(), Rect(0, 0, w / f, h / f), UiXform{{f, -f}, {0, h}}, canvas, true);
  }
  return elements_;
}

void CanvasSystem::Walk(GameObject& object, const Rect& parentRect, const UiXform& parentToScreen, Canvas* canvas,
                        bool isRoot) {
  // Returning here prunes the whole subtree. Otherwise an object's graphics are added before those
  // of its children, and later siblings after earlier ones, so children and later siblings are
  // drawn on top.
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  Rect local = parentRect;
  UiXform toScreen = parentToScreen;
  auto* rt = object.GetComponent<RectTransform>();
  // The root keeps the full-screen rect whatever its own RectTransform says. An object without a
  // RectTransform hands its parent's rect and transform on to its children unchanged.
  if (rt && !isRoot) {
    UiXform toParent;
    rt->Place(parentRect, local, toParent);
    toScreen = parentToScreen.Then(toParent);
  }
  Rect screen = ScreenRectOf(local, toScreen);
  if (rt) rt->StoreLayout(local, toScreen, screen, canvas, stamp_);
  for (auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      if (g->isActiveAndEnabled()) elements_.push_back({g, canvas, UiGeometry{local, toScreen, screen}});
    } else if (auto* s = dynamic_cast<Selectable*>(c.get())) {
      // Runs for disabled Selectables too, and during layout, so Draw populates the graphics after
      // their visuals have been refreshed.
      s->RefreshVisuals();
    }
  }
  for (Transform* child : object.transform().children()) Walk(child->gameObject(), local, toScreen, canvas, false);
}

void CanvasSystem::Draw(Draw2D& list) {
  Layout();
  for (const Element& e : elements_) e.graphic->Populate(list, e.geometry);
}

// Takes a point already in y-down screen space, unlike HitAt, and returns the hits topmost first.
std::vector<Graphic*> CanvasSystem::RaycastAll(const Vector2& p) {
  Layout();
  std::vector<Graphic*> hits;
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->graphic->raycastTarget && it->graphic->HitTest(it->geometry, p)) hits.push_back(it->graphic);
  return hits;
}

Graphic* CanvasSystem::Raycast(const Vector2& p) {
  Layout();
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->graphic->raycastTarget && it->graphic->HitTest(it->geometry, p)) return it->graphic;
  return nullptr;
}

// Climbs from the hit object itself to the nearest one with an enabled handler, so a press on a
// label inside a button goes to the button. Returns null when no ancestor has one.
GameObject* CanvasSystem::FindHandler(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    for (auto& c : o->components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

namespace {

// Calls fn on every enabled PointerHandler of the object, each re-checked before its turn
// (an earlier handler may disable or destroy the others).
template <typename Fn>
void Dispatch(GameObject* object, const char* what, Fn fn) {
  if (!object) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : object->components())
    if (dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // An exception from one handler is logged and the remaining handlers still get the event.
    try {
      fn(*dynamic_cast<PointerHandler*>(c));
    } catch (const std::exception& e) {
      LogException(fmt::format("{} of {} on '{}': {}", what, c->TypeName(), c->gameObject().name(), e.what()));
    }
  }
}

}  // namespace

namespace {

// The object still takes pointer events: alive, active, with an enabled handler.
bool TakesPointer(const GameObject* o) {
  if (!o || o->isDestroyed() || !o->activeInHierarchy()) return false;
  for (auto& c : o->components())
    if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

// Later calls in the same frame reuse the first layout, so an element moved by a handler is still
// hit at its old place until the next frame.
CanvasSystem::Hit CanvasSystem::HitAt(const Vector2& position) {
  if (!laidOutThisFrame_) {
    Layout();
    laidOutThisFrame_ = true;
  }
  // Handlers called earlier this frame may have switched elements off.
  const Vector2 p = FlipScreenY(position);
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || g->gameObject().isDestroyed() || !g->isActiveAndEnabled()) continue;
    if (g->HitTest(it->geometry, p)) return {g, it->canvas};
  }
  return {};
}

GameObject* CanvasSystem::HeldBy(int fingerId) const {
  for (const Hold& h : holds_)
    if (h.fingerId == fingerId) return h.handler.Get();
  // pressedFinger_ keeps its value after a release, so it counts only while a touch or the mouse
  // is held.
  if ((touchHeld_ || mouseHeld_) && pressedFinger_ == fingerId) return pressed_.Get();
  return nullptr;
}

// The object gets neither OnPointerUp nor OnPointerClick for a press dropped this way. The finger
// itself stays tracked until it lifts, but no longer drives anything.
void CanvasSystem::LetGo(const GameObject& object) {
  std::erase_if(holds_, [&](const Hold& h) { return h.handler.Get() == &object; });
  if (pressed_.Get() == &object) pressed_ = nullptr;
}

void CanvasSystem::ProcessPointer() {
  laidOutThisFrame_ = false;
  ProcessSinglePointer();
  ProcessFingers();
}

// [SECTION] the primary pointer on single-pointer canvases

void CanvasSystem::Press(const Vector2& position, int fingerId) {
  pressPosition_ = position;
  dragPosition_ = position;
  pressedFinger_ = fingerId;
  Hit hit = HitAt(position);
  // Elements of multi-touch canvases are pressed by the fingers themselves.
  GameObject* handler = hit.graphic && !hit.canvas->multiTouch ? FindHandler(&hit.graphic->gameObject()) : nullptr;
  // Set before the handlers run, so that HeldBy and LetGo already see this press from inside
  // OnPointerDown.
  pressed_ = handler;
  PointerEventData data{position, position, handler, fingerId};
  Dispatch(handler, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(data); });
}

void CanvasSystem::Drag(const Vector2& position) {
  GameObject* pressed = pressed_.Get();
  if (!pressed || position == dragPosition_) return;
  dragPosition_ = position;
  PointerEventData data{position, pressPosition_, pressed, pressedFinger_};
  Dispatch(pressed, "OnPointerDrag", [&](PointerHandler& h) { h.OnPointerDrag(data); });
}

void CanvasSystem::Release(const Vector2& position, bool canceled) {
  GameObject* pressed = pressed_.Get();
  // Cleared before OnPointerUp, so a handler asking HeldBy no longer finds this press.
  pressed_ = nullptr;
  if (!pressed) return;
  PointerEventData data{position, pressPosition_, pressed, pressedFinger_};
  Dispatch(pressed, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(data); });
  if (canceled) return;
  Ref<GameObject> still(pressed);
  Hit hit = HitAt(position);
  // A click needs the release to land on the same handler as the press: pressing a button, sliding
  // off and lifting gives OnPointerUp alone.
  GameObject* handler = hit.graphic && !hit.canvas->multiTouch ? FindHandler(&hit.graphic->gameObject()) : nullptr;
  if (still && handler == still.Get())
    Dispatch(handler, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(data); });
}

void CanvasSystem::ProcessSinglePointer() {
  Vector3 m3 = Input::mousePosition();
  Vector2 mouse{m3.x, m3.y};
  bool mouseDown = Input::GetMouseButtonDown(0), mouseUp = Input::GetMouseButtonUp(0);
  bool mouseMoved = mouse != lastMouse_;
  lastMouse_ = mouse;
  // A handler that was disabled or destroyed loses its press without an OnPointerUp. The button
  // still counts as held, so nothing else is pressed until it goes down again.
  if (pressed_.Get() && !TakesPointer(pressed_.Get())) pressed_ = nullptr;

  // Button 0 driven by a touch is followed as that touch below, which knows a cancel.
  if (!touchHeld_ && !Input::pointerIsTouch()) {
    // Testing the button state as well as the up edge ends the press even if that edge was missed.
    if (mouseHeld_ && (mouseUp || !Input::GetMouseButton(0))) {
      mouseHeld_ = false;
      pointer_ = mouse;
      Release(mouse, false);
    }
    if (mouseDown) {
      // A press and release in one frame read as Down now and Up next frame (Input.h).
      mouseHeld_ = true;
      pointer_ = mouse;
      // The mouse's finger id is that of the left button's own touch when it has one.
      int finger = -1;
      for (const Touch& t : Input::touches())
        if (t.source == TouchSource::Pointer) finger = t.fingerId;
      Press(mouse, finger);
    } else if (mouseHeld_ && mouseMoved) {
      Drag(mouse);
    }
    // While the mouse is in use, including the frame of its release, no touch may start a press
    // here.
    if (mouseHeld_ || mouseDown || mouseUp) {
      pointer_ = mouse;
      return;
    }
  }

  const std::vector<Touch> touches = Input::touches();
  if (touchHeld_) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == touchFinger_; });
    // A touch that vanished without an end phase is released as canceled at its last known
    // position, so it cannot click.
    if (it == touches.end()) {
      touchHeld_ = false;
      Release(pointer_, true);
    } else {
      pointer_ = it->position;
      if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
        touchHeld_ = false;
        Release(it->position, it->phase == TouchPhase::Canceled);
      } else {
        Drag(it->position);
      }
    }
    // One touch is followed at a time. A second finger landing meanwhile is not picked up later
    // either, because a press starts only from the Began phase.
    return;
  }
  // The mouse's own touches (the left button's, the right button's and parked fingers) are
  // for games, not for pressing these canvases; nor are touches that begin while the right
  // button is held.
  bool emulating = Input::GetMouseButton(1) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonUp(1);
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began || t.source != TouchSource::Screen || emulating) continue;
    touchHeld_ = true;
    touchFinger_ = t.fingerId;
    pointer_ = t.position;
    Press(t.position, t.fingerId);
    return;
  }
  if (mouseMoved) pointer_ = mouse;
}

// [SECTION] fingers on multi-touch canvases

void CanvasSystem::ProcessFingers() {
  // Skips the work when this world has no enabled multi-touch canvas. Open holds and a held mouse
  // finger still go on, so they get their release after the last such canvas is disabled.
  if (holds_.empty() && !mouseFingerHeld_ &&
      std::none_of(Canvas::All().begin(), Canvas::All().end(), [this](const Canvas* c) {
        return c->multiTouch && &c->gameObject().world() == &world_;
      }))
    return;

  struct Finger {
    int id;
    TouchPhase phase;
    Vector2 position;
  };
  std::vector<Finger> fingers;
  // Touches of every source count here, including those the mouse makes, whereas the
  // single-pointer path starts from screen touches only.
  for (const Touch& t : Input::touches()) fingers.push_back({t.fingerId, t.phase, t.position});
  // With the two-finger emulation off the mouse makes no touch: button 0 is finger -1.
  const InputModule* input = world_.GetModule<InputModule>();
  const bool mouseIsFinger = input && !input->twoFingerEmulation() && !Input::pointerIsTouch();
  const Vector3 m3 = Input::mousePosition();
  const Vector2 mouse{m3.x, m3.y};
  // Checked before mouseIsFinger, so a press already begun is followed to its end even if the
  // emulation setting changes meanwhile.
  if (mouseFingerHeld_) {
    const bool up = Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0);
    fingers.push_back({-1, up ? TouchPhase::Ended : TouchPhase::Moved, mouse});
    mouseFingerHeld_ = !up;
  } else if (mouseIsFinger && Input::GetMouseButtonDown(0)) {
    fingers.push_back({-1, TouchPhase::Began, mouse});
    mouseFingerHeld_ = true;
  }

  auto find = [&](int id) {
    return std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
  };
  auto dispatch = [](const Hold& h, const Vector2& position, const char* what, auto call) {
    PointerEventData data{position, h.pressPosition, h.handler.Get(), h.fingerId};
    Dispatch(h.handler.Get(), what, [&](PointerHandler& handler) { call(handler, data); });
  };

  // Holds first: lifted fingers release (and may click), moved ones drag. Handlers may let go
  // of other holds meanwhile, so each is looked up again by its finger.
  std::vector<int> held;
  for (const Hold& h : holds_) held.push_back(h.fingerId);
  for (int id : held) {
    auto hold = std::find_if(holds_.begin(), holds_.end(), [id](const Hold& h) { return h.fingerId == id; });
    if (hold == holds_.end()) continue;
    // Dropped without an OnPointerUp. The finger is past its Began phase, so it presses nothing
    // more until it is lifted and put down again.
    if (!TakesPointer(hold->handler.Get())) {
      holds_.erase(hold);
      continue;
    }
    auto f = find(id);
    // Gone, or the id was taken by a new touch: the old one was lost on the way.
    const bool lost = f == fingers.end() || f->phase == TouchPhase::Began;
    if (lost || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) {
      // Copied and erased before the handlers run: they may call LetGo, which changes holds_ and
      // would invalidate the iterator.
      const Hold h = *hold;
      holds_.erase(hold);
      // If finger 3 is held and the list now shows finger 3 as Began, the old hold gets
      // OnPointerUp at its own last position and no click, and the loop below then treats finger 3
      // as a new press.
      const Vector2 at = lost ? h.position : f->position;
      dispatch(h, at, "OnPointerUp", [](PointerHandler& x, const PointerEventData& d) { x.OnPointerUp(d); });
      if (lost || f->phase == TouchPhase::Canceled) continue;
      Ref<GameObject> still = h.handler;
      Hit hit = HitAt(at);
      GameObject* over = hit.graphic && hit.canvas->multiTouch ? FindHandler(&hit.graphic->gameObject()) : nullptr;
      if (still && over == still.Get())
        dispatch(h, at, "OnPointerClick", [](PointerHandler& x, const PointerEventData& d) { x.OnPointerClick(d); });
      continue;
    }
    if (f->position != hold->position) {
      // Stored before the dispatch, so the next frame compares with this position and a lost
      // finger is released from it. A finger that did not move sends no drag.
      hold->position = f->position;
      const Hold h = *hold;
      dispatch(h, h.position, "OnPointerDrag", [](PointerHandler& x, const PointerEventData& d) { x.OnPointerDrag(d); });
    }
  }

  // Then the fingers that began: each presses the element it landed on, unless another
  // finger holds it (swallowed) or it belongs to a single-pointer canvas.
  for (const Finger& f : fingers) {
    if (f.phase != TouchPhase::Began) continue;
    // One finger id owns at most one hold, as HeldBy returns the first match.
    if (std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.fingerId == f.id; })) continue;
    Hit hit = HitAt(f.position);
    if (!hit.graphic || !hit.canvas->multiTouch) continue;
    GameObject* handler = FindHandler(&hit.graphic->gameObject());
    if (!handler) continue;
    // An element has one holder at a time. The second finger gets no hold, so its later moves and
    // its lift are ignored, even if the first finger lifts before it.
    if (std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.handler.Get() == handler; })) continue;
    Hold h;
    h.fingerId = f.id;
    h.handler = handler;
    h.pressPosition = h.position = f.position;
    // Added before OnPointerDown, so a handler can already query the hold or let go of it.
    holds_.push_back(h);
    dispatch(h, f.position, "OnPointerDown", [](PointerHandler& x, const PointerEventData& d) { x.OnPointerDown(d); });
  }
}

}  // namespace tf
