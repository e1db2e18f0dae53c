// Pictures the scene tests write for a person to look at: where they go (beside the test
// program, TF_TEST_BIN, else a folder under the temporary directory, never the source tree),
// the frame written and read back, and the colour counts the checks use to see it is not blank.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tf::test {

// A frame written to a PNG and read back (RGBA, row 0 on top).
struct Picture {
  std::string path;
  bool written = false;  // the PNG is on disk
  bool read = false;     // `pixels` holds the frame
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;

  Color At(int x, int yFromTop) const;
  // Distinct colours at one pixel per `cell` x `cell` square, four bits a channel.
  int GridColours(int cell = 16) const;
  // Distinct colours at every `everyNth` pixel in memory order, eight bits a channel.
  size_t SampledColours(size_t everyNth) const;
};

// The folder pictures go to (created): TF_TEST_BIN or the temporary directory's
// twentyfold-pictures, with `sub` below it when given.
std::filesystem::path PictureDir(const std::string& sub = "");

// Writes the frame last drawn to `path` and reads it back.
Picture WritePicture(RenderModule& render, const std::string& path);

inline Color Picture::At(int x, int yFromTop) const {
  const size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return Color(pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, 1);
}

inline int Picture::GridColours(int cell) const {
  std::set<uint32_t> colours;
  for (int y = 0; y < height; y += cell)
    for (int x = 0; x < width; x += cell) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      colours.insert(static_cast<uint32_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)));
    }
  return static_cast<int>(colours.size());
}

inline size_t Picture::SampledColours(size_t everyNth) const {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4 * everyNth)
    colours.insert((uint32_t(pixels[i]) << 16) | (uint32_t(pixels[i + 1]) << 8) | pixels[i + 2]);
  return colours.size();
}

inline std::filesystem::path PictureDir(const std::string& sub) {
  const char* bin = std::getenv("TF_TEST_BIN");
  std::filesystem::path dir =
      bin && *bin ? std::filesystem::path(bin) : std::filesystem::temp_directory_path() / "twentyfold-pictures";
  if (!sub.empty()) dir /= sub;
  std::error_code ignored;  // a folder that cannot be made shows as a picture not written
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

inline Picture WritePicture(RenderModule& render, const std::string& path) {
  Picture picture;
  picture.path = path;
  picture.written = render.CaptureScreenshot(path);
  picture.read = render.ReadPixels(picture.pixels, picture.width, picture.height);
  return picture;
}

}  // namespace tf::test
