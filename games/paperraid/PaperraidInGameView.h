// Paperraid's in-game display: the bomb button with its charge fill and stock slots, the repair
// button with its doubling price, the tutorial hint and the propeller loop. PaperraidView shows
// it when a round starts, calls Update every frame of play and hides it at the end screen and
// when the game hides. Every press of the primary or secondary button drops a bomb while one is
// ready; the repair button reaches OnRepair through MainController::PaperraidOnRepair.
// Rules beyond the plain display:
// - OnRepair acts only during play and only under the conditions that show its button (the
//   plane down, the gold covering the price, the price below 100): a second click in the same
//   frame, or one after the round ended, charges nothing.
// - Hiding removes every cannon ball, explosion, bomb and pyro rocket still in the world, so no
//   piece of the round lands in the menu or in the next round.
#pragma once

#include "engine/core/Ref.h"
#include "games/paperraid/PR_PlayRules.h"
#include "shell/views/OnePlayerGameInGameView.h"

#include <vector>

namespace tf {

class AudioSource;
class GameObject;
class Image;
class PR_Player;
class PaperraidView;
class Text;

class PaperraidInGameView : public OnePlayerGameInGameView {
  TF_COMPONENT(PaperraidInGameView)

 public:
  // --- scene data
  Ref<AudioSource> propelerAudio;
  Ref<GameObject> tutorialGUI;  // one default clip
  Ref<GameObject> bombGUI;
  Ref<Image> buttonBombActive;
  std::vector<Ref<GameObject>> buttonBombSlots;
  Ref<GameObject> repairButtonGUI;
  Ref<Image> repairButtonProgress;
  Ref<Text> repairButtonCost;

  // --- run time
  float availableBombs = PR_PlayRules::kMaxBombs;
  float maxBombs = PR_PlayRules::kMaxBombs;
  int repairCost = PR_PlayRules::kFirstRepairCost;
  bool quitButtonHeld = false;  // set by the view before each Update: that press is not a bomb

  void ShowView() override;
  void HideView() override;
  void Update() override;
  void DropBomb();
  void OnRepair();

  // Removes the round's flying and exploding pieces from the world.
  static void RemoveRoundPieces(World& world);

  static void Fields(FieldTable<PaperraidInGameView>& t);

 private:
  PaperraidView* View() const;
  PR_Player* Plane() const;
  int Gold() const;
  void ShowBombSlots(float stock);
};

}  // namespace tf
