// Tilehop's game view: a physics runner (TH_Player) runs along z over tiles the view streams
// ahead of it and removes behind it; a press jumps over the gaps. A run ends in a gap or at the
// destination tile placed at the level's target distance; the distance is the level score,
// every 75 units pay growing coins, and three environments (the first free, two bought in the
// shop) change the look and multiply the coins. MainController drives it like every game view;
// the shop's buttons reach it through the forwarders ("TilehopView" "OnShop_BuySelect" with the
// environment's number, "OnShop_Close") and the back key.
// Rules beyond the plain run:
// - The view starts its intro as soon as it is shown (no wait for the transition); no quit is
//   taken during a run: the end screen is the way out.
// - A stored environment outside 0..2 or naming a locked one loads as environment 0.
// - A purchase writes the unlock and the purse together and flushes at once, so a killed
//   process can neither keep the payment without the environment nor the environment unpaid.
//   The selection is stored with the view's data (pause, quit).
// - The runner raises the global time scale with its distance; the view puts it back to 1 when
//   a run's intro starts and when the run ends, so the menu never runs fast.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/tilehop/TH_Tile.h"
#include "shell/views/GameBaseView.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animation;
class Animator;
class AudioSource;
class Renderer;
class TH_Player;
class Text;

class TilehopView : public GameBaseView {
  TF_COMPONENT(TilehopView)

 public:
  static constexpr const char* kSelectedEnvironmentKey = "TH_SelectedEnvironmentID";
  static constexpr const char* kUnlockedKeyPrefix = "TH_IsEnvironmentUnlocked_";
  static constexpr const char* kPlayTutorial = "Tilehop_Play";
  static constexpr const char* kHintTutorial = "Tilehop";
  static constexpr float kWindFollow = 8.0f;

  TilehopView();

  // --- scene data
  Ref<GameObject> root;
  Ref<TH_Player> player;
  Ref<Animator> playerAnimator;
  Ref<GameObject> cameraPosition;
  std::vector<Ref<Animation>> background;  // one backdrop per environment
  Ref<Animation> clouds;
  Ref<GameObject> startingTileTemplate, destinationTileTemplate;
  std::vector<Ref<GameObject>> tileTemplates;  // easy to hard
  Ref<AudioSource> windAudioSource;
  std::vector<std::string> windAudioMixers;  // one output group per environment
  Ref<AudioSource> introAudioSource, achievmentAudioSource, purchaseSound, notEnoughCoinsSound;
  std::vector<int> environmentPrice;  // gold coins
  Ref<Animation> endGameFX;
  Ref<Renderer> endGameFXSpiral;
  Ref<GameObject> endGameFXSpiralOffset;
  std::vector<Color> petalColors, cameraColors;
  Ref<GameObject> shopGUI, shopRoot;
  Ref<Text> shopGUIGoldOwnedLabel;
  std::vector<Ref<GameObject>> shopGUIBuySelectButton;
  std::vector<Ref<Text>> shopGUIBuySelectButtonLabel;
  std::vector<Ref<GameObject>> shopGUIBuySelectButtonCoins, shopGUIBuySelectButtonCheck;

  // --- run state
  float time = 0;
  float lastCoinDistance = 0;
  float coinBonus = 1;
  std::vector<Ref<TH_Tile>> spawnedTiles;
  Ref<TH_Tile> lastSpawnedTile;
  int selectedEnvironmentID = 0;
  bool isEnvironmentUnlocked[3] = {true, false, false};

  // --- shop buttons (through the forwarders)
  void OnShop_BuySelect(int id);
  void OnShop_Close();

  void UpdateTiles();
  void CreateStartingTile();
  void UpdateShop();

  float GetRequiredLevelScore(int lvl) override;
  int GetNumberOfNotifications() override;
  void LoadData() override;
  void SaveData() override;

  // The selected environment's petal colour (white without one).
  Color PetalColor() const;
  float RunnerZ() const;
  bool IsDestination(const TH_Tile* tile) const;

  static void Fields(FieldTable<TilehopView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalLateUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void EnterIntro();
  void EnterInGame();
  void EnterEndGame();
  void UpdateInGame();
  void ShowSelectedBackdrop();
  void ClearTiles();
  TH_Tile* AddTile(GameObject& templ, const Vector3& localPosition);
  int Gold() const;
  Transform* CameraTransform() const;
};

}  // namespace tf
