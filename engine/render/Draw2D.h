// The GUI pass's draw list: screen-space triangles in pixels, origin top-left, filled each frame
// by the UI module (RenderModule::gui()). The GL backend draws it after every 3D camera, in
// submission order, with alpha blending and no depth test; the null backend discards it.
// Each change of texture or scissor starts a new batch. A null texture draws plain vertex colour.
// Vertex colours multiply the texture colour. Text is drawn by the UI module as textured quads.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tf {

class Texture;

struct Vertex2D {
  Vector2 position;  // pixels, origin top-left
  Vector2 uv;        // texture space, (0,0) bottom-left of the image
  Color color{1, 1, 1, 1};
};

struct Batch2D {
  std::shared_ptr<Texture> texture;  // null: untextured
  std::optional<Rect> scissor;       // pixels, origin top-left; none: whole screen
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Draw2D {
 public:
  // State for what is added next.
  void SetTexture(std::shared_ptr<Texture> texture);
  void SetScissor(const Rect& pixels);
  void ClearScissor();
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::optional<Rect>& scissor() const { return scissor_; }

  // An axis-aligned quad. `uv` is the texture region drawn (default the whole texture, upright).
  void AddQuad(const Rect& pixels, const Color& color, const Rect& uv = Rect(0, 0, 1, 1));
  // A quad from four corners in order top-left, top-right, bottom-right, bottom-left.
  void AddQuad(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Vertex2D& d);
  void AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
  // Raw triangles: indices are relative to the first of `vertices`.
  void AddTriangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices);
  // Turns the vertices from `firstVertex` on half round about `centre` (a rotation, so their
  // triangles keep their winding).
  void TurnHalfRound(size_t firstVertex, const Vector2& centre);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch2D>& batches() const { return batches_; }
  bool empty() const { return indices_.empty(); }
  // Forgets the geometry and resets texture and scissor.
  void Clear();

 private:
  Batch2D& CurrentBatch();
  std::shared_ptr<Texture> texture_;
  std::optional<Rect> scissor_;
  bool stateChanged_ = true;
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch2D> batches_;
};

}  // namespace tf
