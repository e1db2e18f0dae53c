/*
 * Computes RGBA buffers from formulas and wraps them as textures, and registers the loader behind
 * Assets::Get<Texture>. The pattern generators clamp their sizes before allocating, so their loops
 * and divisions have at least one pixel to work on, then write each pixel through Put and finish
 * in Texture::FromPixels. Noise draws its values from an integer hash instead of a random
 * generator with state. The loader falls back to ByName, which maps fixed names to generator
 * calls.
 */
#include "engine/render/TextureGen.h"
#include "engine/render/TextureRecipe.h"

#include "engine/scene/Asset.h"

#include <cmath>
#include <filesystem>

namespace tf::TextureGen {

namespace {

// Here i counts pixels, not bytes: pixel 3 fills bytes 12 to 15.
void Put(std::vector<uint8_t>& px, size_t i, const Color& c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  px[i * 4 + 0] = b(c.r);
  px[i * 4 + 1] = b(c.g);
  px[i * 4 + 2] = b(c.b);
  px[i * 4 + 3] = b(c.a);
}

// Integer hash (lowbias32), the same everywhere.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Gives the fixed random value of one lattice point, wrapped to the grid; cells must be at least
// 1.
float Lattice(int x, int y, int cells, uint32_t seed) {
  // The remainder keeps the sign in C++, hence the second step: with 8 cells, -1 becomes 7 and 8
  // becomes 0.
  x = ((x % cells) + cells) % cells;
  y = ((y % cells) + cells) % cells;
  uint32_t h = Hash(static_cast<uint32_t>(x) * 73856093U ^ static_cast<uint32_t>(y) * 19349663U ^ Hash(seed));
  // A float holds 24-bit integers exactly, so the result runs from 0 to 1 with both ends possible.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

std::shared_ptr<Texture> Solid(const Color& color, int width, int height) {
  return std::make_shared<Texture>(width, height, color);
}

std::shared_ptr<Texture> Gradient(int width, int height, const Color& from, const Color& to, bool vertical) {
  width = std::max(1, width);
  height = std::max(1, height);
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Texel centres, so both ends reach the end colours exactly.
      float t;
      // Row 0 is the top, so y is turned round: at height 256, row 255 gives t = 0 and row 0 gives
      // t = 1. A single row or column would divide by zero, so it takes `from`.
      if (vertical)
        t = height > 1 ? static_cast<float>(height - 1 - y) / (height - 1) : 0.0f;
      else
        t = width > 1 ? static_cast<float>(x) / (width - 1) : 0.0f;
      Put(px, static_cast<size_t>(y) * width + x, LerpColor(from, to, t));
    }
  return Texture::FromPixels(width, height, std::move(px));
}

std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b) {
  size = std::max(1, size);
  cells = std::clamp(cells, 1, size);
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division spreads uneven sizes over the cells: 10 pixels in 3 cells make widths of
      // 4, 3 and 3. At 256 pixels and 8 cells, x = 31 is in cell 0 and x = 32 in cell 1.
      int cx = x * cells / size, cy = y * cells / size;
      Put(px, static_cast<size_t>(y) * size + x, (cx + cy) % 2 == 0 ? a : b);
    }
  return Texture::FromPixels(size, size, std::move(px));
}

std::shared_ptr<Texture> Noise(int size, int cells, uint32_t seed, const Color& a, const Color& b) {
  size = std::max(1, size);
  cells = std::clamp(cells, 1, size);
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float fx = (static_cast<float>(x) + 0.5f) * cells / size, fy = (static_cast<float>(y) + 0.5f) * cells / size;
      int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
      float tx = fx - ix, ty = fy - iy;
      // Smoothstep flattens the slope at lattice points, which would otherwise show as creases
      // between cells.
      tx = tx * tx * (3 - 2 * tx);
      ty = ty * ty * (3 - 2 * ty);
      // In the last column ix + 1 equals cells and Lattice wraps it to 0, so the right edge blends
      // towards the left edge's values and the image tiles.
      float v0 = LerpUnclamped(Lattice(ix, iy, cells, seed), Lattice(ix + 1, iy, cells, seed), tx);
      float v1 = LerpUnclamped(Lattice(ix, iy + 1, cells, seed), Lattice(ix + 1, iy + 1, cells, seed), tx);
      Put(px, static_cast<size_t>(y) * size + x, LerpColor(a, b, LerpUnclamped(v0, v1, ty)));
    }
  return Texture::FromPixels(size, size, std::move(px));
}

std::shared_ptr<Texture> SoftDot(int size) {
  size = std::max(2, size);
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  float c = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distances are in radii, so 1 is the rim and the corners lie beyond it, where the clamp
      // makes alpha 0.
      float dx = (static_cast<float>(x) + 0.5f - c) / c, dy = (static_cast<float>(y) + 0.5f - c) / c;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = Clamp01(1.0f - d);
      // The colour stays white even where alpha is 0, so filtering cannot pull a dark fringe into
      // the rim.
      Put(px, static_cast<size_t>(y) * size + x, Color(1, 1, 1, a * a * (3 - 2 * a)));
    }
  auto t = Texture::FromPixels(size, size, std::move(px));
  t->wrapMode = TextureWrap::Clamp;
  return t;
}

// Names match exactly, case included, and each call builds a new texture.
std::shared_ptr<Texture> ByName(const std::string& name) {
  if (name == "White") return Solid(Colors::white);
  if (name == "Black") return Solid(Colors::black);
  if (name == "Gray") return Solid(Color(0.5f, 0.5f, 0.5f, 1));
  if (name == "Clear") return Solid(Colors::clear);
  if (name == "Checker") return Checker(256, 8, Colors::white, Color(0.75f, 0.75f, 0.75f, 1));
  if (name == "Gradient") return Gradient(4, 256, Colors::white, Colors::black, true);
  if (name == "Noise") return Noise(256, 8, 1);
  if (name == "SoftDot") return SoftDot(64);
  if (name == "Digits") return DigitStrip();
  if (name == "DigitsRegular") {
    DigitStripDesc d;
    d.bold = false;
    return DigitStrip(d);
  }
  if (name == "DigitsOutlined") {
    DigitStripDesc d;
    d.outline = 4;
    d.outlineColor = Color(0.12f, 0.12f, 0.12f, 1);
    return DigitStrip(d);
  }
  return nullptr;
}

namespace {
// Initialising this constant is what registers the loader; its value carries no meaning.
const bool kTextureLoaderRegistered = [] {
  Assets::RegisterLoader<Texture>([](std::string_view name) -> std::shared_ptr<Asset> {
    std::string path = Assets::Root() + "/textures/" + std::string(name) + ".png";
    std::error_code ec;
    // An existing PNG ends the search even if decoding fails and gives null. The error_code form
    // reports a file system error as not existing instead of throwing.
    if (std::filesystem::exists(path, ec)) return Texture::LoadPng(path, std::string(name));
    if (auto recipe = TextureRecipe::Load(std::string(name))) return recipe;
    return ByName(std::string(name));
  });
  return true;
}();
}  // namespace

}  // namespace tf::TextureGen
