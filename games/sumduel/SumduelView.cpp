// [SECTION] Fields
// [SECTION] Hooks
// [SECTION] Round step and answers
// [SECTION] Equations and boards
// [SECTION] Per-frame effects
// [SECTION] End screen
#include "games/sumduel/SumduelView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

namespace rules = SD_DuelRules;

constexpr float kAmbient = 0.2f;
const Color kButtonColor{30.0f / 255.0f, 30.0f / 255.0f, 30.0f / 255.0f, 1.0f};

// A reference that is unset or whose object is gone is skipped, so the show and hide code can run
// on a scene that lacks some of these objects.
void SetObjectActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// Switches the whole object the renderer sits on, not just its drawing, so children and other
// components of that object go with it.
void SetRendererObjectActive(Renderer* renderer, bool active) {
  if (renderer) renderer->gameObject().SetActive(active);
}

void SetRendererObjectActive(const Ref<Renderer>& renderer, bool active) {
  if (renderer) SetRendererObjectActive(renderer.Get(), active);
}

// The ray is tested against the collider's bounds directly, not by a physics cast, so nothing
// lying in front of a button can block it. A button under an inactive parent does not count
// either, because the check is on the hierarchy.
bool Meets(const Ref<Collider>& collider, const Ray& ray) {
  const Collider* c = collider.Get();
  return c && c->gameObject().activeInHierarchy() && c->bounds().IntersectRay(ray);
}

// Looks at layer 0, the layer Play starts states on. A missing animator is in no state, so a
// player without an equation animator can never pass the "Idle" test in RoundStep.
bool IsInState(const Ref<Animator>& animator, const char* state) {
  const Animator* a = animator.Get();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// A missing or disabled animator is passed over silently; the caller gets no sign that the state
// was not started.
void Play(const Ref<Animator>& animator, const char* state) {
  if (Animator* a = animator.Get(); a && a->isActiveAndEnabled()) a->Play(state, 0);
}

void PlaySource(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get(); s && s->isActiveAndEnabled()) s->Play();
}

}  // namespace

// [SECTION] Fields

SumduelView::SumduelView() : GameBaseView("Sumduel", "SD") {}

// The strings are the names under which scene data addresses the members, so a changed string must
// be changed in the data too. Scores, equation numbers, the clock, difficulty and the animation
// flags are left out because the code sets them itself.
void SumduelView::Fields(FieldTable<SumduelView>& t) {
  t.Base<GameBaseView>();
  t.Add("topLeftAnswerCollider", &SumduelView::topLeftAnswerCollider);
  t.Add("topRightAnswerCollider", &SumduelView::topRightAnswerCollider);
  t.Add("bottomLeftAnswerCollider", &SumduelView::bottomLeftAnswerCollider);
  t.Add("bottomRightAnswerCollider", &SumduelView::bottomRightAnswerCollider);
  t.Add("topEquationAnimator", &SumduelView::topEquationAnimator);
  t.Add("bottomEquationAnimator", &SumduelView::bottomEquationAnimator);
  t.Add("topChoiceButtonsAnimator", &SumduelView::topChoiceButtonsAnimator);
  t.Add("bottomChoiceButtonsAnimator", &SumduelView::bottomChoiceButtonsAnimator);
  t.Add("clock", &SumduelView::clock);
  t.Add("topEquation", &SumduelView::topEquation);
  t.Add("bottomEquation", &SumduelView::bottomEquation);
  t.Add("topAnswer", &SumduelView::topAnswer);
  t.Add("bottomAnswer", &SumduelView::bottomAnswer);
  t.Add("rightAnswerTopAudioSource", &SumduelView::rightAnswerTopAudioSource);
  t.Add("rightAnswerBottomAudioSource", &SumduelView::rightAnswerBottomAudioSource);
  t.Add("wrongAnswerTopAudioSource", &SumduelView::wrongAnswerTopAudioSource);
  t.Add("wrongAnswerBottomAudioSource", &SumduelView::wrongAnswerBottomAudioSource);
  t.Add("winAudioSource", &SumduelView::winAudioSource);
  t.Add("countdownEndAudioSource", &SumduelView::countdownEndAudioSource);
  t.Add("rightAnswerTopSounds", &SumduelView::rightAnswerTopSounds);
  t.Add("rightAnswerBottomSounds", &SumduelView::rightAnswerBottomSounds);
  t.Add("buttonCorrectColor", &SumduelView::buttonCorrectColor);
  t.Add("buttonIncorrectColor", &SumduelView::buttonIncorrectColor);
  t.Add("topButtonColoring", &SumduelView::topButtonColoring);
  t.Add("bottomButtonColoring", &SumduelView::bottomButtonColoring);
  t.Add("endGameCupMaterial", &SumduelView::endGameCupMaterial);
  t.Add("endGameTopBackgroundColor", &SumduelView::endGameTopBackgroundColor);
  t.Add("endGameBottomBackgroundColor", &SumduelView::endGameBottomBackgroundColor);

  t.Add("topEquationDigits1", &SumduelView::topEquationDigits1);
  t.Add("topEquationDigits2", &SumduelView::topEquationDigits2);
  t.Add("bottomEquationDigits1", &SumduelView::bottomEquationDigits1);
  t.Add("bottomEquationDigits2", &SumduelView::bottomEquationDigits2);
  t.Add("topEquationNewDigits1", &SumduelView::topEquationNewDigits1);
  t.Add("topEquationNewDigits2", &SumduelView::topEquationNewDigits2);
  t.Add("bottomEquationNewDigits1", &SumduelView::bottomEquationNewDigits1);
  t.Add("bottomEquationNewDigits2", &SumduelView::bottomEquationNewDigits2);
  t.Add("topEquationMinus", &SumduelView::topEquationMinus);
  t.Add("topEquationPlus", &SumduelView::topEquationPlus);
  t.Add("topEquationMultiply", &SumduelView::topEquationMultiply);
  t.Add("topEquationDivide", &SumduelView::topEquationDivide);
  t.Add("topEquationNewMinus", &SumduelView::topEquationNewMinus);
  t.Add("topEquationNewPlus", &SumduelView::topEquationNewPlus);
  t.Add("topEquationNewMultiply", &SumduelView::topEquationNewMultiply);
  t.Add("topEquationNewDivide", &SumduelView::topEquationNewDivide);
  t.Add("bottomEquationMinus", &SumduelView::bottomEquationMinus);
  t.Add("bottomEquationPlus", &SumduelView::bottomEquationPlus);
  t.Add("bottomEquationMultiply", &SumduelView::bottomEquationMultiply);
  t.Add("bottomEquationDivide", &SumduelView::bottomEquationDivide);
  t.Add("bottomEquationNewMinus", &SumduelView::bottomEquationNewMinus);
  t.Add("bottomEquationNewPlus", &SumduelView::bottomEquationNewPlus);
  t.Add("bottomEquationNewMultiply", &SumduelView::bottomEquationNewMultiply);
  t.Add("bottomEquationNewDivide", &SumduelView::bottomEquationNewDivide);
  t.Add("topAnswerLeftDigits", &SumduelView::topAnswerLeftDigits);
  t.Add("topAnswerRightDigits", &SumduelView::topAnswerRightDigits);
  t.Add("bottomAnswerLeftDigits", &SumduelView::bottomAnswerLeftDigits);
  t.Add("bottomAnswerRightDigits", &SumduelView::bottomAnswerRightDigits);
  t.Add("topAnswerLeftNewDigits", &SumduelView::topAnswerLeftNewDigits);
  t.Add("topAnswerRightNewDigits", &SumduelView::topAnswerRightNewDigits);
  t.Add("bottomAnswerLeftNewDigits", &SumduelView::bottomAnswerLeftNewDigits);
  t.Add("bottomAnswerRightNewDigits", &SumduelView::bottomAnswerRightNewDigits);
  t.Add("backgroundOrnament", &SumduelView::backgroundOrnament);
  t.Add("backgroundColors", &SumduelView::backgroundColors);
  t.Add("backgroundColorsGUI", &SumduelView::backgroundColorsGUI);
  t.Add("clockProgress", &SumduelView::clockProgress);
  t.Add("screenFlashTop", &SumduelView::screenFlashTop);
  t.Add("screenFlashBottom", &SumduelView::screenFlashBottom);
  t.Add("wrongAnswerFXTop", &SumduelView::wrongAnswerFXTop);
  t.Add("wrongAnswerFXBottom", &SumduelView::wrongAnswerFXBottom);
}

TF_REGISTER_COMPONENT(SumduelView);

// [SECTION] Hooks

void SumduelView::internalInit() {
  GameBaseView::internalInit();
  equations.clear();
}

void SumduelView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& scene = gameObject().world().ActiveScene().settings;
  scene.ambientColor = Color(kAmbient, kAmbient, kAmbient, 1);
  scene.ambientIntensity = 1;
  scene.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);

  SetRendererObjectActive(backgroundOrnament, true);
  SetRendererObjectActive(backgroundColors, true);
  SetObjectActive(clock, true);
  SetBoardsActive(true);
  PickBackgroundColor();

  // Victories are zeroed here and not in Intro, so they add up over the rounds played during one
  // showing of the view. Intro resets just the scores, the equation numbers and the list.
  // Difficulty is reset in neither place and carries over.
  topPlayerEquation = 1;
  bottomPlayerEquation = 1;
  topPlayerVictories = 0;
  bottomPlayerVictories = 0;
  equations.clear();
  DisableTutorial(GameName);
  // None is the waiting state: internalUpdate watches for it and starts the intro once the
  // controller's transition is over.
  EnterStateWithoutCounter(State::None);
}

void SumduelView::internalHideView() {
  GameBaseView::internalHideView();
  SetRendererObjectActive(backgroundOrnament, false);
  SetRendererObjectActive(backgroundColors, false);
  SetObjectActive(clock, false);
  SetBoardsActive(false);
}

void SumduelView::internalUpdate() {
  GameBaseView::internalUpdate();
  // Acts solely as the way out of None; in other states the round is driven by
  // internalUpdateState.
  if (state != State::None) return;
  MainController* c = controller();
  // Holds the intro back until the transition has finished. Without a controller there is no
  // transition to wait for, and the intro starts at once.
  if (c && c->IsInTransition()) return;
  EnterState(State::Intro);
}

void SumduelView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro: {
      if (MainController* c = controller(); c && c->sharedGUI) {
        if (TwoPlayerIntroGUI* intro = c->sharedGUI->twoPlayerIntro.Get()) intro->ShowView(*this, Colors::black);
      }
      PlayOnClock(kClockIntroState);
      topPlayerEquation = 1;
      bottomPlayerEquation = 1;
      topPlayerScore = 0;
      bottomPlayerScore = 0;
      // The list has to be emptied before the boards are drawn below; otherwise GetEquation(1)
      // would return the first equation of the last round instead of making a new one.
      equations.clear();
      endCountdownNotified = false;
      // Equation 1 is drawn now, with the difficulty the last round left.
      for (bool top : {true, false}) {
        // Current and incoming boards both get equation 1, so neither set still shows digits of
        // the last round when the boards roll in.
        ShowCurrentEquation(top);
        ShowIncomingEquation(top);
      }
      break;
    }
    case State::InGame: {
      for (const Ref<Animator>* a : {&topEquationAnimator, &bottomEquationAnimator, &topChoiceButtonsAnimator,
                                     &bottomChoiceButtonsAnimator})
        Play(*a, kRollInState);
      time = 0;
      SetGameTimeLeft();
      break;
    }
    case State::Winner: {
      // Both comparisons include equality, so equal scores would make both players winners and
      // give each a victory. RoundStep enters this state only with unequal scores: 5 against 3
      // sets topWon alone.
      const bool topWon = topPlayerScore >= bottomPlayerScore;
      const bool bottomWon = bottomPlayerScore >= topPlayerScore;
      if (MainController* c = controller(); c && c->sharedGUI) {
        if (TwoPlayerWinnerGUI* cups = c->sharedGUI->twoPlayerWinner.Get())
          cups->ShowView(*this, topWon, bottomWon, Colors::white, Colors::white);
      }
      PlayOnClock(kClockOutroState);
      PlayOnBoards(kRollOutState);
      PlaySource(winAudioSource);
      // Counted here so that the totals are up to date when ShowEndScreen passes them on. They
      // also feed GetMaxPlayTime, so the next round's length depends on them.
      if (topWon) ++topPlayerVictories;
      if (bottomWon) ++bottomPlayerVictories;
      break;
    }
    case State::EndGame: ShowEndScreen(); break;
    default: break;
  }
}

void SumduelView::internalUpdateState() {
  // Effects run outside InGame as well, so a flash started by the last answer can finish after the
  // round has ended. They run before RoundStep, so a flag raised by an answer gets its first step
  // on the next update.
  UpdateEffects();
  // The back key is checked first, so the update in which the round is left neither advances the
  // clock nor takes an answer.
  if (state == State::InGame && !LeaveOnBackKey()) RoundStep();
}

// This duel has no quit button and a round runs until the scores differ, so the back key
// leaves a round for the menu: the boards roll out as for a quit, the purse is stored as the
// end screen stores it, and the round stands still while the transition plays.
bool SumduelView::LeaveOnBackKey() {
  MainController* c = controller();
  // With no controller there is nowhere to go, so false lets the round carry on.
  if (!c) return false;
  // Returns before the key is looked at, so a second press during the transition cannot save and
  // start the transition again.
  if (c->IsInTransition()) return true;
  if (!Input::TakeKeyDown(KeyCode::Escape)) return false;
  onGameQuit();
  c->SaveData();
  c->TransitionToState(MainController::State::MainMenu);
  return true;
}

void SumduelView::internalLateUpdate() {
  // The hand is placed afresh from phase, round length and time, with nothing accumulated, so it
  // follows at once when InGame sets time back to 0.
  if (Transform* hand = clockProgress ? &clockProgress->transform() : nullptr)
    hand->SetLocalPosition(Vector3(0, 0, rules::ClockHandZ(CurrentPhase(), GetMaxPlayTime(), time)));
}

// Plays animations and nothing else: scores and victories stay untouched, so a round that is left
// early counts as a win for neither player.
void SumduelView::onGameQuit() {
  PlayOnClock(kClockOutroState);
  PlayOnBoards(kRollOutState);
}

// [SECTION] Round step and answers

SD_DuelRules::Phase SumduelView::CurrentPhase() const {
  switch (state) {
    case State::Intro: return rules::Phase::Intro;
    case State::InGame: return rules::Phase::InGame;
    case State::Winner: return rules::Phase::Winner;
    // None and EndGame both end up here.
    default: return rules::Phase::Other;
  }
}

float SumduelView::GetMaxPlayTime() const { return rules::GetMaxPlayTime(topPlayerVictories, bottomPlayerVictories); }

float SumduelView::GetTimeLeft() const {
  // The tie is passed along because reaching the maximum time does not end a round while the
  // scores are equal.
  return rules::GetTimeLeft(GetMaxPlayTime(), time, topPlayerScore == bottomPlayerScore);
}

// The animators receive the value as a parameter and do not read the clock themselves, so it has
// to be sent on entering InGame and again on each round step.
void SumduelView::SetGameTimeLeft() {
  const float left = GetTimeLeft();
  for (const Ref<Animator>* a :
       {&topEquationAnimator, &bottomEquationAnimator, &topChoiceButtonsAnimator, &bottomChoiceButtonsAnimator})
    if (Animator* animator = a->Get()) animator->SetFloat(kGameTimeLeftParameter, left);
}

// The order is clock, end of round, countdown sound, button fade, then touches. Because the end is
// tested before the touches, a touch that begins in the closing update no longer scores.
void SumduelView::RoundStep() {
  const float dt = Time::deltaTime();
  time += dt;
  // Both conditions must hold. If the maximum were 30 and the score 4 to 4 at that time, play
  // would go on, and the first answer that leaves the scores unequal would end the round at the
  // next step.
  if (time >= GetMaxPlayTime() && topPlayerScore != bottomPlayerScore) {
    EnterState(State::Winner);
    // Leaving here keeps the rest of the step, the scoring above all, from running once the state
    // is Winner.
    return;
  }
  // The flag limits the sound to once per round, since the time left stays under the limit for
  // many updates; Intro arms it again.
  if (GetTimeLeft() <= rules::kEndCountdownSeconds && !endCountdownNotified) {
    PlaySource(countdownEndAudioSource);
    endCountdownNotified = true;
  }
  SetGameTimeLeft();

  // The fade keeps no timer: each step starts from the colour the material has now. It comes
  // before the touches, so a colour set by an answer below stays at full strength until the next
  // step.
  for (const std::vector<Ref<Renderer>>* set : {&topButtonColoring, &bottomButtonColoring})
    for (const Ref<Renderer>& r : *set)
      if (Renderer* renderer = r.Get())
        if (auto m = renderer->material()) m->SetColor(rules::ButtonFadeStep(m->color(), dt));

  Camera* camera = mainCamera.Get();
  // Without a camera touches cannot be turned into rays, so nobody can answer, but the clock and
  // the fade above have already run.
  if (!camera) return;
  // A board leaves "Idle" only when its animator next evaluates, so within one frame each
  // player answers at most once whatever number of their touches begin.
  bool bottomAnswered = false;
  bool topAnswered = false;
  for (const Touch& touch : Input::touches()) {
    if (touch.phase != TouchPhase::Began) continue;
    const Ray ray = camera->ScreenPointToRay(Vector3(touch.position, 0));
    // A touch that begins while the board is not in "Idle" is dropped, not kept for later, because
    // it is in its Began phase for one frame only. A touch that misses leaves the flag false, so
    // another touch of the same frame can still answer.
    if (!bottomAnswered && IsInState(bottomEquationAnimator, kIdleState)) bottomAnswered = TryAnswer(false, ray);
    if (!topAnswered && IsInState(topEquationAnimator, kIdleState)) topAnswered = TryAnswer(true, ray);
  }
}

bool SumduelView::TryAnswer(bool topPlayer, const Ray& ray) {
  const Ref<Collider>& leftCollider = topPlayer ? topLeftAnswerCollider : bottomLeftAnswerCollider;
  const Ref<Collider>& rightCollider = topPlayer ? topRightAnswerCollider : bottomRightAnswerCollider;
  bool hitLeft;
  if (Meets(leftCollider, ray)) hitLeft = true;
  else if (Meets(rightCollider, ray)) hitLeft = false;
  else return false;

  // A reference to the player's own counter, so the increment below moves that player on and
  // leaves the other where they are.
  int& number = topPlayer ? topPlayerEquation : bottomPlayerEquation;
  // This refers to an element of the equations vector. ShowIncomingEquation below may append to
  // the vector and move its storage, so the reference must not be used after that call.
  const SD_Equation& equation = GetEquation(number);
  // Scoring comes before the next equation is fetched because it changes the difficulty. If this
  // player is the first to reach the next number, that equation is made with the new value.
  if (rules::IsRightAnswer(topPlayer, hitLeft, equation.leftIsCorrect)) OnRightAnswer(topPlayer);
  else OnWrongAnswer(topPlayer);

  Play(topPlayer ? topEquationAnimator : bottomEquationAnimator, kChangeEquationState);
  Play(topPlayer ? topChoiceButtonsAnimator : bottomChoiceButtonsAnimator, kAnswerState);
  // Must happen before the next animator evaluation: the state callback redraws the current boards
  // from this number. Until then the current boards keep the answered equation while the incoming
  // ones show the next.
  ++number;
  ShowIncomingEquation(topPlayer);
  return true;
}

void SumduelView::OnRightAnswer(bool topPlayer) {
  // Right answers of either player pay into the same purse.
  if (MainController* c = controller()) c->GiveCoins(RoundToInt(MainController::GetAdjustedCoins(1.0f)));
  if (topPlayer) {
    ++topPlayerScore;
    // If a flash is still running, setting the flag again does not restart it; StepFlash carries
    // on from the offset it has reached.
    animateTopScreenFlash = true;
  } else {
    ++bottomPlayerScore;
    animateBottomScreenFlash = true;
  }
  // Difficulty is shared by both players and affects only equations not yet made. One already in
  // the list reaches the slower player unchanged.
  difficulty = rules::DifficultyAfterRightAnswer(difficulty);

  // Each player's source plays the other list's clips (the lists are named from the
  // opposite side's point of view).
  AudioSource* source = (topPlayer ? rightAnswerTopAudioSource : rightAnswerBottomAudioSource).Get();
  const std::vector<std::string>& clips = topPlayer ? rightAnswerBottomSounds : rightAnswerTopSounds;
  // The empty check protects the indexing below, which would otherwise read element 0 of an empty
  // list. The index relies on the upper bound being excluded: three clips give 0, 1 or 2.
  if (source && source->isActiveAndEnabled() && !clips.empty()) {
    const std::string& name = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    SharedFunctions::PlayOneShot(*source, AudioSystem::Of(gameObject().world()).Clip(name), 1.0f);
  }
  ColorButtons(topPlayer, buttonCorrectColor);
}

void SumduelView::OnWrongAnswer(bool topPlayer) {
  if (topPlayer) {
    // There is no floor, so scores can go negative: a wrong answer at 0 to 0 makes it -1 to 0,
    // which breaks the tie and can decide an overtime round for the opponent.
    --topPlayerScore;
    animateWrongAnswerFXTop = true;
  } else {
    --bottomPlayerScore;
    animateWrongAnswerFXBottom = true;
  }
  difficulty = rules::DifficultyAfterWrongAnswer(difficulty);
  PlaySource(topPlayer ? wrongAnswerTopAudioSource : wrongAnswerBottomAudioSource);
  ColorButtons(topPlayer, buttonIncorrectColor);
}

// Colours the player's whole set, not just the button that was touched. RoundStep fades the colour
// again, so the fade runs only while the round does.
void SumduelView::ColorButtons(bool topPlayer, const Color& color) {
  for (const Ref<Renderer>& r : topPlayer ? topButtonColoring : bottomButtonColoring)
    if (Renderer* renderer = r.Get())
      if (auto m = renderer->material()) m->SetColor(color);
}

// [SECTION] Equations and boards

const SD_Equation& SumduelView::GetEquation(int n) {
  // With two equations in the list, asking for number 4 would append two, both at the present
  // difficulty. In play a player moves on by one, so at most one is added per call. The returned
  // reference holds until the list next grows or is cleared.
  const size_t wanted = static_cast<size_t>(std::max(n, 1));
  while (equations.size() < wanted) equations.emplace_back(difficulty);
  return equations[wanted - 1];
}

void SumduelView::UpdateEquation(const SD_Equation& equation, const Board& firstNumber, const Board& secondNumber,
                                 Renderer* minus, Renderer* multiply, Renderer* plus, Renderer* divide) {
  SharedFunctions::SplitDigit(equation.firstNumber, firstNumber, true, true);
  SharedFunctions::SplitDigit(equation.secondNumber, secondNumber, false, true);
  using Action = SD_MathLogic::MathAction;
  // Each of the four signs is set on every call, so the sign of the previous equation is switched
  // off without having to remember it. A null sign is skipped.
  SetRendererObjectActive(minus, equation.mathAction == Action::Substraction);
  SetRendererObjectActive(multiply, equation.mathAction == Action::Multiplication);
  SetRendererObjectActive(plus, equation.mathAction == Action::Addition);
  SetRendererObjectActive(divide, equation.mathAction == Action::Division);
}

void SumduelView::UpdateAnswer(const SD_Equation& equation, const Board& left, const Board& right) {
  // With a correct result of 12, an incorrect one of 14 and leftIsCorrect false, the left board
  // shows 14 and the right one 12.
  const int leftValue = equation.leftIsCorrect ? equation.correctResult : equation.inCorrectResult;
  const int rightValue = equation.leftIsCorrect ? equation.inCorrectResult : equation.correctResult;
  SharedFunctions::SplitDigit(leftValue, left, false, true);
  SharedFunctions::SplitDigit(rightValue, right, true, true);
}

void SumduelView::ShowCurrentEquation(bool topPlayer) {
  const SD_Equation& e = GetEquation(topPlayer ? topPlayerEquation : bottomPlayerEquation);
  if (topPlayer) {
    // The signs go in the order minus, multiply, plus, divide. They share one type, so a swapped
    // pair would compile and show the wrong sign.
    UpdateEquation(e, topEquationDigits1, topEquationDigits2, topEquationMinus.Get(), topEquationMultiply.Get(),
                   topEquationPlus.Get(), topEquationDivide.Get());
    UpdateAnswer(e, topAnswerLeftDigits, topAnswerRightDigits);
  } else {
    UpdateEquation(e, bottomEquationDigits1, bottomEquationDigits2, bottomEquationMinus.Get(),
                   bottomEquationMultiply.Get(), bottomEquationPlus.Get(), bottomEquationDivide.Get());
    UpdateAnswer(e, bottomAnswerLeftDigits, bottomAnswerRightDigits);
  }
}

// Differs from ShowCurrentEquation only in the boards it draws on. TryAnswer calls it after
// raising the player's number, which is why the next equation appears here first.
void SumduelView::ShowIncomingEquation(bool topPlayer) {
  const SD_Equation& e = GetEquation(topPlayer ? topPlayerEquation : bottomPlayerEquation);
  if (topPlayer) {
    UpdateEquation(e, topEquationNewDigits1, topEquationNewDigits2, topEquationNewMinus.Get(),
                   topEquationNewMultiply.Get(), topEquationNewPlus.Get(), topEquationNewDivide.Get());
    UpdateAnswer(e, topAnswerLeftNewDigits, topAnswerRightNewDigits);
  } else {
    UpdateEquation(e, bottomEquationNewDigits1, bottomEquationNewDigits2, bottomEquationNewMinus.Get(),
                   bottomEquationNewMultiply.Get(), bottomEquationNewPlus.Get(), bottomEquationNewDivide.Get());
    UpdateAnswer(e, bottomAnswerLeftNewDigits, bottomAnswerRightNewDigits);
  }
}

// [SECTION] Per-frame effects

void SumduelView::UpdateEffects() {
  const float dt = Time::deltaTime();
  if (Renderer* ornament = backgroundOrnament.Get()) {
    if (auto m = ornament->material()) {
      Vector2 offset = m->mainTextureOffset();
      offset.x = Repeat(offset.x + dt * rules::kOrnamentScrollSpeed, 1.0f);
      m->SetMainTextureOffset(offset);
    }
  }
  if (GameObject* line = backgroundColorsGUI.Get()) {
    Transform& t = line->transform();
    Vector3 p = t.position();
    // The line's own position is the only record of how far it has moved, and x and y stay as they
    // are. The target is worked out again each time, so a score change alters its course midway.
    p.z = rules::TugStep(p.z, rules::TugTarget(CurrentPhase(), topPlayerScore, bottomPlayerScore), dt);
    t.SetPosition(p);
  }
  StepFlash(screenFlashTop.Get(), animateTopScreenFlash, rules::kScreenFlashTarget, dt);
  StepFlash(screenFlashBottom.Get(), animateBottomScreenFlash, rules::kScreenFlashTarget, dt);
  StepFlash(wrongAnswerFXTop.Get(), animateWrongAnswerFXTop, rules::kWrongAnswerTarget, dt);
  StepFlash(wrongAnswerFXBottom.Get(), animateWrongAnswerFXBottom, rules::kWrongAnswerTarget, dt);
}

void SumduelView::StepFlash(Renderer* renderer, bool& running, float target, float deltaTime) {
  if (!running) return;
  if (!renderer) {
    // The request is dropped when there is nothing to draw on, so it does not stay pending and
    // start a flash later if a renderer turns up.
    running = false;
    return;
  }
  auto m = renderer->material();
  if (!m) {
    running = false;
    return;
  }
  Vector2 offset = m->mainTextureOffset();
  // The texture offset itself holds the progress of the flash, and FlashStep can clear the flag
  // through the reference when it is done.
  offset.x = rules::FlashStep(offset.x, target, deltaTime, running);
  // On the last step the offset goes back to zero, so the next flash starts from the beginning.
  m->SetMainTextureOffset(running ? offset : Vector2(0, 0));
}

void SumduelView::PickBackgroundColor() {
  const int k = Random::Range(0, rules::kBackgroundColorCount);
  // Kept because ShowEndScreen applies the same offset to the cups, which ties them to the
  // background. It is picked when the view is shown, so the rounds of one showing share it.
  colorOffset = rules::BackgroundColorOffset(k);
  if (Renderer* colors = backgroundColors.Get())
    if (auto m = colors->material()) m->SetMainTextureOffset(colorOffset);
}

void SumduelView::SetBoardsActive(bool active) {
  for (const Ref<GameObject>* board : {&topEquation, &bottomEquation, &topAnswer, &bottomAnswer})
    SetObjectActive(*board, active);
}

// Uses the animators found on the four board root objects, not the animator references that InGame
// rolls in with; the scene data decides whether these are the same ones.
void SumduelView::PlayOnBoards(const char* stateName) {
  for (const Ref<GameObject>* board : {&topEquation, &bottomEquation, &topAnswer, &bottomAnswer})
    if (GameObject* o = board->Get())
      if (Animator* a = o->GetComponent<Animator>(); a && a->isActiveAndEnabled()) a->Play(stateName, 0);
}

void SumduelView::PlayOnClock(const char* stateName) {
  if (GameObject* o = clock.Get())
    if (Animator* a = o->GetComponent<Animator>(); a && a->isActiveAndEnabled()) a->Play(stateName, 0);
}

// [SECTION] End screen

void SumduelView::ShowEndScreen() {
  // One pair of copies serves every round of the run; only the colour offset changes.
  if (endGameCupMaterial && !topCupMaterial) {
    // Copies are used so that setting the offset below does not alter the material the scene
    // supplied. Both are made together, so testing the top one is enough.
    topCupMaterial = std::make_shared<Material>(*endGameCupMaterial);
    bottomCupMaterial = std::make_shared<Material>(*endGameCupMaterial);
    topCupMaterial->name = endGameCupMaterial->name + " (Instance)";
    bottomCupMaterial->name = endGameCupMaterial->name + " (Instance)";
  }
  for (const std::shared_ptr<Material>* m : {&topCupMaterial, &bottomCupMaterial})
    if (*m) (*m)->SetTextureOffset(kSecondTextureProperty, colorOffset);

  MainController* c = controller();
  TwoPlayerEndGameGUI* screen = c && c->sharedGUI ? c->sharedGUI->twoPlayerEndGame.Get() : nullptr;
  // The copies are made before this point, so the two accessors return them even when there is no
  // end screen to show.
  if (!screen) return;
  screen->ShowView(*this, std::nullopt, topCupMaterial, bottomCupMaterial, bottomPlayerScore >= topPlayerScore,
                   topPlayerScore >= bottomPlayerScore, endGameTopBackgroundColor, endGameBottomBackgroundColor, topPlayerVictories,
                   bottomPlayerVictories, kButtonColor, Colors::white);
}

}  // namespace tf
