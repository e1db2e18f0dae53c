// Henrun's game view, the one-player chicken run in landscape: each run opens the start tile's
// gate over a level laid at once from tile templates (HR_LevelBuilder), the chicken runs forward
// while the pointer is not held and stands while it is, conveyor tiles adding or taking speed;
// a trap or the finish tile ends the run. The score is the chicken's z, the level moves with
// the win streak and the purse receives coins by distance and level. From the end screen the
// skin shop opens: skin 0 is free, league skins are claimed once their league is reached, any
// locked skin can be bought for 10 gold. MainController drives it like every game view; the
// shop's buttons reach it through the forwarders ("HR_Shop_...") and its quit button through
// MainController::HR_Shop_Quit.
// Rules beyond the plain run:
// - A stored selection outside the skin list or naming a locked skin loads as skin 0.
// - A purchase writes the unlock and the lower purse together and flushes at once, so a killed
//   process keeps neither the skin unpaid nor the payment without the skin.
// - Traps and the finish end a run only while it is being played.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/henrun/HR_LevelRules.h"
#include "shell/views/GameBaseView.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animation;
class Animator;
class AudioSource;
class Collider;
class Component;
class Image;
class Renderer;
class Text;
class Texture;

class HenrunView : public GameBaseView {
  TF_COMPONENT(HenrunView)

 public:
  struct TileTemplate {
    Ref<GameObject> templ;
    float spawnChance = 0;
    static void Fields(FieldTable<TileTemplate>& t);
    // The weighted choice over a list's shares (u uniform in [0, 1]).
    static int GetRandom(const std::vector<TileTemplate>& list, float u);
  };
  struct Chicken {
    std::string name;
    std::shared_ptr<Texture> texture;
    std::int32_t price = 0;              // gold, read by the badge
    std::int32_t leagueRequirement = -1;  // the league that earns it; negative: bought
    static void Fields(FieldTable<Chicken>& t);
  };

  static constexpr const char* kSelectedChickenKey = "HR_SelectedChicken";
  static constexpr const char* kUnlockedKeyPrefix = "HR_IsChickenUnlocked_";
  static constexpr const char* kForwardTileName = "TileForward(Clone)";
  static constexpr const char* kBackwardTileName = "TileBackward(Clone)";
  static constexpr const char* kFinishTileName = "TileFinish(Clone)";

  HenrunView();

  // --- scene data
  Ref<GameObject> startTile, light, chicken, chickenModel, endGameFXSpiralOffset, tileRoot, finishTileTemplate;
  std::vector<Ref<Animator>> decoChickens;
  Ref<Animator> chickenAnimator;
  Ref<AudioSource> deathSound, runSoundSource, purchaseSound, notEnoughCoinsSound;
  std::vector<std::string> runSounds;  // clip names
  Ref<Animation> endGameFX;
  Ref<Renderer> endGameFXSpiral;
  std::vector<Chicken> chickens;
  std::vector<TileTemplate> simpleTileTemplates, trapTileTemplates;
  Ref<GameObject> shopChicken, shopGUI, shopLeagueRequirement, shopBuyButton, shopSelectButton, shopClaimButton, shopCheckMark;
  Ref<Text> shopLeagueRequirementInfo, shopCoinsAvailable, shopChickenName;
  Ref<Image> shopLeagueRequirementCup;

  // --- run state
  std::list<Ref<GameObject>> tiles;
  HR_LevelBuilder builder;
  float runSoundDelay = 0;
  int selectedChicken = 0;
  int shopChickenSelected = 0;
  // The uniform source of the level builder (the engine's random by default).
  HR_Uniform uniform;

  float Score() const;
  void UpdateTiles();
  void RebuildLevel();
  void UpdateShop();

  static bool IsChickenUnlocked(int id);
  static void SetChickenUnlocked(int id, bool value);

  void Shop_NextChicken();
  void Shop_PrieviousChicken();
  void Shop_ClaimChicken();
  void Shop_SelectChicken();
  void Shop_BuyChicken();

  float GetRequiredLevelScore(int lvl) override;
  int GetNumberOfNotifications() override;
  void LoadData() override;
  void SaveData() override;

  // Henrun's view as the scene's controller holds it, for the tile components.
  static HenrunView* Of(const Component& piece);
  // A trap or the finish was entered by `other`: the run ends when it is the chicken at play.
  void OnTileEntered(const Collider& other);

  static void Fields(FieldTable<HenrunView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void EnterIntro();
  void EnterEndGame();
  void UpdateInGame();
  void ClearTiles();
  void ApplySkin(GameObject* model, int id);
  std::int32_t Gold() const;
  const Chicken* ChickenAt(int id) const;
};

}  // namespace tf
