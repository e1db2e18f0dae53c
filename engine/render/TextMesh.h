// 3D text: a mesh of glyph quads from the UI font's atlas, on the object's XY plane facing -z
// (readable from a default camera), drawn with "Transparent/Unlit" tinted by `color`.
// characterSize is the em size in world units; fontSize only sets the atlas resolution in
// pixels (sharper when larger). Lines break at '\n'; `alignment` places lines within the
// block, `anchor` places the block around the object's origin. With a `maxWidth` (local
// units) a line that is too wide shrinks to fit, down to `minCharacterSize`, and at that floor
// wraps between words (FitLabel). The mesh is rebuilt when a
// field changes; bounds and size need no GL (measurement reads the font file).
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class Font;
class Material;
class Mesh;
class Texture;
template <typename T>
class FieldTable;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
  TF_COMPONENT(TextMesh)

 public:
  std::string text;
  std::shared_ptr<Font> font;  // null: DejaVu Sans
  bool bold = false;
  int fontSize = 64;
  float characterSize = 1;
  float lineSpacing = 1;
  float maxWidth = 0;          // 0: as wide as the text is
  float minCharacterSize = 0;  // 0: characterSize (no shrinking, wrapping only)
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  Color color{1, 1, 1, 1};

  // Size of the text block in local units (width of the widest line, height of all lines).
  Vector2 size() const;

  Bounds bounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  static void Fields(FieldTable<TextMesh>& t);

 private:
  struct Page {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
  };
  struct Built {
    std::string key;
    std::vector<Page> pages;
    Bounds local;
    Vector2 size{0, 0};
  };
  void Rebuild() const;
  std::string Key() const;
  mutable Transient<Built> built_;
};

}  // namespace tf
