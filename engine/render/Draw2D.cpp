/*
 * Builds the list in one shared vertex array and one shared index array, cut into batches. The
 * state setters only store a texture or scissor that really differs and raise stateChanged_; the
 * next primitive goes through CurrentBatch, which opens a batch with that state. A batch is the
 * run of indices from its firstIndex on, so every adder calls CurrentBatch before it appends
 * indices and raises indexCount by as many.
 */
#include "engine/render/Draw2D.h"

#include "engine/render/Texture.h"

namespace tf {

void Draw2D::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  stateChanged_ = true;
}

void Draw2D::SetScissor(const Rect& pixels) {
  if (scissor_ && *scissor_ == pixels) return;
  scissor_ = pixels;
  stateChanged_ = true;
}

void Draw2D::ClearScissor() {
  if (!scissor_) return;
  scissor_.reset();
  stateChanged_ = true;
}

// The returned reference points into batches_ and holds only until another batch is pushed. After
// one quad and a texture change, the new batch starts at firstIndex 6.
Batch2D& Draw2D::CurrentBatch() {
  if (stateChanged_ || batches_.empty()) {
    // An unused batch (state changed twice with nothing drawn) is reused.
    if (!batches_.empty() && batches_.back().indexCount == 0) {
      // Its firstIndex still fits, because no index was appended since it was opened.
      batches_.back().texture = texture_;
      batches_.back().scissor = scissor_;
    } else {
      Batch2D b;
      b.texture = texture_;
      b.scissor = scissor_;
      b.firstIndex = static_cast<uint32_t>(indices_.size());
      batches_.push_back(std::move(b));
    }
    stateChanged_ = false;
  }
  return batches_.back();
}

void Draw2D::AddQuad(const Rect& px, const Color& color, const Rect& uv) {
  // The top of the screen rectangle shows the top of the UV rectangle.
  AddQuad(Vertex2D{{px.x, px.y}, {uv.x, uv.yMax()}, color},
          Vertex2D{{px.xMax(), px.y}, {uv.xMax(), uv.yMax()}, color},
          Vertex2D{{px.xMax(), px.yMax()}, {uv.xMax(), uv.y}, color},
          Vertex2D{{px.x, px.yMax()}, {uv.x, uv.y}, color});
}

void Draw2D::AddQuad(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Vertex2D& d) {
  Batch2D& batch = CurrentBatch();
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c, d});
  // Triangles a, b, c and a, c, d; with four vertices already stored the indices are 4, 5, 6, 4,
  // 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batch.indexCount += 6;
}

void Draw2D::AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  Batch2D& batch = CurrentBatch();
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  batch.indexCount += 3;
}

void Draw2D::TurnHalfRound(size_t firstVertex, const Vector2& centre) {
  // With centre (10, 10), the point (12, 7) goes to (8, 13).
  for (size_t i = firstVertex; i < vertices_.size(); ++i) vertices_[i].position = 2.0f * centre - vertices_[i].position;
}

void Draw2D::AddTriangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices) {
  if (indices.size() < 3) return;
  Batch2D& batch = CurrentBatch();
  auto base = static_cast<uint32_t>(vertices_.size());
  auto n = static_cast<uint32_t>(vertices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // A triangle naming a vertex that is not there is dropped whole rather than read past the end.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n) continue;
    indices_.insert(indices_.end(), {base + indices[t], base + indices[t + 1], base + indices[t + 2]});
    batch.indexCount += 3;
  }
}

void Draw2D::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  texture_.reset();
  scissor_.reset();
  stateChanged_ = true;
}

}  // namespace tf
