// Textures made from data rather than files: solid colours, gradients, checkers, tileable value
// noise, and a strip of the digits 0-9 rasterized from a TrueType font (GlyphStrip.cpp).
// Games use them for placeholder art and counters; the digit strip is drawn by offsetting a
// material's texture: digit d is u in [d / 10, (d + 1) / 10], so scale (0.1, 1) and offset
// (d / 10, 0) show one digit.
// Assets::Get<Texture>(name) loads assets/textures/<name>.png when the file exists, else a
// recipe assets/textures/<name>.json (TextureRecipe.h) when that exists, else one of these
// generated names: "White", "Black", "Gray", "Clear", "Checker" (8x8 cells, 256 px,
// white and light gray), "Gradient" (white at the bottom to black at the top, 4x256),
// "Noise" (256 px, seed 1), "SoftDot" (64 px), "Digits" (DejaVu Sans Bold, 64 px cells, white on clear),
// "DigitsRegular" (DejaVu Sans), "DigitsOutlined" (as "Digits" with a 4 px dark grey outline, for
// digits that must read on light and dark backgrounds alike).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tf::TextureGen {

std::shared_ptr<Texture> Solid(const Color& color, int width = 4, int height = 4);
// Horizontal runs from `from` on the left to `to` on the right; vertical from `from` at the
// bottom to `to` at the top.
std::shared_ptr<Texture> Gradient(int width, int height, const Color& from, const Color& to, bool vertical = false);
// `cells` squares across and down (the top-left one is `a`).
std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
// Smooth value noise with `cells` lattice cells across, tiling seamlessly; the same seed gives
// the same pixels on every machine.
std::shared_ptr<Texture> Noise(int size, int cells, uint32_t seed, const Color& a = Colors::black,
                               const Color& b = Colors::white);

// A white disc fading to clear at its rim (smoothstep), for particles; clamped at the edges.
std::shared_ptr<Texture> SoftDot(int size = 64);

struct DigitStripDesc {
  int cellHeight = 64;     // pixels; cells are as wide as the widest digit plus padding
  std::string fontPath;    // empty: DejaVu Sans (Bold when bold)
  bool bold = true;
  Color color = Colors::white;
  Color background = Colors::clear;
  int outline = 0;  // pixels of outlineColor around each glyph (at most cellHeight / 8)
  Color outlineColor = Colors::black;
};
// Ten equal cells left to right showing 0..9, each digit centred. A font that cannot be read
// gives a magenta strip (logged) so the failure shows.
std::shared_ptr<Texture> DigitStrip(const DigitStripDesc& desc = {});

// The generated texture with one of the names above, or null.
std::shared_ptr<Texture> ByName(const std::string& name);

}  // namespace tf::TextureGen
