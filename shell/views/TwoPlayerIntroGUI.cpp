/*
 * Runs a countdown model and uses its active flag as the whole record of whether the intro is
 * running. ShowView stores the game and starts the clip, particles and sound; Update polls the
 * clip's progress and moves the stored game on when it reaches the end. HideView cuts the intro
 * short without changing the game's state.
 */
#include "shell/views/TwoPlayerIntroGUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/OverlayParts.h"

namespace tf {

void TwoPlayerIntroGUI::Fields(FieldTable<TwoPlayerIntroGUI>& t) {
  t.Add("model", &TwoPlayerIntroGUI::model);
  t.Add("countdownSoundSource", &TwoPlayerIntroGUI::countdownSoundSource);
  t.Add("particles", &TwoPlayerIntroGUI::particles);
}

TF_REGISTER_COMPONENT(TwoPlayerIntroGUI);

void TwoPlayerIntroGUI::ShowView(GameBaseView& game, const Color& modelColor) {
  gameView = &game;
  GameObject* root = model.Get();
  // The game is stored even when there is no model, but then nothing plays and Update never moves
  // it on.
  if (!root) return;
  root->SetActive(true);
  overlay::RestartDefaultClip(*root);
  overlay::PlayAll(particles);
  overlay::PlayIfPresent(countdownSoundSource.Get());
  for (Renderer* renderer : root->GetComponentsInChildren<Renderer>(true))
    overlay::SetMaterialColor(renderer, modelColor);
}

void TwoPlayerIntroGUI::HideView() {
  if (GameObject* root = model.Get()) root->SetActive(false);
  overlay::StopIfPlaying(countdownSoundSource.Get());
}

bool TwoPlayerIntroGUI::IsActive() const {
  const GameObject* root = model.Get();
  return root && root->activeSelf();
}

void TwoPlayerIntroGUI::Update() {
  GameObject* root = model.Get();
  if (!root || !root->activeSelf()) return;
  if (overlay::DefaultClipProgress(*root) < 1.0f) return;
  // The model is switched off before the state change, so later updates stop at the active check
  // and the game enters InGame once per showing.
  root->SetActive(false);
  if (GameBaseView* game = gameView.Get()) game->EnterState(GameBaseView::State::InGame);
}

}  // namespace tf
