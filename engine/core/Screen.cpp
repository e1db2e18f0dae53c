/*
 * Keeps the logical screen size and orientation as process-wide state. SetSize stores the size,
 * and SetOrientation swaps its sides when the shape does not fit.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <utility>

namespace tf {
namespace {
int gWidth = 540;
int gHeight = 960;
ScreenOrientation gOrientation = ScreenOrientation::Portrait;

bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
}  // namespace

bool Screen::autorotateToPortrait = true;
bool Screen::autorotateToPortraitUpsideDown = true;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
}

ScreenOrientation Screen::orientation() { return gOrientation; }

void Screen::SetOrientation(ScreenOrientation o) {
  gOrientation = o;
  // AutoRotation names no shape, so the size stays.
  if (o == ScreenOrientation::AutoRotation) return;
  bool wide = gWidth > gHeight;
  // From 540x960, LandscapeLeft gives 960x540; asking for LandscapeRight next swaps nothing. A
  // square size is left alone.
  if (IsLandscape(o) != wide && gWidth != gHeight) std::swap(gWidth, gHeight);
}

float Screen::dpi() { return 160.0f; }

}  // namespace tf
