// Animatable properties of the canvas components. Names:
//   RectTransform: anchoredPosition.x/y (also m_AnchoredPosition.x/y), sizeDelta.x/y (also
//                  m_SizeDelta.x/y), anchorMin.x/y, anchorMax.x/y, pivot.x/y
//   Graphic (Image, Text and every other drawn element): color.r/g/b/a (also m_Color.r/g/b/a)
//   Image: fillAmount (also m_FillAmount)
// The canvas lays out from these fields every frame, so writes need no further notice.
#include "engine/anim/AnimationBindings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tf {
namespace {

template <typename T, typename V>
void RegisterVec2(std::string_view type, std::string_view name, V T::*member) {
  AnimationBindings::RegisterVector(
      type, name, "xy", [member](Component& c) { return Vector4(static_cast<T&>(c).*member, 0, 0); },
      [member](Component& c, const Vector4& v) { static_cast<T&>(c).*member = Vector2(v.x, v.y); });
}

const bool kUiBindingsRegistered [[maybe_unused]] = [] {
  AnimationBindings::RegisterTypeMatch("RectTransform",
                                       [](const Component& c) { return dynamic_cast<const RectTransform*>(&c); });
  for (const char* name : {"anchoredPosition", "m_AnchoredPosition"})
    RegisterVec2("RectTransform", name, &RectTransform::anchoredPosition);
  for (const char* name : {"sizeDelta", "m_SizeDelta"}) RegisterVec2("RectTransform", name, &RectTransform::sizeDelta);
  RegisterVec2("RectTransform", "anchorMin", &RectTransform::anchorMin);
  RegisterVec2("RectTransform", "anchorMax", &RectTransform::anchorMax);
  RegisterVec2("RectTransform", "pivot", &RectTransform::pivot);

  AnimationBindings::RegisterTypeMatch("Graphic", [](const Component& c) { return dynamic_cast<const Graphic*>(&c); });
  for (const char* name : {"color", "m_Color"})
    AnimationBindings::RegisterVector(
        "Graphic", name, "rgba", [](Component& c) { return Vector4(static_cast<Graphic&>(c).color); },
        [](Component& c, const Vector4& v) { static_cast<Graphic&>(c).color = Color(v); });

  using F = std::function<float(Image&)>;
  using S = std::function<void(Image&, float)>;
  for (const char* name : {"fillAmount", "m_FillAmount"})
    AnimationBindings::Register<Image>("Image", name, S([](Image& i, float v) { i.fillAmount = Clamp01(v); }),
                                       F([](Image& i) { return i.fillAmount; }));
  return true;
}();

}  // namespace
}  // namespace tf
