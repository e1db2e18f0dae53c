/*
 * Places a rectangle inside its parent by anchors, pivot and size, and maps it to screen pixels.
 * Place handles a single parent-child step; ComputeScreenRect finds the outermost canvas, then
 * chains those steps down to this element and stores the result.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

namespace tf {

// With a negative y scale the lower-left corner maps to the larger screen y, hence the sorting.
Rect ScreenRectOf(const Rect& local, const UiXform& x) {
  Vector2 a = x.Apply({local.x, local.y});
  Vector2 b = x.Apply({local.xMax(), local.yMax()});
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// For a rotation about z this tests cos(angle) < 0: 80 degrees is upright, 100 is turned.
bool IsHalfTurned(const Quaternion& q) { return (q * Vector3(1, 0, 0)).x < 0; }

void RectTransform::SetOffsetMin(const Vector2& v) {
  // Read before any write, since the opposite corner depends on both fields. With pivot 0.5,
  // position 0 and size 100, setting the minimum to -30 gives size 80 and position 10, and the
  // maximum stays 50.
  Vector2 max = offsetMax();
  sizeDelta = max - v;
  anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  Vector2 min = offsetMin();
  sizeDelta = v - min;
  anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::Place(const Rect& parent, Rect& local, UiXform& toParent) const {
  Vector2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
  Vector2 aMin = pmin + anchorMin * psize;
  Vector2 aMax = pmin + anchorMax * psize;
  // A negative sizeDelta insets a stretched element: a 400 wide parent with -20 gives 380. Larger
  // insets stop at zero size.
  Vector2 size = glm::max((aMax - aMin) + sizeDelta, Vector2(0, 0));
  Vector2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
  // The pivot sits at the local origin, so scaling or turning leaves it in place.
  local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  Vector3 s = transform().localScale();
  Vector2 scale{s.x, s.y};
  if (IsHalfTurned(transform().localRotation())) scale = -scale;
  toParent = {scale, pivotAt};
}

void RectTransform::StoreLayout(const Rect& localRect, const UiXform& toScreen, const Rect& screenRect, Canvas* canvas,
                                int stamp) {
  *rect_ = localRect;
  *xform_ = toScreen;
  *screenRect_ = screenRect;
  *canvas_ = canvas;
  *stamp_ = stamp;
}

Rect RectTransform::ComputeScreenRect() {
  // The chain from the outermost canvas down to this element.
  std::vector<GameObject*> chain;
  Canvas* root = nullptr;
  for (Transform* t = &transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    // Nested or inactive canvases are passed over and the climb goes on.
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled() && !c->isNested()) {
      root = c;
      break;
    }
  }
  if (!root) {
    StoreLayout(Rect(), UiXform{}, Rect(), nullptr, layoutStamp());
    return Rect();
  }
  float f = root->currentScaleFactor();
  Rect local(0, 0, Screen::width() / f, Screen::height() / f);
  // Flips y-up units to y-down pixels: at factor 2 and height 1080, y 0 maps to 1080 and y 540 to
  // 0.
  UiXform x{{f, -f}, {0, static_cast<float>(Screen::height())}};
  // The last entry is the canvas itself, whose rect is already in local, so the walk starts one
  // below it.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    if (auto* rt = chain[i]->GetComponent<RectTransform>()) {
      Rect parentRect = local;
      UiXform toParent;
      rt->Place(parentRect, local, toParent);
      x = x.Then(toParent);
    }
  }
  Rect screen = ScreenRectOf(local, x);
  // Only this element's layout is stored; ancestors keep theirs, and the stamp is unchanged.
  StoreLayout(local, x, screen, root, layoutStamp());
  return screen;
}

void RectTransform::Fields(FieldTable<RectTransform>& t) {
  t.Add("anchorMin", &RectTransform::anchorMin);
  t.Add("anchorMax", &RectTransform::anchorMax);
  t.Add("pivot", &RectTransform::pivot);
  t.Add("anchoredPosition", &RectTransform::anchoredPosition);
  t.Add("sizeDelta", &RectTransform::sizeDelta);
}

TF_REGISTER_COMPONENT(RectTransform);

}  // namespace tf
