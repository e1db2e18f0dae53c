// A TrueType font asset: measurement (advances, kerning, line metrics, word wrap) straight from
// the font file, so it works headless; and glyph atlases per pixel size (tf::Texture pages,
// white with coverage in alpha) that the text drawer fills on demand.
// Sizes are em sizes in pixels: fontSize 16 maps the font's em square to 16 units, as a font
// size does in CSS. Text is UTF-8; '\n' breaks lines ('\r' is ignored); a code point the font
// lacks draws as the font's missing-glyph box.
// Assets::Get<Font>(name) loads assets/fonts/<name>.ttf, else the system font folder
// (engine/platform/FontFiles.h), so "DejaVuSans" and "DejaVuSans-Bold" are always there. Bold text of font "X" uses font
// "X-Bold" when such a file exists, else X itself.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tf {

class Texture;

enum class FontStyle { Normal, Bold };

// One wrapped line: bytes [begin, end) of the measured text, and its advance width. A line
// broken at spaces leaves those spaces out of both.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
};

// Where one glyph's bitmap is in an atlas. page -1: nothing to draw (blank glyphs).
struct AtlasGlyph {
  int page = -1;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, from its top-left
  float xOffset = 0, yOffset = 0;           // bitmap top-left from the pen on the baseline, y down
};

class Font;

// The glyph bitmaps of one font at one pixel size, packed row by row into fixed-size pages.
// Pages never change size, so texture coordinates handed out stay valid; a full page starts
// another. A glyph gets its place on first use, from its outline's box alone; its bitmap is
// drawn when its page's pixels are first read (the GL upload, a picture): a page is a deferred
// texture that draws every glyph placed on it so far, and glyphs placed after that are drawn
// into it at once. Headless runs never read a page, so text costs them no rasterizing.
class FontAtlas {
 public:
  FontAtlas(const Font& font, int pixelSize);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  const AtlasGlyph& Get(char32_t codepoint);
  int pixelSize() const { return pixelSize_; }
  int pageSize() const { return pageSize_; }
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

 private:
  struct PendingPage;
  AtlasGlyph Rasterize(char32_t codepoint);
  void DrawGlyph(Texture& page, int glyph, int x, int y, int w, int h) const;
  const Font& font_;
  int pixelSize_;
  float scale_;
  int pageSize_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<std::shared_ptr<PendingPage>> pending_;  // per page: glyphs placed, not yet drawn
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
};

class Font : public Asset {
 public:
  // The font data must stay whole; a buffer stb_truetype cannot read gives null (logged).
  static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttf, std::string name);
  static std::shared_ptr<Font> LoadFile(const std::string& path, std::string name);
  // The file a font name loads from ("" when there is none).
  static std::string FindFontFile(std::string_view name);
  // DejaVuSans (null, logged, only if the system font is missing).
  static std::shared_ptr<Font> Default();

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() override;

  // --- metrics at em size `size`
  float Ascent(float size) const;    // top of the line to the baseline
  float Descent(float size) const;   // baseline to the bottom of the line (positive)
  float LineHeight(float size) const;  // ascent + descent + line gap
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  bool HasGlyph(char32_t codepoint) const;

  // Width of the widest line (no wrapping).
  float MeasureWidth(std::string_view text, float size) const;
  // Widest line and total height (lines x line height); empty text is one empty line.
  Vector2 MeasureText(std::string_view text, float size, float maxWidth = 0) const;
  // Lines of text wrapped at spaces into maxWidth (<= 0: only at '\n'). A word wider than the
  // width is broken between characters; a line always holds at least one character.
  std::vector<TextLine> WrapLines(std::string_view text, float size, float maxWidth) const;
  // Height of the text wrapped into width (at least one line).
  float CalcHeight(std::string_view text, float size, float width) const;

  // The bold face of this font (itself when there is none).
  const Font& Styled(FontStyle style) const;

  // The atlas for a pixel size (clamped to 1..512). The most recently used atlases are kept.
  FontAtlas& Atlas(int pixelSize) const;
  size_t atlasCount() const { return atlases_.size(); }
  static constexpr size_t kMaxAtlases = 24;

  // stb_truetype's font record (opaque here to keep stb out of the header).
  const void* info() const { return info_.get(); }
  int GlyphIndex(char32_t codepoint) const;
  float Scale(float size) const;
  void ReleaseUnused() override;

 private:
  struct Metrics {
    int glyph = 0;
    int advance = 0;  // font units
  };
  Font() = default;
  const Metrics& MetricsOf(char32_t codepoint) const;
  int KernUnits(int leftGlyph, int rightGlyph) const;

  std::vector<uint8_t> data_;
  std::shared_ptr<void> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  mutable std::unordered_map<char32_t, Metrics> metrics_;
  mutable std::unordered_map<uint64_t, int> kerning_;
  mutable std::map<int, std::unique_ptr<FontAtlas>> atlases_;
  mutable std::map<int, uint64_t> atlasUse_;
  mutable uint64_t useClock_ = 0;
  mutable bool boldResolved_ = false;
  mutable std::shared_ptr<Font> bold_;
};

}  // namespace tf
