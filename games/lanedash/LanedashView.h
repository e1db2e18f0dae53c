// Lanedash's game view: a runaway wheelchair rolls down a three-lane highway in landscape; the
// road scrolls toward it at 5 units a second and the distance rolled is the level score. A
// sideways swipe (mouse or finger) changes one lane per press past the rows of oncoming traffic
// (LD_Car); touching a vehicle ends the run, reaching the level's distance wins it. Coins are
// paid at every 15 units, each payment larger than the one before (LD_RunRules).
// MainController drives it like every game view; no button is forwarded to it.
// Rules beyond the plain run:
// - The road (LD_Highway segments under highwayRoot) and the traffic rows live from Intro to
//   EndGame; EndGame destroys them all, whichever way the run ended.
// - A vehicle reaching the wheelchair ends the run in whatever state the view is in; the scene's
//   row timing keeps the first rows away until the intro is over.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/views/GameBaseView.h"

#include <string>
#include <vector>

namespace tf {

class Animation;
class Animator;
class AudioSource;
class Light;
class Renderer;
class Transform;

class LanedashView : public GameBaseView {
  TF_COMPONENT(LanedashView)

 public:
  LanedashView();

  // The view of the controller's Lanedash state, or null.
  static LanedashView* Of(MainController* controller);

  // --- scene data
  std::vector<Ref<GameObject>> trafficTemplate;
  std::vector<Ref<GameObject>> carTemplate, busTemplate, truckTemplate;
  Ref<GameObject> highwayTemplate;
  Ref<GameObject> highwayRoot;
  Ref<GameObject> trafficRoot;
  Ref<GameObject> mainCameraNode;
  Ref<GameObject> mainCameraTarget;
  Ref<Animator> mainCameraAnimator;
  Ref<GameObject> wheelchairGO;
  Ref<Animator> wheelchairAnimator;
  Ref<GameObject> hospitalGO;
  Ref<GameObject> finishLineGO;
  Ref<GameObject> directionalLight;
  Ref<Renderer> background;
  Ref<GameObject> backgroundOpacityNode;
  Ref<AudioSource> wheelchairAudioSource, wheelchairTurnAudioSource, madLaughAudioSource, carCrashAudioSource,
      ambulanceAudioSource, trafficAudioSource;
  std::vector<std::string> madLaughSounds;  // clip names

  // --- run state
  int wheelchairPosition = 0;  // lane -1, 0 or +1
  float playDistance = 0;
  float lastCoinDistance = 0;
  float coinBonus = 1;
  Vector3 mouseStartPosition{0, 0, 0};
  bool mouseTrackingEnabled = false;
  float lastHighwayPosition = -40;
  std::vector<Ref<GameObject>> highwayArray;  // oldest first
  Ref<GameObject> trafficTile1, trafficTile2;

  float GetRequiredLevelScore(int lvl) override;
  void PlayMadLaughSound();
  // A new traffic row under trafficRoot, its "Idle" playing at 0.9 and its slots filled by the
  // fill chance of the level and the distance; null without a row template or trafficRoot.
  GameObject* SpawnRow();
  // The normalized time of a row's "Idle" (1 for a missing row or clip).
  static float RowTime(const Ref<GameObject>& row);

  static void Fields(FieldTable<LanedashView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void Reset();
  void EnterIntro();
  void EnterInGame();
  void EnterEndGame();
  void UpdateInGame();
  void TrackSwipes();
  void HighwayPass();
  void TrafficPass();
  void DestroyRoad();
  void LookAtTarget();
};

}  // namespace tf
