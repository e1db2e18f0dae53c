// Textures drawn from a short JSON description (assets/textures/<name>.json) instead of a
// picture file: icons, badges, fill bars and button faces built from filled shapes and text,
// so scene data can name small pictures without shipping art. The texture loader reads a
// recipe when no <name>.png exists.
// Format (pixel coordinates from the top-left, colours as [r, g, b, a] or "#rrggbb[aa]"):
//   { "size": [w, h], "background": colour (default clear), "wrap": "repeat" | "clamp",
//     "filter": "bilinear" | "point",
//     "shapes": [
//       {"type": "rect", "rect": [x, y, w, h], "radius": r, "color": c},
//       {"type": "circle", "center": [x, y], "radius": r, "color": c},
//       {"type": "ring", "center": [x, y], "radius": r, "width": w, "from": deg, "to": deg, "color": c},
//       {"type": "line", "from": [x, y], "to": [x, y], "width": w, "color": c},
//       {"type": "polygon", "points": [[x, y], ...], "color": c},
//       {"type": "gradient", "rect": [x, y, w, h], "from": c, "to": c, "vertical": true},
//       {"type": "text", "text": "?", "center": [x, y], "height": px, "bold": true, "color": c,
//        "maxWidth": px, "minHeight": px}
//     ] }
// Rules: shapes are painted in order, each blended over what is below by its alpha. Edges are
// anti-aliased over one pixel. A ring's arc runs clockwise on screen from `from` to `to`
// degrees (0 = pointing right); without them it is closed. Lines have round caps. A text's
// height is the cap height of its glyphs in pixels and it is centred on `center`; with a
// maxWidth it keeps to that width (LabelFit: smaller down to minHeight, then on lines broken
// between words, the block still centred). Polygons
// fill by the even-odd rule. Sizes are clamped to 1..2048; a bad file or an unknown shape
// type is logged and gives a magenta texture so the mistake shows.
#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf::TextureRecipe {

// The texture of the recipe in `json`; `name` names the texture and the messages. Every key
// is checked now (a bad one gives the magenta texture, logged); the pixels are painted when
// first read (Texture::Deferred), or read back from the disk cache (DiskCache.h) when the
// same recipe was painted before by this painter with the same fonts.
std::shared_ptr<Texture> FromJson(std::string_view json, const std::string& name);
// The pixels of a good recipe, painted now; empty for a bad one. No cache, no log.
std::vector<uint8_t> Paint(std::string_view json);
// assets/textures/<name>.json; null when the file does not exist.
std::shared_ptr<Texture> Load(const std::string& name);

}  // namespace tf::TextureRecipe
