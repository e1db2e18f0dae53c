/*
 * Checks how a material takes its state from JSON text or from setters, and how its shader name
 * picks the table row that decides lighting, fog, blending and the default queue. Values go in
 * through one route and are read back through the getters, including getters for properties that
 * were not set. The fixture empties the log before each test, because many expectations look for a
 * fragment of a warning or error, or for no line at all.
 */
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureGen.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
};

TEST_F(MaterialTest, ReadsEveryKeyOfAMaterialFile) {
  auto m = Material::FromJson(R"({
      "shader": "Blend2", "color": "#ff800040", "mainTexture": "Checker",
      "mainTextureOffset": [0.25, 0.5], "mainTextureScale": [2, 3],
      "textures": {"_MainTex2": {"texture": "Noise", "offset": [0.5, 0]}},
      "floats": {"_BlendValue": 0.75}, "colors": {"_TintColor": [0.1, 0.2, 0.3]},
      "renderQueue": 2100})",
                              "Mixed");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "Mixed");
  EXPECT_EQ(m->shader(), "Blend2");
  EXPECT_TRUE(m->shaderInfo().blend2);
  // Colour strings run red, green, blue, alpha: in #ff800040 the green byte is 0x80 = 128 and the
  // alpha byte 0x40 = 64, each divided by 255.
  EXPECT_NEAR(m->color().g, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(m->color().a, 64 / 255.0f, 1e-6f);
  ASSERT_TRUE(m->mainTexture());
  EXPECT_EQ(m->mainTexture()->width(), 256);
  EXPECT_EQ(m->mainTextureOffset(), Vector2(0.25f, 0.5f));
  EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
  EXPECT_TRUE(m->GetTexture("_MainTex2"));
  EXPECT_EQ(m->GetTextureOffset("_MainTex2"), Vector2(0.5f, 0));
  // The entry for _MainTex2 gives an offset but no scale, so the scale reads as (1, 1).
  EXPECT_EQ(m->GetTextureScale("_MainTex2"), Vector2(1, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_BlendValue"), 0.75f);
  // The file lists three numbers for this colour; the missing alpha becomes 1.
  EXPECT_EQ(m->GetColor("_TintColor"), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(m->renderQueue(), 2100);
}

TEST_F(MaterialTest, BadValuesAreReportedAndSkipped) {
  auto m = Material::FromJson(R"({"shader": "Unlit/Color", "color": "orange", "floats": {"_X": "big"}})", "Bad");
  // A value that cannot be read leaves the property as if the file had not named it: the colour
  // stays at its default and _X does not exist. The warning carries the key's path.
  EXPECT_EQ(m->color(), Colors::white);
  EXPECT_FALSE(m->HasProperty("_X"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'color'"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "floats._X"));
  // Text that does not parse still gives a material, on the default shader, while a name that Load
  // cannot find gives null.
  auto broken = Material::FromJson("{not json", "Broken");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->shader(), "Diffuse");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Broken"));
  EXPECT_EQ(Material::Load("NoSuchMaterialAnywhere"), nullptr);
}

TEST_F(MaterialTest, UnknownShaderKeepsItsNameButDrawsAsUnlitColor) {
  Material m("Fancy/Glow");
  EXPECT_EQ(m.shader(), "Fancy/Glow");
  // shaderInfo() alone cannot tell this fallback from a material that asked for Unlit/Color;
  // shaderKnown() can.
  EXPECT_FALSE(m.shaderKnown());
  EXPECT_EQ(m.shaderInfo().name, "Unlit/Color");
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Fancy/Glow"));
}

TEST_F(MaterialTest, ShaderTableQueuesAndBlending) {
  // Queue and blending are separate columns: Unlit/Texture blends by alpha yet stays in the
  // geometry queue, so neither follows from the other.
  struct Case {
    const char* name;
    int queue;
    BlendMode blend;
    bool lit;
  } cases[] = {
      {"Unlit/Color", kGeometryQueue, BlendMode::Opaque, false},
      {"Unlit/Texture", kGeometryQueue, BlendMode::Alpha, false},
      {"Diffuse", kGeometryQueue, BlendMode::Opaque, true},
      {"VertexColor", kGeometryQueue, BlendMode::Opaque, true},
      {"VertexColor/NoFog", kGeometryQueue, BlendMode::Opaque, true},
      {"Transparent/Diffuse", kTransparentQueue, BlendMode::Alpha, true},
      {"Transparent/Unlit", kTransparentQueue, BlendMode::Alpha, false},
      {"Additive", kTransparentQueue, BlendMode::Additive, false},
      {"Blend2", kGeometryQueue, BlendMode::Opaque, true},
  };
  for (const Case& c : cases) {
    const ShaderInfo* s = Shader::Find(c.name);
    // Fatal, because the next lines dereference the row.
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->renderQueue, c.queue) << c.name;
    EXPECT_EQ(s->blend, c.blend) << c.name;
    EXPECT_EQ(s->lit, c.lit) << c.name;
  }
  EXPECT_FALSE(Shader::Find("VertexColor/NoFog")->fog);
  EXPECT_TRUE(Shader::Find("VertexColor")->fog);
}

// The toy shop swaps renderers drawn with either vertex-colour name to the no-fog shader, so
// the names must stay as written while drawing as VertexColor.
TEST_F(MaterialTest, VertexColorAliasesDrawAsVertexColorAndKeepTheirNames) {
  const ShaderInfo& plain = *Shader::Find("VertexColor");
  for (const char* alias : {"Custom/Mobile-Diffuse-VertexColor", "Custom/Mobile-Diffuse-VertexColor-Fast"}) {
    SCOPED_TRACE(alias);
    // Emptied for each alias, so that the check for an empty log below speaks of this one alone.
    Log::Clear();
    auto m = Material::FromJson(std::string(R"({"shader": ")") + alias + R"(", "color": "#80c0ff", "mainTexture": "Checker"})",
                                "Roof");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), alias);
    EXPECT_TRUE(m->shaderKnown());
    // Compares addresses, so a second row with equal fields would fail.
    EXPECT_EQ(&m->shaderInfo(), &plain) << "one program for all three names";
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty log.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front().text;

    // The swap: by name, to the no-fog shader; only fog changes.
    if (m->shader() == "Custom/Mobile-Diffuse-VertexColor" || m->shader() == "Custom/Mobile-Diffuse-VertexColor-Fast")
      m->SetShader("VertexColor/NoFog");
    // Fetched after SetShader, since the material now points at another row; `plain` still refers
    // to the VertexColor row.
    const ShaderInfo& swapped = m->shaderInfo();
    EXPECT_FALSE(swapped.fog);
    EXPECT_TRUE(plain.fog);
    EXPECT_EQ(swapped.lit, plain.lit);
    EXPECT_EQ(swapped.textured, plain.textured);
    EXPECT_EQ(swapped.vertexColor, plain.vertexColor);
    EXPECT_EQ(swapped.blend, plain.blend);
    EXPECT_EQ(swapped.blend2, plain.blend2);
    EXPECT_EQ(swapped.zWrite, plain.zWrite);
    EXPECT_EQ(m->renderQueue(), plain.renderQueue);
    EXPECT_NEAR(m->color().g, 192 / 255.0f, 1e-6f) << "the material's own values stay";
    EXPECT_TRUE(m->mainTexture());
  }
}

TEST_F(MaterialTest, PropertiesDefaultAndOverwrite) {
  Material m("Diffuse");
  EXPECT_EQ(m.color(), Colors::white);
  // An unset colour reads as clear under an arbitrary name, unlike color(), which starts out
  // white.
  EXPECT_EQ(m.GetColor("_Other"), Colors::clear);
  EXPECT_EQ(m.GetFloat("_BlendValue"), 0);
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
  uint64_t v = m.version();
  m.SetTextureOffset("_MainTex", {0.5f, 0});
  // The second call must replace the first entry under _MainTex, which is why textures() holds one
  // element below.
  m.SetTextureOffset("_MainTex", {0.1f, 0.2f});
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.1f, 0.2f));
  EXPECT_EQ(m.textures().size(), 1u);
  // Only growth is required, not a step for each setter call.
  EXPECT_GT(m.version(), v);
  m.SetRenderQueue(3100);
  EXPECT_EQ(m.renderQueue(), 3100);
  // -1 drops the override of 3100, and the queue of the Diffuse shader shows through again.
  m.SetRenderQueue(-1);
  EXPECT_EQ(m.renderQueue(), kGeometryQueue);
}

}  // namespace
}  // namespace tf
