// The view of the two-player equation duel: both players answer one shared stream of equations
// against a round clock, the bottom player at the bottom edge and the top one facing them.
// MainController launches, shows, hides and drives it (GameBaseView hooks); the answer buttons'
// animators call back through SD_OnChangeEquation. The round's numbers are SD_DuelRules.
//
// Sections of SumduelView.cpp: fields | hooks | round step and answers | equations and boards |
// per-frame effects | end screen.
//
// Rules beyond the plain round:
// - A player answers at most once per equation: after a touch has answered, the player's other
//   touches of the same frame are ignored (the board leaves "Idle" only at the next animator
//   evaluation), and a touch whose ray meets both of the player's buttons counts for the one
//   it meets first, left before right.
// - Touches are read straight from the engine's touch list; only touches in their Began frame
//   answer, and only through a button whose object is active.
// - The two end-screen cup materials are copied from endGameCupMaterial once per view and
//   reused every round (only their "_MainTex2" offset changes).
// - The end screen's side backgrounds are scene data (endGameTop/BottomBackgroundColor), white
//   in the scene; the end screen's outlined digits read on them.
// - Entering InGame restarts the clock before the boards hear "GameTimeLeft", so they get the
//   new round's full time rather than the last round's leftover.
// - GetEquation(n) for n past the end appends equations until the list holds n; n < 1 is
//   treated as 1.
// - The ornament's scroll offset is kept within [0, 1) (the texture repeats), so a long session
//   does not lose float precision.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/sumduel/SD_DuelRules.h"
#include "games/sumduel/SD_Equation.h"
#include "shell/views/GameBaseView.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class Collider;
class GameObject;
class Material;
class Renderer;
struct Ray;

class SumduelView : public GameBaseView {
  TF_COMPONENT(SumduelView)

 public:
  using Board = std::vector<Ref<Renderer>>;

  // Animator names the scene data provides.
  static constexpr const char* kIdleState = "Idle";
  static constexpr const char* kRollInState = "Rollin";
  static constexpr const char* kRollOutState = "Rollout";
  static constexpr const char* kChangeEquationState = "ChangeEquation";
  static constexpr const char* kAnswerState = "Answer";
  static constexpr const char* kClockIntroState = "intro";
  static constexpr const char* kClockOutroState = "outro";
  static constexpr const char* kGameTimeLeftParameter = "GameTimeLeft";
  static constexpr const char* kSecondTextureProperty = "_MainTex2";

  SumduelView();

  // --- round state (set by the code)
  std::vector<SD_Equation> equations;
  int topPlayerEquation = 1;
  int bottomPlayerEquation = 1;
  int topPlayerScore = 0;
  int bottomPlayerScore = 0;
  int topPlayerVictories = 0;
  int bottomPlayerVictories = 0;
  float difficulty = 0;
  float time = 0;
  bool endCountdownNotified = false;

  // --- scene data: buttons, animators, boards' roots, sounds, colours
  Ref<Collider> topLeftAnswerCollider;
  Ref<Collider> topRightAnswerCollider;
  Ref<Collider> bottomLeftAnswerCollider;
  Ref<Collider> bottomRightAnswerCollider;
  Ref<Animator> topEquationAnimator;
  Ref<Animator> bottomEquationAnimator;
  Ref<Animator> topChoiceButtonsAnimator;
  Ref<Animator> bottomChoiceButtonsAnimator;
  Ref<GameObject> clock;
  Ref<GameObject> topEquation;
  Ref<GameObject> bottomEquation;
  Ref<GameObject> topAnswer;
  Ref<GameObject> bottomAnswer;
  Ref<AudioSource> rightAnswerTopAudioSource;
  Ref<AudioSource> rightAnswerBottomAudioSource;
  Ref<AudioSource> wrongAnswerTopAudioSource;
  Ref<AudioSource> wrongAnswerBottomAudioSource;
  Ref<AudioSource> winAudioSource;
  Ref<AudioSource> countdownEndAudioSource;
  // Clip names of the sound library (assets/sounds).
  std::vector<std::string> rightAnswerTopSounds;
  std::vector<std::string> rightAnswerBottomSounds;
  Color buttonCorrectColor{0.3f, 0.85f, 0.35f, 1};
  Color buttonIncorrectColor{0.95f, 0.25f, 0.2f, 1};
  std::vector<Ref<Renderer>> topButtonColoring;
  std::vector<Ref<Renderer>> bottomButtonColoring;
  std::shared_ptr<Material> endGameCupMaterial;
  // The end screen's side backgrounds (white unless the scene gives each side its colour).
  Color endGameTopBackgroundColor{1, 1, 1, 1};
  Color endGameBottomBackgroundColor{1, 1, 1, 1};

  // --- scene data: presentation
  Board topEquationDigits1, topEquationDigits2, bottomEquationDigits1, bottomEquationDigits2;
  Board topEquationNewDigits1, topEquationNewDigits2, bottomEquationNewDigits1, bottomEquationNewDigits2;
  Ref<Renderer> topEquationMinus, topEquationPlus, topEquationMultiply, topEquationDivide;
  Ref<Renderer> topEquationNewMinus, topEquationNewPlus, topEquationNewMultiply, topEquationNewDivide;
  Ref<Renderer> bottomEquationMinus, bottomEquationPlus, bottomEquationMultiply, bottomEquationDivide;
  Ref<Renderer> bottomEquationNewMinus, bottomEquationNewPlus, bottomEquationNewMultiply, bottomEquationNewDivide;
  Board topAnswerLeftDigits, topAnswerRightDigits, bottomAnswerLeftDigits, bottomAnswerRightDigits;
  Board topAnswerLeftNewDigits, topAnswerRightNewDigits, bottomAnswerLeftNewDigits, bottomAnswerRightNewDigits;
  Ref<Renderer> backgroundOrnament;
  Ref<Renderer> backgroundColors;
  Ref<GameObject> backgroundColorsGUI;  // the tug line
  Ref<GameObject> clockProgress;        // the clock hand
  Ref<Renderer> screenFlashTop, screenFlashBottom, wrongAnswerFXTop, wrongAnswerFXBottom;
  // --- presentation state (set by the code)
  bool animateTopScreenFlash = false;
  bool animateBottomScreenFlash = false;
  bool animateWrongAnswerFXTop = false;
  bool animateWrongAnswerFXBottom = false;
  Vector2 colorOffset{0, 0};

  // --- the round
  // Equation n of the round (counted from 1), made with the current difficulty when new.
  const SD_Equation& GetEquation(int n);
  float GetMaxPlayTime() const;
  float GetTimeLeft() const;

  // --- boards
  // The equation on its boards: the first number hugs the sign from the left, the second from
  // the right; exactly the operation's sign is shown.
  void UpdateEquation(const SD_Equation& equation, const Board& firstNumber, const Board& secondNumber,
                      Renderer* minus, Renderer* multiply, Renderer* plus, Renderer* divide);
  // The two answers: the correct one on the left board exactly when leftIsCorrect.
  void UpdateAnswer(const SD_Equation& equation, const Board& left, const Board& right);
  // The player's current equation onto their current boards (the answer buttons' callback).
  void ShowCurrentEquation(bool topPlayer);
  // The player's current equation onto their incoming boards.
  void ShowIncomingEquation(bool topPlayer);

  // The two cup materials of the end screen (null until the first EndGame).
  const std::shared_ptr<Material>& TopCupMaterial() const { return topCupMaterial; }
  const std::shared_ptr<Material>& BottomCupMaterial() const { return bottomCupMaterial; }

  static void Fields(FieldTable<SumduelView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;
  void internalLateUpdate() override;
  void onGameQuit() override;

 private:
  SD_DuelRules::Phase CurrentPhase() const;
  void RoundStep();
  // The back key during a round: true when the round is being left (and must not step).
  bool LeaveOnBackKey();
  // The answer of one touch for one player, when it meets one of the player's buttons.
  bool TryAnswer(bool topPlayer, const Ray& ray);
  void OnRightAnswer(bool topPlayer);
  void OnWrongAnswer(bool topPlayer);
  void ColorButtons(bool topPlayer, const Color& color);

  void UpdateEffects();
  void StepFlash(Renderer* renderer, bool& running, float target, float deltaTime);
  void PickBackgroundColor();
  void SetBoardsActive(bool active);
  void PlayOnBoards(const char* state);
  void PlayOnClock(const char* state);
  void SetGameTimeLeft();
  void ShowEndScreen();

  std::shared_ptr<Material> topCupMaterial;
  std::shared_ptr<Material> bottomCupMaterial;
};

}  // namespace tf
