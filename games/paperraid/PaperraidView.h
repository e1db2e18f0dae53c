// Paperraid's game view: the one-player bomber. Shown, it sets up the landscape screen and starts
// a round at once: the world streamer is cleared and warmed up, the plane reset, and each frame
// the streamer is driven with the score, the camera rig follows the plane and the level-end
// effect fades in over the last 250 points before the target. The round ends by the win (the
// in-game display's test) or the crash (the plane's), on the shared one-player end screen, from
// which the toy shop opens. MainController drives it like every game view; the in-game display
// and the toy shop are its sub-views.
// Rules beyond the plain round:
// - Shown again after a round left mid-way (the hold-to-quit button), the view goes through
//   None, so the new round starts afresh instead of being taken for the one still running.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/menu/MenuReads.h"
#include "shell/views/GameBaseView.h"

namespace tf {

class AudioSource;
class GameObject;
class PR_Player;
class PaperraidInGameView;
class PaperraidToyShopView;
class Renderer;
class WorldGenerator;

class PaperraidView : public GameBaseView, public ToyShopMenuReads {
  TF_COMPONENT(PaperraidView)

 public:
  PaperraidView();

  // The view of the controller's Paperraid state, or null.
  static PaperraidView* Of(MainController* controller);

  // --- scene data
  Ref<GameObject> gameCameraRoot;  // clips "idle" and "endGame"
  Ref<GameObject> gameCameraLookAt;
  Ref<GameObject> gameCameraFov;   // local x: the field of view in degrees
  Ref<GameObject> directionalLight;
  Ref<PaperraidInGameView> inGameView;
  Ref<PaperraidToyShopView> toyShopView;
  Ref<PR_Player> player;
  Ref<Renderer> approachingLevelEndFX;
  Ref<AudioSource> approachingLevelEndFXAudio;
  Ref<AudioSource> planeFlybyAudioSource;
  Ref<GameObject> endGameAirplane;

  // --- run time
  Ref<WorldGenerator> worldGenerator;
  Vector3 lastCameraRootPosition{0, 0, 0};

  float GetRequiredLevelScore(int lvl) override;
  int GetNumberOfNotifications() override;
  int GetToyShopNotifications() override { return GetNumberOfNotifications(); }

  static void Fields(FieldTable<PaperraidView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalLateUpdate() override;
  void internalOnGUI() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void EnterInGame();
  void EnterEndGame();
  void EnterShop();
  void UpdateInGame();
  void UpdateLevelEndEffect(float score, float target);
  void HideLevelEndEffect();
  void PlayCameraIdleFromStart();
  void AimCamera();
};

}  // namespace tf
