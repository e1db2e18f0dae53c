// Animatable properties of the render module's components. Names (type "Renderer" also
// matches MeshRenderer, QuadRenderer and every other renderer):
//   Renderer: enabled / m_Enabled
//             material._Color.r/g/b/a          the main colour
//             material._MainTex_ST.x/y/z/w      main texture scale (x, y) and offset (z, w)
//             material.mainTextureOffset.x/y    the same offset under a plainer name
//             material.mainTextureScale.x/y
//   Camera:   field of view / fieldOfView, orthographicSize, backgroundColor.r/g/b/a
//   Light:    intensity / m_Intensity, color.r/g/b/a
// Material writes go through Renderer::material(), so an animated renderer gets its own
// material copy on the first write and the shared asset is never changed; reads come from the
// material it draws with (white / scale 1 / offset 0 when it has none).
#include "engine/anim/AnimationBindings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace tf {
namespace {

Renderer& AsRenderer(Component& c) { return static_cast<Renderer&>(c); }

void RegisterVectorFor(std::string_view type, std::string_view name, std::string_view channels,
                       std::function<Vector4(Component&)> get, std::function<void(Component&, const Vector4&)> set) {
  AnimationBindings::RegisterVector(type, name, channels, std::move(get), std::move(set));
}

void RegisterRendererBindings() {
  using F = std::function<float(Renderer&)>;
  using S = std::function<void(Renderer&, float)>;
  BindingOptions flag;
  flag.discrete = true;
  for (const char* name : {"enabled", "m_Enabled"})
    AnimationBindings::Register<Renderer>(
        "Renderer", name, S([](Renderer& r, float v) { r.SetEnabled(v >= 0.5f); }),
        F([](Renderer& r) { return r.enabled() ? 1.0f : 0.0f; }), flag);

  RegisterVectorFor(
      "Renderer", "material._Color", "rgba",
      [](Component& c) {
        auto m = AsRenderer(c).sharedMaterial();
        return m ? Vector4(m->color()) : Vector4(1, 1, 1, 1);
      },
      [](Component& c, const Vector4& v) {
        if (auto m = AsRenderer(c).material()) m->SetColor(Color(v));
      });
  RegisterVectorFor(
      "Renderer", "material._MainTex_ST", "xyzw",
      [](Component& c) {
        auto m = AsRenderer(c).sharedMaterial();
        if (!m) return Vector4(1, 1, 0, 0);
        Vector2 s = m->mainTextureScale(), o = m->mainTextureOffset();
        return Vector4(s.x, s.y, o.x, o.y);
      },
      [](Component& c, const Vector4& v) {
        if (auto m = AsRenderer(c).material()) {
          m->SetMainTextureScale({v.x, v.y});
          m->SetMainTextureOffset({v.z, v.w});
        }
      });
  RegisterVectorFor(
      "Renderer", "material.mainTextureOffset", "xy",
      [](Component& c) {
        auto m = AsRenderer(c).sharedMaterial();
        return m ? Vector4(m->mainTextureOffset(), 0, 0) : Vector4(0);
      },
      [](Component& c, const Vector4& v) {
        if (auto m = AsRenderer(c).material()) m->SetMainTextureOffset({v.x, v.y});
      });
  RegisterVectorFor(
      "Renderer", "material.mainTextureScale", "xy",
      [](Component& c) {
        auto m = AsRenderer(c).sharedMaterial();
        return m ? Vector4(m->mainTextureScale(), 0, 0) : Vector4(1, 1, 0, 0);
      },
      [](Component& c, const Vector4& v) {
        if (auto m = AsRenderer(c).material()) m->SetMainTextureScale({v.x, v.y});
      });
}

void RegisterCameraBindings() {
  using F = std::function<float(Camera&)>;
  using S = std::function<void(Camera&, float)>;
  for (const char* name : {"field of view", "fieldOfView"})
    AnimationBindings::Register<Camera>("Camera", name, S([](Camera& c, float v) { c.fieldOfView = v; }),
                                        F([](Camera& c) { return c.fieldOfView; }));
  AnimationBindings::Register<Camera>("Camera", "orthographicSize",
                                      S([](Camera& c, float v) { c.orthographicSize = v; }),
                                      F([](Camera& c) { return c.orthographicSize; }));
  RegisterVectorFor(
      "Camera", "backgroundColor", "rgba",
      [](Component& c) { return Vector4(static_cast<Camera&>(c).backgroundColor); },
      [](Component& c, const Vector4& v) { static_cast<Camera&>(c).backgroundColor = Color(v); });
}

void RegisterLightBindings() {
  using F = std::function<float(Light&)>;
  using S = std::function<void(Light&, float)>;
  for (const char* name : {"intensity", "m_Intensity"})
    AnimationBindings::Register<Light>("Light", name, S([](Light& l, float v) { l.intensity = v; }),
                                       F([](Light& l) { return l.intensity; }));
  RegisterVectorFor(
      "Light", "color", "rgba", [](Component& c) { return Vector4(static_cast<Light&>(c).color); },
      [](Component& c, const Vector4& v) { static_cast<Light&>(c).color = Color(v); });
}

const bool kRenderBindingsRegistered [[maybe_unused]] = [] {
  RegisterRendererBindings();
  RegisterCameraBindings();
  RegisterLightBindings();
  return true;
}();

}  // namespace
}  // namespace tf
