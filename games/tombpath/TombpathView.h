// Tombpath's game view: one player walks a pyramid maze, landscape turned right, collecting
// gold and ambers past traps and elevators to the final exit. Levels 1 to 3 are laid out in
// the scene (the `levels` templates); every level above is a maze built on the spot by
// TP_SmartMaze. The view starts play the moment it is shown (InGame while the transition
// still plays), shows the maze fragment by fragment (OnChangeFragment), pays treasure and the
// collect-all bonuses, ends a level on the exit with the one-player end screen and counts the
// chests won. MainController drives it; the exit button reaches it through the controller's
// forwarder "Tombpath_OnQuit", which saves and leaves (or returns from the treasury).
//
// Sections: scene data; play state; operations for the pieces; view hooks; helpers.
//
// Rules beyond the plain flow:
// - Each InGame of a hand-built level plays a fresh copy of its template under `root`; the
//   copy is destroyed before the next level and when the view hides. A level left half played
//   (a fall, the staff taken, treasure gone) thus comes back whole.
// - The stored chest count is read before the framework's data; a negative count reads 0.
// - A tutorial panel runs at animator speed 1 each time it is shown (a tap fast-forwards it
//   to 10 only while it shows).
// - OnChangeFragment finds the doubled pieces of two fragments by their cell (a lookup by
//   position, not every pair of pieces); an id the maze does not hold only moves
//   currentFragmentID.
// - The treasury (Shop) opens a fresh copy of the chest template; a "+N" label shows where the
//   player took the artifact. The music box's outro ends the treasury only while it is open: an
//   outro still running after the quit button must not end a level started meanwhile.
// - SaveData stores the purse with the chest count, so a chest used in the treasury is never
//   stored without the gold it paid.
// - Short delays of the pieces (a periodic trap's disable, the statue's hand-over) run as
//   frame-stepped tasks of the view (RunAfter), which lives the whole run: a piece whose
//   fragment is hidden meanwhile would lose a task of its own.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/views/GameBaseView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class Image;
class Material;
class Renderer;
class SK_SpawnTile;
class TP_CameraController;
class TP_MusicChest;
class TP_Player;
class TP_SmartMaze;

class TombpathView : public GameBaseView {
  TF_COMPONENT(TombpathView)

 public:
  static constexpr const char* kChestsKeySuffix = "_Chests";
  static constexpr const char* kAnubisTutorial = "TombpathAnubis";

  TombpathView();

  // --- scene data
  Ref<TP_Player> player;
  Ref<GameObject> root;  // generated mazes and the hand-built levels' copies go below it
  Ref<GameObject> directionalLight;
  Ref<GameObject> mazeTemplate;
  Ref<Renderer> gameMask;
  Ref<GameObject> guiExitButton;
  std::vector<Ref<GameObject>> levels;  // the hand-built levels' templates: level n is element n - 1
  Ref<GameObject> guiTutorial;
  Ref<GameObject> guiTutorialAnubis;
  Ref<GameObject> inGameCoinGO, inGameAmberGO;
  Ref<GameObject> inGameCoinFX, inGameAmberFX;
  Ref<GameObject> inGameCoinGainFX, inGameAmberGainFX;  // each with a Text below it and an Animator
  Ref<Image> inGameCoinProgress, inGameAmberProgress;
  Ref<AudioSource> onCollectAllSound;
  std::shared_ptr<Material> iconShopMaterial;
  Ref<GameObject> treasuryRoot;
  Ref<SK_SpawnTile> treasurySpawn;
  std::shared_ptr<Material> treasurySpawnMaterial;
  Ref<GameObject> treasuryChestTemplate;           // carries TP_MusicChest
  Ref<GameObject> gainTreasureEffectGUITemplate;   // the "+N" label of a chest's payment

  // --- play state
  Ref<TP_SmartMaze> currentMaze;    // the generated level's maze, none on hand-built levels
  Ref<GameObject> currentLevel;     // the copy of the hand-built level being played
  int currentFragmentID = 0;
  std::vector<bool> isFragmentVisitedByPlayer;
  int gameStartCoinsCollected = 0;
  int totalGoldInMaze = 0;
  int totalAmbersInMaze = 0;
  int totalGoldFoundInGeneratedMaze = 0;
  int totalAmbersFoundInGeneratedMaze = 0;
  int totalItemPedestalFoundInGeneratedMaze = 0;
  int availableChests = 0;
  Ref<TP_CameraController> cameraController;
  Ref<GameObject> treasuryChest;  // the chest copy while the treasury is open

  // --- operations for the pieces
  void OnChangeFragment(int destinationID);
  // Treasure still lying in a fragment of the generated maze; 0 for a negative id and on
  // hand-built levels.
  int GetTreasureLeft(int fragmentID) const;
  void OnTreasureFound(int gold, int ambers);
  void MusicBoxOutroComplete();
  bool IsPlayingCinematic() const;
  void GenerateMaze();
  // The statue's tutorial panel (its first refusal while the statue's tutorial flag is set).
  void ShowAnubisTutorial() { ShowTutorialPanel(guiTutorialAnubis.Get()); }
  // Runs `action` `seconds` of frame time from now, as a task of this view.
  void RunAfter(float seconds, std::function<void()> action);
  // What a hand-built level counts toward, over its pickups and pedestals (inactive included).
  static void CountHandBuiltTotals(const GameObject& level, int& oGold, int& oAmbers);

  // The reward factor now (2, or 2.5 on a gold-rush day).
  static float RewardFactor();

  void LoadData() override;
  void SaveData() override;

  static void Fields(FieldTable<TombpathView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void EnterInGame();
  void EnterEndGame();
  void EnterShop();
  void CloseTreasury();
  void UpdateInGame();
  void UpdateEndGame();
  void StartHandBuiltLevel(int index);
  void ClearLevel();
  void ShowTutorialPanel(GameObject* panel);
  void ChangeGeneratedFragment(TP_SmartMaze& maze, int destinationID);
  void ChangeHandBuiltFragment(int destinationID);
  void ShowEndScreen(bool afterShop, int completed, int newLevel);
  void PayCollectAll(const Ref<GameObject>& panel, const Ref<GameObject>& fx, const Ref<GameObject>& gainFx, int bonus);
  // The level the player is on now plays a hand-built level (its index in `levels`), or -1
  // for a generated maze.
  int HandBuiltLevelIndex() const;
};

}  // namespace tf
