/*
 * Lays out text in canvas units, then draws it as textured quads in pixels. PlaceText picks the
 * face, breaks the lines and gives each an x and a baseline; DrawText walks those lines glyph by
 * glyph, converting positions through scale and offset. A null font in the placement means there
 * is nothing to draw.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Utf8.h"

#include <cmath>

namespace tf {

const std::vector<std::pair<std::string, TextAnchor>>& TextAnchorNames() {
  static const std::vector<std::pair<std::string, TextAnchor>> names = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
  return names;
}

TextPlacement PlaceText(std::string_view text, const TextSettings& s, const Rect& rect) {
  TextPlacement out;
  std::shared_ptr<Font> font = s.font ? s.font : Font::Default();
  if (!font || s.fontSize <= 0) return out;
  const Font& face = font->Styled(s.fontStyle);
  out.font = &face;
  float lineHeight = face.LineHeight(s.fontSize) * s.lineSpacing;
  // 0 turns wrapping off, so a rect with no width is raised to a tiny one to keep wrapping on.
  auto lines = face.WrapLines(text, s.fontSize, s.wordWrap ? std::max(rect.width, 1e-3f) : 0);
  out.height = lines.size() * lineHeight;
  // Relies on the anchors being numbered from 0 row by row, left to right: 7 is column 1, row 2,
  // so lower centre.
  int column = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  float top = rect.y;
  // Text taller than the rect makes this offset negative and spills equally above and below.
  if (row == 1) top = rect.y + (rect.height - out.height) * 0.5f;
  if (row == 2) top = rect.yMax() - out.height;
  // The line gap (and any extra spacing) is shared above and below the glyphs.
  float lead = (lineHeight - face.Ascent(s.fontSize) - face.Descent(s.fontSize)) * 0.5f;
  out.lines.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    PlacedLine p;
    p.begin = lines[i].begin;
    p.end = lines[i].end;
    p.width = lines[i].width;
    p.x = rect.x;
    if (column == 1) p.x = rect.x + (rect.width - p.width) * 0.5f;
    if (column == 2) p.x = rect.xMax() - p.width;
    // With line height 20, ascent 14 and descent 4, lead is 1 and the first baseline lies 15 below
    // top.
    p.baseline = top + i * lineHeight + lead + face.Ascent(s.fontSize);
    out.lines.push_back(p);
  }
  return out;
}

void DrawText(Draw2D& list, std::string_view text, const TextSettings& s, const Rect& rect, const Vector2& scale,
              const Vector2& offset, const Color& color) {
  if (text.empty() || color.a <= 0) return;
  TextPlacement placed = PlaceText(text, s, rect);
  if (!placed.font) return;
  const Font& face = *placed.font;
  // The y scale may be negative, so its size is used: font size 14 at scale 1.5 rasterizes at 21
  // pixels.
  int pixelSize = static_cast<int>(std::lround(s.fontSize * std::fabs(scale.y)));
  if (pixelSize < 1) return;
  FontAtlas& atlas = face.Atlas(pixelSize);
  int currentPage = -1;
  for (const PlacedLine& line : placed.lines) {
    float pen = line.x;
    // Rounded once per line, so all its glyphs sit on the same pixel row.
    float baseline = std::round(offset.y + scale.y * line.baseline);
    char32_t prev = 0;
    for (size_t pos = line.begin; pos < line.end;) {
      // Advances pos past the character; the loop has no step of its own.
      char32_t cp = DecodeUtf8(text, pos);
      if (cp == '\r') continue;
      if (prev) pen += face.Kerning(prev, cp, s.fontSize);
      prev = cp;
      const AtlasGlyph& g = atlas.Get(cp);
      // A glyph without a page draws nothing but still moves the pen below.
      if (g.page >= 0) {
        // Switches texture only when the page changes.
        if (g.page != currentPage) {
          list.SetTexture(atlas.pages()[g.page]);
          currentPage = g.page;
        }
        const Texture& page = *atlas.pages()[g.page];
        // Only the drawn position is rounded; pen stays exact, so rounding errors do not add up
        // along the line.
        float x = std::round(offset.x + scale.x * pen + g.xOffset);
        float y = baseline + g.yOffset;
        list.AddQuad(Rect(x, y, static_cast<float>(g.width), static_cast<float>(g.height)), color,
                     page.PixelRectToUV(static_cast<float>(g.x), static_cast<float>(g.y),
                                        static_cast<float>(g.width), static_cast<float>(g.height)));
      }
      // Uses the canvas font size rather than pixelSize, keeping the pen in the same units as the
      // placed line.
      pen += face.Advance(cp, s.fontSize);
    }
  }
}

}  // namespace tf
