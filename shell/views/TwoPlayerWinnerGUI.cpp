/*
 * Plays the cup clip of each side that won and moves the game on when the first of them ends. The
 * cups' active flags are the only running state: ShowView sets them, Update reads them through
 * HasPlayed, and hiding both cups disarms Update until the next ShowView.
 */
#include "shell/views/TwoPlayerWinnerGUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/OverlayParts.h"

namespace tf {

void TwoPlayerWinnerGUI::Winner::Fields(FieldTable<Winner>& t) {
  t.Add("go", &Winner::go);
  t.Add("particles", &Winner::particles);
  t.Add("colored", &Winner::colored);
}

void TwoPlayerWinnerGUI::Fields(FieldTable<TwoPlayerWinnerGUI>& t) {
  t.Add("winnerSound", &TwoPlayerWinnerGUI::winnerSound);
  t.Add("top", &TwoPlayerWinnerGUI::top);
  t.Add("bottom", &TwoPlayerWinnerGUI::bottom);
}

TF_REGISTER_COMPONENT(TwoPlayerWinnerGUI);

bool TwoPlayerWinnerGUI::IsShown(const Winner& w) {
  const GameObject* cup = w.go.Get();
  return cup && cup->activeSelf();
}

void TwoPlayerWinnerGUI::Hide(Winner& w) {
  if (GameObject* cup = w.go.Get()) cup->SetActive(false);
}

bool TwoPlayerWinnerGUI::HasPlayed(const Winner& w) {
  GameObject* cup = w.go.Get();
  // The active check comes first so that a hidden cup, whatever its clip's progress, cannot end
  // the round.
  return cup && cup->activeSelf() && overlay::DefaultClipProgress(*cup) >= 1.0f;
}

void TwoPlayerWinnerGUI::ShowView(GameBaseView& game, bool topWon, bool bottomWon, const Color& topColor,
                                  const Color& bottomColor) {
  gameView = &game;
  overlay::PlayIfPresent(winnerSound.Get());
  // Both sides are coloured and the sound plays whoever won; only the loop below depends on the
  // flags.
  overlay::SetMaterialColor(top.colored.Get(), topColor);
  overlay::SetMaterialColor(bottom.colored.Get(), bottomColor);
  for (auto [side, won] : {std::pair<Winner*, bool>{&top, topWon}, {&bottom, bottomWon}}) {
    if (!won) continue;
    GameObject* cup = side->go.Get();
    if (!cup) continue;
    cup->SetActive(true);
    overlay::RestartDefaultClip(*cup);
    overlay::PlayAll(side->particles);
  }
}

void TwoPlayerWinnerGUI::HideView() {
  Hide(top);
  Hide(bottom);
  overlay::StopIfPlaying(winnerSound.Get());
}

bool TwoPlayerWinnerGUI::IsActive() const { return IsShown(top) || IsShown(bottom); }

void TwoPlayerWinnerGUI::Update() {
  // With two winners, the clip that ends first ends the display for both.
  if (!HasPlayed(top) && !HasPlayed(bottom)) return;
  // Both cups go off before EnterState, so the next update finds nothing played and does not enter
  // EndGame again.
  Hide(top);
  Hide(bottom);
  if (GameBaseView* game = gameView.Get()) game->EnterState(GameBaseView::State::EndGame);
}

}  // namespace tf
