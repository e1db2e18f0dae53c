/*
 * Paints textures described in JSON. FromJson runs a recipe once on a dry canvas to check its keys
 * and learn its size and modes, then returns a deferred texture whose generator runs the same
 * recipe with pixels, through the disk cache. Shapes are painted in list order, each reading its
 * keys before handing the canvas a pixel box and a coverage function, or blending pixels itself.
 * Coordinates are pixels with y growing downwards. Errors travel as exceptions: the checking pass
 * logs them and gives a magenta texture, while the painting pass returns no bytes, which the
 * texture also shows as magenta.
 */
#include "engine/render/TextureRecipe.h"

#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/platform/FontFiles.h"
#include "engine/core/Prefetch.h"
#include "engine/scene/Asset.h"
#include "engine/ui/LabelFit.h"

#include <nlohmann/json.hpp>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tf::TextureRecipe {

namespace {

using nlohmann::json;

const std::string kDejaVu = FontFiles::SystemFile(false);
const std::string kDejaVuBold = FontFiles::SystemFile(true);
constexpr float kPi = 3.14159265358979f;

// A recipe error: the message names the shape and the key.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Gives -1 for a character that is no hex digit, so ReadColor can end every bad string in the same
// error.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts three or four numbers, or six or eight hex digits with an optional '#'; a missing alpha
// stays 1. Numbers are taken as fractions, not bytes, and are not clamped here. "#FF8000" gives 1,
// 128 / 255 (about 0.5), 0 and alpha 1.
Color ReadColor(const json& j, const char* what) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) throw RecipeError(std::string(what) + ": colour parts must be numbers");
      c[i] = j[i].get<float>();
    }
    return Color(c[0], c[1], c[2], c[3]);
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() == 6 || s.size() == 8) {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = Hex(s[i * 2]), lo = Hex(s[i * 2 + 1]);
        // The loop runs on after a bad digit; the value stored for it is dropped because ok is
        // false.
        if (hi < 0 || lo < 0) ok = false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return Color(c[0], c[1], c[2], c[3]);
    }
  }
  throw RecipeError(std::string(what) + ": not a colour");
}

// The default covers an absent key only: a key that is present with the wrong type throws even
// when it is optional.
float ReadFloat(const json& shape, const char* key, float def, bool required = false) {
  auto it = shape.find(key);
  if (it == shape.end()) {
    if (required) throw RecipeError(std::string("missing '") + key + "'");
    return def;
  }
  if (!it->is_number()) throw RecipeError(std::string("'") + key + "' must be a number");
  return it->get<float>();
}

Vector2 ReadVec2(const json& shape, const char* key) {
  auto it = shape.find(key);
  if (it == shape.end()) throw RecipeError(std::string("missing '") + key + "'");
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw RecipeError(std::string("'") + key + "' must be [x, y]");
  return Vector2((*it)[0].get<float>(), (*it)[1].get<float>());
}

Vector4 ReadRect(const json& shape, const char* key) {
  auto it = shape.find(key);
  if (it == shape.end()) throw RecipeError(std::string("missing '") + key + "'");
  if (!it->is_array() || it->size() != 4) throw RecipeError(std::string("'") + key + "' must be [x, y, w, h]");
  float v[4];
  for (int i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) throw RecipeError(std::string("'") + key + "' must hold numbers");
    v[i] = (*it)[i].get<float>();
  }
  return Vector4(v[0], v[1], v[2], v[3]);
}

Color ShapeColor(const json& shape) {
  auto it = shape.find("color");
  return it == shape.end() ? Colors::white : ReadColor(*it, "color");
}

// The canvas the shapes paint on, in straight (not premultiplied) alpha.
// A dry canvas holds no pixels: shapes read and check their keys on it and paint nothing, so a
// recipe is checked when it loads and painted only when its pixels are wanted.
class Canvas {
 public:
  // A dry canvas keeps its width and height but has an empty px_, so whatever indexes px_ must
  // test dry_ first.
  Canvas(int w, int h, const Color& fill, bool dry = false)
      : w_(w), h_(h), dry_(dry), px_(dry ? 0 : static_cast<size_t>(w) * h, fill) {}
  int width() const { return w_; }
  int height() const { return h_; }
  bool dry() const { return dry_; }

  // Puts the colour over what is already there, weighted by its alpha times the coverage.
  void Blend(int x, int y, const Color& c, float coverage) {
    if (dry_ || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Color& d = px_[static_cast<size_t>(y) * w_ + x];
    // White at coverage 0.5 over opaque black gives alpha 1 and grey 0.5. Over a clear pixel it
    // gives alpha 0.5, and the division by outA restores full white, so soft edges take no tint
    // from the clear background.
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    Vector3 rgb = (Vector3(c) * a + Vector3(d) * d.a * (1 - a)) / outA;
    d = Color(rgb, outA);
  }

  // Runs `coverage(px, py)` over the pixel box [x0, x1) x [y0, y1) (clipped), at pixel centres.
  template <typename F>
  void Paint(float x0, float y0, float x1, float y1, const Color& c, F coverage) {
    if (dry_) return;
    // Rounding outwards takes in partly touched pixels: 1.2 to 3.5 visits 1, 2 and 3. Pixels
    // outside the box are not asked for their coverage, so callers add a margin for the soft edge.
    // A box wholly off the canvas leaves the loops empty.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        float cov = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        if (cov > 0) Blend(x, y, c, cov);
      }
  }

  // Colours become bytes only here, so overlapping shapes blend in floats and rounding does not
  // add up. Parts outside 0 to 1 are clamped at this point.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i)
      for (int k = 0; k < 4; ++k)
        out[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(px_[i][k], 0.0f, 1.0f) * 255.0f));
    return out;
  }

 private:
  int w_, h_;
  bool dry_;
  std::vector<Color> px_;
};

// Takes a signed distance in pixels, negative inside the shape, and makes a ramp one pixel wide
// across the edge: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. Shapes thus reach half a pixel past
// their outline, within the one pixel margin of the boxes.
float EdgeCoverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Projects p onto the line and clamps to the ends, which is what rounds the ends of painted lines.
// For a (0, 0), b (10, 0) and p (13, 4), t is 1.3, clamped to 1, and the distance is 5. When a
// equals b, t is 0 and the distance is to that point, with no division by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

void PaintRect(Canvas& cv, const json& s) {
  Vector4 r = ReadRect(s, "rect");
  float radius = std::max(0.0f, ReadFloat(s, "radius", 0));
  Vector2 half(r.z * 0.5f, r.w * 0.5f);
  Vector2 centre(r.x + half.x, r.y + half.y);
  // A corner cannot be rounder than half the shorter side: a 40x20 rectangle with radius 50 uses
  // 10 and gets half circles for ends.
  radius = std::min(radius, std::min(half.x, half.y));
  // ShapeColor is evaluated before Paint is entered, so a bad colour throws on a dry canvas too.
  cv.Paint(r.x - 1, r.y - 1, r.x + r.z + 1, r.y + r.w + 1, ShapeColor(s), [&](float x, float y) {
    // Signed distance to a rounded box: the length term measures outside the inner box, the min
    // term inside it. At the centre of a 40x20 rectangle with radius 4, q is (-16, -6), giving -6
    // - 4 = -10, the distance to the nearest side.
    Vector2 q = glm::abs(Vector2(x, y) - centre) - (half - Vector2(radius));
    float d = glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    return EdgeCoverage(d);
  });
}

void PaintCircle(Canvas& cv, const json& s) {
  Vector2 c = ReadVec2(s, "center");
  float r = ReadFloat(s, "radius", 0, true);
  cv.Paint(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1, ShapeColor(s),
           [&](float x, float y) { return EdgeCoverage(glm::length(Vector2(x, y) - c) - r); });
}

// Paints a full ring, or an arc with round ends once 'from' or 'to' is given. Angles are degrees
// from +x, and because y grows downwards they turn clockwise on screen.
void PaintRing(Canvas& cv, const json& s) {
  Vector2 c = ReadVec2(s, "center");
  float r = ReadFloat(s, "radius", 0, true);
  float halfW = std::max(0.0f, ReadFloat(s, "width", 2)) * 0.5f;
  bool arc = s.contains("from") || s.contains("to");
  float from = ReadFloat(s, "from", 0), to = ReadFloat(s, "to", 360);
  // Brings the sweep into the range above 0 up to 360. From 350 to 20 is -330 and becomes 30; from
  // 0 to 360 leaves 0 and becomes a whole turn, as do equal angles.
  float sweep = std::fmod(to - from, 360.0f);
  if (sweep <= 0) sweep += 360.0f;
  Vector2 e0 = c + r * Vector2(std::cos(from * kPi / 180), std::sin(from * kPi / 180));
  Vector2 e1 = c + r * Vector2(std::cos(to * kPi / 180), std::sin(to * kPi / 180));
  float outer = r + halfW + 1;
  cv.Paint(c.x - outer, c.y - outer, c.x + outer, c.y + outer, ShapeColor(s), [&](float x, float y) {
    Vector2 p(x, y);
    // Distance from the middle line of the band, less half its width, so the band is painted on
    // both sides of the radius.
    float band = std::fabs(glm::length(p - c) - r) - halfW;
    if (!arc) return EdgeCoverage(band);
    float angle = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
    // Measures the pixel's angle onwards from 'from'. With an arc from 350 to 20, a pixel at 10
    // gives -340, then 20, which is within the sweep of 30.
    float along = std::fmod(angle - from, 360.0f);
    if (along < 0) along += 360.0f;
    // Outside the sweep the band is put out of reach; taking the minimum with a disc at each end
    // point then adds the round ends.
    float d = along <= sweep ? band : 1e9f;
    d = std::min(d, glm::length(p - e0) - halfW);
    d = std::min(d, glm::length(p - e1) - halfW);
    return EdgeCoverage(d);
  });
}

void PaintLine(Canvas& cv, const json& s) {
  Vector2 a = ReadVec2(s, "from"), b = ReadVec2(s, "to");
  // A width of 0 still leaves a faint line, since EdgeCoverage gives 0.5 at distance 0.
  float halfW = std::max(0.0f, ReadFloat(s, "width", 2)) * 0.5f;
  Vector2 mn = glm::min(a, b) - Vector2(halfW + 1), mx = glm::max(a, b) + Vector2(halfW + 1);
  cv.Paint(mn.x, mn.y, mx.x, mx.y, ShapeColor(s),
           [&](float x, float y) { return EdgeCoverage(SegmentDistance(Vector2(x, y), a, b) - halfW); });
}

// Fills by the even-odd rule, so where the outline overlaps itself an area covered twice becomes a
// hole. The last point joins the first without being repeated.
void PaintPolygon(Canvas& cv, const json& s) {
  auto it = s.find("points");
  if (it == s.end() || !it->is_array() || it->size() < 3) throw RecipeError("'points' needs at least three [x, y]");
  std::vector<Vector2> pts;
  for (const json& p : *it) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      throw RecipeError("'points' must hold [x, y] pairs");
    pts.emplace_back(p[0].get<float>(), p[1].get<float>());
  }
  Vector2 mn = pts[0], mx = pts[0];
  for (const Vector2& p : pts) mn = glm::min(mn, p), mx = glm::max(mx, p);
  auto inside = [&](float x, float y) {
    bool in = false;
    // Starting j at the last point makes the closing edge the first one tested.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vector2 &pi = pts[i], &pj = pts[j];
      // Comparing both ends with the same strict test counts a vertex shared by two edges
      // consistently, and skips level edges, so the divisor below cannot be 0.
      if ((pi.y > y) != (pj.y > y) && x < (pj.x - pi.x) * (y - pi.y) / (pj.y - pi.y) + pi.x) in = !in;
    }
    return in;
  };
  // 4 x 4 samples a pixel smooth the edges.
  cv.Paint(mn.x - 1, mn.y - 1, mx.x + 1, mx.y + 1, ShapeColor(s), [&](float x, float y) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
      for (int sx = 0; sx < 4; ++sx)
        if (inside(x - 0.5f + (sx + 0.5f) / 4, y - 0.5f + (sy + 0.5f) / 4)) ++hits;
    return static_cast<float>(hits) / 16.0f;
  });
}

// A vertical gradient runs from 'from' at the top to 'to' at the bottom, the opposite way to
// TextureGen::Gradient. Alpha is blended along with the colour, so a gradient can fade out over
// earlier shapes.
void PaintGradient(Canvas& cv, const json& s) {
  Vector4 r = ReadRect(s, "rect");
  if (!s.contains("from") || !s.contains("to")) throw RecipeError("a gradient needs 'from' and 'to' colours");
  Color from = ReadColor(s["from"], "from"), to = ReadColor(s["to"], "to");
  // A value of the wrong type makes the JSON library throw, which FromJson reports like a
  // RecipeError.
  bool vertical = s.value("vertical", true);
  if (cv.dry()) return;
  int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  int x1 = std::min(cv.width(), static_cast<int>(std::ceil(r.x + r.z)));
  int y1 = std::min(cv.height(), static_cast<int>(std::ceil(r.y + r.w)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // A rectangle 4 pixels high from y = 0 gives t = 0.125, 0.375, 0.625 and 0.875. The floor of
      // 1 keeps an empty side from dividing by zero.
      float t = vertical ? (static_cast<float>(y) + 0.5f - r.y) / std::max(1.0f, r.w)
                         : (static_cast<float>(x) + 0.5f - r.x) / std::max(1.0f, r.z);
      t = std::clamp(t, 0.0f, 1.0f);
      cv.Blend(x, y, from + (to - from) * t, 1);
    }
}

// Turns UTF-8 into code points for the font calls. A byte that cannot start a character, or a
// sequence cut off by the end of the text, becomes '?' and moves on by one byte, so decoding picks
// up again at the next valid start.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask drops the length bits of the first byte: for two bytes it is 0x1F. C3 A9 gives 3,
    // then 3 * 64 + 41 = 233, the letter é.
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::vector<unsigned char> out;
  // Opening at the end lets tellg give the size. A file that fails to open or read gives an empty
  // buffer, which PaintText takes as an unreadable font.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return out;
  out.resize(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) out.clear();
  return out;
}

// Read once, by whichever thread paints text first (a static's first use is thread-safe).
const std::vector<unsigned char>& FontFile(bool bold) {
  // The bytes stay in memory until the program ends, which stb_truetype needs because
  // stbtt_fontinfo points into them.
  static const std::vector<unsigned char> files[2] = {ReadAll(kDejaVu), ReadAll(kDejaVuBold)};
  return files[bold ? 1 : 0];
}

// What the painted text depends on besides the recipe: the two font files, by size and time.
const std::string& FontStamp() {
  // Worked out once, so the stamp stays the same for the whole run, like the font bytes. A missing
  // file puts zeros in its place instead of throwing.
  static const std::string stamp = [] {
    std::string out;
    for (const std::string* file : {&kDejaVu, &kDejaVuBold}) {
      const std::string& path = *file;
      std::error_code ec;
      auto size = std::filesystem::file_size(path, ec);
      auto time = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
      out += std::string(path) + ":" + std::to_string(ec ? 0 : size) + ":" + std::to_string(ec ? 0 : time) + ";";
    }
    return out;
  }();
  return stamp;
}

// Paints text centred on a point, sized by the height of its capitals instead of the em. Keys are
// checked before the dry return; the font is opened only when painting.
void PaintText(Canvas& cv, const json& s) {
  if (!s.contains("text") || !s["text"].is_string()) throw RecipeError("a text needs 'text'");
  const std::string text = s["text"].get<std::string>();
  Vector2 centre = ReadVec2(s, "center");
  float capHeight = ReadFloat(s, "height", 0, true);
  const float maxWidth = s.contains("maxWidth") ? ReadFloat(s, "maxWidth", 0, true) : 0.0f;
  // Without 'minHeight' the floor equals the full height, which leaves wrapping but no shrinking.
  const float minHeight = s.contains("minHeight") ? ReadFloat(s, "minHeight", 0, true) : capHeight;
  bool bold = s.value("bold", true);
  Color color = ShapeColor(s);
  if (cv.dry()) return;  // a missing system font shows as a magenta texture when painted
  const auto& ttf = FontFile(bold);
  stbtt_fontinfo font;
  if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    throw RecipeError("the text font cannot be read");
  int bx0, by0, bx1, by1;
  // The top of 'H' in font units stands for the cap height. If it is 1400 units, a height of 35
  // pixels gives a scale of 0.025.
  const float cap = stbtt_GetCodepointBox(&font, 'H', &bx0, &by0, &bx1, &by1) ? static_cast<float>(by1) : 1400.0f;
  // Width from the advances and kerning of one line at a cap height.
  auto lineWidth = [&font, cap](std::string_view line, float height) {
    std::vector<uint32_t> cps = DecodeUtf8(std::string(line));
    const float scale = height / std::max(1.0f, cap);
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&font, static_cast<int>(cps[i]), &adv, &lsb);
      width += static_cast<float>(adv) * scale;
      if (i + 1 < cps.size())
        width += static_cast<float>(
                     stbtt_GetCodepointKernAdvance(&font, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1]))) *
                 scale;
    }
    return width;
  };
  // A text with a maxWidth keeps to it: smaller, and at minHeight on lines between words.
  const FittedLabel fit = FitLabel(text, capHeight, minHeight, maxWidth, lineWidth);
  capHeight = fit.size;
  const float scale = capHeight / std::max(1.0f, cap);
  const float lineStep = capHeight * 1.45f;
  for (size_t li = 0; li < fit.lines.size(); ++li) {
    std::vector<uint32_t> cps = DecodeUtf8(fit.lines[li]);
    // lineWidth adds the same advances and kerning as the pen below; the two must stay in step or
    // lines drift off centre.
    float penX = centre.x - lineWidth(fit.lines[li], capHeight) * 0.5f;
    // Below the centre is larger y, so half a cap height down puts the capitals around it, and
    // lines spread evenly about the middle. Two lines at height 20 are 29 apart, with baselines at
    // -4.5 and +24.5 from the centre.
    float baseline = centre.y + capHeight * 0.5f +
                     (static_cast<float>(li) - static_cast<float>(fit.lines.size() - 1) * 0.5f) * lineStep;
    for (size_t i = 0; i < cps.size(); ++i) {
      int cp = static_cast<int>(cps[i]);
      // The fraction of the pen position goes to the rasteriser and the whole part to the blit:
      // 12.3 draws with a shift of 0.3 at pixel 12 plus xoff. Snapping to whole pixels would make
      // the letter spacing uneven.
      float shiftX = penX - std::floor(penX), shiftY = baseline - std::floor(baseline);
      int gw = 0, gh = 0, xoff = 0, yoff = 0;
      unsigned char* bitmap =
          stbtt_GetCodepointBitmapSubpixel(&font, scale, scale, shiftX, shiftY, cp, &gw, &gh, &xoff, &yoff);
      // A glyph without an outline, such as a space, has no bitmap but still moves the pen.
      if (bitmap) {
        int ox = static_cast<int>(std::floor(penX)) + xoff, oy = static_cast<int>(std::floor(baseline)) + yoff;
        for (int y = 0; y < gh; ++y)
          for (int x = 0; x < gw; ++x) {
            unsigned char v = bitmap[y * gw + x];
            if (v) cv.Blend(ox + x, oy + y, color, static_cast<float>(v) / 255.0f);
          }
        stbtt_FreeBitmap(bitmap, nullptr);
      }
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&font, cp, &adv, &lsb);
      penX += static_cast<float>(adv) * scale;
      if (i + 1 < cps.size())
        penX += static_cast<float>(stbtt_GetCodepointKernAdvance(&font, cp, static_cast<int>(cps[i + 1]))) * scale;
    }
  }
}

std::shared_ptr<Texture> Magenta(const std::string& name) {
  auto t = std::make_shared<Texture>(16, 16, Color(1, 0, 1, 1));
  t->name = name;
  return t;
}

// What a recipe paints: its size, modes and (unless dry) pixels. Throws RecipeError with the
// shape's number in `index`.
struct Painted {
  // These sizes hold for a recipe without a 'size'.
  int width = 64, height = 64;
  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Bilinear;
  std::vector<uint8_t> pixels;
};

// Serves both the checking and the painting pass, so they agree on the size that the deferred
// texture expects. The index counts shapes from 1 and, when one throws, is left on it for the
// caller's message.
Painted PaintRecipe(const json& doc, bool dry, size_t& index) {
  Painted out;
  if (auto it = doc.find("size"); it != doc.end()) {
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer())
      throw RecipeError("'size' must be [width, height] in whole pixels");
    // Sizes outside 1 to 2048 are clamped, not refused; the shapes keep their pixel coordinates
    // and are cut off at the canvas edge.
    out.width = std::clamp((*it)[0].get<int>(), 1, 2048);
    out.height = std::clamp((*it)[1].get<int>(), 1, 2048);
  }
  Color background = doc.contains("background") ? ReadColor(doc["background"], "background") : Colors::clear;
  Canvas cv(out.width, out.height, background, dry);
  if (auto it = doc.find("shapes"); it != doc.end()) {
    if (!it->is_array()) throw RecipeError("'shapes' must be a list");
    for (const json& s : *it) {
      ++index;
      if (!s.is_object() || !s.contains("type") || !s["type"].is_string()) throw RecipeError("a shape needs a 'type'");
      std::string type = s["type"].get<std::string>();
      if (type == "rect") PaintRect(cv, s);
      else if (type == "circle") PaintCircle(cv, s);
      else if (type == "ring") PaintRing(cv, s);
      else if (type == "line") PaintLine(cv, s);
      else if (type == "polygon") PaintPolygon(cv, s);
      else if (type == "gradient") PaintGradient(cv, s);
      else if (type == "text") PaintText(cv, s);
      else throw RecipeError("unknown shape type '" + type + "'");
    }
  }
  // Back to 0, so an error in the modes below is not blamed on the last shape.
  index = 0;
  std::string wrap = doc.value("wrap", std::string("repeat"));
  std::string filter = doc.value("filter", std::string("bilinear"));
  if (wrap != "repeat" && wrap != "clamp") throw RecipeError("'wrap' is repeat or clamp");
  if (filter != "bilinear" && filter != "point") throw RecipeError("'filter' is bilinear or point");
  out.wrap = wrap == "clamp" ? TextureWrap::Clamp : TextureWrap::Repeat;
  out.filter = filter == "point" ? TextureFilter::Point : TextureFilter::Bilinear;
  if (!dry) out.pixels = cv.Bytes();
  return out;
}

// Bump when painting changes what a recipe looks like, so cached pictures are made again.
constexpr const char* kPainterVersion = "texture-recipe 1";

}  // namespace

// Gives the finished bytes, or none on any error. It logs nothing and lets no standard exception
// out, as it can run on a worker thread.
std::vector<uint8_t> Paint(std::string_view text) {
  // The flags make a syntax error return a discarded value instead of throwing, and allow comments
  // in the recipe.
  json doc = json::parse(text, nullptr, false, true);
  size_t index = 0;
  try {
    if (!doc.is_discarded() && doc.is_object()) return PaintRecipe(doc, false, index).pixels;
  } catch (const std::exception&) {
  }
  return {};
}

// Gives a texture even for a bad recipe: errors are logged and a small magenta one takes its
// place.
std::shared_ptr<Texture> FromJson(std::string_view text, const std::string& name) {
  json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    LogErrorF("texture recipe '{}': not a JSON object", name);
    return Magenta(name);
  }
  size_t index = 0;
  try {
    // Every key is checked now; the pixels wait until something reads them.
    Painted checked = PaintRecipe(doc, true, index);
    // The closure owns a copy of the text, because the view passed in may be gone by the time the
    // pixels are made.
    auto make = [recipe = std::string(text)] {
      // The key covers the painter version, the fonts and the full text, so a change in any of
      // them leads to a new cache entry.
      uint64_t key = DiskCache::Key({kPainterVersion, FontStamp(), recipe});
      return DiskCache::ReadOrMake("textures", key, [&recipe] { return Paint(recipe); });
    };
    auto tex = Texture::Deferred(checked.width, checked.height, std::move(make), name);
    tex->wrapMode = checked.wrap;
    tex->filterMode = checked.filter;
    // The queued work refers to the pending pixels, not the texture; if a reader comes first, the
    // pixels are made then.
    if (auto work = tex->PixelWork()) Prefetch::Queue(std::move(work));
    return tex;
  } catch (const std::exception& e) {
    // An index of 0 means that the error lies in the recipe's own keys, not in a shape.
    if (index > 0)
      LogErrorF("texture recipe '{}': shape {}: {}", name, index, e.what());
    else
      LogErrorF("texture recipe '{}': {}", name, e.what());
    return Magenta(name);
  }
}

std::shared_ptr<Texture> Load(const std::string& name) {
  std::string path = Assets::Root() + "/textures/" + name + ".json";
  std::string text;
  if (!ReadWholeFile(path, text)) {
    // Null is kept for a recipe that does not exist, which lets the loader try the generated
    // names. A file that exists but cannot be read goes on to FromJson.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
  }
  return FromJson(text, name);
}

}  // namespace tf::TextureRecipe
