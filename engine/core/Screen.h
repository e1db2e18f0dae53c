// The logical screen in pixels (never zero-sized) and its orientation, set by the platform
// window and by screens that need landscape or portrait. Touches and projections use origin
// bottom-left; the GUI pass uses origin top-left.
#pragma once

namespace tf {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static int width();
  static int height();
  // Sets the logical size (clamped to at least 1x1).
  static void SetSize(int width, int height);
  static ScreenOrientation orientation();
  // Landscape orientations make the screen wider than tall, portrait ones taller than wide;
  // the platform window follows.
  static void SetOrientation(ScreenOrientation o);
  static bool autorotateToPortrait;
  static bool autorotateToPortraitUpsideDown;
  static bool autorotateToLandscapeLeft;
  static bool autorotateToLandscapeRight;
  static float dpi();
};

}  // namespace tf
