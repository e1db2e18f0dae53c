// Pictures the scene tests write for a person to look at: where they go (beside the test
// program, TF_TEST_BIN, else a folder under the temporary directory, never the source tree),
// the frame written and read back, and the colour counts the checks use to see it is not blank.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderModule.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

}  // namespace tf::test
