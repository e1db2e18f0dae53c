// A floor tile with a glow that flares when something appears on it and fades out within a
// second. Spearkeep's towers light their soldiers' tiles (SK_Tower::OnSoldier) and recolour them
// each round (Reset); Tombpath's treasury shows a chest's treasure on one. Shared by both games,
// so it lives here.
// Rules:
// - When created the tile copies `modelTemplate` under itself (SharedFunctions::AttachTemplate)
//   and finds the glow, the renderer of the model's child "SpawnTIle/SpawnTIleCenterGlow".
// - Each frame glowAlpha = max(0, glowAlpha - frame time), applied with SharedFunctions::SetAlpha
//   (alpha 0 hides the glow), so a tile that never spawned shows no glow after its first frame.
// - OnSpawn restarts the fade at full alpha, also on a tile that is still glowing.
// - Reset(texture) gives every renderer of the model whose material is "SoldierPlayer" (or its
//   per-renderer copy "SoldierPlayer (Instance)") that texture as its main texture, on the
//   renderer's own material copy so two tiles of the same model can wear different colours.
// - A tile without a model template or without the glow child logs one error when created and
//   then does nothing (no glow to fade).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>

namespace tf {

class Renderer;
class Texture;

class SK_SpawnTile : public Component {
  TF_COMPONENT(SK_SpawnTile)

 public:
  static constexpr const char* kGlowPath = "SpawnTIle/SpawnTIleCenterGlow";

  // --- scene data
  Ref<GameObject> modelTemplate;

  // --- made when the tile is created
  Ref<GameObject> model;
  Ref<Renderer> glow;
  float glowAlpha = 0;

  // Something appeared on the tile: the glow lights at once and fades from there.
  void OnSpawn();
  // The tile's player-coloured parts take this texture.
  void Reset(const std::shared_ptr<Texture>& texture);

  void Awake() override;
  void Update() override;

  static void Fields(FieldTable<SK_SpawnTile>& t);
};

}  // namespace tf
