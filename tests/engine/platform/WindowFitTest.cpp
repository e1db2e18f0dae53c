#include "engine/platform/Window.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// A window that would reach past the desktop is scaled down keeping its shape and centred in
// what the panels leave; one that fits keeps its size.
TEST(WindowFitTest, TooLargeWindowsShrinkKeepingTheirShapeAndAllAreCentred) {
  const WindowRect fullHd{0, 0, 1920, 1080};
  const WindowRect withTopPanel{0, 30, 1920, 1050};
  struct Case {
    int width, height;
    WindowRect usable;
    WindowFrame frame;
    WindowRect expected;
  };
  const Case cases[] = {
      // The menu turning a 1280x720 window portrait on a 1080p desktop.
      {720, 1280, fullHd, {}, {656, 0, 607, 1080}},
      {720, 1280, withTopPanel, {}, {665, 30, 590, 1050}},
      // Decorations take their room first: 1050 - 28 - 2 = 1020 high for the inside.
      {720, 1280, withTopPanel, {28, 1, 2, 1}, {673, 58, 573, 1020}},
      {540, 960, fullHd, {}, {690, 60, 540, 960}},
      {1280, 720, fullHd, {}, {320, 180, 1280, 720}},
      {3840, 1080, fullHd, {}, {0, 270, 1920, 540}},
      // A desktop beside another one: x and y are the usable area's own.
      {540, 960, {1920, 0, 1280, 1024}, {}, {2290, 32, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " in " << c.usable.width << "x"
                                      << c.usable.height);
    WindowRect r = FitWindowInto(c.width, c.height, c.usable, c.frame);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_LE(r.width, c.usable.width - c.frame.left - c.frame.right);
    EXPECT_LE(r.height, c.usable.height - c.frame.top - c.frame.bottom);
  }
}

}  // namespace
}  // namespace tf
