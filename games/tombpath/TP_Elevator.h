// A Tombpath elevator: carries the heroine between linked fragments of two floors. The maze
// generator (or the hand-built level) sets where it leads and which way it goes; the maze's
// entrance elevator brings her in at the start and turns into floor once she has stepped off.
// Its model (child "Model") has the animator with the ride states; leaving the ride's exit
// state calls TP_OnElevatorExit, which shows the destination fragment, where the linked
// elevator holds her. A gold platform promises treasure on the other side, a blue one none.
// Rules beyond the plain ride:
// - Its model's animator restarts with its defaults when the elevator is shown after its
//   own enable step, so the elevator applies its state again at its first update after each
//   showing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>

namespace tf {

class Animator;
class AudioSource;
class Collider;
class Texture;
class TP_Player;
class TombpathView;

class TP_Elevator : public Component {
  TF_COMPONENT(TP_Elevator)

 public:
  // --- scene data
  std::shared_ptr<Texture> elevatorDirectionUpTexture;
  std::shared_ptr<Texture> elevatorDirectionDownTexture;
  // --- set by the generator or the level
  int destinationFragment = -1;  // the fragment it leads to
  bool directionUp = false;      // the destination lies on a smaller floor index
  bool isEntry = false;          // the maze's entrance elevator
  // --- state and links
  bool isConvertedToFloor = false;
  Ref<Animator> animator;  // of the child "Model"
  Ref<TP_Player> player;
  Ref<AudioSource> entranceSound, exitSound, appearSound, hideSound;
  Ref<GameObject> elevatorBlue, elevatorGold;

  void Reveal();
  void Hide();
  void OnElevatorExit();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Fields(FieldTable<TP_Elevator>& t);

 private:
  TombpathView* View() const;
  void ApplyState();
  bool refreshPending = false;
  mutable Ref<TombpathView> tombpathView;
};

}  // namespace tf
