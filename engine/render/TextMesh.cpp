/*
 * Lays out text as textured quads and caches the result. size(), bounds() and CollectDraws() each
 * call Rebuild first, which returns at once while the key of layout fields is unchanged. A rebuild
 * fits the text to maxWidth, splits it into lines, places glyphs in atlas pixels and scales them
 * to local units, with one mesh and material per atlas page. Colour and sortingOrder are applied
 * in CollectDraws, so changing them costs no rebuild.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Font.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/Utf8.h"

#include <fmt/format.h>

namespace tf {

void TextMesh::Fields(FieldTable<TextMesh>& t) {
  t.Add("text", &TextMesh::text);
  t.Add("font", &TextMesh::font);
  t.Add("bold", &TextMesh::bold);
  t.Add("fontSize", &TextMesh::fontSize);
  t.Add("characterSize", &TextMesh::characterSize);
  t.Add("lineSpacing", &TextMesh::lineSpacing);
  t.Add("maxWidth", &TextMesh::maxWidth);
  t.Add("minCharacterSize", &TextMesh::minCharacterSize);
  t.AddEnum("anchor", &TextMesh::anchor,
            {{"UpperLeft", TextAnchor::UpperLeft},
             {"UpperCenter", TextAnchor::UpperCenter},
             {"UpperRight", TextAnchor::UpperRight},
             {"MiddleLeft", TextAnchor::MiddleLeft},
             {"MiddleCenter", TextAnchor::MiddleCenter},
             {"MiddleRight", TextAnchor::MiddleRight},
             {"LowerLeft", TextAnchor::LowerLeft},
             {"LowerCenter", TextAnchor::LowerCenter},
             {"LowerRight", TextAnchor::LowerRight}});
  t.AddEnum("alignment", &TextMesh::alignment,
            {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  t.Add("color", &TextMesh::color);
  t.Add("sortingOrder", &TextMesh::sortingOrder);
}

// Every field that affects layout has to be in here, or changing it would leave the old geometry
// on show. The font is told apart by address.
std::string TextMesh::Key() const {
  return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", text, static_cast<const void*>(font.get()), bold, fontSize,
                     characterSize, lineSpacing, static_cast<int>(anchor), static_cast<int>(alignment), maxWidth,
                     minCharacterSize);
}

void TextMesh::Rebuild() const {
  Built& b = *built_;
  std::string key = Key();
  if (key == b.key) return;
  b.key = key;
  // Reset before the font check, so with no font the size of the previous text is not reported.
  b.local = Bounds();
  b.size = Vector2(0);
  std::shared_ptr<Font> base = font ? font : Font::Default();
  // Keep the page materials (and their GPU copies) of the last build; only geometry changes.
  for (Page& p : b.pages)
    if (p.mesh) p.mesh->Clear();
  if (!base) return;
  const Font& f = base->Styled(bold ? FontStyle::Bold : FontStyle::Normal);
  // At least 1, since size is a divisor below.
  int px = std::clamp(fontSize, 1, 512);
  auto size = static_cast<float>(px);
  // A line kept to maxWidth: a smaller character size, and at its floor lines between words.
  float charSize = characterSize;
  std::string fitted;
  const std::string* shownText = &text;
  if (maxWidth > 0 && characterSize > 0) {
    // Width grows in proportion to character size: 200 pixels at font size 50 and cs 0.5 make 200
    // * 0.5 / 50 = 2 units.
    auto widthAt = [&f, size](std::string_view line, float cs) { return f.MeasureText(line, size).x * cs / size; };
    // With minCharacterSize at 0 the floor equals characterSize, leaving no room to shrink.
    FittedLabel fit = FitLabel(text, characterSize, minCharacterSize > 0 ? minCharacterSize : characterSize, maxWidth,
                               widthAt);
    charSize = fit.size;
    if (fit.lines.size() > 1) {
      for (size_t i = 0; i < fit.lines.size(); ++i) fitted += (i ? "\n" : "") + fit.lines[i];
      shownText = &fitted;
    }
  }
  const std::string& shown = *shownText;
  // At characterSize 1 and size 64, a glyph 32 pixels high comes out 0.5 units high; a larger
  // fontSize adds detail, not height.
  float unit = charSize / size;  // world units per atlas pixel
  FontAtlas& atlas = f.Atlas(px);
  std::vector<TextLine> lines = f.WrapLines(shown, size, 0);
  float lineH = f.LineHeight(size) * lineSpacing;
  float widest = 0;
  for (const TextLine& l : lines) widest = std::max(widest, l.width);
  // Empty text still takes the height of one line.
  float blockH = lineH * static_cast<float>(std::max<size_t>(1, lines.size()));
  // Relies on anchors being numbered row by row from the upper left: 7 gives column 1 and row 2,
  // lower centre.
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  float left = col == 0 ? 0 : col == 1 ? -widest * 0.5f : -widest;
  // For the lower row the top sits at blockH, which puts the block's bottom at y 0.
  float top = row == 0 ? 0 : row == 1 ? blockH * 0.5f : blockH;  // y up, in pixels

  struct Geo {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
  };
  std::vector<Geo> geo;
  for (size_t li = 0; li < lines.size(); ++li) {
    const TextLine& line = lines[li];
    // Alignment works inside the widest line, whatever the anchor: with widest 100 and a line of
    // 60, Center indents by 20.
    float x = left + (alignment == TextAlignment::Left     ? 0
                      : alignment == TextAlignment::Center ? (widest - line.width) * 0.5f
                                                           : widest - line.width);
    float baseline = top - f.Ascent(size) - lineH * static_cast<float>(li);
    std::string_view sv(shown);
    sv = sv.substr(line.begin, line.end - line.begin);
    char32_t prev = 0;
    for (size_t pos = 0; pos < sv.size();) {
      char32_t cp = DecodeUtf8(sv, pos);
      // Skipped before prev is set, so kerning joins the glyphs on either side.
      if (cp == '\r') continue;
      if (prev) x += f.Kerning(prev, cp, size);
      const AtlasGlyph& g = atlas.Get(cp);
      // A glyph without ink, such as a space, adds no quad but still advances x below.
      if (g.page >= 0 && g.width > 0 && g.height > 0) {
        // Glyphs are grouped by page because each page's mesh is drawn with one texture.
        if (geo.size() <= static_cast<size_t>(g.page)) geo.resize(g.page + 1);
        Geo& out = geo[g.page];
        const Texture& page = *atlas.pages()[g.page];
        Rect uv = page.PixelRectToUV(static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.width),
                                     static_cast<float>(g.height));
        float gx0 = (x + g.xOffset) * unit, gx1 = gx0 + g.width * unit;
        float gy1 = (baseline - g.yOffset) * unit, gy0 = gy1 - g.height * unit;
        auto i = static_cast<uint32_t>(out.v.size());
        out.v.insert(out.v.end(), {Vector3(gx0, gy0, 0), Vector3(gx0, gy1, 0), Vector3(gx1, gy1, 0), Vector3(gx1, gy0, 0)});
        out.uv.insert(out.uv.end(), {Vector2(uv.x, uv.y), Vector2(uv.x, uv.yMax()), Vector2(uv.xMax(), uv.yMax()),
                                     Vector2(uv.xMax(), uv.y)});
        out.t.insert(out.t.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
      }
      x += f.Advance(cp, size);
      prev = cp;
    }
  }
  // The block's box, not just the ink: layout code wants stable sizes as digits change.
  b.local = Bounds::FromMinMax(Vector3(left * unit, (top - blockH) * unit, 0), Vector3((left + widest) * unit, top * unit, 0));
  b.size = Vector2(widest * unit, blockH * unit);
  // Never shrinks: pages the new text does not use keep a cleared mesh, which CollectDraws skips.
  if (b.pages.size() < geo.size()) b.pages.resize(geo.size());
  for (size_t p = 0; p < geo.size(); ++p) {
    Page& page = b.pages[p];
    if (!page.mesh) {
      page.mesh = std::make_shared<Mesh>();
      page.mesh->name = "text";
    }
    if (!page.material) page.material = std::make_shared<Material>("Transparent/Unlit");
    // Set on each build, since a kept material may still show the atlas of another font or size.
    page.material->SetMainTexture(atlas.pages()[p]);
    std::vector<Vector3> n(geo[p].v.size(), Vec3::back);
    page.mesh->SetVertices(std::move(geo[p].v));
    page.mesh->SetNormals(std::move(n));
    page.mesh->SetUV(std::move(geo[p].uv));
    page.mesh->SetTriangles(std::move(geo[p].t));
  }
}

Vector2 TextMesh::size() const {
  Rebuild();
  return built_->size;
}

Bounds TextMesh::bounds() const {
  Rebuild();
  return TransformBounds(built_->local, transform().localToWorldMatrix());
}

void TextMesh::CollectDraws(const RenderView&, std::vector<DrawItem>& out) {
  Rebuild();
  const Matrix4& model = transform().localToWorldMatrix();
  for (Page& p : built_->pages) {
    if (!p.mesh || p.mesh->triangles().empty()) continue;
    if (p.material->color() != color) p.material->SetColor(color);
    // Materials set on the renderer replace the page material, and each page is then drawn once
    // per non-null material.
    if (!sharedMaterials.empty()) {
      AddMaterialDraws(p.mesh.get(), model, out);
      continue;
    }
    DrawItem item;
    item.mesh = p.mesh.get();
    item.material = p.material.get();
    item.model = model;
    item.renderer = this;
    item.queue = p.material->renderQueue();
    item.sortingOrder = sortingOrder;
    item.mirrored = glm::determinant(glm::mat3(model)) < 0;
    out.push_back(item);
  }
}

TF_REGISTER_COMPONENT(TextMesh);

}  // namespace tf
