// Contrast as a player sees it, measured from drawn pixels: the WCAG 2.1 contrast ratio between
// a named scene element and what is actually behind it. The cameras draw the frame as it is,
// with the element's renderers (its own and its children's) switched off, and with them in a
// marker colour; the element's pixels are those where the marker shows, inside its screen
// rectangle; the commonest colour at those pixels in the first two pictures is its colour and
// the colour behind it. Text wants 4.5:1,
// controls and progress fills 3:1. Needs the GL backend (pictures drawn on the offscreen
// driver); only 3D elements are measured (the immediate-mode GUI is not drawn again).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace tf::test {

constexpr double kTextContrast = 4.5;
constexpr double kControlContrast = 3.0;

// WCAG 2.1 relative luminance of an sRGB colour (channels 0 to 1).
inline double RelativeLuminance(const Color& c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
inline double ContrastRatio(const Color& a, const Color& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A rectangle of a picture in pixels, origin top-left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ElementContrast {
  bool measured = false;  // the element has pixels of its own on the screen
  double ratio = 1;
  Color element{0, 0, 0, 1};
  Color behind{0, 0, 0, 1};
  int pixels = 0;  // pixels that changed with the element switched off
  PixelRect rect;
};

// The element's enabled renderers: its own, and its children's unless `ownOnly` (a button face
// without its icon and caption).
inline std::vector<Renderer*> ElementRenderers(GameObject& element, bool ownOnly = false) {
  std::vector<Renderer*> out;
  std::vector<Renderer*> all = ownOnly ? element.GetComponents<Renderer>() : element.GetComponentsInChildren<Renderer>(false);
  for (Renderer* r : all)
    if (r->enabled()) out.push_back(r);
  return out;
}

// The screen rectangle of the element's renderers' bounds seen through the camera.
inline PixelRect ElementRect(const Camera& camera, GameObject& element, int pictureWidth, int pictureHeight,
                             bool ownOnly = false) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Renderer* r : ElementRenderers(element, ownOnly)) {
    const Bounds b = r->bounds();
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                           i & 4 ? b.max().z : b.min().z);
      const Vector3 s = camera.WorldToScreenPoint(corner);
      x0 = std::min(x0, s.x);
      x1 = std::max(x1, s.x);
      y0 = std::min(y0, s.y);
      y1 = std::max(y1, s.y);
    }
  }
  PixelRect rect;
  if (x1 < x0) return rect;
  // Screen points have their origin bottom-left; pictures top-left.
  rect.x = std::clamp(static_cast<int>(std::floor(x0)), 0, pictureWidth);
  rect.width = std::clamp(static_cast<int>(std::ceil(x1)), 0, pictureWidth) - rect.x;
  const int top = pictureHeight - static_cast<int>(std::ceil(y1));
  const int bottom = pictureHeight - static_cast<int>(std::floor(y0));
  rect.y = std::clamp(top, 0, pictureHeight);
  rect.height = std::clamp(bottom, 0, pictureHeight) - rect.y;
  return rect;
}

namespace contrast_detail {

inline uint32_t Key(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }

inline Color Commonest(const std::map<uint32_t, int>& counts) {
  uint32_t best = 0;
  int most = -1;
  for (const auto& [key, n] : counts)
    if (n > most) {
      most = n;
      best = key;
    }
  return Color(((best >> 16) & 255) / 255.0f, ((best >> 8) & 255) / 255.0f, (best & 255) / 255.0f, 1);
}

// Turns renderers magenta for one drawing and puts their colours back.
class Marking {
 public:
  explicit Marking(const std::vector<Renderer*>& renderers) {
    const Color magenta(1, 0, 1, 1);
    for (Renderer* r : renderers) {
      if (auto* text = dynamic_cast<TextMesh*>(r)) {
        texts_.push_back({text, text->color});
        text->color = Color(magenta.r, magenta.g, magenta.b, text->color.a);
        continue;
      }
      if (auto* quad = dynamic_cast<QuadRenderer*>(r); quad && quad->sharedMaterials.empty()) {
        quads_.push_back({quad, quad->color});
        quad->color = Color(magenta.r, magenta.g, magenta.b, quad->color.a);
        continue;
      }
      for (const std::shared_ptr<Material>& m : r->sharedMaterials)
        if (m) {
          materials_.push_back({m, m->color()});
          m->SetColor(Color(magenta.r, magenta.g, magenta.b, m->color().a));
        }
    }
  }
  void Restore() {
    for (auto& [t, c] : texts_) t->color = c;
    for (auto& [q, c] : quads_) q->color = c;
    // Backwards: a material shared by two renderers gets its first colour back last.
    for (auto it = materials_.rbegin(); it != materials_.rend(); ++it) it->first->SetColor(it->second);
    texts_.clear();
    quads_.clear();
    materials_.clear();
  }

 private:
  std::vector<std::pair<TextMesh*, Color>> texts_;
  std::vector<std::pair<QuadRenderer*, Color>> quads_;
  std::vector<std::pair<std::shared_ptr<Material>, Color>> materials_;
};

}  // namespace contrast_detail

// Measures `element` as the cameras of `world` draw it now, seen through `camera`.
inline ElementContrast MeasureContrast(World& world, RenderModule& render, const Camera& camera, GameObject& element,
                                       bool ownOnly = false) {
  ElementContrast result;
  std::vector<Renderer*> mine = ElementRenderers(element, ownOnly);
  std::vector<uint8_t> with, without, marked;
  int w = 0, h = 0;
  // The cameras alone, drawn now (also while the world draws only on request).
  const bool onRequest = render.drawOnRequest();
  auto draw = [&](std::vector<uint8_t>& into) {
    render.SetDrawOnRequest(false);
    render.Render(world);
    render.SetDrawOnRequest(onRequest);
    return render.ReadPixels(into, w, h);
  };
  // The frame as it is, and without the element: the element's colour and what is behind it.
  if (!draw(with)) return result;
  for (Renderer* r : mine) r->SetEnabled(false);
  draw(without);
  for (Renderer* r : mine) r->SetEnabled(true);
  // Where the element shows: drawn in a marker colour among everything else, the pixels that
  // differ from the frame without it. (Its own colour may equal what is behind it: white text
  // on white changes no pixel; and what lies in front of it hides it.)
  contrast_detail::Marking marking(mine);
  draw(marked);
  marking.Restore();
  render.Render(world);  // the frame as it was, for whatever reads it next

  result.rect = ElementRect(camera, element, w, h, ownOnly);
  std::map<uint32_t, int> own, behind;
  for (int y = result.rect.y; y < result.rect.y + result.rect.height; ++y)
    for (int x = result.rect.x; x < result.rect.x + result.rect.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      const uint8_t* m = &marked[i];
      const uint8_t* e = &without[i];
      if (std::abs(m[0] - e[0]) + std::abs(m[1] - e[1]) + std::abs(m[2] - e[2]) <= 24) continue;
      ++own[contrast_detail::Key(&with[i])];
      ++behind[contrast_detail::Key(&without[i])];
      ++result.pixels;
    }
  if (result.pixels == 0) return result;
  result.measured = true;
  result.element = contrast_detail::Commonest(own);
  result.behind = contrast_detail::Commonest(behind);
  result.ratio = ContrastRatio(result.element, result.behind);
  return result;
}

inline std::string Describe(const ElementContrast& c) {
  auto hex = [](const Color& k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(k.r * 255)), int(std::lround(k.g * 255)),
                  int(std::lround(k.b * 255)));
    return std::string(buf);
  };
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.2f:1 (%s on %s, %d pixels in %dx%d at %d,%d)", c.ratio, hex(c.element).c_str(),
                hex(c.behind).c_str(), c.pixels, c.rect.width, c.rect.height, c.rect.x, c.rect.y);
  return buf;
}

}  // namespace tf::test
