// Tombpath's heroine: walks in a straight line to the floor cell the player holds the pointer
// on (no path finding: walls and the statue stop her body), falls through traps, rides
// elevators, carries the statue's staff and finds the final exit. Her object has a dynamic
// Rigidbody with its height and tilt locked; each physics step sets its velocity to the step's
// displacement, so the physics engine's contacts stop her at walls. Her animator (child
// "Model/MainCharacter") runs the walk and the fall sequence, whose state callbacks
// (TP_AmberFallDownComplete, TP_AmberFallBack, TP_OnAmberGetUp) call back here.
// Rules beyond the plain walk:
// - A zero step (standing at her destination, outside play, during a cinematic) neither
//   moves nor turns her.
// - The pointer is read only while its button is held; a touch in the buttons' corners of
//   the screen (TP_Rules::IsInButtonCorner) never retargets her.
// - The coin loss of a fall goes through MainController::GiveCoins (the purse saturates).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <string_view>

namespace tf {

class Animator;
class AudioSource;
class ParticleSystem;
class Rigidbody;
class TombpathView;

class TP_Player : public Component {
  TF_COMPONENT(TP_Player)

 public:
  static constexpr float kPlayerSpeed = 4;  // units per second
  static constexpr const char* kLocomotion = "Locomotion";

  // --- scene data
  Ref<GameObject> destinationTemplate;   // the tap marker (TP_Destination)
  Ref<GameObject> loseTreasureTemplate;  // the coin-loss effect (TP_LoseCoins)
  Ref<AudioSource> getUpAudioSource;

  // --- found when created
  Ref<GameObject> model;  // "Model/MainCharacter"
  Ref<Animator> animator;
  Ref<AudioSource> runSound, fallIntoTrapSound, goldDropSound, fallDownSound;
  Ref<ParticleSystem> dustEmision;
  float initialDustEmissionRate = 0;
  Ref<GameObject> anubisStaff;  // the staff she carries, below the model

  // --- walk state
  Vector3 destination{0, 0, 0};  // world point she walks to
  int destinationFragment = 0;   // the fragment a fall drops her into

  // --- operations
  // Starts a fall; refused (false) while the trap sound plays or unless she is walking.
  bool OnTraps(int iDestinationFragment, const Vector3& trapPosition);
  void OnElevator(bool directionUp, const Vector3& elevatorPosition);
  void OnArtifactFound();
  void OnAnubisStaffFound();
  void OnAnubisStaffReturn();
  bool HasAnubisStaff() const;
  bool IsAnimationPlaying(std::string_view name) const;
  void OnFallDown();
  // The fall sequence's state callbacks.
  void OnFallDownComplete();
  void OnFallBack();
  void OnGetUp();
  // Stands her still where she is: destination = position, no velocity, run sound silent.
  void StopWalking();
  void SilenceRunSound();
  // Places her at a local position of her parent, facing `rotation`, standing still.
  void PlaceAt(const Vector3& localPosition, const Quaternion& rotation);

  TombpathView* View() const;
  Rigidbody* Body() const;

  void Awake() override;
  void FixedUpdate() override;

  static void Fields(FieldTable<TP_Player>& t);

 private:
  void ReadPointer(TombpathView& view);
  mutable Ref<TombpathView> tombpathView;
};

}  // namespace tf
