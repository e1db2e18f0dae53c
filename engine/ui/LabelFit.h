// Keeping a label to its box, one rule for every kind of text (3D text meshes, texture
// recipes): on one line at its own size when it fits; else scaled down until it fits, but not
// below a floor; at the floor it wraps between words only (a word wider than the box stays
// whole on a line of its own). The caller measures lines with its own font.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

struct FittedLabel {
  float size = 0;
  std::vector<std::string> lines;
};

// `widthAt(line, size)` is the width of one line at a size; widths grow in proportion to it.
// maxWidth <= 0 means no box. Runs of spaces count as one break.
FittedLabel FitLabel(std::string_view text, float size, float minSize, float maxWidth,
                     const std::function<float(std::string_view, float)>& widthAt);

}  // namespace tf
