// The digit strip texture, rasterized with stb_truetype straight from the font file (the UI
// module's fonts are not needed for ten fixed glyphs).
#include "engine/core/Log.h"
#include "engine/platform/FontFiles.h"
#include "engine/core/Prefetch.h"
#include "engine/render/TextureGen.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tf::TextureGen {

namespace {

const std::string kDejaVu = FontFiles::SystemFile(false);
const std::string kDejaVuBold = FontFiles::SystemFile(true);

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::vector<unsigned char> out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    if (std::fseek(f, 0, SEEK_END) == 0) {
      long size = std::ftell(f);
      std::rewind(f);
      if (size > 0) {
        out.resize(static_cast<size_t>(size));
        if (std::fread(out.data(), 1, out.size(), f) != out.size()) out.clear();
      }
    }
    std::fclose(f);
  }
  return out;
}

std::vector<uint8_t> PaintStrip(const std::vector<unsigned char>& ttf, const DigitStripDesc& desc, int width, int cellH,
                                int cellW, float scale, int radius);

}  // namespace

std::shared_ptr<Texture> DigitStrip(const DigitStripDesc& desc) {
  int cellH = std::clamp(desc.cellHeight, 4, 1024);
  std::string path = !desc.fontPath.empty() ? desc.fontPath : (desc.bold ? kDejaVuBold : kDejaVu);
  auto ttf = std::make_shared<const std::vector<unsigned char>>(ReadFile(path));
  stbtt_fontinfo font;
  if (ttf->empty() || !stbtt_InitFont(&font, ttf->data(), stbtt_GetFontOffsetForIndex(ttf->data(), 0))) {
    LogErrorF("digit strip: cannot read the font '{}'", path);
    auto t = std::make_shared<Texture>(cellH * 6, cellH, Color(1, 0, 1, 1));
    t->name = "Digits";
    return t;
  }
  // Digits fill about 80% of the cell height (from baseline to the top of the tallest digit).
  int x0, y0, x1, y1;
  float tallest = 0;
  int widestAdvance = 0;
  for (char d = '0'; d <= '9'; ++d) {
    int glyph = stbtt_FindGlyphIndex(&font, d);
    if (stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1)) tallest = std::max(tallest, static_cast<float>(y1));
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&font, glyph, &adv, &lsb);
    widestAdvance = std::max(widestAdvance, adv);
  }
  if (tallest <= 0) tallest = 1;
  float scale = 0.8f * static_cast<float>(cellH) / tallest;
  // The outline gets room of its own on both sides, so cells never touch.
  int radius = std::clamp(desc.outline, 0, cellH / 8);
  int cellW = static_cast<int>(std::ceil(widestAdvance * scale)) + std::max(2, cellH / 8) + 2 * radius;
  int width = cellW * 10;
  // The size is known now; the glyphs are drawn when the pixels are first wanted.
  auto tex = Texture::Deferred(width, cellH, [=] { return PaintStrip(*ttf, desc, width, cellH, cellW, scale, radius); },
                               "Digits");
  if (auto work = tex->PixelWork()) Prefetch::Queue(std::move(work));
  return tex;
}

namespace {

std::vector<uint8_t> PaintStrip(const std::vector<unsigned char>& ttf, const DigitStripDesc& desc, int width, int cellH,
                                int cellW, float scale, int radius) {
  stbtt_fontinfo font;
  stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
  auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  std::vector<uint8_t> px(static_cast<size_t>(width) * cellH * 4);
  const uint8_t fill[4] = {toByte(desc.background.r), toByte(desc.background.g), toByte(desc.background.b),
                           toByte(desc.background.a)};
  for (size_t i = 0; i < px.size(); i += 4) std::copy(fill, fill + 4, px.begin() + static_cast<std::ptrdiff_t>(i));
  float baseline = 0.9f * static_cast<float>(cellH);
  // Glyph coverage of the whole strip first, so an outline can grow around it.
  std::vector<float> ink(static_cast<size_t>(width) * cellH, 0.0f);
  std::vector<unsigned char> bitmap;
  for (int d = 0; d < 10; ++d) {
    int glyph = stbtt_FindGlyphIndex(&font, '0' + d);
    int bx0, by0, bx1, by1;
    stbtt_GetGlyphBitmapBox(&font, glyph, scale, scale, &bx0, &by0, &bx1, &by1);
    int gw = bx1 - bx0, gh = by1 - by0;
    if (gw <= 0 || gh <= 0) continue;
    bitmap.assign(static_cast<size_t>(gw) * gh, 0);
    stbtt_MakeGlyphBitmap(&font, bitmap.data(), gw, gh, gw, scale, scale, glyph);
    // Centre the ink box in the cell so every digit sits in the middle of its tenth.
    int left = d * cellW + (cellW - gw) / 2;
    int top = static_cast<int>(std::lround(baseline)) + by0;
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        int px0 = left + x, py0 = top + y;
        if (px0 < 0 || py0 < 0 || px0 >= width || py0 >= cellH) continue;
        ink[static_cast<size_t>(py0) * width + px0] = bitmap[static_cast<size_t>(y) * gw + x] / 255.0f;
      }
  }
  // The outline is the glyph coverage spread over a disc of its width (a max filter), so it
  // keeps the glyph's soft edge one radius further out.
  std::vector<float> rim;
  if (radius > 0) {
    rim.assign(ink.size(), 0.0f);
    for (int y = 0; y < cellH; ++y)
      for (int x = 0; x < width; ++x) {
        float best = 0;
        for (int dy = -radius; dy <= radius && best < 1; ++dy)
          for (int dx = -radius; dx <= radius; ++dx) {
            int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= width || sy >= cellH || dx * dx + dy * dy > radius * radius) continue;
            best = std::max(best, ink[static_cast<size_t>(sy) * width + sx]);
          }
        rim[static_cast<size_t>(y) * width + x] = best;
      }
  }
  // Coverage blends a colour over what is below (straight alpha): the background, then the
  // outline, then the glyph.
  auto over = [](uint8_t* p, const Color& c, float cov) {
    if (cov <= 0) return;
    Color bg(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    float a = c.a * cov;
    float outA = a + bg.a * (1 - a);
    Color out = outA > 0 ? (c * a + bg * bg.a * (1 - a)) / outA : Colors::clear;
    out.a = outA;
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(std::lround(Clamp01(out[k]) * 255.0f));
  };
  for (size_t i = 0; i < ink.size(); ++i) {
    uint8_t* p = &px[i * 4];
    if (!rim.empty()) over(p, desc.outlineColor, rim[i]);
    over(p, desc.color, ink[i]);
  }
  return px;
}

}  // namespace

}  // namespace tf::TextureGen
