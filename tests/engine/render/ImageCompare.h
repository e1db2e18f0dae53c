// Golden image comparison for the drawing tests: per-channel tolerance, a budget of differing
// pixels, and on failure the actual picture and a diff (differing pixels red over a dimmed
// copy) written next to the test binary. TF_UPDATE_GOLDEN=1 rewrites the goldens.
#pragma once

#include "engine/render/Texture.h"

#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tf::test {

struct ImageDiff {
  bool sizeMatches = false;
  int differing = 0;
  int total = 0;
  double fraction() const { return total ? static_cast<double>(differing) / total : 1.0; }
};

inline ImageDiff CompareImages(const Texture& a, const Texture& b, int tolerance, std::vector<uint8_t>* diff) {
  ImageDiff d;
  d.sizeMatches = a.width() == b.width() && a.height() == b.height();
  if (!d.sizeMatches) return d;
  d.total = a.width() * a.height();
  const auto& pa = a.pixels();
  const auto& pb = b.pixels();
  if (diff) diff->assign(pa.size(), 0);
  for (int i = 0; i < d.total; ++i) {
    bool bad = false;
    for (int c = 0; c < 4; ++c)
      if (std::abs(static_cast<int>(pa[i * 4 + c]) - static_cast<int>(pb[i * 4 + c])) > tolerance) bad = true;
    if (bad) ++d.differing;
    if (diff) {
      uint8_t* o = &(*diff)[static_cast<size_t>(i) * 4];
      if (bad) {
        o[0] = 255;
        o[1] = o[2] = 0;
      } else {
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(pb[i * 4 + c] / 3);
      }
      o[3] = 255;
    }
  }
  return d;
}

// Where failing tests leave their pictures.
inline std::string ArtifactDir() {
  const char* bin = std::getenv("TF_TEST_BIN");
  std::string dir = bin && *bin ? bin : std::filesystem::temp_directory_path().string();
  return dir;
}

// The golden pictures' tolerance: a channel may be off by 3, and fewer than half a percent of
// the pixels may be off by more.
constexpr int kGoldenTolerance = 3;
constexpr double kGoldenBudget = 0.005;

// Holds `actual` against the golden picture at `goldenPath` (relative to the source tree, where
// the tests run). With TF_UPDATE_GOLDEN set it writes the golden instead. On a mismatch (or a
// missing golden) it writes <name>.actual.png and <name>.diff.png to ArtifactDir() and says so
// in the returned message; an empty message means a match (or a rewritten golden).
inline std::string CheckGolden(const Texture& actual, const std::string& goldenPath, const std::string& name) {
  if (std::getenv("TF_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
    return actual.SavePng(goldenPath) ? std::string() : "could not write " + goldenPath;
  }
  const std::string out = ArtifactDir() + "/" + name + ".actual.png";
  auto expected = Texture::LoadPng(goldenPath, "golden");
  if (!expected) {
    actual.SavePng(out);
    return "no golden picture at " + goldenPath + "; this run's picture is " + out +
           " (TF_UPDATE_GOLDEN=1 writes the golden)";
  }
  std::vector<uint8_t> diff;
  ImageDiff d = CompareImages(actual, *expected, kGoldenTolerance, &diff);
  if (d.sizeMatches && d.fraction() < kGoldenBudget) return {};
  actual.SavePng(out);
  const std::string diffPath = ArtifactDir() + "/" + name + ".diff.png";
  if (d.sizeMatches) Texture::FromPixels(actual.width(), actual.height(), diff)->SavePng(diffPath);
  return std::to_string(d.differing) + " of " + std::to_string(d.total) + " pixels differ from " + goldenPath +
         " (size matches: " + (d.sizeMatches ? "yes" : "no") + "); actual " + out +
         (d.sizeMatches ? ", diff " + diffPath : std::string());
}

}  // namespace tf::test
