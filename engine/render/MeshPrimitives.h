// Generated meshes with normals and UVs, for scenes and game code. Sizes follow the usual
// conventions so scene data can rely on them:
//   Cube 1x1x1; Sphere radius 0.5; Cylinder radius 0.5, height 2; Capsule radius 0.5, height 2
//   (both along y); Plane 10x10 on XZ facing +y; Quad 1x1 on XY facing -z (towards a default
//   camera); Disc radius 0.5 on XY facing -z; Torus ring radius 0.5, tube 0.15 around y;
//   RoundedBox 1x1x1 with corner radius 0.1.
// All are centred on the origin. Assets::Get<Mesh>(name) returns shared ones by those names
// ("Box" is a second name for "Cube"; "ColorCube" is ColorBox()), and other names from
// assets/meshes (MeshAsset.h). Front faces wind clockwise as seen from outside.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace tf::Primitives {

std::shared_ptr<Mesh> Box(const Vector3& size = Vec3::one);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
std::shared_ptr<Mesh> Plane(float size = 10.0f, int subdivisions = 10);
std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2(1, 1));
std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);
std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.15f, int segments = 32, int tubeSegments = 16);
std::shared_ptr<Mesh> RoundedBox(const Vector3& size = Vec3::one, float radius = 0.1f, int cornerSegments = 4);

// The cube with a colour per face (one corner of each darker), for the vertex colour shaders.
std::shared_ptr<Mesh> ColorBox(const Vector3& size = Vec3::one);

// The primitive with one of the asset names above, or null.
std::shared_ptr<Mesh> ByName(std::string_view name);

}  // namespace tf::Primitives
