// A material asset: a shader by name plus named colour, float and texture properties (each
// texture with its own offset and scale). Renderers share materials; MeshRenderer::material()
// makes a per-renderer copy on first use. Loaded by Assets::Get<Material>(name) from
// assets/materials/<name>.json:
//   { "shader": "Diffuse", "color": [r, g, b, a] | "#rrggbb[aa]", "mainTexture": "Checker",
//     "mainTextureOffset": [u, v], "mainTextureScale": [u, v],
//     "textures": { "_MainTex2": { "texture": "Noise", "offset": [u, v], "scale": [u, v] } },
//     "floats": { "_BlendValue": 0.5 }, "colors": { "_TintColor": [r, g, b, a] },
//     "renderQueue": 3000 }
// Every key is optional. Unknown shader names log a warning and draw with "Unlit/Color" in magenta.
// Reading a property that was never set gives the default (0, white for "_Color", clear for
// other colours, null texture with offset 0 and scale 1).
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive };

// Render queues: lower draws first. Queues above kAlphaTestQueue + 50 (2500) sort back to front
// and count as transparent.
inline constexpr int kBackgroundQueue = 1000;
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kAlphaTestQueue = 2450;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kOverlayQueue = 4000;
inline bool IsTransparentQueue(int queue) { return queue > 2500; }

// What a named shader does; the GL backend builds one program per shader from these flags.
struct ShaderInfo {
  std::string name;
  int renderQueue = kGeometryQueue;
  BlendMode blend = BlendMode::Opaque;
  bool lit = false;          // directional lights plus ambient
  bool textured = false;     // samples _MainTex (with offset and scale)
  bool vertexColor = false;  // multiplies by the mesh's vertex colours
  bool fog = true;           // follows the scene's fog
  bool blend2 = false;       // lerps _MainTex to _MainTex2 by _BlendValue
  bool zWrite = true;
};

class Shader {
 public:
  // Known names: "Unlit/Color", "Unlit/Texture", "Diffuse", "VertexColor", "VertexColor/NoFog",
  // "Transparent/Diffuse", "Transparent/Unlit", "Additive", "Blend2", "Transparent/Blend2"
  // (unlit, alpha blended), and "Particles" (unlit, textured, vertex colour, alpha blended, no
  // depth write). "Custom/Mobile-Diffuse-VertexColor" and "Custom/Mobile-Diffuse-VertexColor-Fast"
  // are other names of "VertexColor" (a material keeps the name it was given). Null when unknown.
  static const ShaderInfo* Find(std::string_view name);
  static const std::vector<ShaderInfo>& All();
};

struct TextureProperty {
  std::string name;
  std::shared_ptr<Texture> texture;
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
};

class Material : public Asset {
 public:
  Material();
  explicit Material(std::string_view shaderName);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // From a JSON text (see the top of this file); bad JSON logs an error and gives defaults.
  static std::shared_ptr<Material> FromJson(std::string_view json, std::string name);
  // assets/materials/<name>.json; null (logged) when the file is missing.
  static std::shared_ptr<Material> Load(const std::string& name);

  const std::string& shader() const { return shader_; }
  // Unknown names are kept (so they show up in messages) but draw as magenta "Unlit/Color".
  void SetShader(std::string_view name);
  const ShaderInfo& shaderInfo() const { return *info_; }
  bool shaderKnown() const { return known_; }

  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  bool HasProperty(std::string_view name) const;

  // "_MainTex".
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vector2& v);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& v);

  // The shader's queue unless set (-1 means "from the shader").
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : info_->renderQueue; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  // Changes with every property write; lets the backend skip uniform uploads.
  uint64_t version() const { return version_; }

  const std::vector<TextureProperty>& textures() const { return textures_; }

 private:
  TextureProperty* FindTexture(std::string_view name);
  const TextureProperty* FindTexture(std::string_view name) const;
  TextureProperty& TextureSlot(std::string_view name);

  std::string shader_;
  const ShaderInfo* info_ = nullptr;
  bool known_ = true;
  int renderQueue_ = -1;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<TextureProperty> textures_;
  uint64_t version_ = 1;
};

}  // namespace tf
