// Hatchling's game view: the egg-care screen in portrait. While the egg grows the player rubs
// it (hold the pointer and move it over the egg) to warm it; the shell turns see-through while
// rubbed, showing the embryo; a thermometer shows the warmth left as a clock, a bar the day of
// age, and sun rays shine while the egg is fully warm. Each new day of age opens the birthday
// popup and pays its reward, otherwise a showing opens the day popup with the days left. Once
// hatched the dragon sits on a gold pile that fills with time; a tap on the pile collects it.
// There is no level, score, shop or end screen: the quit button (hit by its bounds) or the back
// key leaves. The real-time model is HL_EggRules over the stored values of HL_EggStore.
// MainController drives it like every game view and calls OnApplicationPause on every pause
// and resume, whatever screen is current; no button is forwarded to it.
// Rules beyond the plain screen:
// - The view uses only None (until the transition ends) and InGame; the state pass runs in
//   both.
// - An egg that hatches while the screen is shown (live ageing or a resume's catch-up) gets its
//   pile made and brought up to date, and the dragon's idle sound started, the first frame the
//   hatched phase is displayed; a collection never runs without a pile.
// - The rubbing hint shows only while the egg grows: a hatched dragon has no egg to rub.
// - The menu reads (EggMenuReads) hand out 32-bit age and warmth for display; the day, its
//   progress, the phase and the pile come from the 64-bit values.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/hatchling/HL_EggRules.h"
#include "shell/menu/MenuReads.h"
#include "shell/views/GameBaseView.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animation;
class Animator;
class AudioSource;
class Collider;
class LabelViewSkinned;
class ParticleSystem;
class Renderer;
class Texture;
class Transform;

class HatchlingView : public GameBaseView, public EggMenuReads {
  TF_COMPONENT(HatchlingView)

 public:
  HatchlingView();

  // The view of the controller's Hatchling state, or null.
  static HatchlingView* Of(const MainController* controller);

  // --- scene data
  Ref<GameObject> gui;  // clip animation: intro, dragon_idle, background_idle, thermometer*, eggrub
  Ref<GameObject> popupsGUI;  // clip "Birthday"
  Ref<GameObject> tutorialsGUI;
  Ref<GameObject> currentDayPopup;
  Ref<GameObject> birthDayPopup;  // animator: Idle, Outro
  Ref<GameObject> dragon;         // clips GoldPickup, idle
  Ref<GameObject> egg, timerBar, bottomGUI, eggCaped, eggShell;
  Ref<GameObject> fetus;
  Ref<Renderer> fetusCircle, eggInsigeVeins;
  Ref<GameObject> eggInsigeVeinsTransform;
  Ref<Renderer> currentDayProgressBar;
  Ref<GameObject> thermometerProgressBar;  // its parent holds the thermometer's renderer
  std::shared_ptr<Texture> thermometerHotTexture, thermometerColdTexture;
  std::vector<Ref<Renderer>> colorChangingObjects;
  std::vector<Ref<Renderer>> sunray;
  std::vector<Ref<GameObject>> sunrayOpacity;
  std::vector<Ref<GameObject>> backgroundIdleAnimated, thermometerAnimated;
  Ref<Renderer> eggCollider;
  Ref<Collider> coinsCollider;
  Ref<GameObject> coinPileTemplate, coinTemplate, gainCoinFXTemplate;
  std::vector<Ref<ParticleSystem>> takeGoldParticles, idleGoldParticles;
  Ref<AudioSource> introSoundSource, musicSoundSource, heartbeatSoundSource, dragonIdleSoundSource,
      dragonTakeGoldSoundSource, takeGoldAudioSource;
  Ref<LabelViewSkinned> currentDayLabel, thermometerLabel, tutorial1Label, birthdayPopupDidYouKnowLabel,
      birthdayPopupTriviaLabel;
  std::vector<Ref<GameObject>> tutorial1;
  Ref<Renderer> birthdayPopupCloseButton;
  std::vector<Ref<Renderer>> currentDayPopupDigits, birthdayPopupDayDigits, birthdayPopupCoinDigitsSingle,
      birthdayPopupCoinDigitsDouble;
  std::vector<std::string> birthdayPopupTrivia;

  // --- view state
  float eggTransparency = 0;
  double displayHeatDuration = 0;
  bool sunrayEnabled = false;
  Vector3 lastMousePosition{0, 0, 0};
  std::string birthdayPopupTriviaOfTheDay;

  // --- the egg's operations (stored values: HL_EggStore)
  int GetBirthdayReward() const;
  std::string GetTrivia(int day) const;
  void OnBirthday();
  void OnCurrentDay();
  void UpdateGrow();
  void UpdateView();
  void InstantiateCoinPile();
  void UpdateCoinPile();
  GameObject* CoinPile() const { return coinPile.Get(); }
  bool IsDayPopupShown() const;
  bool IsBirthdayPopupShown() const;

  // --- menu reads
  float GetAge() override;
  float GetHeatDuration() override;
  int GetCurrentDay() override;
  float GetDayProgress() override;
  bool IsHatched() override;
  int GetCoinsAccumulated() override;

  void OnApplicationPause(bool paused) override;

  static void Fields(FieldTable<HatchlingView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalUpdateState() override;
  void internalOnGUI() override;

 private:
  void StatePassNoPopup(const Vector3& pointer, bool pressed, bool held, bool released);
  void Collect(const Vector3& pointer);
  void ShowHatchedPhase();
  bool RayMeets(const Renderer* renderer, const Vector3& pointer) const;
  bool RayMeets(const Collider* collider, const Vector3& pointer) const;
  Animation* GuiAnimation() const;

  Ref<GameObject> coinPile;
  bool shown = false;
  bool hatchedPhaseShown = false;
};

}  // namespace tf
