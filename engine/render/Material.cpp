/*
 * Holds the table of built-in shaders and the materials that refer to it by name. A material
 * resolves its shader name to a table entry, or to a fallback when the name is unknown, and keeps
 * colours, floats and texture slots in small lists searched by name. Its setters raise a version
 * number, so that a change can be noticed by comparing versions. Materials loaded by name are read
 * from a JSON file, which goes through the same setters as code does.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace tf {

namespace {

std::vector<ShaderInfo> MakeShaders() {
  std::vector<ShaderInfo> s;
  // Each entry starts from the ShaderInfo defaults, and the setup callback changes only the flags
  // that differ.
  auto add = [&](std::string name, auto&& setup) {
    ShaderInfo i;
    i.name = std::move(name);
    setup(i);
    s.push_back(std::move(i));
  };
  add("Unlit/Color", [](ShaderInfo&) {});
  // Tinted and alpha blended, but drawn with the opaque geometry and writing depth (texels
  // with no alpha at all are left out), for cut-out sprites and signs.
  add("Unlit/Texture", [](ShaderInfo& i) {
    i.textured = true;
    i.blend = BlendMode::Alpha;
  });
  add("Diffuse", [](ShaderInfo& i) {
    i.lit = true;
    i.textured = true;
  });
  add("VertexColor", [](ShaderInfo& i) {
    i.lit = true;
    i.textured = true;
    i.vertexColor = true;
  });
  add("VertexColor/NoFog", [](ShaderInfo& i) {
    i.lit = true;
    i.textured = true;
    i.vertexColor = true;
    i.fog = false;
  });
  // Blended surfaces go in the transparent queue and leave depth alone; if they wrote it, they
  // would hide other transparent surfaces drawn later behind them.
  add("Transparent/Diffuse", [](ShaderInfo& i) {
    i.lit = true;
    i.textured = true;
    i.blend = BlendMode::Alpha;
    i.renderQueue = kTransparentQueue;
    i.zWrite = false;
  });
  add("Transparent/Unlit", [](ShaderInfo& i) {
    i.textured = true;
    i.blend = BlendMode::Alpha;
    i.renderQueue = kTransparentQueue;
    i.zWrite = false;
  });
  add("Additive", [](ShaderInfo& i) {
    i.textured = true;
    i.vertexColor = true;
    i.blend = BlendMode::Additive;
    i.renderQueue = kTransparentQueue;
    i.zWrite = false;
  });
  add("Blend2", [](ShaderInfo& i) {
    i.lit = true;
    i.textured = true;
    i.blend2 = true;
  });
  // Blend2 without lights and alpha blended, for flat pictures whose two textures share one
  // silhouette (a picture and its recoloured twin).
  add("Transparent/Blend2", [](ShaderInfo& i) {
    i.textured = true;
    i.blend2 = true;
    i.blend = BlendMode::Alpha;
    i.renderQueue = kTransparentQueue;
    i.zWrite = false;
  });
  add("Particles", [](ShaderInfo& i) {
    i.textured = true;
    i.vertexColor = true;
    i.blend = BlendMode::Alpha;
    i.renderQueue = kTransparentQueue;
    i.zWrite = false;
  });
  return s;
}

// A static of its own, so the pointer a material keeps to it stays valid for as long as the
// program runs.
const ShaderInfo& FallbackShader() {
  static const ShaderInfo info = [] {
    ShaderInfo i;
    i.name = "Unlit/Color";
    return i;
  }();
  return info;
}

// Linear search with an exact, case-sensitive match. The result points into the vector, so adding
// an entry to that list can invalidate it.
template <typename V>
V* FindIn(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  for (auto& [k, v] : list)
    if (k == name) return &v;
  return nullptr;
}
template <typename V>
const V* FindIn(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  for (auto& [k, v] : list)
    if (k == name) return &v;
  return nullptr;
}

// Returns -1 for a character that is not a hex digit, which callers must test before doing
// arithmetic with it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts an array of 3 or 4 numbers, taken as they are without clamping, or a string of 6 or 8
// hex digits with an optional leading '#'. Alpha is 1 when left out. On failure it returns false
// and out keeps its old value.
bool ParseColor(const nlohmann::json& j, Color& out) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (const auto& v : j)
      if (!v.is_number()) return false;
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      int hi = HexDigit(s[i * 2]), lo = HexDigit(s[i * 2 + 1]);
      if (hi < 0 || lo < 0) return false;
      // Two digits make one channel: in "#FF8000" the middle pair gives 8 * 16 + 0 = 128, and 128
      // / 255 is about 0.502.
      c[i] = (hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  return false;
}

// Takes exactly two numbers; anything else returns false and leaves out untouched.
bool ParseVec2(const nlohmann::json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = Vector2(j[0].get<float>(), j[1].get<float>());
  return true;
}

}  // namespace

// Built once and not changed afterwards, so pointers to its entries can be kept.
const std::vector<ShaderInfo>& Shader::All() {
  static const std::vector<ShaderInfo> shaders = MakeShaders();
  return shaders;
}

const ShaderInfo* Shader::Find(std::string_view name) {
  for (const auto& s : All())
    if (s.name == name) return &s;
  // Further names scene data gives shaders of the table: the same flags, the same program.
  static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
      {"Custom/Mobile-Diffuse-VertexColor", "VertexColor"},
      {"Custom/Mobile-Diffuse-VertexColor-Fast", "VertexColor"},
  };
  // The recursion ends after one step because the aliases point at names in the table. The entry
  // returned carries the table's name, not the alias.
  for (auto [alias, shader] : kAliases)
    if (alias == name) return Find(shader);
  return nullptr;
}

Material::Material() : Material("Diffuse") {}

Material::Material(std::string_view shaderName) { SetShader(shaderName); }

// The requested name is stored even when it is unknown, while info_ is pointed at the fallback, so
// it is not null after this call.
void Material::SetShader(std::string_view name) {
  shader_ = std::string(name);
  const ShaderInfo* info = Shader::Find(name);
  known_ = info != nullptr;
  if (!info) {
    LogWarningF("material '{}': unknown shader '{}', drawing it as magenta Unlit/Color", this->name, name);
    info = &FallbackShader();
  }
  info_ = info;
  ++version_;
}

Color Material::GetColor(std::string_view name) const {
  if (const Color* c = FindIn(colors_, name)) return *c;
  // An unset "_Color" reads as white, which leaves a multiplied tint unchanged; other unset
  // colours read as clear.
  return name == "_Color" ? Colors::white : Colors::clear;
}

void Material::SetColor(std::string_view name, const Color& c) {
  if (Color* v = FindIn(colors_, name))
    *v = c;
  else
    colors_.emplace_back(std::string(name), c);
  ++version_;
}

// An unset float reads as 0, the same as one set to 0; HasProperty tells the two apart.
float Material::GetFloat(std::string_view name) const {
  const float* f = FindIn(floats_, name);
  return f ? *f : 0.0f;
}

void Material::SetFloat(std::string_view name, float v) {
  if (float* f = FindIn(floats_, name))
    *f = v;
  else
    floats_.emplace_back(std::string(name), v);
  ++version_;
}

bool Material::HasProperty(std::string_view name) const {
  return FindIn(floats_, name) || FindIn(colors_, name) || FindTexture(name);
}

TextureProperty* Material::FindTexture(std::string_view name) {
  for (auto& t : textures_)
    if (t.name == name) return &t;
  return nullptr;
}

const TextureProperty* Material::FindTexture(std::string_view name) const {
  for (const auto& t : textures_)
    if (t.name == name) return &t;
  return nullptr;
}

// Finds the named slot or adds one with no texture, offset 0 and scale 1. The version goes up on
// each call because the caller writes through the returned reference. Use that reference at once,
// since adding another slot can move the list's storage.
TextureProperty& Material::TextureSlot(std::string_view name) {
  ++version_;
  if (TextureProperty* t = FindTexture(name)) return *t;
  textures_.push_back(TextureProperty{std::string(name), nullptr, {0, 0}, {1, 1}});
  return textures_.back();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const TextureProperty* t = FindTexture(name);
  return t ? t->texture : nullptr;
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) { TextureSlot(name).texture = std::move(t); }
Vector2 Material::GetTextureOffset(std::string_view name) const {
  const TextureProperty* t = FindTexture(name);
  return t ? t->offset : Vector2(0, 0);
}
void Material::SetTextureOffset(std::string_view name, const Vector2& v) { TextureSlot(name).offset = v; }
Vector2 Material::GetTextureScale(std::string_view name) const {
  const TextureProperty* t = FindTexture(name);
  return t ? t->scale : Vector2(1, 1);
}
void Material::SetTextureScale(std::string_view name, const Vector2& v) { TextureSlot(name).scale = v; }

// Returns a material whatever the text holds: a bad value is skipped and the rest still applies.
// Without a usable "shader" entry it stays on the default Diffuse.
std::shared_ptr<Material> Material::FromJson(std::string_view text, std::string name) {
  auto m = std::make_shared<Material>();
  m->name = name;
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogErrorF("material '{}': not a JSON object, using a plain Diffuse material", name);
    return m;
  }
  auto warn = [&](const std::string& key) { LogWarningF("material '{}': bad value for '{}', ignored", name, key); };
  if (j.contains("shader")) {
    if (j["shader"].is_string())
      m->SetShader(j["shader"].get<std::string>());
    else
      warn("shader");
  }
  // Scratch values shared by the sections below; they are read only after a parse succeeded, so a
  // leftover from an earlier key is not applied.
  Color c;
  Vector2 v;
  if (j.contains("color")) {
    if (ParseColor(j["color"], c))
      m->SetColor(c);
    else
      warn("color");
  }
  if (j.contains("mainTexture")) {
    if (j["mainTexture"].is_string())
      m->SetMainTexture(Assets::Get<Texture>(j["mainTexture"].get<std::string>()));
    else
      warn("mainTexture");
  }
  if (j.contains("mainTextureOffset")) {
    if (ParseVec2(j["mainTextureOffset"], v))
      m->SetMainTextureOffset(v);
    else
      warn("mainTextureOffset");
  }
  if (j.contains("mainTextureScale")) {
    if (ParseVec2(j["mainTextureScale"], v))
      m->SetMainTextureScale(v);
    else
      warn("mainTextureScale");
  }
  if (j.contains("textures") && j["textures"].is_object()) {
    for (auto& [key, t] : j["textures"].items()) {
      if (!t.is_object()) {
        warn("textures." + key);
        continue;
      }
      if (t.contains("texture") && t["texture"].is_string())
        m->SetTexture(key, Assets::Get<Texture>(t["texture"].get<std::string>()));
      // An offset or scale alone is enough to create the slot, which then has no texture.
      if (t.contains("offset") && ParseVec2(t["offset"], v)) m->SetTextureOffset(key, v);
      if (t.contains("scale") && ParseVec2(t["scale"], v)) m->SetTextureScale(key, v);
    }
  }
  if (j.contains("floats") && j["floats"].is_object()) {
    for (auto& [key, f] : j["floats"].items()) {
      if (f.is_number())
        m->SetFloat(key, f.get<float>());
      else
        warn("floats." + key);
    }
  }
  if (j.contains("colors") && j["colors"].is_object()) {
    for (auto& [key, col] : j["colors"].items()) {
      if (ParseColor(col, c))
        m->SetColor(key, c);
      else
        warn("colors." + key);
    }
  }
  if (j.contains("renderQueue")) {
    // Only integers pass: 3000 is accepted, while 3000.0 is a floating-point value in JSON and
    // gets the warning.
    if (j["renderQueue"].is_number_integer())
      m->SetRenderQueue(j["renderQueue"].get<int>());
    else
      warn("renderQueue");
  }
  return m;
}

// A file that cannot be read gives null, whereas one with broken JSON still gives a plain Diffuse
// material.
std::shared_ptr<Material> Material::Load(const std::string& name) {
  std::string path = Assets::Root() + "/materials/" + name + ".json";
  std::string text;
  if (!ReadWholeFile(path, text)) {
    LogErrorF("material '{}': no file {}", name, path);
    return nullptr;
  }
  return FromJson(text, name);
}

}  // namespace tf

namespace tf {
namespace {
// The constant exists for its initializer, which registers the loader during static
// initialisation, with no explicit call needed.
const bool kMaterialLoaderRegistered = [] {
  Assets::RegisterLoader<Material>([](std::string_view name) -> std::shared_ptr<Asset> {
    return Material::Load(std::string(name));
  });
  return true;
}();
}  // namespace
}  // namespace tf
