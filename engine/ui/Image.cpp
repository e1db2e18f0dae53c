/*
 * Turns an image element into textured triangles. Populate chooses the sprite region, shrinks the
 * content box if the aspect must be kept, and then emits a quad, or a triangle fan for a partial
 * radial fill. Shapes are worked out in a 0..1 square with v up, and one lambda maps each point to
 * both its screen position and its texture coordinate, so a partial fill crops the picture instead
 * of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// Start direction of a radial fill in the normalized square (y up).
Vector2 RadialStart(int origin) {
  // Origins 0 to 3 start at the bottom, right, top and left; values outside are clamped, so 7 acts
  // as 3.
  switch (std::clamp(origin, 0, 3)) {
    case 0: return {0, -1};
    case 1: return {1, 0};
    case 2: return {0, 1};
    default: return {-1, 0};
  }
}

// Clockwise as seen on screen (y up) by `degrees`.
Vector2 RotateClockwise(const Vector2& d, float degrees) {
  // For example, {0, 1} turned by 90 degrees gives {1, 0}: from the top to the right.
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

}  // namespace

Rect Image::spriteUV() const {
  // A region with no width or height selects the whole texture.
  if (!sprite || spriteRect.z <= 0 || spriteRect.w <= 0) return Rect(0, 0, 1, 1);
  return sprite->PixelRectToUV(spriteRect.x, spriteRect.y, spriteRect.z, spriteRect.w);
}

void Image::Populate(Draw2D& list, const UiGeometry& g) {
  Color c = drawColor();
  // Besides skipping invisible work, this keeps a zero height out of the aspect division below.
  if (c.a <= 0 || g.local.width <= 0 || g.local.height <= 0) return;
  Rect uv = spriteUV();
  // The content box in normalized rect coordinates (shrunk for preserveAspect).
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (preserveAspect && sprite) {
    float sw = spriteRect.z > 0 ? spriteRect.z : static_cast<float>(sprite->width());
    float sh = spriteRect.w > 0 ? spriteRect.w : static_cast<float>(sprite->height());
    float spriteAspect = sw / std::max(sh, 1e-3f);
    float rectAspect = g.local.width / g.local.height;
    // The longer side is shrunk and centred. A square sprite in a 200 x 100 rect has aspects 1 and
    // 2, so f is 0.5 and u runs from 0.25 to 0.75: a 100 x 100 box in the middle.
    if (rectAspect > spriteAspect) {
      float f = spriteAspect / rectAspect;
      u0 = (1 - f) * 0.5f, u1 = u0 + f;
    } else {
      float f = rectAspect / spriteAspect;
      v0 = (1 - f) * 0.5f, v1 = v0 + f;
    }
  }
  auto vertex = [&](float u, float v) {
    return Vertex2D{g.At(u0 + (u1 - u0) * u, v0 + (v1 - v0) * v), {uv.x + u * uv.width, uv.y + v * uv.height}, c};
  };
  auto quad = [&](float ua, float va, float ub, float vb) {
    list.AddQuad(vertex(ua, vb), vertex(ub, vb), vertex(ub, va), vertex(ua, va));
  };
  list.SetTexture(sprite);
  if (type == ImageType::Simple) {
    quad(0, 0, 1, 1);
    return;
  }
  float a = Clamp01(fillAmount);
  if (a <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the right, any other value from the left: an amount of 0.3 covers u
      // from 0.7 to 1, or from 0 to 0.3.
      if (fillOrigin == 1) quad(1 - a, 0, 1, 1);
      else quad(0, 0, a, 1);
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1) quad(0, 1 - a, 1, 1);
      else quad(0, 0, 1, a);
      return;
    case FillMethod::Radial360: {
      if (a >= 1) {
        quad(0, 0, 1, 1);
        return;
      }
      // A fan from the centre through the sweep's edge points and the corners it passes; each
      // fan edge then runs along one side of the square, so the pie is clipped exactly.
      float sweep = 360 * a;
      float sign = fillClockwise ? 1.0f : -1.0f;
      std::vector<float> angles{0};
      // Corners lie at 45 degrees and every 90 after that. Half a turn gives the angles 0, 45, 135
      // and 180, so with the centre there are five vertices and three triangles. The strict
      // comparison avoids a duplicate point when the sweep ends on a corner.
      for (float corner = 45; corner < sweep; corner += 90) angles.push_back(corner);
      angles.push_back(sweep);
      Vector2 start = RadialStart(fillOrigin);
      std::vector<Vertex2D> verts{vertex(0.5f, 0.5f)};
      for (float angle : angles) {
        Vector2 d = RotateClockwise(start, sign * angle);
        // Dividing by the larger component pushes the direction out to the edge of the square.
        // From the bottom, 45 degrees clockwise gives about {-0.71, -0.71}, which becomes {-1, -1}
        // and then the corner (0, 0). The direction has unit length, so the divisor is not zero.
        Vector2 p = d / std::max(std::abs(d.x), std::abs(d.y));
        verts.push_back(vertex((p.x + 1) * 0.5f, (p.y + 1) * 0.5f));
      }
      std::vector<uint32_t> idx;
      // Vertex 0 is the centre, and each triangle joins it to two neighbouring edge points.
      for (uint32_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
      list.AddTriangles(verts, idx);
      return;
    }
  }
}

void Image::Fields(FieldTable<Image>& t) {
  // Brings in the colour and raycast fields, so they are saved with the image's own.
  t.Base<Graphic>();
  t.Add("sprite", &Image::sprite);
  t.AddVector4("spriteRect", &Image::spriteRect);
  t.AddEnum("type", &Image::type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  t.AddEnum("fillMethod", &Image::fillMethod,
            {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
             {"Radial360", FillMethod::Radial360}});
  t.Add("fillOrigin", &Image::fillOrigin);
  t.Add("fillAmount", &Image::fillAmount);
  t.Add("fillClockwise", &Image::fillClockwise);
  t.Add("preserveAspect", &Image::preserveAspect);
}

TF_REGISTER_COMPONENT(Image);

}  // namespace tf
