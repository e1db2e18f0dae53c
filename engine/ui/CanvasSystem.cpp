#include "engine/ui/CanvasSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace tf {

Vector2 FlipScreenY(const Vector2& p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

CanvasSystem::CanvasSystem(World& world) : world_(world) {}

std::vector<Canvas*> CanvasSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::All()) {
    GameObject& o = c->gameObject();
    if (&o.world() != &world_ || o.isDestroyed() || !c->isActiveAndEnabled() || c->isNested()) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

const std::vector<CanvasSystem::Element>& CanvasSystem::Layout() {
  elements_.clear();
  ++stamp_;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  for (Canvas* canvas : SortedCanvases()) {
    float f = canvas->currentScaleFactor();
    Walk(canvas->gameObject(), Rect(0, 0, w / f, h / f), UiXform{{f, -f}, {0, h}}, canvas, true);
  }
  return elements_;
}

void CanvasSystem::Walk(GameObject& object, const Rect& parentRect, const UiXform& parentToScreen, Canvas* canvas,
                        bool isRoot) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  Rect local = parentRect;
  UiXform toScreen = parentToScreen;
  auto* rt = object.GetComponent<RectTransform>();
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
      s->RefreshVisuals();
    }
  }
  for (Transform* child : object.transform().children()) Walk(child->gameObject(), local, toScreen, canvas, false);
}

void CanvasSystem::Draw(Draw2D& list) {
  Layout();
  for (const Element& e : elements_) e.graphic->Populate(list, e.geometry);
}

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
    try {
      fn(*dynamic_cast<PointerHandler*>(c));
    } catch (const std::exception& e) {
      LogException(fmt::format("{} of {} on '{}': {}", what, c->TypeName(), c->gameObject().name(), e.what()));
    }
  }
}

}  // namespace

void CanvasSystem::Press(const Vector2& position) {
  pressPosition_ = position;
  Graphic* hit = Raycast(FlipScreenY(position));
  GameObject* handler = hit ? FindHandler(&hit->gameObject()) : nullptr;
  pressed_ = handler;
  PointerEventData data{position, position, handler};
  Dispatch(handler, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(data); });
}

void CanvasSystem::Release(const Vector2& position, bool canceled) {
  GameObject* pressed = pressed_.Get();
  pressed_ = nullptr;
  if (!pressed) return;
  PointerEventData data{position, pressPosition_, pressed};
  Dispatch(pressed, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(data); });
  if (canceled) return;
  Ref<GameObject> still(pressed);
  Graphic* hit = Raycast(FlipScreenY(position));
  GameObject* handler = hit ? FindHandler(&hit->gameObject()) : nullptr;
  if (still && handler == still.Get())
    Dispatch(handler, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(data); });
}

void CanvasSystem::ProcessPointer() {
  Vector3 m3 = Input::mousePosition();
  Vector2 mouse{m3.x, m3.y};
  bool mouseDown = Input::GetMouseButtonDown(0), mouseUp = Input::GetMouseButtonUp(0);
  bool mouseMoved = mouse != lastMouse_;
  lastMouse_ = mouse;

  // Button 0 driven by a touch is followed as that touch below, which knows a cancel.
  if (!touchHeld_ && !Input::pointerIsTouch()) {
    if (mouseHeld_ && (mouseUp || !Input::GetMouseButton(0))) {
      mouseHeld_ = false;
      pointer_ = mouse;
      Release(mouse, false);
    }
    if (mouseDown) {
      // A press and release in one frame read as Down now and Up next frame (Input.h).
      mouseHeld_ = true;
      pointer_ = mouse;
      Press(mouse);
    }
    if (mouseHeld_ || mouseDown || mouseUp) {
      pointer_ = mouse;
      return;
    }
  }

  const std::vector<Touch> touches = Input::touches();
  if (touchHeld_) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == touchFinger_; });
    if (it == touches.end()) {
      touchHeld_ = false;
      Release(pointer_, true);
    } else {
      pointer_ = it->position;
      if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
        touchHeld_ = false;
        Release(it->position, it->phase == TouchPhase::Canceled);
      }
    }
    return;
  }
  // The right button's emulated fingers (InputModule's two-finger emulation) are for games,
  // not for pressing UI.
  bool emulating = Input::GetMouseButton(1) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonUp(1);
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began || emulating) continue;
    touchHeld_ = true;
    touchFinger_ = t.fingerId;
    pointer_ = t.position;
    Press(t.position);
    return;
  }
  if (mouseMoved) pointer_ = mouse;
}

}  // namespace tf
