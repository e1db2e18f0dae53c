// One square of the colony's map: its rubble level, the coins lying on it and its colour vial,
// and the models that show them under its marker node. A plain object, not a scene component:
// DroidcolonyView makes one per marker at launch and keeps them for the run. The tile holds
// values only until Init (the colony's first showing); from then on it builds a model only
// when what it shows changes (a pile tier, the construction threshold, a new coin count).
// Tiles whose marker name begins with "C" are the motherbase: finished floor that never
// changes, whose flashes go to DC_Motherbase.
// Stored values (x and z are the marker's integer position): "DC_WorldTile_Rubble_" + x + "_"
// + z (float; absent: 0 with probability 0.75, else a random integer 0 to 9, drawn anew at each
// launch), "DC_WorldTile_Coins_..." (float, 0), "DC_WorldTile_ColorPickup_..." (int, 0). Bad
// stored values read as DC_ColonyRules says.
// The first rubble of a tile without a stored level is drawn when the colony first needs the
// level in a launch (its first showing, catch-up or save: DrawFirstRubble), not while the game
// launches: two thousand draws at launch would shift the random sequence of whatever game is
// played first, and recorded replays of those games pin that sequence.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/droidcolony/DC_ColonyRules.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class DC_Motherbase;
class GameObject;
class MainController;
class Renderer;
class Transform;

// What every tile of a colony shares: the model templates, the flash colours, the palette and
// the motherbase. The view fills it once and hands it to each tile.
struct DC_TileLook {
  std::vector<Ref<GameObject>> rubbleModelSmallTemplate, rubbleModelMediumTemplate, rubbleModelLargeTemplate;
  Ref<GameObject> coinModelTemplate;
  Ref<GameObject> colorPickupTemplate;
  Ref<GameObject> tileModelTemplate;
  Color healDroidColor{1, 1, 1, 1};
  Color damageVirusColor{1, 1, 1, 1};
  Color walkDroidColor{1, 1, 1, 1};
  Color constructionColor{1, 1, 1, 1};
  std::vector<Color> colorVariations;  // the colony palette
  Ref<DC_Motherbase> motherbase;
};

class DC_Tile {
 public:
  // The child paths the tile looks up under its models.
  static constexpr const char* kCoinDigit1 = "Coin/CoinDigit1";
  static constexpr const char* kCoinDigit2 = "Coin/CoinDigit2";
  static constexpr const char* kCoinSingleDigit = "Coin/CoinSingleDigit";
  static constexpr const char* kColorPad = "TileStatic/ColorPad";
  static constexpr const char* kColorPadGlow = "TileStatic/ColorPad/ColorPadGlow";
  static constexpr const char* kProgressBar = "ProgressBar";
  static constexpr const char* kConstruction = "Construction";
  static constexpr const char* kVialColor = "ColorCube(Clone)/Vial/Color";

  static std::string RubbleKey(int x, int z);
  static std::string CoinsKey(int x, int z);
  static std::string ColorPickupKey(int x, int z);

  // Reads the tile's stored values (a motherbase tile's rubble is not read).
  DC_Tile(MainController* controller, Transform& marker, bool isCentral, std::shared_ptr<const DC_TileLook> look);
  ~DC_Tile();
  DC_Tile(const DC_Tile&) = delete;
  DC_Tile& operator=(const DC_Tile&) = delete;

  // Draws the first rubble of a tile launched without a stored level (once; nothing else).
  void DrawFirstRubble();
  bool IsFirstRubblePending() const { return firstRubblePending; }
  // Builds the models of the current state; once, at the colony's first showing.
  void Init();
  bool IsInited() const { return isInited; }

  float GetRubble() const { return state.GetRubble(); }
  void SetRubble(float value, float coinsMultiplier, bool isInitialSet, bool applyDamping);
  float GetCoins() const { return state.coins; }
  void SetCoins(float value);
  int GetColorPickupID() const { return state.colorPickupID; }
  void SetColorPickupID(int id);

  Vector3 GetPosition() const;
  int GetPositionX() const { return state.positionX; }
  int GetPositionZ() const { return state.positionZ; }
  bool IsCentral() const { return state.isCentral; }
  Transform& GetRootNode() const { return *rootNode; }

  // Flashes: true on finished floor and the motherbase (the caller puts the tile on the fade
  // list), false elsewhere.
  bool OnHealDroid();
  bool OnWalkDroid();
  bool OnDamageVirus();
  // One step of the flash fade; true while the tile needs more.
  bool Update();

  // Writes the keys whose values differ from what the store held when the tile read or last
  // wrote them (the tile is the only writer of its keys).
  void SaveData();

  // The plain state (the catch-up works on it; RefreshModels shows what it left).
  const DC_ColonyRules::TileState& State() const { return state; }
  DC_ColonyRules::TileState& MutableState() { return state; }
  // Shows the current level, coins and vial (after the state was changed directly).
  void RefreshModels();
  // The tile's marker was made active again (the colony shows only the tiles in view): a vial
  // built while it was out of view makes its model only now, and takes its colour.
  void OnShown();

  // Models now shown (tests look at them).
  GameObject* RubbleModel() const;
  GameObject* CoinModel() const;
  GameObject* ColorPickupModel() const;
  GameObject* TileModel() const;
  int RubbleModelTier() const { return initedRubbleModelTier; }
  int LastCoinValue() const { return lastCoinValue; }
  Renderer* ColorPadRenderer() const;

 private:
  enum class Flash { Heal, Walk, Damage };
  bool FlashPad(Flash kind);
  void ApplyRubbleModels();
  void UpdateCoin();
  void UpdateColorPickup();
  void BuildPile(int tier);
  void BuildFloor();
  void DestroyFloor();
  void Destroy(Ref<GameObject>& model);

  MainController* mainController = nullptr;
  std::shared_ptr<const DC_TileLook> look;
  Transform* rootNode = nullptr;
  DC_ColonyRules::TileState state;
  bool isInited = false;
  bool firstRubblePending = false;
  // The store's values of the three keys as last read or written; NaN and INT_MIN: not held.
  float storedRubble = std::numeric_limits<float>::quiet_NaN();
  float storedCoins = std::numeric_limits<float>::quiet_NaN();
  int storedVial = std::numeric_limits<int>::min();
  int lastCoinValue = -1;
  int initedRubbleModelTier = -1;

  Ref<GameObject> rubbleModel, coinModel, colorPickupModel, tileModel;
  std::optional<Color> vialColorToApply;  // the colour of a vial whose model is not made yet
  std::array<Ref<Renderer>, 2> coinModelTwoDigits;
  Ref<Renderer> coinModelOneDigit;
  Ref<Renderer> tileModelColor, tileModelColorGlow, tileModelProgress;
  Ref<GameObject> tileModelConstruction;
};

}  // namespace tf
