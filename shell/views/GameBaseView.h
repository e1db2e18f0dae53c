// The base of every mini-game view: the game's two names, its per-game state machine (one entry
// point, EnterState), level and win streak with their stored keys, the tutorial flags and the
// hold-to-quit button. MainController launches, shows, hides and drives it; the game's own view
// derives it and overrides the hooks.
// Rules beyond the plain algorithm:
// - LoadData clamps what it reads: level to 1..100, win streak to -100..100 (a damaged or
//   hand-edited store cannot put a game out of range).
// - The hold-to-quit button quits once per hold: when its clip has played through, onGameQuit
//   runs and the transition to the menu starts, and nothing more happens until no touch holds
//   the button (or ResetAppQuitButton). The clip is played clamp-forever so its normalized
//   time reaches 1 and stays there while held, whatever the clip's own wrap mode.
// - Stored keys: "ShowTutorial_" + name (default 1, set while not 0), ShortGameName + "_Level"
//   (default 1) and ShortGameName + "_WinStreak" (default 0).
#pragma once

#include "engine/core/Ref.h"
#include "shell/controller/GameTable.h"
#include "shell/views/BaseView.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tf {

class AudioSource;
class GameBaseView;
class GameObject;
class Renderer;

// What the per-game state machine tells the shared coin counter: play starts and ends. The
// owner of the overlays hands one out (MainController::CoinCounter); none means nobody counts.
class GameCoinCounter {
 public:
  virtual ~GameCoinCounter() = default;
  virtual void OnGameStart(GameBaseView& view) = 0;
  virtual void OnGameEnd() = 0;
};

class GameBaseView : public BaseView {
 public:
  enum class State : std::int32_t { None = 0, Tutorial = 1, Intro = 2, InGame = 3, Winner = 4, EndGame = 5, Shop = 6 };

  static constexpr int kMinLevel = 1;
  static constexpr int kMaxLevel = 100;
  static constexpr int kStreakLimit = 100;
  // A game's names by its GameName, from the game table (shell/controller/GameTable.h), the
  // robot duel's too though it lives in its own scene; null for an unknown name.
  static const GameNames* FindGameNames(std::string_view gameName);

  GameBaseView(std::string gameName, std::string shortGameName);

  // --- scene data
  Ref<GameObject> appQuitButton;  // may be absent: collider, clip animation, renderer
  Ref<Renderer> appQuitButtonRenderer;
  Ref<AudioSource> appQuitAudioSource;

  std::string GameName;
  std::string ShortGameName;

  // --- per-game state
  void EnterState(State newState);
  // Steps 1 to 3 and 5 of EnterState: the coin counter hears nothing (end screens entering Shop
  // or Intro, a view entering None when shown, a shop closing back to EndGame).
  void EnterStateWithoutCounter(State newState);
  State GetState() const { return state; }
  State GetPreviousState() const { return previousState; }

  // --- levels
  int Level() const { return level; }
  int WinStreak() const { return winStreak; }
  float NormalizedLevel() const { return static_cast<float>(level) / 99.0f; }
  float RequiredLevelScore() { return GetRequiredLevelScore(level); }
  virtual float GetRequiredLevelScore(int /*level*/) { return 0.0f; }
  // Gold coins a completed level pays: ceil(level / 20).
  static int GetLevelBonusCoins(int completedLevel);

  // Badge count: things the player can afford in the game's shop now.
  virtual int GetNumberOfNotifications() { return 0; }
  // (Component::OnApplicationPause reaches a game view only from MainController, after its
  // save, and only for the real-time games of the game table.)

  // --- stored data
  virtual void SaveData();
  virtual void LoadData();

  // --- tutorial flags
  static bool IsTutorialEnabled(const std::string& name);
  static void DisableTutorial(const std::string& name);

  // --- hold-to-quit button
  // The index in the touch list of the touch holding the button, or -1.
  int ProcessAppQuitButton(Camera* camera);
  int ProcessAppQuitButton();
  void ResetAppQuitButton();

  static void Fields(FieldTable<GameBaseView>& t);

 protected:
  virtual void internalEnterState(State /*newState*/) {}
  virtual void internalUpdateState() {}
  virtual void onGameQuit() {}

  void internalHideView() override;
  void internalUpdate() override;

  bool IsVictory(float score) { return score >= GetRequiredLevelScore(level); }
  // A one-player level ended: returns (level before, level after); see OnLevelFinish in the
  // .cpp for the streak rule. Nothing is stored here.
  std::pair<int, int> OnLevelFinish(float score, bool isProgressive);

  State state = State::None;
  State previousState = State::None;
  int level = kMinLevel;
  int winStreak = 0;

 private:
  void ChangeState(State newState, bool tellCoinCounter);
  bool appQuitFired = false;
};

}  // namespace tf
