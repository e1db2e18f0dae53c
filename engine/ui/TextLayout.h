// Placing text in a rectangle (alignment, wrapping, line spacing) and turning it into glyph
// quads on a Draw2D list. Shared by the immediate-mode labels and the canvas Text component.
// Layout happens in layout units (the caller's GUI or canvas units, y down from the rectangle's
// top); drawing maps them to pixels with screen = offset + scale * point and rasterizes the
// glyphs at fontSize * |scale.y| pixels, so scaled text stays sharp. Glyph quads are snapped
// to whole pixels. Lines overflow the rectangle freely (clipping is the caller's scissor).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/Font.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tf {

class Draw2D;

// The nine anchor points of a rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Name pairs for field tables and skins ("UpperLeft" ... "LowerRight").
const std::vector<std::pair<std::string, TextAnchor>>& TextAnchorNames();

struct TextSettings {
  std::shared_ptr<Font> font;  // null: Font::Default()
  float fontSize = 16;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  float lineSpacing = 1;  // multiplies the font's line height
};

struct PlacedLine {
  size_t begin = 0, end = 0;  // bytes of the text
  float x = 0;                // left edge of the line
  float baseline = 0;
  float width = 0;
};

struct TextPlacement {
  const Font* font = nullptr;  // the styled face actually used; null when no font is available
  std::vector<PlacedLine> lines;
  float height = 0;  // lines x line height
};

TextPlacement PlaceText(std::string_view text, const TextSettings& settings, const Rect& rect);

// Appends glyph quads to `list`; leaves the list's texture set to the last atlas page used and
// its scissor untouched.
void DrawText(Draw2D& list, std::string_view text, const TextSettings& settings, const Rect& rect,
              const Vector2& scale, const Vector2& offset, const Color& color);

}  // namespace tf
