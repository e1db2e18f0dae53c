/*
 * Keeps RGBA8 images on the CPU, from a fill colour, a buffer, a decoded file or a generator that
 * runs later. Buffers and decoded files end in SetPixels, which checks the size and moves the
 * version on. A deferred texture shares a Pending block with its worker closures: Make fills that
 * block, and the first pixel access takes the result into pixels_. Accessors therefore call
 * PreparePixels before they look at pixels_.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// Clamping comes first so the rounded value fits a byte; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

std::vector<uint8_t> Filled(int w, int h, const Color& c) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < px.size(); i += 4) std::copy(rgba, rgba + 4, px.begin() + i);
  return px;
}

}  // namespace

// Filled reads the clamped members, which works because width_ and height_ are declared before
// pixels_ and so are set first.
Texture::Texture(int width, int height, const Color& fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(Filled(width_, height_, fill)) {}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->SetPixels(width, height, std::move(rgba));
  return t;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // This also sets taken_; without it the next read would put the deferred pixels over the new
  // ones.
  PreparePixels();  // a worker still making the old ones finishes first
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    LogErrorF("texture '{}': {} bytes of pixels do not make a {}x{} RGBA image", name, rgba.size(), width, height);
    width = std::max(1, width);
    height = std::max(1, height);
    rgba = Filled(width, height, Color(1, 0, 1, 1));
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  Apply();
}

std::shared_ptr<Texture> Texture::LoadPngFromMemory(const void* data, size_t size, std::string name) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes a
  // pixel.
  stbi_uc* px = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &n, 4);
  if (!px) {
    LogErrorF("texture '{}': cannot decode image: {}", name, stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> rgba(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return FromPixels(w, h, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string name) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) {
    LogErrorF("texture: cannot load '{}': {}", path, stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> rgba(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return FromPixels(w, h, std::move(rgba), name.empty() ? path : std::move(name));
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, PixelSource make, std::string name) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->deferred_ = std::make_shared<Pending>();
  t->deferred_->make = std::move(make);
  // Make compares the generator's result with this count, taken from the clamped size.
  t->deferred_->bytes = static_cast<size_t>(t->width_) * t->height_ * 4;
  return t;
}

void Texture::Pending::Make() {
  if (done) return;
  // The generator runs outside the lock, so two threads can both be here; the second test of done,
  // under the lock, keeps the first result. An empty generator gives no bytes and ends as magenta.
  std::vector<uint8_t> px = make ? make() : std::vector<uint8_t>();
  if (px.size() != bytes) {
    px.assign(bytes, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 2] = px[i + 3] = 255;  // magenta
  }
  std::lock_guard lock(mutex);
  if (done) return;  // made beside us and handed over first
  pixels = std::move(px);
  // Set after the pixels are in place, because other threads read done without taking the lock.
  done = true;
}

void Texture::TakeDeferred() const {
  deferred_->Make();
  std::lock_guard lock(deferred_->mutex);
  // A copy of this texture (or a worker just finishing) may share the pending pixels.
  if (deferred_.use_count() > 1)
    pixels_ = deferred_->pixels;
  else
    pixels_ = std::move(deferred_->pixels);
  // Marks the hand-over as finished for this texture object, since moved pixels cannot be taken a
  // second time.
  taken_ = true;
}

bool Texture::pixelsReady() const { return !deferred_ || deferred_->done; }

std::function<void()> Texture::PixelWork() const {
  if (!deferred_ || deferred_->done) return {};
  // Queued work may outlive the texture; lock() then gives null and nothing is made.
  return [pending = std::weak_ptr<Pending>(deferred_)] {
    if (auto p = pending.lock()) p->Make();
  };
}

Color Texture::GetPixel(int x, int y) const {
  PreparePixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Colors::clear;
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture::SetPixel(int x, int y, const Color& c) {
  PreparePixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  Apply();
}

Rect Texture::PixelRectToUV(float x, float y, float w, float h) const {
  float iw = 1.0f / static_cast<float>(std::max(1, width_));
  float ih = 1.0f / static_cast<float>(std::max(1, height_));
  // Rows count down while v counts up, so v comes from the rectangle's bottom edge. In a 100x50
  // texture, (0, 0, 50, 25) gives u 0, v 0.5, width 0.5, height 0.5.
  return Rect(x * iw, 1.0f - (y + h) * ih, w * iw, h * ih);
}

bool Texture::SavePng(const std::string& path) const {
  PreparePixels();
  if (pixels_.empty()) {
    LogErrorF("texture '{}': nothing to save to '{}'", name, path);
    return false;
  }
  // The last argument is the row stride in bytes; rows are packed without padding.
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    LogErrorF("texture '{}': cannot write '{}'", name, path);
    return false;
  }
  return true;
}

}  // namespace tf
