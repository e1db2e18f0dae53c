// A texture asset: RGBA8 pixels kept on the CPU, with wrap and filter modes. The GL backend
// uploads it the first time it is drawn and again after each change (version() moves); the
// null backend never touches the GPU. Game code, UI fonts and generated textures all make them.
// Pixel rows: row 0 is the top row of the image (as PNG files store it). UV (0,0) is the
// bottom-left of the image and (1,1) the top-right; PixelRectToUV converts between the two.
// Assets::Get<Texture>(name) loads assets/textures/<name>.png, or one of the generated names
// listed in TextureGen.h.
// Deferred textures know their size at once and make their pixels when something first reads
// them (the GL upload, a test, a screenshot); headless runs never read them, so they never pay
// for them. Prefetch workers may make them early. The game thread never waits for a worker
// (which runs only in spare time): should both be making them at once, the first to finish
// keeps its pixels and the other drops its own, which are the same.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Rect.h"
#include "engine/scene/Asset.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tf {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture : public Asset {
 public:
  Texture() = default;
  // A width x height texture filled with one colour (sizes below 1 become 1).
  Texture(int width, int height, const Color& fill = Colors::clear);

  // From RGBA8 pixels, row 0 on top. A buffer of the wrong size is logged and the texture is
  // filled with magenta instead, so the mistake shows on screen.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                             std::string name = {});
  // PNG (or any format stb_image reads) from a file or memory; null with an error logged on failure.
  static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string name = {});
  static std::shared_ptr<Texture> LoadPngFromMemory(const void* data, size_t size, std::string name = {});
  // width x height pixels that `make` returns when first needed; a result of the wrong size
  // shows as magenta (`make` may run on a worker thread, so nothing is logged).
  using PixelSource = std::function<std::vector<uint8_t>()>;
  static std::shared_ptr<Texture> Deferred(int width, int height, PixelSource make, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const {
    PreparePixels();
    return pixels_;
  }
  // Makes deferred pixels now (no-op for others). The pixel calls are the game thread's.
  void PreparePixels() const {
    if (deferred_ && !taken_) TakeDeferred();
  }
  bool pixelsReady() const;
  // For a deferred texture, work that makes its pixels on any thread without touching the
  // texture itself (so a worker never holds, and never frees, a texture with GPU objects);
  // empty otherwise.
  std::function<void()> PixelWork() const;

  // Out-of-range reads give clear, out-of-range writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Replaces size and pixels (same rules as FromPixels).
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Direct access for bulk writers; call Apply() afterwards so the GPU copy is refreshed.
  std::vector<uint8_t>& MutablePixels() {
    PreparePixels();
    return pixels_;
  }
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  // UV rectangle of a pixel rectangle (x, y from the top-left, in pixels).
  Rect PixelRectToUV(float x, float y, float w, float h) const;

  // Writes the pixels as PNG; false with an error logged on failure.
  bool SavePng(const std::string& path) const;

  TextureWrap wrapMode = TextureWrap::Repeat;
  TextureFilter filterMode = TextureFilter::Bilinear;

  // Backend-owned GPU copy.
  mutable GpuSlot gpu;
  // Drops the GPU copy (the pixels stay, so it uploads again when drawn).
  void ReleaseUnused() override { gpu.Reset(); }

 private:
  struct Pending {
    PixelSource make;  // may run on two threads at once: generators read only what they hold
    size_t bytes = 0;
    std::mutex mutex;             // guards the hand-over of the pixels
    std::vector<uint8_t> pixels;  // the first result, then moved into the texture
    std::atomic<bool> done{false};
    void Make();
  };
  void TakeDeferred() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  std::shared_ptr<Pending> deferred_;  // set for deferred textures
  mutable bool taken_ = false;         // its pixels are in pixels_
};

}  // namespace tf
