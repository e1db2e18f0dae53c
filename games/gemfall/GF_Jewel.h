// One jewel of Gemfall's grid, on the jewel template: its type and owner, the cell it belongs in
// (targetPosition, local to the playfield's root) and the copy of its owner's jewel model it
// wears. Each frame it glides towards its target: its local position moves by linear
// interpolation with the fraction 8 x frame time, so moved and new jewels slide into place.
// GemfallView makes, moves and removes jewels; scene data gives the textures of each owner's
// four types.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class GameObject;
class Texture;

class GF_Jewel : public Component {
  TF_COMPONENT(GF_Jewel)

 public:
  static constexpr float kGlideRate = 8.0f;

  // --- scene data (on the jewel template)
  std::vector<std::shared_ptr<Texture>> player1Textures;  // one per type
  std::vector<std::shared_ptr<Texture>> player2Textures;

  // --- set when the jewel is made
  std::int32_t type = 0;
  std::int32_t player = 1;
  Vector3 targetPosition{0, 0, 0};
  Ref<GameObject> model;

  // The texture of this jewel's type for its owner; null when the scene lacks it.
  std::shared_ptr<Texture> GetModelTexture() const { return TextureFor(player, type); }
  std::shared_ptr<Texture> TextureFor(int owner, int jewelType) const;

  void Update() override;

  static void Fields(FieldTable<GF_Jewel>& t);
};

}  // namespace tf
