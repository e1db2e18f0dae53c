// A canvas image: a coloured rectangle, optionally textured by a sprite (a texture, or a pixel
// region of one), drawn whole (Simple) or partly (Filled) for progress bars and timers.
// Fill rules (fillAmount is clamped to 0..1; 0 draws nothing):
// - Horizontal: from the left edge (fillOrigin 0) or the right edge (1).
// - Vertical: from the bottom (0) or the top (1).
// - Radial360: a pie sweep about the centre starting at the bottom (0), right (1), top (2) or
//   left (3) edge's midpoint, clockwise as seen on screen unless fillClockwise is off. Angles
//   are measured in the rect's normalized square, so a quarter fill covers exactly a quarter
//   of the rect (a quadrant) whatever its aspect.
// The texture is cropped with the geometry (no squashing). preserveAspect shrinks the drawn
// rect to the sprite's aspect, centred. Without a sprite the image is plain colour.
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace tf {

class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  TF_COMPONENT(Image)

 public:
  std::shared_ptr<Texture> sprite;
  Vector4 spriteRect{0, 0, 0, 0};  // x, y, width, height in pixels from the top-left; 0 size: whole
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // The sprite's region in UV space (whole texture when no region is set).
  Rect spriteUV() const;
  void Populate(Draw2D& list, const UiGeometry& geometry) override;

  static void Fields(FieldTable<Image>& t);
};

}  // namespace tf
