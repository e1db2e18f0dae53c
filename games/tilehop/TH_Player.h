// Tilehop's physics runner: runs forward at 15 units a second, snaps to the ground under it,
// jumps on a press (higher while held), raises the global time scale with its distance, aims
// the camera and ends the run when it drops into a gap's trigger. TilehopView places and resets
// it for each run and reads its state; the runner acts only while its animator says InGame.
// Rules beyond the plain runner:
// - The ground is what two rays straight down hit on the "Floor" layer; the runner's own
//   collider does not collide with it (a layer pair in the registry), so the rays alone decide
//   when it stands and when it falls.
// - Forces are added once per frame and act in the next fixed step only (the engine's rule),
//   also when a frame at a raised time scale runs two steps.
// - A press in the top-right corner (85 % of both axes) never jumps: the quit corner.
// - The fall happens once: the first trigger makes the body kinematic and ends the run; later
//   triggers find it kinematic and do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class Collider;
class GameObject;
class MainController;
class Rigidbody;

class TH_Player : public Component {
  TF_COMPONENT(TH_Player)

 public:
  enum class State : std::int32_t { None = 0, AppIntro = 1, MainMenu = 2, Intro = 3, InGame = 4, EndGame = 5 };

  static constexpr float kRunSpeed = 15.0f;
  static constexpr float kJumpForce = 500.0f;
  static constexpr float kReleaseForce = 650.0f;
  static constexpr float kJumpStartSpeed = 0.5f;
  static constexpr float kAirLookHeight = -7.5f;

  // --- scene data
  Ref<GameObject> mainCamera;
  Ref<Animator> playerAnimator;
  std::vector<Ref<AudioSource>> jumpSounds, landSounds;
  Ref<AudioSource> runAudioSource;

  // --- run state
  bool isTouchingGround = true;
  float lookAtHeight = 0;
  float timeInAir = 0;
  Ref<MainController> mainController;
  int falls = 0;  // triggers that ended a run (tests read it)

  // On the ground, body not kinematic, camera aim level: called when a run starts.
  void Reset();
  State GetState() const;
  bool IsPlayingAnimation(std::string_view name) const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<TH_Player>& t);

 private:
  Rigidbody* Body() const;
  void PlayOneOf(const std::vector<Ref<AudioSource>>& sounds);
};

}  // namespace tf
