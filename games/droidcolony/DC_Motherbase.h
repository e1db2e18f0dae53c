// The motherbase's model in the middle of the colony: a 3 x 3 spawn pad whose centre flashes
// when a droid is built and whose ring flashes when a droid heals or walks on it and when a
// virus is hurt there; both fade back to white, and their glows scroll. The motherbase tiles
// (DC_Tile) and the workshop call the flashes.
// Child paths under the model: "SpawnTileCenter", "SpawnTileCenter/SpawnTIleCenterGlow",
// "SpawnTile/SpawnTileColor", "SpawnTile/SpawnTileColor/DamageGlow".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Renderer;

class DC_Motherbase : public Component {
  TF_COMPONENT(DC_Motherbase)

 public:
  static constexpr const char* kCenter = "SpawnTileCenter";
  static constexpr const char* kCenterGlow = "SpawnTileCenter/SpawnTIleCenterGlow";
  static constexpr const char* kTile = "SpawnTile/SpawnTileColor";
  static constexpr const char* kTileGlow = "SpawnTile/SpawnTileColor/DamageGlow";

  // --- scene data
  Ref<GameObject> modelTemplate;
  Color buildDroidColor{1, 1, 1, 1};
  Color healDroidColor{1, 1, 1, 1};
  Color damageVirusColor{1, 1, 1, 1};
  Color walkDroidColor{1, 1, 1, 1};

  Ref<GameObject> model;
  Ref<Renderer> centerRenderer, centerGlowRenderer, tileRenderer, tileGlowRenderer;

  void OnBuildDroid();
  void OnHealDroid();
  void OnDamageVirus();
  void OnWalkDroid();

  void Start() override;
  void Update() override;

  static void Fields(FieldTable<DC_Motherbase>& t);

 private:
  void FlashTile(const Color& c);
};

}  // namespace tf
