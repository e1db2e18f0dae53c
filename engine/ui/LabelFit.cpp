/*
 * Tries full size first, then one scaled line, then greedy word wrapping at the floor size, taking
 * each step only when the one before does not fit.
 */
#include "engine/ui/LabelFit.h"

#include <algorithm>

namespace tf {

FittedLabel FitLabel(std::string_view text, float size, float minSize, float maxWidth,
                     const std::function<float(std::string_view, float)>& widthAt) {
  FittedLabel fit;
  fit.size = size;
  const float width = widthAt(text, size);
  if (maxWidth <= 0 || width <= maxWidth) {
    fit.lines.emplace_back(text);
    return fit;
  }
  // A minSize above size is cut to size, so fitting never enlarges the text.
  const float floor = std::min(size, std::max(0.0f, minSize));
  // Width is above maxWidth here, hence not 0. Size 20 measuring 200 in a box of 150 gives 15.
  const float scaled = size * maxWidth / width;
  if (scaled >= floor) {
    fit.size = scaled;
    fit.lines.emplace_back(text);
    return fit;
  }
  fit.size = floor;
  std::vector<std::string_view> words;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) words.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  std::string line;
  for (std::string_view word : words) {
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && widthAt(candidate, floor) > maxWidth) {
      fit.lines.push_back(std::move(line));
      line = std::string(word);
    } else {
      line = std::move(candidate);
    }
  }
  // Text of spaces alone has no words, so this still returns one empty line.
  if (!line.empty() || fit.lines.empty()) fit.lines.push_back(std::move(line));
  return fit;
}

}  // namespace tf
