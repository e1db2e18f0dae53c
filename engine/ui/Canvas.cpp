/*
 * Computes canvas scaling and keeps the process-wide list of enabled canvases. OnEnable and
 * OnDisable maintain that list and All() exposes it to the layout code. Scale and size are worked
 * out from the Screen at each call, so a resize needs no notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

float Canvas::ScaleFactorFor(int w, int h) const {
  constexpr float kMin = 1e-4f;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, kMin);
  float refW = std::max(referenceResolution.x, 1.0f), refH = std::max(referenceResolution.y, 1.0f);
  float logW = std::log2(std::max(w, 1) / refW);
  float logH = std::log2(std::max(h, 1) / refH);
  // With a 1600x600 screen, an 800x600 reference and match 0.5, the logs are 1 and 0, the blend is
  // 0.5 and the factor is 2^0.5, about 1.41.
  float m = Clamp01(matchWidthOrHeight);
  return std::max(std::exp2(logW + (logH - logW) * m), kMin);
}

float Canvas::currentScaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

Vector2 Canvas::size() const {
  float f = currentScaleFactor();
  return {Screen::width() / f, Screen::height() / f};
}

// The search starts at the parent, and a disabled outer canvas does not count.
bool Canvas::isNested() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return true;
  return false;
}

void Canvas::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

// Takes out a canvas destroyed while still enabled, which would leave a dangling pointer in the
// list; after an earlier OnDisable this finds nothing to erase.
Canvas::~Canvas() { OnDisable(); }

void Canvas::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// This is the live list: enabling or disabling a canvas while iterating it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::Fields(FieldTable<Canvas>& t) {
  t.Add("sortingOrder", &Canvas::sortingOrder);
  t.AddEnum("scaleMode", &Canvas::scaleMode,
            {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
             {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  t.Add("referenceResolution", &Canvas::referenceResolution);
  t.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Add("scaleFactor", &Canvas::scaleFactor);
  t.Add("multiTouch", &Canvas::multiTouch);
}

TF_REGISTER_COMPONENT(Canvas);

}  // namespace tf
