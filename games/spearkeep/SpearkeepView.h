// Spearkeep, the two-player tower duel on one portrait screen: each player spends one energy
// pool on soldiers (Attack), cannon spears (a tap on their own tower) and a shield (held Defend)
// to bring the other tower down. Player 1 (the bottom player, blue) and player 2 (the top
// player, amber) each have a tower (SK_Tower) and a button panel facing them.
// MainController shows, hides and drives the view (its spearkeepView field); the panels' buttons
// reach it through the controller's forwarders (MainController::Spearkeep_*), which act only in
// the Spearkeep state.
// Rules beyond the plain game:
// - There is no way out of a round but the controller's transition (no hold-to-quit button).
// - The tutorial is live play in four steps; tutorialID is kept for the whole run, so a visit
//   left at a step resumes there. A tower falling during the tutorial ends it for good and
//   counts as a round.
// - Round wins (totalRedScore: bottom player, totalBlueScore: top player) count from 0 each
//   time the view is shown; a replay keeps them. Towers falling in one frame give both a round.
// - Hiding the view (leaving mid-round) destroys the round's soldiers and spears without their
//   effects, so none of them reaches a tower on the next visit.
// - The background tug (SK_DuelRules::TugTarget) runs in every state; with both towers at 0 it
//   rests in the middle.
// - The two-player end screen shows Goalbrawl's cup (GoalbrawlView's endGameCupMaterial, read
//   through its scene field table; the end screen keeps its own cup when Goalbrawl has none).
// - Init throws, naming the fields, when scene data the duel needs is missing (its own or its
//   towers'), so a broken scene fails this game alone instead of half-building the duel.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class FingerManager;
class Light;
class Material;
class Renderer;
class SK_Tower;

class SpearkeepView : public GameBaseView {
  TF_COMPONENT(SpearkeepView)

 public:
  static inline const Color kTopColor{238 / 255.0f, 173 / 255.0f, 33 / 255.0f, 1};
  static inline const Color kBottomColor{60 / 255.0f, 110 / 255.0f, 169 / 255.0f, 1};
  static inline const Color kButtonColor{59 / 255.0f, 61 / 255.0f, 62 / 255.0f, 1};
  static inline const Color kButtonIconColor{1, 1, 1, 1};
  static inline const Color kIntroColor{1, 1, 1, 1};
  static constexpr int kTutorialSteps = 4;

  SpearkeepView() : GameBaseView("Spearkeep", "SK") {}

  // --- scene data
  Ref<Light> directionalLight;
  Ref<FingerManager> fingerManager;
  Ref<GameObject> background;
  Ref<Renderer> backgroundTile;  // its texture offset shows the tug
  Ref<GameObject> tutorial;      // root of the step pictures; carries the tutorial's animator
  std::vector<Ref<GameObject>> tutorials;
  Ref<GameObject> inGameGUI;
  Ref<Transform> soldierRoot;
  Ref<GameObject> soldierTemplate;
  Ref<SK_Tower> player1Tower;
  Ref<SK_Tower> player2Tower;
  Ref<AudioSource> backgroundSoundSource;

  // --- play
  std::int32_t tutorialID = 0;
  std::int32_t totalRedScore = 0;
  std::int32_t totalBlueScore = 0;

  // --- the players' buttons
  void Player1Attack();
  void Player2Attack();
  void Player1StartDefend();
  void Player1StopDefend();
  void Player2StartDefend();
  void Player2StopDefend();

  // The cup both sides of the end screen show (see the top of this file); null when there is none.
  std::shared_ptr<Material> EndGameCupMaterial() const;

  static void Fields(FieldTable<SpearkeepView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void Reset();
  void ShowTutorialPicture();
  void UpdateTug();
  bool AnyTowerFallen() const;
  void ShowTowers(bool shown);
  // Every soldier under the soldier root is destroyed (no effects).
  void DestroySoldiers();
  // Every spear of both towers is destroyed without its effects.
  void DestroySpearsSilently();
  void StopFingers();
  void SetMusicVolume(float volume);
  void PlayMusic();
};

}  // namespace tf
