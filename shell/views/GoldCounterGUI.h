// The coin counter of the shared overlays: hidden while a game plays, shown when it ends, it
// counts the purse up from what it held when play began, with ticks and a gold fanfare each
// time a whole gold coin is reached. GameBaseView::EnterState tells it about play through the
// GameCoinCounter seam (SharedGUI hands it out); SharedGUI runs Update while it is shown.
// Its object `go` carries an animator cycling "Hidden" -> "Intro" -> "Idle" -> "Outro" ->
// "Hidden"; the code starts "Intro" and "Outro" and counts only in "Idle".
// Rules beyond the plain count:
// - When the purse is below the shown amount (a purchase in a shop opened from the end screen),
//   the shown amount jumps down to the purse at once (rounding up towards a lower purse would
//   never arrive).
// - The blend runs in double precision so that large purses still arrive.
// - Without counter clips no tick plays; the controller is the game view's, else the object
//   tagged "MainController".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class GameObject;
class Image;
class MainController;
class Text;

class GoldCounterGUI : public Component, public GameCoinCounter {
  TF_COMPONENT(GoldCounterGUI)

 public:
  static constexpr const char* kHidden = "Hidden";
  static constexpr const char* kIntro = "Intro";
  static constexpr const char* kIdle = "Idle";
  static constexpr const char* kOutro = "Outro";
  static constexpr const char* kGainGoldState = "BombRechargePlay";

  // --- scene data
  Ref<GameObject> go;      // with the counter's animator; shown means active
  Ref<Image> coinsIcon;    // fill = silver part
  Ref<Text> coinsLabel;    // gold count
  Ref<Animator> gainGoldFX;
  Ref<AudioSource> gainGoldAudioSource;
  Ref<AudioSource> coinCounterSoundSource;
  std::vector<std::string> coinCounterSounds;  // clip names; a random one but the last ticks
  // --- state
  std::int32_t lastGoldCollected = 0;  // gold last announced
  std::int32_t lastCoinCollected = 0;  // coins shown
  float coinSoundDelay = 0;            // seconds until the next tick may sound
  Ref<GameBaseView> gameView;

  void OnGameStart(GameBaseView& view) override;
  void OnGameEnd() override;
  // Counting, run by SharedGUI each frame while shown.
  void Update() override;
  void HideView();
  bool IsActive() const;

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<GoldCounterGUI>& t);

 private:
  MainController* Controller() const;
  Animator* CounterAnimator() const;
  void ShowAmount(std::int32_t coins);
};

}  // namespace tf
