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
#include "shell/menu/MenuReads.h"
#include "shell/views/GameBaseView.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class Button;
class DC_AI;
class DC_Droid;
class DC_Motherbase;
class Image;
class Renderer;
class Text;
namespace DC_CatchUp {
struct Colony;
}

class DroidcolonyView : public GameBaseView, public ColonyMenuReads {
  TF_COMPONENT(DroidcolonyView)

 public:
  static constexpr const char* kFirstLaunchKey = "DC_IsFirstLounch";
  static constexpr const char* kAvailableEnergyKey = "DC_AvailableEnergy";
  static constexpr const char* kBaseEnergyTimeKey = "DC_BaseEnergyTime";
  static constexpr const char* kActionFlagXKey = "DC_ActionFlagX";
  static constexpr const char* kActionFlagZKey = "DC_ActionFlagZ";
  static constexpr const char* kLastTickTimeKey = "DC_LastTickTime";
  // The tutorial flags (GameBaseView's): the recharge, the workshop and the reminders.
  static constexpr const char* kTutorialRecharge = "DC_Recharge";
  static constexpr const char* kTutorialBuild = "DC_Build";
  static constexpr const char* kTutorialNotifications = "DC_Notifications";
  static constexpr const char* kMixerParameter = "MechlingsSoundMixer";
  static constexpr float kOrthoMin = 1.5f, kOrthoMax = 5.5f;
  static constexpr float kPanMinX = -19, kPanMaxX = 5, kPanMinZ = -5, kPanMaxZ = 19;
  static constexpr float kFollowOffsetX = -7, kFollowOffsetY = 10, kFollowOffsetZ = 7;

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

  // --- scene data: the display and its input
  Ref<GameObject> guiRoot;
  Ref<GameObject> actionFlagProgress;
  Ref<Renderer> actionFlagProgressBar;
  Ref<GameObject> virusTarget;
  Ref<Text> droidsLabel, availableDataLabel, availableEnergyLabel, upgradeTimePriceLabel;
  Ref<Image> availableDataProgress;
  Ref<GameObject> energyBar;
  Ref<Button> upgradeTimeButton, buildDroidButton;
  Ref<GameObject> buildDroidButtonBuild;
  Ref<Image> buildDroidButtonBackground;
  Ref<Animator> buildDroidButtonAnimator;
  std::vector<Ref<Image>> buildDroidButtonSprite;
  Ref<GameObject> recolourButton, notificationsButton;
  Ref<Animator> gainGoldAnimator;
  Ref<GameObject> tutorialRecharge, tutorialBuild, tutorialNotifications;
  Ref<GameObject> outOfEnergyFX;
  Ref<GameObject> takeCoinTemplate, takeColorFXTemplate;
  Ref<AudioSource> backgroundSoundSource, backgroundAlarmSoundSource, collectDataSoundSource, gainGoldSoundSource,
      colorPickupAudioSource, setActionFlagSoundSource, onSelectDroidSoundSource, flagProgressAudioSource,
      targetVirusAudioSource, rechargeSoundSource, energyFullSoundSource, upgradeSoundSource, clickSoundSource;
  // The workshop panel and its camera (open while the panel shows).
  Ref<GameObject> buildDroidGUI, buildDroidGUICamera;
  Ref<GameObject> buildDroidGUIDroid;  // its first child is the display droid's model
  Ref<GameObject> buildDroidGUIDroidNode;  // the turntable
  Ref<GameObject> buildDroidGUISkinLock, buildDroidGUIUnlockButton, buildDroidGUIBuildButton, buildDroidGUIApplyButton,
      buildDroidGUILeftButton, buildDroidGUIRightButton;
  Ref<GameObject> buildDroidGUIColorSelection;
  std::vector<Ref<GameObject>> buildDroidGUIColorSelectButton;
  std::vector<Ref<Image>> buildDroidGUIColorSelectButtonColor;
  std::vector<Ref<GameObject>> buildDroidGUIColorSelectionButton;
  std::vector<Ref<Image>> buildDroidGUIColorSelectionButtonColor;
  std::vector<Ref<Text>> buildDroidGUIColorSelectionButtonColorCount;  // entries may be empty
  Ref<Text> buildDroidGUIBuildButtonPrice, buildDroidGUIName, buildDroidGUIDescription;
  Color buildDroidGUIOutlineActiveColor{1, 1, 1, 1}, buildDroidGUIOutlineInactiveColor{0, 0, 0, 1};
  std::vector<std::string> skinNames, skinDescriptions;
  Ref<AudioSource> notEnoughCoinsSound, droidSpawnSoundSource;
  float orthoZoomSpeed = 0.01f;

  // --- energy (seconds)
  float availableEnergy = 0;
  int baseEnergyTime = 14400;
  bool isRecharging = false;
  float virusSpawnDelay = 0;

  void OnRechargeStart();
  void OnRechargeEnd();
  void OnBuyUpgradeWithData();
  int GetTimeUpgradePrice() const;
  int GetAvailableEnergy_Hours() const;
  int GetAvailableEnergy_Minutes() const;
  int GetAvailableEnergy_Seconds() const;
  // The catch-up from the stored stamp; then the stamp moves to now and the colony is stored
  // with it.
  void FastForward(bool whilePlaying);
  void FastForwardTime(float time, bool whilePlaying);
  // Seconds from the stored stamp to now (a stamp that does not read: 0).
  static double GetTimeSinceLastTick();
  void SpawnViruses();
  void OnApplicationPause(bool paused) override;
  int GetNumberOfNotifications() override;
  int GetCollectibleCoins() override;
  float GetAvailableEnergy() override { return availableEnergy; }

  // --- buttons
  void OnLocateNextDroid();
  void OnNotifyMe();

  // --- the workshop
  static constexpr int kSkinCount = 11;
  static constexpr int kSkinPrice = 100;  // gold
  static constexpr const char* kRepaintTitle = "REPAINT";
  void OnBuildDroid();
  void OnRecolour();
  void OnBuildDroidClose();
  void OnBuildDroidNextSkin();
  void OnBuildDroidPreviousSkin();
  void OnBuildDroidUnlockSkin();
  void OnBuildDroidBuy();
  void OnBuildDroidSetColorSelectID(int id);
  void OnBuildDroidSetCurrentColor(int id);
  void OnRecolour_Apply();
  void UpdateBuildDroidGUI();
  int GetDroidPrice() const { return static_cast<int>(droids->size()) + 1; }
  static int GetSkinUnlockPrice(int skin) { return skin == 0 ? 0 : kSkinPrice; }
  int BuildDroidGUISkinID() const { return buildDroidGUISkinID; }
  int BuildDroidGUIColorSelectID() const { return buildDroidGUIColorSelectID; }
  std::array<int, 3> BuildDroidGUIColorIDs() const { return {buildDroidGUIColorID1, buildDroidGUIColorID2, buildDroidGUIColorID3}; }
  bool IsRecolour() const { return isRecolour; }
  GameObject* BuildDroidGUIModel() const;

  // --- display and input
  void UpdateActionFlag();
  void UpdateVirusTarget();
  DC_Droid* GetClosestIdleDroid(const Vector3& point) const;
  DC_Tile* GetActionFlagProgressTile() const { return *actionFlagProgressTile; }
  bool IsBuildDroidGUIOpen() const;
  GameObject* GetLocateObject() const { return locateObjectTransform.Get(); }
  bool IsDragStarted() const { return isDragStarted; }
  float TimeSinceTouchStart() const { return timeSinceTouchStart; }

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
  // The cells whose tile markers are active: only the tiles the colony camera can see (and a
  // margin) are, so the rest of a large map costs nothing to draw or cull. The whole window until
  // the colony first shows.
  static constexpr float kShownLow = -0.5f, kShownHigh = 2.0f;  // where a tile's models stand
  static constexpr int kShownMargin = 1;
  DC_TileQueries::CellRange ShownCells() const { return shownCells->value_or(DC_TileQueries::WholeWindow()); }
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
  // The colony's plain state for the catch-up, and its results written back.
  DC_CatchUp::Colony PlainColony() const;
  void ApplyCatchUp(const DC_CatchUp::Colony& colony, const std::vector<int>& changedTiles);
  // Energy, capacity, tiles, flag and droids (no stamp).
  void SaveColony();
  void ShowTutorial(const Ref<GameObject>& overlay, bool on);
  void CancelPlanting();
  void HandleInput();
  void HandlePinch();
  void HandlePointer();
  void ClampCamera();
  // Makes the markers of the cells in view active and the others inactive; `widen` first
  // stretches the view to the wider of its aspect and its inverse (the screen may turn next).
  void ShowTilesInView(bool widen = false);
  void UpdateDisplay();
  void FollowTarget();
  void PlayOnce(const Ref<AudioSource>& sound) const;
  void SetColonyVolume(float dB);
  MainController* Controller() const;
  int Gold() const;
  void OpenBuildDroidGUI();
  void RefuseForGold();
  // The purse and what it bought reach the disk together.
  void StorePurchase();
  // The selected droid when it exists and lives.
  DC_Droid* LivingSelectedDroid() const;
  bool ChosenColoursDiffer(const DC_Droid& droid) const;
  void ResetChoices();

  Transient<std::vector<std::unique_ptr<DC_Tile>>> ownedTiles;
  Transient<std::vector<DC_Tile*>> tiles;
  Transient<std::unique_ptr<DC_TileQueries::Grid<DC_Tile>>> tileMap;
  Transient<std::vector<DC_Tile*>> tileUpdate;
  Transient<std::shared_ptr<const DC_TileLook>> tileLook;
  Transient<std::vector<Ref<GameObject>>> droids, viruses;
  Transient<DC_Tile*> actionFlagTile;
  Ref<DC_Droid> selectedDroid;
  Transient<std::optional<std::array<Plane, 6>>> mainCameraFrustumPlanes;
  Transient<std::optional<DC_TileQueries::CellRange>> shownCells;  // none: every marker as loaded
  bool isTilesInited = false;
  bool wasShown = false;
  bool isShowing = false;  // shown and not yet hidden: the colony runs live, its stamp is now
  // The pointer gesture.
  bool isDragStarted = false, ignoreDrag = true, canActionFlagBePlaced = true;
  bool pressBeganOverUI = false;
  Vector3 lastMousePosition{0, 0, 0}, startMousePosition{0, 0, 0};
  float timeSinceTouchStart = 0;
  Transient<DC_Tile*> actionFlagProgressTile;
  int locateObjectID = -1;
  Ref<GameObject> locateObjectTransform;
  // The tiles' index by address (the catch-up names tiles by index).
  Transient<std::vector<DC_ColonyRules::TileState*>> plainTiles;
  Transient<std::unordered_map<const DC_Tile*, int>> tileIndex;
  // The workshop's choices.
  int buildDroidGUIColorSelectID = 0;
  int buildDroidGUISkinID = 0;
  int buildDroidGUIColorID1 = 0, buildDroidGUIColorID2 = 1, buildDroidGUIColorID3 = 2;
  float buildDroidGUIEnterTime = 0;
  bool isRecolour = false;
};

}  // namespace tf
