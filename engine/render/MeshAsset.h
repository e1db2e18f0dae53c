// Meshes kept as data: assets/meshes/<name>.json, written by the scene generators (paths, ribbons,
// anything a primitive cannot give). Assets::Get<Mesh>(name) asks the primitives first and then
// reads the file, so a file named like a primitive is never read (the scene checks call it
// shadowed). The format (comments allowed):
//   {"vertices": [[x, y, z], ...], "triangles": [i, ...],
//    "uv": [[u, v], ...], "normals": [[x, y, z], ...], "colors": [[r, g, b, a] | "#rrggbb[aa]", ...]}
// "uv", "normals" and "colors" are optional; missing normals are computed. Front faces wind
// clockwise seen from outside, as the primitives do.
// Bad input (not JSON, a wrong shape, an unknown key, an index out of range, an index count that
// is not whole triangles, attribute lists of the wrong length, a number that is not finite as a
// float) is logged once as "meshes/<name>.json:<line>: <what is wrong>" and gives no mesh; the
// name is marked broken (Asset.h), so scene fields naming it stay empty and are reported by the
// scene checks.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace tf {

// The mesh in `text`, or null with `error` set ("<file>:<line>: <what>", or "<file>: <what>").
std::shared_ptr<Mesh> MeshFromJson(std::string_view text, const std::string& file, std::string& error);

// Reads assets/meshes/<name>.json under Assets::Root(). Null without a file (quietly: the
// registry reports unknown names) or, logged and marked broken, when the file is bad.
std::shared_ptr<Mesh> LoadMeshAsset(std::string_view name);

}  // namespace tf
