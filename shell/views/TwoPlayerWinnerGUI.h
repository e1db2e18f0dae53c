// The shared winner cups of a duel: the game shows them on entering Winner with the side (or
// sides) that won; when a shown cup's clip has played through, both cups hide and the game
// enters EndGame (which shows the coin counter), once. The top cup belongs to the player at the
// top of the screen. Owned and updated by SharedGUI; takes no frame passes of its own.
// Rules: with no winner marked nothing shows and the game is not moved on; a cup without a
// clip counts as played through at the next update.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <vector>

namespace tf {

class AudioSource;
class GameBaseView;
class GameObject;
class ParticleSystem;
class Renderer;

class TwoPlayerWinnerGUI : public Component {
  TF_COMPONENT(TwoPlayerWinnerGUI)

 public:
  struct Winner {
    Ref<GameObject> go;  // the cup, with a clip animation whose default clip is the cup's
    std::vector<Ref<ParticleSystem>> particles;
    Ref<Renderer> colored;  // takes the side's colour

    static void Fields(FieldTable<Winner>& t);
  };

  // --- scene data
  Ref<AudioSource> winnerSound;  // may be absent
  Winner top;
  Winner bottom;
  // --- set by ShowView
  Ref<GameBaseView> gameView;

  void ShowView(GameBaseView& game, bool topWon, bool bottomWon, const Color& topColor, const Color& bottomColor);
  void HideView();
  bool IsActive() const;
  void Update() override;

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<TwoPlayerWinnerGUI>& t);

 private:
  static bool IsShown(const Winner& w);
  static void Hide(Winner& w);
  // Whether the side's cup is shown and its clip has played through.
  static bool HasPlayed(const Winner& w);
};

}  // namespace tf
