// Quicksum's game view: a runner races the clock over a stream of 30-unit equation tiles; the
// left or right answer button (or the arrow keys) answers the tile under the runner. Right
// answers speed it up and pay a growing coin streak, wrong or missed ones slow it by a fifth.
// The race ends at the level's target score or when the clock runs out; the one-player end
// screen follows, and from it the runner shop (runners with their own clock time, and the
// starting-speed upgrade). MainController drives it like every game view; the answer and shop
// buttons reach it through the scene's UI calls ("QuicksumView" "OnAnswerLeft" ...) and the
// controller's forwarders.
// Rules beyond the plain race:
// - Answers count only while the tile under the runner carries an equation (Active): a tap on
//   the start tile or before the first equation tile is ignored.
// - Stored values are checked on load (QS_RaceRules): an unknown or locked runner falls back
//   to runner 0, the starting speed is clamped to 0..10.
// - A purchase writes the unlock (or the new speed step) and the purse together and flushes
//   at once, so a crash can neither keep the payment without the item nor the item unpaid.
// - The countdown has played through when the runner's "countdown" clip reaches normalized
//   time 1 or stops after it played; a start clip is finished the same way.
// - The clock reads "m:ss" in Intro and InGame alike (QS_RaceRules::ClockText).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/quicksum/QS_TrackTile.h"
#include "shell/views/GameBaseView.h"

#include <string>
#include <vector>

namespace tf {

class Animation;
class Animator;
class AudioSource;
class Image;
class OnePlayerGameInGameView;
class Text;

class QuicksumView : public GameBaseView {
  TF_COMPONENT(QuicksumView)

 public:
  struct Runner {
    Ref<GameObject> go;
    Ref<GameObject> runnerSelectGO;
    int price = 0;  // gold
    int time = 30;  // seconds on the clock
    static void Fields(FieldTable<Runner>& t);
  };

  static constexpr const char* kTutorialKey = "QS_TutorialEnabled_Arrows";
  static constexpr const char* kSelectedRunnerKey = "QS_SelectedRunner";
  static constexpr const char* kStartingSpeedKey = "QS_StartingSpeed";
  static constexpr const char* kUnlockedKeyPrefix = "QS_IsRunnerUnlocked_";

  QuicksumView();

  // --- scene data: race
  std::vector<Runner> runners;
  Vector3 nextTilePosition{0, 0, -30};
  float viewDistance = 90;
  Vector3 cameraOffset{0, 65, -28};
  Ref<GameObject> root;
  Ref<GameObject> trackTileTemplate;
  Ref<GameObject> highscoreFlag;
  Ref<GameObject> distanceMarkers;
  Ref<Animator> answerGUIAnimator;
  std::vector<Ref<Text>> answerGUIAnimatorLeftAnswer, answerGUIAnimatorRightAnswer;
  Ref<GameObject> clockGUI;
  Ref<Text> clockGUILabel;
  Ref<GameObject> tutorial, tutorialArrowLeft, tutorialArrowRight;
  Ref<Text> tutorialTextLabel;
  Ref<AudioSource> missedAudioSource, nextTileAudioSource, rightAnswerAudioSource, wrongAnswerAudioSource,
      introAudioSource, highscoreAudioSource, countdownEndAudioSource;
  std::vector<Ref<AudioSource>> stepAudioSource;
  Ref<OnePlayerGameInGameView> inGame;
  Ref<Text> inGameCoinsLabel;  // shows inGame's running coin count during the race
  // --- scene data: shop
  Ref<GameObject> shopGO, shopGUI;
  Ref<Text> shopGUIGoldOwnedLabel;
  Ref<GameObject> shopGUIBuySelectButton;
  Ref<Text> shopGUIBuySelectButtonLabel;
  Ref<GameObject> shopGUIBuySelectButtonCoins, shopGUIBuySelectButtonCheck;
  Ref<Text> shopGUITimeLabel;
  std::vector<Ref<Image>> shopGUIStartingSpeedUpgrades;
  Ref<GameObject> shopGUIStartingSpeedUpgradeButton;
  Ref<Text> shopGUIStartingSpeedUpgradeButtonLabel;
  Ref<AudioSource> purchaseSound, notEnoughCoinsSound;

  // --- race state
  int selectedRunnerID = 0;
  int startingSpeed = 0;
  bool isTutorialEnabled = true;
  float runnerSpeed = 6;
  float time = 0;
  float score = 0;
  float difficulty = 0;
  int coinTier = 0;
  std::vector<Ref<QS_TrackTile>> tiles;
  Ref<QS_TrackTile> activeTile;
  int rightAnswer = 0;
  bool answerGiven = false;
  Vector3 endGameCameraStopPosition{0, 0, 0};
  bool endCountdownStarted = false;
  float timeTillNextStepSound = 0;
  int shopRunnerID = 0;

  // --- answers (buttons, forwarders, arrow keys)
  void OnAnswerLeft() { OnAnswer(0); }
  void OnAnswerRight() { OnAnswer(1); }

  // --- shop buttons
  void OnShop_Close();
  void OnShop_NextRunner();
  void OnShop_PreviousRunner();
  void OnShop_BuySelect();
  void OnShop_UpgradeStartingSpeed();
  int GetStartingSpeedCost() const;
  bool IsRunnerUnlocked(int index) const;
  void SetRunnerUnlocked(int index, bool value);
  // The gold label turned red by a refused purchase (tests read it).
  Color GoldLabelColor() const;

  float GetRequiredLevelScore(int lvl) override;
  int GetNumberOfNotifications() override;
  void LoadData() override;
  void SaveData() override;

  // The rewarded coins of an answer streak: round(2 or 2.5 x streak), halves to even.
  static float RewardFactor();

  static void Fields(FieldTable<QuicksumView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void OnAnswer(int side);
  void JudgeAnswer(bool isRight);
  void UpdateTiles();
  void UpdateIntro();
  void UpdateInGame();
  void UpdateEndGame();
  void UpdateShop();
  void EnterIntro();
  void EnterEndGame();
  void EnterShop();
  void SetEveryTileEmptyButLast();
  void RefuseMoney();
  int Gold() const;
  void Pay(int gold);

  GameObject* SelectedRunner() const;
  Animation* RunnerAnimation() const;
  void PlayRunnerClip(const std::string& name);
  bool ClipFinished(const char* name) const;
  std::string PlayingRunClip() const;
  Transform* CameraTransform() const;

  bool countdownStartedPlaying = false;
};

}  // namespace tf
