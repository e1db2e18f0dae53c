#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/platform/FontFiles.h"
#include "engine/render/Texture.h"
#include "engine/ui/Utf8.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tf {

namespace {

const stbtt_fontinfo& Info(const Font& f) { return *static_cast<const stbtt_fontinfo*>(f.info()); }

// Small sizes fit all of ASCII on one page; large ones spread over a few pages rather than
// holding megabytes per size (animated scales make many sizes for a moment).
int PageSizeFor(int pixelSize) {
  if (pixelSize <= 24) return 256;
  if (pixelSize <= 200) return 512;
  return 1024;
}

const bool kFontLoaderRegistered = [] {
  Assets::RegisterLoader<Font>([](std::string_view name) -> std::shared_ptr<Asset> {
    std::string path = Font::FindFontFile(name);
    if (path.empty()) return nullptr;
    return Font::LoadFile(path, std::string(name));
  });
  return true;
}();

}  // namespace

// ---------------------------------------------------------------- Font

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, std::string name) {
  std::shared_ptr<Font> font(new Font());
  font->name = std::move(name);
  font->data_ = std::move(ttf);
  auto info = std::shared_ptr<stbtt_fontinfo>(new stbtt_fontinfo{});
  int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(info.get(), font->data_.data(), offset)) {
    LogErrorF("font '{}': not a TrueType font", font->name);
    return nullptr;
  }
  stbtt_GetFontVMetrics(info.get(), &font->ascent_, &font->descent_, &font->lineGap_);
  font->info_ = std::move(info);
  return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string name) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    LogErrorF("font '{}': cannot open {}", name, path);
    return nullptr;
  }
  // In one read: a character at a time costs more than the rest of loading a font.
  std::vector<uint8_t> data(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) data.clear();
  return FromMemory(std::move(data), std::move(name));
}

std::string Font::FindFontFile(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return {};
  std::error_code ec;
  for (std::string dir : {Assets::Root() + "/fonts/", std::string(FontFiles::kSystemFolder)}) {
    for (const char* ext : {".ttf", ".otf"}) {
      std::string path = dir + std::string(name) + ext;
      if (std::filesystem::is_regular_file(path, ec)) return path;
    }
  }
  return {};
}

std::shared_ptr<Font> Font::Default() { return Assets::Get<Font>(FontFiles::kRegular); }

Font::~Font() = default;

float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&Info(*this), size); }
float Font::Ascent(float size) const { return ascent_ * Scale(size); }
float Font::Descent(float size) const { return -descent_ * Scale(size); }
float Font::LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * Scale(size); }

int Font::GlyphIndex(char32_t codepoint) const { return MetricsOf(codepoint).glyph; }

const Font::Metrics& Font::MetricsOf(char32_t codepoint) const {
  auto it = metrics_.find(codepoint);
  if (it != metrics_.end()) return it->second;
  Metrics m;
  m.glyph = stbtt_FindGlyphIndex(&Info(*this), static_cast<int>(codepoint));
  int lsb = 0;
  stbtt_GetGlyphHMetrics(&Info(*this), m.glyph, &m.advance, &lsb);
  return metrics_.emplace(codepoint, m).first->second;
}

bool Font::HasGlyph(char32_t codepoint) const { return MetricsOf(codepoint).glyph != 0; }

float Font::Advance(char32_t codepoint, float size) const { return MetricsOf(codepoint).advance * Scale(size); }

int Font::KernUnits(int leftGlyph, int rightGlyph) const {
  // stb looks pairs up in the font's tables on every call; text reuses the same few pairs.
  uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(leftGlyph)) << 32) | static_cast<uint32_t>(rightGlyph);
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  int k = stbtt_GetGlyphKernAdvance(&Info(*this), leftGlyph, rightGlyph);
  kerning_.emplace(key, k);
  return k;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  return KernUnits(MetricsOf(left).glyph, MetricsOf(right).glyph) * Scale(size);
}

namespace {

struct Ch {
  char32_t cp;
  size_t byte;
  float advance;
  float kern;  // kerning against the previous character of the paragraph
};

// Width of characters [a, b) set on one line (kerning inside the range only).
float RangeWidth(const std::vector<Ch>& c, size_t a, size_t b) {
  float w = 0;
  for (size_t i = a; i < b; ++i) w += c[i].advance + (i > a ? c[i].kern : 0);
  return w;
}

}  // namespace

std::vector<TextLine> Font::WrapLines(std::string_view text, float size, float maxWidth) const {
  std::vector<TextLine> lines;
  float scale = Scale(size);
  std::vector<Ch> chars;
  size_t pos = 0;
  while (true) {
    // One paragraph: up to the next '\n' or the end.
    chars.clear();
    size_t paragraphEnd = text.size();
    while (pos < text.size()) {
      size_t at = pos;
      char32_t cp = DecodeUtf8(text, pos);
      if (cp == '\n') {
        paragraphEnd = (at > 0 && text[at - 1] == '\r') ? at - 1 : at;
        break;
      }
      if (cp == '\r') continue;
      const Metrics& m = MetricsOf(cp);
      float kern = 0;
      if (!chars.empty())
        kern = KernUnits(MetricsOf(chars.back().cp).glyph, m.glyph) * scale;
      chars.push_back({cp, at, m.advance * scale, kern});
    }
    size_t n = chars.size();
    auto byteAt = [&](size_t i) { return i < n ? chars[i].byte : paragraphEnd; };
    size_t start = 0;
    if (n == 0) lines.push_back({paragraphEnd, paragraphEnd, 0});
    while (start < n) {
      if (maxWidth <= 0) {
        lines.push_back({byteAt(start), paragraphEnd, RangeWidth(chars, start, n)});
        break;
      }
      float width = 0;
      size_t i = start;
      size_t spaceRunBegin = start, breakNext = start;  // break candidate: line ends, next starts
      for (; i < n; ++i) {
        float w = chars[i].advance + (i > start ? chars[i].kern : 0);
        if (chars[i].cp == ' ') {
          // Spaces hang past the edge; they never force a break themselves.
          if (i == start || chars[i - 1].cp != ' ') spaceRunBegin = i;
          breakNext = i + 1;
          width += w;
          continue;
        }
        if (i > start && width + w > maxWidth) break;
        width += w;
      }
      if (i == n) {
        lines.push_back({byteAt(start), paragraphEnd, RangeWidth(chars, start, n)});
        break;
      }
      if (breakNext > start && spaceRunBegin > start) {
        lines.push_back({byteAt(start), byteAt(spaceRunBegin), RangeWidth(chars, start, spaceRunBegin)});
        start = breakNext;
      } else {
        lines.push_back({byteAt(start), byteAt(i), RangeWidth(chars, start, i)});
        start = i;
      }
    }
    if (pos >= text.size() && paragraphEnd == text.size()) break;
    if (pos >= text.size()) {
      // Text ends with '\n': one more, empty line.
      lines.push_back({text.size(), text.size(), 0});
      break;
    }
  }
  return lines;
}

float Font::MeasureWidth(std::string_view text, float size) const { return MeasureText(text, size).x; }

Vector2 Font::MeasureText(std::string_view text, float size, float maxWidth) const {
  auto lines = WrapLines(text, size, maxWidth);
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  return {w, lines.size() * LineHeight(size)};
}

float Font::CalcHeight(std::string_view text, float size, float width) const {
  return WrapLines(text, size, width).size() * LineHeight(size);
}

const Font& Font::Styled(FontStyle style) const {
  if (style == FontStyle::Normal) return *this;
  if (!boldResolved_) {
    boldResolved_ = true;
    std::string boldName = name + "-Bold";
    bold_ = Assets::Find<Font>(boldName);
    if (!bold_ && !FindFontFile(boldName).empty()) bold_ = Assets::Get<Font>(boldName);
  }
  return bold_ ? *bold_ : *this;
}

FontAtlas& Font::Atlas(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 1, 512);
  atlasUse_[pixelSize] = ++useClock_;
  auto it = atlases_.find(pixelSize);
  if (it != atlases_.end()) return *it->second;
  if (atlases_.size() >= kMaxAtlases) {
    // Drop the least recently used size (animated scales make many transient ones). Textures
    // already handed to this frame's draw list stay alive through their shared pointers.
    auto oldest = std::min_element(atlasUse_.begin(), atlasUse_.end(),
                                   [](auto& a, auto& b) { return a.second < b.second; });
    atlases_.erase(oldest->first);
    atlasUse_.erase(oldest);
  }
  return *atlases_.emplace(pixelSize, std::make_unique<FontAtlas>(*this, pixelSize)).first->second;
}

void Font::ReleaseUnused() {
  atlases_.clear();
  atlasUse_.clear();
}

// ---------------------------------------------------------------- FontAtlas

// What a page still has to draw when its pixels are first read. The page's pixel source holds
// it; the atlas clears `info` when it goes, after drawing the pages still in use elsewhere.
struct FontAtlas::PendingPage {
  struct Glyph {
    int glyph, x, y, w, h;
  };
  const stbtt_fontinfo* info = nullptr;
  float scale = 1;
  int size = 0;
  std::vector<Glyph> glyphs;
  bool drawn = false;

  // The page: white everywhere (coverage lives in alpha, so filtering never darkens edges),
  // clear but where the glyphs are.
  std::vector<uint8_t> Draw() {
    drawn = true;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    uint32_t white = 0;
    const uint8_t clearWhite[4] = {255, 255, 255, 0};
    std::memcpy(&white, clearWhite, 4);
    std::fill_n(reinterpret_cast<uint32_t*>(px.data()), static_cast<size_t>(size) * size, white);
    if (!info) return px;
    std::vector<unsigned char> coverage;
    for (const Glyph& g : glyphs) {
      coverage.assign(static_cast<size_t>(g.w) * g.h, 0);
      stbtt_MakeGlyphBitmap(info, coverage.data(), g.w, g.h, g.w, scale, scale, g.glyph);
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
          px[(static_cast<size_t>(g.y + y) * size + g.x + x) * 4 + 3] = coverage[static_cast<size_t>(y) * g.w + x];
    }
    glyphs.clear();
    return px;
  }
};

FontAtlas::FontAtlas(const Font& font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), scale_(font.Scale(static_cast<float>(pixelSize))),
      pageSize_(PageSizeFor(pixelSize)) {}

FontAtlas::~FontAtlas() {
  // A page someone still holds (this frame's draw list) keeps its glyphs: drawn now, while the
  // font is here. The rest go undrawn.
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].use_count() > 1 && !pending_[i]->drawn) pages_[i]->PreparePixels();
    pending_[i]->info = nullptr;
  }
}

const AtlasGlyph& FontAtlas::Get(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(codepoint, Rasterize(codepoint)).first->second;
}

void FontAtlas::DrawGlyph(Texture& page, int glyph, int x, int y, int w, int h) const {
  std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
  stbtt_MakeGlyphBitmap(&Info(font_), coverage.data(), w, h, w, scale_, scale_, glyph);
  auto& px = page.MutablePixels();
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      px[(static_cast<size_t>(y + row) * pageSize_ + x + col) * 4 + 3] = coverage[static_cast<size_t>(row) * w + col];
  page.Apply();
}

AtlasGlyph FontAtlas::Rasterize(char32_t codepoint) {
  const stbtt_fontinfo& info = Info(font_);
  int glyph = font_.GlyphIndex(codepoint);
  AtlasGlyph g;
  if (stbtt_IsGlyphEmpty(&info, glyph)) return g;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&info, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return g;
  if (w + 2 > pageSize_ || h + 2 > pageSize_) {
    LogWarningF("font '{}': glyph U+{:04X} at {} px does not fit an atlas page", font_.name,
                static_cast<uint32_t>(codepoint), pixelSize_);
    return g;
  }
  // Shelf packing with one pixel of clear border so bilinear sampling never bleeds.
  if (penX_ + w + 1 > pageSize_) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (pages_.empty() || penY_ + h + 1 > pageSize_) {
    auto pending = std::make_shared<PendingPage>();
    pending->info = &info;
    pending->scale = scale_;
    pending->size = pageSize_;
    // Drawn on the game thread only: a page is never queued for the prefetch workers, since its
    // list of glyphs grows as text is drawn.
    auto page = Texture::Deferred(pageSize_, pageSize_, [pending] { return pending->Draw(); },
                                  fmt::format("{}@{}#{}", font_.name, pixelSize_, pages_.size()));
    page->wrapMode = TextureWrap::Clamp;
    page->filterMode = TextureFilter::Bilinear;
    pages_.push_back(std::move(page));
    pending_.push_back(std::move(pending));
    penX_ = 1, penY_ = 1, rowHeight_ = 0;
  }
  PendingPage& pending = *pending_.back();
  if (pending.drawn)
    DrawGlyph(*pages_.back(), glyph, penX_, penY_, w, h);
  else
    pending.glyphs.push_back({glyph, penX_, penY_, w, h});
  g.page = static_cast<int>(pages_.size()) - 1;
  g.x = penX_;
  g.y = penY_;
  g.width = w;
  g.height = h;
  g.xOffset = static_cast<float>(x0);
  g.yOffset = static_cast<float>(y0);
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  return g;
}

}  // namespace tf
