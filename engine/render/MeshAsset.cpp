// [SECTION] reading a mesh file
// [SECTION] loaders: meshes, and the triangle lists mesh colliders take
// [SECTION] scene check: mesh files shadowed by primitives
#include "engine/render/MeshAsset.h"

#include "engine/core/Log.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/scene/Asset.h"
#include "engine/scene/JsonDoc.h"
#include "engine/scene/SceneChecks.h"
#include "engine/scene/SceneValues.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace tf {

// [SECTION] reading a mesh file

namespace {

class MeshReader {
 public:
  MeshReader(const JsonDoc& doc, const std::string& file) : doc_(doc), file_(file) {}

  std::shared_ptr<Mesh> Read() {
    const Json& root = doc_.root;
    if (!root.is_object()) return Fail(root, "expected an object with \"vertices\" and \"triangles\"");
    for (auto it = root.begin(); it != root.end(); ++it) {
      static const char* const kKeys[] = {"vertices", "triangles", "uv", "normals", "colors"};
      if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
        return Fail(it.value(), "unknown key \"" + it.key() + "\" (vertices, triangles, uv, normals, colors)");
    }
    auto vertices = root.find("vertices");
    auto triangles = root.find("triangles");
    if (vertices == root.end()) return Fail(root, "no \"vertices\" list");
    if (triangles == root.end()) return Fail(root, "no \"triangles\" list");

    std::vector<Vector3> positions;
    if (!Vectors<3>(*vertices, "vertices", positions)) return nullptr;
    std::vector<uint32_t> indices;
    if (!Indices(*triangles, positions.size(), indices)) return nullptr;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    auto uvNode = root.find("uv"), normalsNode = root.find("normals"), colorsNode = root.find("colors");
    if (uvNode != root.end() && !Vectors<2>(*uvNode, "uv", uv)) return nullptr;
    if (normalsNode != root.end() && !Vectors<3>(*normalsNode, "normals", normals)) return nullptr;
    if (colorsNode != root.end() && !Colors(*colorsNode, colors)) return nullptr;

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(positions));
    mesh->SetTriangles(std::move(indices));
    mesh->SetUV(std::move(uv));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    if (std::string problem = mesh->Validate(); !problem.empty()) {
      // Lengths are the faults left; point at the list whose length is wrong.
      const size_t n = mesh->vertices().size();
      const Json* at = &*triangles;
      if (!mesh->normals().empty() && mesh->normals().size() != n) at = &*normalsNode;
      else if (!mesh->uv().empty() && mesh->uv().size() != n) at = &*uvNode;
      else if (!mesh->colors().empty() && mesh->colors().size() != n) at = &*colorsNode;
      return Fail(*at, problem);
    }
    if (mesh->normals().empty()) mesh->RecalculateNormals();
    return mesh;
  }

  const std::string& error() const { return error_; }

 private:
  std::shared_ptr<Mesh> Fail(const Json& at, const std::string& what) {
    int line = doc_.LineOf(at);
    error_ = line > 0 ? fmt::format("{}:{}: {}", file_, line, what) : fmt::format("{}: {}", file_, what);
    return nullptr;
  }

  bool List(const Json& node, const char* key) {
    if (node.is_array()) return true;
    Fail(node, fmt::format("\"{}\" is a list", key));
    return false;
  }

  template <int N, typename V>
  bool Vectors(const Json& node, const char* key, std::vector<V>& out) {
    if (!List(node, key)) return false;
    out.resize(node.size());
    std::string message;
    for (size_t i = 0; i < node.size(); ++i) {
      const Json& e = node[i];
      float* f = &out[i][0];
      if (!ParseVector(e, f, N, message)) {
        Fail(e, fmt::format("{}[{}]: {}", key, i, message));
        return false;
      }
      for (int k = 0; k < N; ++k)
        if (!std::isfinite(f[k])) {
          Fail(e, fmt::format("{}[{}]: {} is not a finite number", key, i, e[static_cast<size_t>(k)].dump()));
          return false;
        }
    }
    return true;
  }

  bool Indices(const Json& node, size_t vertexCount, std::vector<uint32_t>& out) {
    if (!List(node, "triangles")) return false;
    out.resize(node.size());
    for (size_t i = 0; i < node.size(); ++i) {
      const Json& e = node[i];
      if (!e.is_number_unsigned() && !(e.is_number_integer() && e.get<int64_t>() >= 0)) {
        Fail(e, fmt::format("triangles[{}]: {} is not a vertex index", i, e.dump()));
        return false;
      }
      uint64_t index = e.get<uint64_t>();
      if (index >= vertexCount) {
        Fail(e, fmt::format("triangles[{}]: index {} out of range for {} vertices", i, index, vertexCount));
        return false;
      }
      out[i] = static_cast<uint32_t>(index);
    }
    return true;
  }

  bool Colors(const Json& node, std::vector<Color>& out) {
    if (!List(node, "colors")) return false;
    out.resize(node.size());
    std::string message;
    for (size_t i = 0; i < node.size(); ++i) {
      if (!ParseColor(node[i], out[i], message)) {
        Fail(node[i], fmt::format("colors[{}]: {}", i, message));
        return false;
      }
    }
    return true;
  }

  const JsonDoc& doc_;
  const std::string& file_;
  std::string error_;
};

}  // namespace

std::shared_ptr<Mesh> MeshFromJson(std::string_view text, const std::string& file, std::string& error) {
  JsonDoc::ParseError pe;
  auto doc = JsonDoc::Parse(text, file, pe);
  if (!doc) {
    error = pe.line > 0 ? fmt::format("{}:{}: {}", file, pe.line, pe.message) : fmt::format("{}: {}", file, pe.message);
    return nullptr;
  }
  MeshReader reader(*doc, file);
  auto mesh = reader.Read();
  if (!mesh) error = reader.error();
  return mesh;
}

std::shared_ptr<Mesh> LoadMeshAsset(std::string_view name) {
  const std::string file = "meshes/" + std::string(name) + ".json";
  std::ifstream in(Assets::Root() + "/" + file, std::ios::binary);
  if (!in) return nullptr;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto mesh = MeshFromJson(text, file, error);
  if (!mesh) {
    LogError(error);
    Assets::MarkBroken<Mesh>(name);
  }
  return mesh;
}

// [SECTION] loaders: meshes, and the triangle lists mesh colliders take

namespace {
const bool kMeshLoadersRegistered = [] {
  Assets::RegisterLoader<Mesh>([](std::string_view name) -> std::shared_ptr<Asset> {
    if (auto primitive = Primitives::ByName(name)) return primitive;
    return LoadMeshAsset(name);
  });
  Assets::RegisterLoader<TriangleMesh>([](std::string_view name) -> std::shared_ptr<Asset> {
    auto mesh = Assets::Get<Mesh>(name);
    if (!mesh) {
      if (Assets::IsBroken<Mesh>(name)) Assets::MarkBroken<TriangleMesh>(name);
      return nullptr;
    }
    return mesh->ToTriangleMesh();
  });
  return true;
}();

// [SECTION] scene check: mesh files shadowed by primitives

const bool kShadowCheckRegistered = RegisterAssetFileCheck([](const std::string& assetRoot) {
  std::vector<SceneIssue> issues;
  std::error_code ec;
  std::set<std::string> stems;
  for (auto& e : std::filesystem::directory_iterator(assetRoot + "/meshes", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") stems.insert(e.path().stem().string());
  for (const std::string& stem : stems) {
    if (!Primitives::ByName(stem)) continue;
    SceneIssue i;
    i.id = SceneError::ShadowedAsset;
    i.file = "meshes/" + stem + ".json";
    i.message = "never read: the primitive mesh \"" + stem + "\" has this name";
    issues.push_back(std::move(i));
  }
  return issues;
});

}  // namespace

}  // namespace tf
