// The one application controller of the scene "Main" (tag "MainController"): launches the run,
// keeps the top-level state (the menu or one mini-game), drives the current view's passes,
// plays the full-screen transition between states, loads and unloads the robot duel's scene,
// holds the coin purse and answers the reward questions, and saves everything on pause and
// quit. Views reach it through their mainController field, scene components by its tag.
// Rules beyond the plain algorithm:
// - Launch (Awake) sees only objects activated before the controller: the object tagged
//   "GameCenterWrapper" comes earlier in the scene.
// - A game view whose LoadData or Init throws is logged once ("Could not initialize " + name +
//   ": " + text) and marked failed: its hide hook, save and pause hand-over are skipped and a
//   transition to it is refused, so its stored data is never overwritten by defaults.
// - TransitionToState towards the target already in progress does nothing; towards another
//   target it replaces nextState and plays and tints again. A transition towards a failed or
//   missing view is refused with a log line.
// - CompleteStateTransition without a transition in progress does nothing (logged).
// - The duel scene: at most one load runs; a second transition towards Gearduel while it loads
//   or is loaded starts nothing. Whenever the duel stops being the current or pending state,
//   the loaded scene is unloaded, and a load still running is unloaded when it completes
//   instead of being made active. A load that fails is logged; if the duel was still the
//   pending target, the transition completes into the menu instead, and if the duel was
//   already entered, a transition to the menu starts.
// - The purse and the gold-rush days are pure rules (RewardRules.h: Purse, GoldRush) that the
//   controller calls with its purse and the device's local date: GiveCoins saturates at the
//   int32 limits; GetGoldCollected is floor(coins / 100) by exact integer division.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneManager.h"
#include "shell/controller/GameTable.h"
#include "shell/menu/GamesInformation.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class BaseView;
class GameBaseView;
class GameCenterWrapper;
class GameCoinCounter;
class Image;
class LeaguesView;
class MainMenuView;
class SharedGUI;

class MainController : public Component {
  TF_COMPONENT(MainController)

 public:
  // The top-level state; the games' rows are in shell/controller/GameTable.h.
  using State = TopLevelState;
  static constexpr int kStateCount = kTopLevelStateCount;
  static const char* StateName(State s) { return TopLevelStateName(s); }

  static constexpr const char* kPurseKey = "CoinsCollected";
  static constexpr const char* kDuelScene = "Gearduel";
  static constexpr const char* kMainScene = "Main";

  State state = State::MainMenu;
  State nextState = State::MainMenu;

  // --- scene data: the views. Each game's view has its slot, indexed by its state, and its
  // scene field named from the game table ("goalbrawlView", "cauldronpairView" ...); the
  // slots of MainMenu and of the robot duel (no view in this scene) stay empty.
  Ref<MainMenuView> mainMenuView;
  std::array<Ref<GameBaseView>, kStateCount> gameViews;
  Ref<LeaguesView> leaguesView;
  Ref<SharedGUI> sharedGUI;
  Ref<AudioSource> guiClickSoundSource;
  Ref<AudioSource> purchaseSoundSource;
  Ref<Animator> transitionEffectAnimator;
  std::vector<Ref<Image>> transitionEffectColored;
  Ref<GameObject> GDPR;  // the consent popup's root; while it is open the update passes are skipped
  // --- set by the code (gamesInformation's lists are scene data)
  Ref<GameCenterWrapper> gameCenterWrapper;
  GamesInformation gamesInformation;
  std::int32_t coinsCollected = 0;

  // --- top-level state
  void TransitionToState(State target);
  void CompleteStateTransition();
  bool IsInTransition() const;
  BaseView* GetBaseView(State s) const;
  // The game view of a state; null for MainMenu and Gearduel.
  GameBaseView* GetGameView(State s) const;
  // The slot of a game's view (code that builds a controller without a scene file); throws
  // std::invalid_argument for a state without a view in this scene.
  Ref<GameBaseView>& GameViewSlot(State s);
  // The 19 game views in launch order (absent ones left out).
  std::vector<GameBaseView*> GameViewsInLaunchOrder() const;
  // Whether a game can be entered: the robot duel when its scene file exists, any other game
  // when its view is there, launched without failing and not the placeholder of a game that is
  // not built. Menu tiles, next-game suggestions and TransitionToState all go by it.
  bool IsPlayable(State s) const;
  // The names in `list` whose games are playable, in order; names without a record stay, so
  // GetNextGame still reports them.
  std::vector<std::string> PlayableGames(const std::vector<std::string>& list) const;
  // The end screens' next game after `finishedGame`: GetNextGame over the playable games of the
  // list of the menu's page (the two-player one when there is no menu, as the menu opens on it).
  const GamesInformation::GameData* SuggestNextGame(std::string_view finishedGame) const;
  // Whether the duel's scene is loaded now (tests and the duel's scene driver ask).
  bool IsDuelSceneLoaded() const { return duelScene == DuelScene::Loaded; }
  // The duel's view could not start from its loaded scene (its scene driver marked it failed):
  // handled like a failed load, so the players land on the menu, never in an empty arena.
  void OnDuelViewFailed() { OnDuelSceneLoadFailed(); }

  // --- purse and rewards
  void GiveCoins(std::int32_t amount);
  static float GetAdjustedCoins(float coins);
  static std::int32_t GetGoldCollected(std::int32_t coins);
  static std::int32_t GetSilverCollected(std::int32_t coins);
  static bool IsGoldRush();
  static bool IsSaturday();
  static bool IsNewYear();
  static bool IsHalloween();
  static bool IsChristmas();
  static bool IsValentines();

  // --- saving
  void SaveData();
  void SaveAllData();

  // --- the daily-game tiles' stored slots (flag true: the two-player tile); defined with the
  // tile in shell/menu/MainMenuDailyGame.cpp, whose header has the rules for bad stored values.
  static float GetMaxDailyGameTime() { return 43200.0f; }
  static int GetDailyGame(bool isTwoPlayerTile);
  static void SetDailyGame(bool isTwoPlayerTile, int index);
  static void UpdateDailyGameSelectionTime(bool isTwoPlayerTile);
  static float GetTimeSinceDailyGameSelection(bool isTwoPlayerTile);

  static bool IsPointerOverUIObject();
  static void ScheduleNotification(float delaySeconds, const std::string& title, bool withSound);

  // --- end-screen animation callbacks
  void OnEndGameIntroComplete();
  void OnEndGameOutroComplete();

  // --- button forwarders: buttons in the games' scene data call the controller by name
  // ("MainController" "Quicksum_Shop_Close" ...), each acting only while its game is current;
  // one table row per forwarder, in MainControllerForwarders.cpp.

  // The consent popup is up and waiting for the player (not while it waits for the region
  // answer, when it is not shown): the update passes are skipped.
  bool IsConsentOpen() const;

  // The shared coin counter the per-game state machine tells about play (may be null).
  GameCoinCounter* CoinCounter() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  static void Fields(FieldTable<MainController>& t);

 private:
  enum class DuelScene { Unloaded, Loading, Loaded, Unloading };

  void LaunchGameView(GameBaseView& view);
  std::vector<GameBaseView*> GameViewsInSaveOrder() const;
  void PassPauseToRealTimeViews(bool paused);
  bool DuelSceneWanted() const;
  // Starts the duel scene's load or unload when it is wanted or no longer wanted.
  void SyncDuelScene();
  Task LoadDuelScene();
  Task UnloadDuelScene();
  void OnDuelSceneLoadFailed();

  bool transitionPending = false;
  DuelScene duelScene = DuelScene::Unloaded;
};

}  // namespace tf
