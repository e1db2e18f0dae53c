#include "engine/ui/LabelFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

// Every character half a size wide, so widths are easy to follow.
float HalfEm(std::string_view text, float size) { return static_cast<float>(text.size()) * size * 0.5f; }

// A label keeps its box: its own size when it fits, shrunk to fit down to the floor, and only
// at the floor wrapped, between words and never inside one.
TEST(LabelFitTest, ShrinksToTheFloorThenWrapsBetweenWordsOnly) {
  struct Case {
    const char* text;
    float size, minSize, maxWidth;
    float expectedSize;
    std::vector<std::string> expectedLines;
  };
  const Case cases[] = {
      {"SUM DUEL", 10, 6, 40, 10, {"SUM DUEL"}},               // 8 x 5 = 40: fits as it is
      {"SUM DUEL", 10, 6, 32, 8, {"SUM DUEL"}},                // shrunk to 8 on one line
      {"ROUNDS WON", 10, 6, 30, 6, {"ROUNDS WON"}},            // exactly at the floor: 10 x 3 = 30
      {"BALLOON SIEGE", 10, 8, 40, 8, {"BALLOON", "SIEGE"}},   // below the floor: wrapped at 8
      {"A B C D", 10, 10, 15, 10, {"A B", "C D"}},             // no shrinking allowed: wrap only
      {"DROIDCOLONY", 10, 8, 20, 8, {"DROIDCOLONY"}},          // one word: whole, overflowing
      {"TAP  TO PLAY", 10, 9, 35, 9, {"TAP TO", "PLAY"}},      // runs of spaces are one break
      {"", 10, 6, 20, 10, {""}},
      {"FREE", 10, 6, 0, 10, {"FREE"}},                         // no box: as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FittedLabel fit = FitLabel(c.text, c.size, c.minSize, c.maxWidth, HalfEm);
    EXPECT_FLOAT_EQ(fit.size, c.expectedSize);
    EXPECT_EQ(fit.lines, c.expectedLines);
  }
}

}  // namespace
}  // namespace tf
