// The shared two-player intro countdown: a duel shows it when its round starts (state Intro);
// once the countdown clip has played through it hides and moves the game to InGame, which
// starts the coin counter. Owned and updated by SharedGUI; takes no frame passes of its own.
// Rules: every renderer below the model that has a material takes the game's colour (texts,
// which draw with their own colour, keep theirs); a model without a countdown clip finishes at
// the next update.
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

class TwoPlayerIntroGUI : public Component {
  TF_COMPONENT(TwoPlayerIntroGUI)

 public:
  // --- scene data
  Ref<GameObject> model;  // clip animation whose default clip is the countdown; shown = active
  Ref<AudioSource> countdownSoundSource;  // may be absent
  std::vector<Ref<ParticleSystem>> particles;
  // --- set by ShowView
  Ref<GameBaseView> gameView;

  void ShowView(GameBaseView& game, const Color& modelColor);
  void HideView();
  bool IsActive() const;
  void Update() override;

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<TwoPlayerIntroGUI>& t);
};

}  // namespace tf
