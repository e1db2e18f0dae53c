// The colony's game view: an endless world of tiles where droids dig rubble and build floor.
// This file holds the world model: the tiles made from the scene's markers, the map window
// they fill, the queries droids ask of it, the fade list of flashing tiles, the launch (stored
// values, first-launch seed) and the colony's save. MainController launches, shows, hides and
// saves it like every game view; the colony uses no per-game states.
// Rules beyond the plain algorithm:
// - GetChip answers none outside the 200 x 200 window (tap rays and stored positions can
//   reach beyond the map); a stored flag position without a tile falls back to (19998, 0).
// - Stored values are checked on load (DC_ColonyRules): capacity at least 14400 s, energy
//   within 0 to the capacity, tile values as DC_Tile says.
// - Stored keys: "DC_IsFirstLounch" (1 until the first launch seeded the colony),
//   "DC_AvailableEnergy", "DC_BaseEnergyTime", "DC_ActionFlagX", "DC_ActionFlagZ",
//   "DC_LastTickTime", "DC_ColorUnlocked_" + id, "DC_SkinUnlocked_" + id, the tiles' keys and
//   the droids' records ("DC_Droid_" + id + ...).
// - Hiding saves the colony only after a showing: the launch hides every view, and the colony
//   then holds just what it read.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "games/droidcolony/DC_Tile.h"
#include "games/droidcolony/DC_TileQueries.h"
#include "shell/views/GameBaseView.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class DC_AI;
class DC_Droid;
class DC_Motherbase;

class DroidcolonyView : public GameBaseView {
  TF_COMPONENT(DroidcolonyView)

 public:
  static constexpr const char* kFirstLaunchKey = "DC_IsFirstLounch";
  static constexpr const char* kAvailableEnergyKey = "DC_AvailableEnergy";
  static constexpr const char* kBaseEnergyTimeKey = "DC_BaseEnergyTime";
  static constexpr const char* kActionFlagXKey = "DC_ActionFlagX";
  static constexpr const char* kActionFlagZKey = "DC_ActionFlagZ";
  static constexpr const char* kLastTickTimeKey = "DC_LastTickTime";

  DroidcolonyView();

  // --- scene data: the world
  Ref<GameObject> virusTemplate, droidTemplate;
  Ref<GameObject> root;           // parent of the map and the agents; active while shown
  Ref<GameObject> tileNodesRoot;  // its children are the tile markers
  std::vector<Ref<GameObject>> rubbleModelSmallTemplate, rubbleModelMediumTemplate, rubbleModelLargeTemplate;
  Ref<GameObject> coinPickupTemplate, colorPickupModelTemplate, tileModelTemplate;
  Color healDroidColor{1, 1, 1, 1}, walkDroidColor{1, 1, 1, 1}, damageVirusColor{1, 1, 1, 1},
      constructionColor{1, 1, 1, 1};
  // The colony palette: 0, 1 and 2 are the free base colours, 3 on the collectible vials.
  std::vector<Color> colorVariations;
  Ref<DC_Motherbase> motherbase;
  Ref<GameObject> actionFlag;

  // --- energy (seconds)
  float availableEnergy = 0;
  int baseEnergyTime = 14400;

  // --- the map
  const std::vector<DC_Tile*>& Tiles() const { return *tiles; }
  DC_Tile* GetChip(int x, int z) const { return *tileMap ? (*tileMap)->Get(x, z) : nullptr; }
  // The tile at a world position rounded to the nearest integers (halves to even), or none.
  DC_Tile* GetChipAt(float x, float z) const;
  void SaveChipToMap(DC_Tile* tile);
  std::vector<DC_Tile*> GetConstructionTiles() const;
  static void SortTilesByDistance(std::vector<DC_Tile*>& list, float x, float z);
  std::vector<DC_Tile*> GetAdjacentCorruptedChips(int x, int z, int radius) const;
  // Draws the first rubble of the tiles launched without a stored level (see DC_Tile.h).
  void DrawFirstRubble();
  void AddTileToUpdate(DC_Tile* tile);
  void UpdateTiles();
  const std::vector<DC_Tile*>& TilesToUpdate() const { return *tileUpdate; }
  DC_Tile* GetActionFlagTile() const { return *actionFlagTile; }
  void SetActionFlagTile(DC_Tile* tile) { *actionFlagTile = tile; }
  bool IsTilesInited() const { return isTilesInited; }
  // What the tiles share (templates, colours, palette, motherbase); set by the launch.
  std::shared_ptr<const DC_TileLook> TileLook() const { return *tileLook; }

  // --- agents (objects under the colony root, in order of creation or loading)
  std::vector<Ref<GameObject>>& Droids() { return *droids; }
  std::vector<Ref<GameObject>>& Viruses() { return *viruses; }
  // A copy of the droid template on (x, z), warped there, under the colony root, with a new
  // record; null without a template.
  GameObject* DeployDroid(int x, int z, int skinID, int color1ID, int color2ID, int color3ID);
  GameObject* DeployVirus(int x, int z, int colorID);
  // Takes a dying agent out of the lists (its dead state destroys it).
  void RemoveAgent(GameObject* agent);
  DC_Droid* GetSelectedDroid() const;
  void SetSelectedDroid(DC_Droid* droid);
  // The colony camera's frustum this frame; none before the first pass.
  const std::optional<std::array<Plane, 6>>& GetMainCameraFrustumPlanes() const { return *mainCameraFrustumPlanes; }

  // --- stored colony-wide values
  static int GetColorCount(int id);
  static void SetColorCount(int id, int value);
  static bool IsSkinUnlocked(int id);
  static void SetIsSkinUnlocked(int id, bool value);
  static void UpdateLastTickTime();

  void LoadData() override;
  void SaveData() override;

  static void Fields(FieldTable<DroidcolonyView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;

 private:
  void CreateMap();
  // The walkable surface: every tile of the map.
  void BuildNavSurface();
  GameObject* Deploy(const Ref<GameObject>& templateObject, std::vector<Ref<GameObject>>& list, int x, int z);
  void LoatAI(const std::string& type, const Ref<GameObject>& templateObject, std::vector<Ref<GameObject>>& list);
  void InitTiles();

  Transient<std::vector<std::unique_ptr<DC_Tile>>> ownedTiles;
  Transient<std::vector<DC_Tile*>> tiles;
  Transient<std::unique_ptr<DC_TileQueries::Grid<DC_Tile>>> tileMap;
  Transient<std::vector<DC_Tile*>> tileUpdate;
  Transient<std::shared_ptr<const DC_TileLook>> tileLook;
  Transient<std::vector<Ref<GameObject>>> droids, viruses;
  Transient<DC_Tile*> actionFlagTile;
  Ref<DC_Droid> selectedDroid;
  Transient<std::optional<std::array<Plane, 6>>> mainCameraFrustumPlanes;
  bool isTilesInited = false;
  bool wasShown = false;
};

}  // namespace tf
