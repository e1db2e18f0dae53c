/*
 * Turns a finger's offset from a ring, or held keys, into a direction of length at most 1. A press
 * records the owning finger, and that finger's moves go through Follow, which caches the direction
 * and shifts the knob; lifting, disabling and Release all end in Centre. While a finger owns the
 * control direction() returns the cached value, otherwise it polls the keys. Both paths rely on
 * the RectTransform's stored layout for radius and axis signs.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Gui.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tf {

namespace {

// Follow divides by the screen scale, so an axis scaled below this counts as collapsed and gives
// no direction.
constexpr float kTinyScale = 1e-6f;

}  // namespace

float Joystick::EffectiveRadius() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  // Exactly 0 selects half the laid-out width (200 wide gives 100); a negative radius is kept and
  // rejected below.
  const float r = radius != 0 ? radius : (rt ? rt->rect().width * 0.5f : 0.0f);
  // NaN fails the first test and infinity the second.
  if (r > 0 && std::isfinite(r)) return r;
  if (!*warned_) {
    *warned_ = true;
    LogErrorF("Joystick on '{}': its radius comes out at {} (radius {}); it reports no direction", name(), r,
              radius);
  }
  return 0;
}

// finger_ keeps its last id here, so it is meaningful only while owned_ is set.
void Joystick::Centre() {
  *owned_ = false;
  *fingerDirection_ = {0, 0};
  if (RectTransform* k = knob.Get()) k->anchoredPosition = {0, 0};
}

void Joystick::Follow(const Vector2& screenPosition) {
  RectTransform* rt = GetComponent<RectTransform>();
  const float r = EffectiveRadius();
  if (!rt || r <= 0) {
    *fingerDirection_ = {0, 0};
    return;
  }
  const UiXform& x = rt->toScreen();
  if (std::fabs(x.scale.x) < kTinyScale || std::fabs(x.scale.y) < kTinyScale) {
    *fingerDirection_ = {0, 0};
    return;
  }
  // Pixels from the ring's centre, origin top-left as the layout works.
  const Vector2 d = FlipScreenY(screenPosition) - x.Apply(rt->rect().center());
  // In screen axes (y up), and in the ring's own frame (turned with it), in the ring's units.
  const Vector2 screen{d.x / std::fabs(x.scale.x), -d.y / std::fabs(x.scale.y)};
  // The signed scale keeps the knob under the finger on a turned ring. With d (20, -40), scale (2,
  // -2) gives screen and own both (10, 20); half turned, scale (-2, 2) gives own (-10, -20) while
  // screen stays (10, 20).
  Vector2 own{d.x / x.scale.x, d.y / x.scale.y};

  Vector2 v = screen / r;
  float length = glm::length(v);
  if (length > 1) {
    v /= length;
    length = 1;
  }
  *fingerDirection_ = length < Clamp(deadZone, 0.0f, 0.9f) ? Vector2(0, 0) : v;
  // The knob ignores the dead zone, so it still follows small moves.
  if (const float ownLength = glm::length(own); ownLength > r) own *= r / ownLength;
  if (RectTransform* k = knob.Get()) k->anchoredPosition = own;
}

Vector2 Joystick::direction() const {
  if (!isActiveAndEnabled()) return {0, 0};
  if (*owned_) return *fingerDirection_;
  auto held = [](KeyCode k) { return k != KeyCode::None && Input::GetKey(k) ? 1.0f : 0.0f; };
  Vector2 keys{held(keyRight) - held(keyLeft), held(keyUp) - held(keyDown)};
  if (keys == Vector2(0, 0)) return keys;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return {0, 0};
  // ComputeScreenRect stores the old stamp back, so this repeats on each key poll until a layout
  // stores a nonzero stamp.
  if (rt->layoutStamp() == 0) rt->ComputeScreenRect();
  if (EffectiveRadius() <= 0) return {0, 0};
  // Up and right together are (1, 1), cut to about (0.71, 0.71), so diagonals are no stronger.
  if (const float length = glm::length(keys); length > 1) keys /= length;
  // The control's frame on screen: its x and y axes may be turned half round.
  const UiXform& x = rt->toScreen();
  // Upright means x scale positive and y scale negative, which leaves the keys as they are; a half
  // turn flips both signs.
  return {x.scale.x < 0 ? -keys.x : keys.x, x.scale.y > 0 ? -keys.y : keys.y};
}

void Joystick::OnPointerDown(const PointerEventData& data) {
  if (*owned_) return;
  *owned_ = true;
  *finger_ = data.fingerId;
  // Following at once makes an off-centre press count before any drag arrives.
  Follow(data.position);
}

void Joystick::OnPointerDrag(const PointerEventData& data) {
  if (*owned_ && data.fingerId == *finger_) Follow(data.position);
}

void Joystick::OnPointerUp(const PointerEventData& data) {
  if (*owned_ && data.fingerId == *finger_) Centre();
}

void Joystick::Release() {
  Centre();
  // The finger stays down but holds nothing: another finger may take the joystick now.
  if (auto* gui = gameObject().world().GetModule<GuiModule>()) gui->canvases().LetGo(gameObject());
}

void Joystick::OnDisable() { Centre(); }

void Joystick::Fields(FieldTable<Joystick>& t) {
  static const std::vector<std::pair<std::string, KeyCode>> keys = [] {
    std::vector<std::pair<std::string, KeyCode>> k;
    for (int i = 0; i < kKeyCodeCount; ++i) {
      const auto key = static_cast<KeyCode>(i);
      k.emplace_back(std::string(KeyCodeName(key)), key);
    }
    return k;
  }();
  t.Add("knob", &Joystick::knob);
  t.Add("radius", &Joystick::radius);
  t.Add("deadZone", &Joystick::deadZone);
  t.AddEnum("keyUp", &Joystick::keyUp, keys);
  t.AddEnum("keyDown", &Joystick::keyDown, keys);
  t.AddEnum("keyLeft", &Joystick::keyLeft, keys);
  t.AddEnum("keyRight", &Joystick::keyRight, keys);
}

TF_REGISTER_COMPONENT(Joystick);

}  // namespace tf
