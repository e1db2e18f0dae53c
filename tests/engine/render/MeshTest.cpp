/*
 * Checks mesh geometry: the built-in shapes for size, normals, winding and UVs, then validation,
 * recalculated normals, bounds and conversion to a collider mesh. One parameterised test runs over
 * a table of primitives fetched by name through Assets. The remaining tests build tiny meshes by
 * hand or call the generators directly, so that the expected numbers can be worked out on paper.
 */
#include "engine/core/Log.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf {
namespace {

struct PrimitiveCase {
  const char* name;
  Vector3 size;   // expected bounds size
  bool closed;    // every normal points away from the centre
};

class PrimitiveMesh : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, ShapeNormalsWindingAndUVs) {
  const PrimitiveCase& c = GetParam();
  auto mesh = Assets::Get<Mesh>(c.name);
  ASSERT_TRUE(mesh) << c.name;
  EXPECT_EQ(mesh->Validate(), "");
  EXPECT_GT(mesh->triangles().size(), 0u);
  // Fatal, as is the UV check, because the loops below index all these lists with the same vertex
  // number.
  ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
  ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
  Vector3 size = mesh->bounds().size();
  EXPECT_NEAR(size.x, c.size.x, 1e-3f);
  EXPECT_NEAR(size.y, c.size.y, 1e-3f);
  EXPECT_NEAR(size.z, c.size.z, 1e-3f);
  EXPECT_NEAR(Magnitude(mesh->bounds().center), 0, 1e-4f);
  const auto& v = mesh->vertices();
  const auto& n = mesh->normals();
  for (size_t i = 0; i < v.size(); ++i) {
    ASSERT_NEAR(Magnitude(n[i]), 1, 1e-4f) << c.name << " vertex " << i;
    const Vector2& uv = mesh->uv()[i];
    // The slack of 1e-5 allows for float rounding at the edges of the 0 to 1 range.
    ASSERT_TRUE(uv.x >= -1e-5f && uv.x <= 1 + 1e-5f && uv.y >= -1e-5f && uv.y <= 1 + 1e-5f) << c.name;
  }
  const auto& t = mesh->triangles();
  double area = 0;
  for (size_t i = 0; i < t.size(); i += 3) {
    Vector3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
    // Front faces wind clockwise seen from outside: (b - a) x (c - a) points out.
    Vector3 face = Cross(b - a, cc - a);
    // Half the length of the cross product is the triangle's area.
    area += 0.5 * Magnitude(face);
    // The sum is left unnormalised because only the sign of the dot product matters. The strict
    // comparison also rejects a triangle without area, whose face vector is zero.
    Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
    ASSERT_GT(Dot(face, avg), 0) << c.name << " triangle " << i / 3 << " faces inwards";
    // Flat shapes are left out: their plane passes through the centre, so the dot product below
    // would be 0 even for correct winding.
    if (c.closed) {
      Vector3 centroid = (a + b + cc) / 3.0f;
      // The torus's inner side faces its ring, not the centre; test it against the tube.
      if (std::string(c.name) == "Torus") {
        // The nearest point on the tube's centre line, a circle of radius 0.5 around y. A centroid
        // near (0.35, 0, 0) on the inner side becomes (-0.15, 0, 0), which points towards the
        // axis, as the face there does.
        Vector3 ring = Normalized(Vector3(centroid.x, 0, centroid.z)) * 0.5f;
        centroid -= ring;
      }
      ASSERT_GT(Dot(face, centroid), 0) << c.name << " triangle " << i / 3 << " points inwards";
    }
  }
  EXPECT_GT(area, 0);
}

// The last argument names each instance after its primitive, so a failure shows the shape;
// GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveMesh,
                         ::testing::Values(PrimitiveCase{"Cube", {1, 1, 1}, true},
                                           PrimitiveCase{"Sphere", {1, 1, 1}, true},
                                           PrimitiveCase{"Cylinder", {1, 2, 1}, true},
                                           PrimitiveCase{"Capsule", {1, 2, 1}, true},
                                           PrimitiveCase{"Plane", {10, 0, 10}, false},
                                           PrimitiveCase{"Quad", {1, 1, 0}, false},
                                           PrimitiveCase{"Disc", {1, 1, 0}, false},
                                           PrimitiveCase{"Torus", {1.3f, 0.3f, 1.3f}, true},
                                           PrimitiveCase{"RoundedBox", {1, 1, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, FlatPrimitivesFaceTheirDocumentedWay) {
  EXPECT_EQ(Primitives::Plane()->normals()[0], Vec3::up);
  EXPECT_EQ(Primitives::Quad()->normals()[0], Vec3::back);
  EXPECT_EQ(Primitives::Disc()->normals()[0], Vec3::back);
  EXPECT_EQ(Assets::Get<Mesh>("Box"), Assets::Get<Mesh>("Box")) << "named meshes are shared";
}

TEST(MeshTest, RoundedBoxCornersAreRound) {
  auto m = Primitives::RoundedBox({2, 2, 2}, 0.5f, 6);
  // No vertex reaches the sharp corner; the farthest ones sit on the corner sphere.
  float farthest = 0;
  for (const Vector3& p : m->vertices()) farthest = std::max(farthest, Magnitude(p));
  // Half the size is 1, less the radius 0.5 gives an inner corner at (0.5, 0.5, 0.5), about 0.866
  // from the centre. Adding the radius gives 1.366, well short of the sharp corner at 1.732.
  float expected = Magnitude(Vector3(0.5f)) + 0.5f;  // inner corner + radius
  EXPECT_NEAR(farthest, expected, 1e-3f);
  EXPECT_LT(farthest, Magnitude(Vector3(1)) - 0.1f);
}

// The setters accept inconsistent data and Validate reports it. The triangles are made good again
// before the UVs are broken, so each message has a single cause.
TEST(MeshTest, ValidateNamesTheProblem) {
  Log::SetEchoToStderr(false);
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.SetTriangles({0, 1, 2});
  EXPECT_EQ(m.Validate(), "");
  // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
  m.SetTriangles({0, 1, 3});
  EXPECT_NE(m.Validate().find("index 3"), std::string::npos);
  m.SetTriangles({0, 1});
  EXPECT_NE(m.Validate().find("whole triangles"), std::string::npos);
  m.SetTriangles({0, 1, 2});
  // One UV for three vertices is a fault, while no UVs at all passed the first check.
  m.SetUV({{0, 0}});
  EXPECT_NE(m.Validate().find("uvs"), std::string::npos);
}

TEST(MeshTest, RecalculateNormalsFollowsWinding) {
  Mesh m;
  // Clockwise seen from -z, so the normal points to -z.
  m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.SetTriangles({0, 1, 2});
  // The edges from vertex 0 are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1).
  m.RecalculateNormals();
  EXPECT_EQ(m.normals()[0], Vec3::back);
  uint64_t v = m.version();
  m.SetVertices({{0, 0, 0}, {0, 2, 0}, {3, 0, 0}});
  EXPECT_GT(m.version(), v);
  // The bounds follow the new vertices with no separate call to recalculate them.
  EXPECT_EQ(m.bounds().max(), Vector3(3, 2, 0));
}

TEST(MeshTest, ConvertsToATriangleMeshForColliders) {
  auto box = Primitives::Box();
  box->name = "Crate";
  auto tri = box->ToTriangleMesh();
  EXPECT_EQ(tri->name, "Crate");
  EXPECT_EQ(tri->Problem(), "");
  // Six faces of two triangles each.
  EXPECT_EQ(tri->triangleCount(), 12);
  // One UV for each position, so that the two lists can be indexed alike.
  EXPECT_EQ(tri->uvs.size(), tri->positions.size());
}

}  // namespace
}  // namespace tf
