// The shared end screen of a duel: both sides' round wins with a cup for each winner, in the
// sides' colours, over the common buttons of EndGameGUI. The duel shows it when it enters
// EndGame (after the winner cups); SharedGUI updates and draws it. Portrait puts player 1 at
// the bottom and player 2 (turned half round) at the top; landscape stretches the two sides'
// backgrounds and keeps their digits and cups at the same size.
// Rules: a winning side's score shows one less (not below 0) while the end animator is in
// "intro" (with the short states around it that open the panel and carry the intro's
// callback, "Intro" and "IntroComplete"), or in "idle" before 0.17 of it, so the winning
// point lands once, after the screen settles; coming back from the shop shows the kept scores
// at once and plays nothing.
#pragma once

#include "engine/core/Math.h"
#include "shell/views/EndGameGUI.h"

#include <vector>

namespace tf {

class AudioSource;
class ParticleSystem;

class TwoPlayerEndGameGUI : public EndGameGUI {
  TF_COMPONENT(TwoPlayerEndGameGUI)

 public:
  static constexpr const char* kIntroState = "intro";
  // The states of the end animator's graph just before and after "intro".
  static constexpr const char* kIntroOpenState = "Intro";
  static constexpr const char* kIntroCompleteState = "IntroComplete";
  static constexpr float kScoreLandsAt = 0.17f;

  // One side of the screen.
  struct EndGame {
    std::vector<Ref<Renderer>> digits;  // the score board
    std::vector<Ref<ParticleSystem>> trophyParticles;
    Ref<Renderer> background;  // children "TopDigit1", "TopDigit2", "WhiteCupYellow" (top) or
                               // "BottomDigit1", "BottomDigit2", "WhiteCupRed" (bottom)
    Ref<Renderer> cup;

    static void Fields(FieldTable<EndGame>& t);
  };

  // --- scene data
  EndGame top;
  EndGame bottom;
  std::vector<Ref<Renderer>> button;      // tinted with the game's button colour
  std::vector<Ref<Renderer>> buttonIcon;  // tinted with its icon colour
  Ref<AudioSource> introSound;
  // --- set by ShowView
  bool topWinner = false;
  bool bottomWinner = false;
  int topScore = 0;
  int bottomScore = 0;

  void ShowView(GameBaseView& game, std::optional<int> shopItems, std::shared_ptr<Material> topCupMaterial,
                std::shared_ptr<Material> bottomCupMaterial, bool bottomSideWon, bool topSideWon,
                const Color& topBackgroundColor, const Color& bottomBackgroundColor, int topScoreValue,
                int bottomScoreValue, const Color& buttonColor, const Color& buttonIconColor);
  void OnIntroComplete() override;
  void Update() override;

  // The scores shown now (see the rules above).
  int ShownTopScore() const;
  int ShownBottomScore() const;

  static void Fields(FieldTable<TwoPlayerEndGameGUI>& t);

 private:
  bool IsScoreHeldBack() const;
  void ApplyLayout(bool landscape);
};

}  // namespace tf
