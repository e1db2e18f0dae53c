/*
 * Forwards static input queries to the InputModule of the current World, which is looked up again
 * on each call, so nothing is cached here. Without a world or module a query falls back to a
 * neutral answer, while GetTouch throws because no index is valid then.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputModule.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tf {
namespace {

const InputModule* Active() {
  World* w = World::CurrentOrNull();
  return w ? w->GetModule<InputModule>() : nullptr;
}

}  // namespace

int Input::touchCount() {
  const InputModule* m = Active();
  return m ? static_cast<int>(m->touches().size()) : 0;
}

Touch Input::GetTouch(int i) {
  const InputModule* m = Active();
  int count = m ? static_cast<int>(m->touches().size()) : 0;
  // Without a module count is 0, so any index throws before m is dereferenced below. With 2
  // touches, 0 and 1 pass and 2 throws.
  if (i < 0 || i >= count) throw std::out_of_range(fmt::format("Input::GetTouch({}) with {} touches", i, count));
  return m->touches()[i];
}

std::vector<Touch> Input::touches() {
  const InputModule* m = Active();
  return m ? m->touches() : std::vector<Touch>{};
}

bool Input::touchSupported() {
  const InputModule* m = Active();
  return m && m->touchSupported();
}

bool Input::GetMouseButton(int b) {
  const InputModule* m = Active();
  return m && m->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
  const InputModule* m = Active();
  return m && m->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
  const InputModule* m = Active();
  return m && m->GetMouseButtonUp(b);
}

bool Input::pointerIsTouch() {
  const InputModule* m = Active();
  return m && m->pointerIsTouch();
}

Vector3 Input::mousePosition() {
  const InputModule* m = Active();
  Vector2 p = m ? m->mousePosition() : Vector2{0, 0};
  return {p.x, p.y, 0};
}

bool Input::GetKey(KeyCode k) {
  const InputModule* m = Active();
  return m && m->GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
  const InputModule* m = Active();
  return m && m->GetKeyDown(k);
}
bool Input::TakeKeyDown(KeyCode k) {
  // Active() hands out a const module, but taking a press changes the key's state, so the lookup
  // is repeated here for a mutable one.
  World* w = World::CurrentOrNull();
  InputModule* m = w ? w->GetModule<InputModule>() : nullptr;
  return m && m->TakeKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
  const InputModule* m = Active();
  return m && m->GetKeyUp(k);
}

Vector3 Input::acceleration() {
  const InputModule* m = Active();
  // The fallback matches a device lying flat, not a zero vector, so tilt code sees no sideways
  // pull.
  return m ? m->acceleration() : Vector3{0, 0, -1};
}

}  // namespace tf
