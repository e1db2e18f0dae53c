// Carpetkart, the two-player toy car race on one portrait screen seen from straight above: the
// bottom player drives the red car, the top player the yellow one, each by dragging the car's
// glow circle. The spawner drops coin pickups worth 1 to 9 and bombs at the track's checkpoints;
// the first car to hold 50 coins wins the round (both may in the same frame), a bomb takes all of
// a car's coins. Each round runs on a random, randomly turned track layout in a random room.
// MainController shows, hides and drives the view (its carpetkartView field); the cars, the
// track, the room and the pieces are scene components (CK_*.h).
// Rules beyond the plain game:
// - Round wins (totalRedScore / totalYellowScore) last while the view is shown: a replay keeps
//   them, showing the view again clears them.
// - Both cars are freed (touchID -1) on entering InGame: a finger lifted during the cups or the
//   end screen is never seen by the cars, and its id would otherwise claim a car next round.
// - A start node's yaw is read from its level right axis: the layouts lie tilted a quarter turn,
//   where Euler angles cannot tell yaw from roll.
// - The ambient colour found at launch is put back when the view hides, whenever it hides.
// - Init throws naming the field when a car, the light, a template, the spawner, the finger
//   collider or the tutorial is missing (the launch marks the game failed and the run goes on);
//   sounds, bars and the round panel are skipped when missing.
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
class BallSpawner;
class CK_RaceTrack;
class CK_RaceTrackBackground;
class CK_ToyCar;
class CarpetkartTutorialView;
class Collider;
class Light;
class Material;
class RectTransform;
class Transform;

class CarpetkartView : public GameBaseView {
  TF_COMPONENT(CarpetkartView)

 public:
  static inline const Color kShowAmbient{51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1};
  static inline const Color kIntroColor{1, 1, 1, 1};
  static inline const Color kYellowColor{255 / 255.0f, 207 / 255.0f, 52 / 255.0f, 1};
  static inline const Color kRedColor{243 / 255.0f, 94 / 255.0f, 39 / 255.0f, 1};
  static inline const Color kButtonColor{1, 1, 1, 1};
  static inline const Color kButtonIconColor{30 / 255.0f, 30 / 255.0f, 30 / 255.0f, 1};
  static constexpr const char* kGroundLayer = "Ground";
  static constexpr const char* kPanelIntro = "Intro";
  static constexpr const char* kPanelOutro = "Outro";
  static inline const Vector3 kCameraPosition{0, 35, 0};
  static inline const Vector3 kCameraEuler{90, 180, 0};

  CarpetkartView() : GameBaseView("Carpetkart", "CK") {}

  // --- scene data
  Ref<Light> light;  // track and room are made under its parent
  Ref<CK_ToyCar> carRed;
  Ref<CK_ToyCar> carYellow;
  Ref<Camera> guiCamera;
  Ref<GameObject> raceTrackTemplate;           // carries CK_RaceTrack
  Ref<GameObject> raceTrackBackroundTemplate;  // carries CK_RaceTrackBackground
  Ref<Animator> inGameGUI;
  Ref<Collider> fingerCollider;
  Color ambientColor{1, 1, 1, 1};
  Ref<RectTransform> redProgressBar;
  Ref<RectTransform> yellowProgressBar;
  Ref<AudioSource> ambienceAudioSource;
  std::vector<Ref<AudioSource>> carBounceSoundSource;
  Ref<CarpetkartTutorialView> tutorialView;
  Ref<BallSpawner> ballSpawner;  // its first type is the coin pickup
  std::shared_ptr<Material> endGameCupMaterial;

  // --- play
  std::int32_t totalRedScore = 0;     // rounds won by the bottom (red) player
  std::int32_t totalYellowScore = 0;  // rounds won by the top (yellow) player
  float time = 0;
  Ref<CK_RaceTrack> track;
  Ref<CK_RaceTrackBackground> background;
  Color originalAmbientColor{0.5f, 0.5f, 0.5f, 1};

  // A new track and room, the cars on their start nodes.
  void ResetTrack();

  // The Carpetkart view behind a controller (null when it has none).
  static CarpetkartView* Of(const MainController* controller);
  // A node's yaw about the vertical, in degrees.
  static float YawOf(const Quaternion& rotation);

  static void Fields(FieldTable<CarpetkartView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalOnGUI() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void DestroyTrack();
  void ClearPieces(bool hideSpawner);
  void PlaceCar(CK_ToyCar* car, Transform* node);
  void SetCarsEnabled(bool enabled);
  void SetBar(RectTransform* bar, float width);
  void UpdateBar(RectTransform* bar, int coins, float dt);
  void SetPanelTrigger(const char* trigger);
  void SpawnTutorialPickups();
};

}  // namespace tf
