/*
 * Runs one elevator by its trigger events: walking into it starts the ride out, while arriving by
 * a ride or at the entrance plays the way in. The handlers share isConvertedToFloor; while it is
 * set no ride starts and the animator is told to show plain floor. ApplyState puts on the whole
 * look, gold or blue and elevator or floor, at each showing, and Reveal and Hide switch the flag
 * and the animator in between.
 */
#include "games/tombpath/TP_Elevator.h"

#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TP_Player.h"
#include "games/tombpath/TombpathView.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_Elevator);

void TP_Elevator::Fields(FieldTable<TP_Elevator>& t) {
  t.Add("elevatorDirectionUpTexture", &TP_Elevator::elevatorDirectionUpTexture);
  t.Add("elevatorDirectionDownTexture", &TP_Elevator::elevatorDirectionDownTexture);
  t.Add("destinationFragment", &TP_Elevator::destinationFragment);
  t.Add("directionUp", &TP_Elevator::directionUp);
  t.Add("isEntry", &TP_Elevator::isEntry);
}

// The view is searched for on first need and then kept; a failed search is repeated at the next
// call.
TombpathView* TP_Elevator::View() const {
  if (!tombpathView) tombpathView = TP_PieceLinks::FindView(*this);
  return tombpathView.Get();
}

void TP_Elevator::Awake() {
  GameObject* modelObject = TP_PieceLinks::Node(&gameObject(), "Model");
  animator = modelObject ? modelObject->GetComponent<Animator>() : nullptr;
  if (TombpathView* view = View()) player = view->player;
  entranceSound = TP_PieceLinks::ChildSound(gameObject(), "ElevatorEntranceSound");
  exitSound = TP_PieceLinks::ChildSound(gameObject(), "ElevatorExitSound");
  appearSound = TP_PieceLinks::ChildSound(gameObject(), "ElevatorAppearSound");
  hideSound = TP_PieceLinks::ChildSound(gameObject(), "ElevatorHideSound");
  elevatorBlue = TP_PieceLinks::Node(&gameObject(), "Model/ExitRoot/ElevatorPlatform/ElevatorBlue");
  elevatorGold = TP_PieceLinks::Node(&gameObject(), "Model/ExitRoot/ElevatorPlatform/ElevatorGold");
  if (Animator* a = animator.Get()) a->SetBool("IsConvertedToFloor", isConvertedToFloor);
}

// directionUp has to be set before Start runs, as the arrow texture is chosen just once. The
// entrance elevator keeps the texture of its model.
void TP_Elevator::Start() {
  if (isEntry) return;
  GameObject* platform = TP_PieceLinks::Node(&gameObject(), "Model/ExitRoot/ElevatorPlatform");
  Renderer* r = platform ? platform->GetComponent<Renderer>() : nullptr;
  if (!r) return;
  if (auto m = r->material()) m->SetMainTexture(directionUp ? elevatorDirectionUpTexture : elevatorDirectionDownTexture);
}

void TP_Elevator::ApplyState() {
  if (Animator* a = animator.Get()) {
    // Play goes straight to the floor state; the bool alone would leave the change to the
    // animator's transitions.
    if (isConvertedToFloor) a->Play("FloorIdle");
    a->SetBool("IsConvertedToFloor", isConvertedToFloor);
  }
  TombpathView* view = View();
  // Without a view the platform counts as having no treasure and turns blue.
  const bool treasure = view && view->GetTreasureLeft(destinationFragment) > 0;
  if (GameObject* gold = elevatorGold.Get()) gold->SetActive(treasure);
  if (GameObject* blue = elevatorBlue.Get()) blue->SetActive(!treasure);
}

void TP_Elevator::OnEnable() {
  ApplyState();
  refreshPending = true;
}

void TP_Elevator::Update() {
  // One repeat per showing, so the treasure count isn't asked for in every frame.
  if (!refreshPending) return;
  refreshPending = false;
  ApplyState();
}

void TP_Elevator::Reveal() {
  isConvertedToFloor = false;
  if (Animator* a = animator.Get()) a->SetBool("IsConvertedToFloor", false);
  TP_PieceLinks::Play(appearSound);
}

void TP_Elevator::Hide() {
  isConvertedToFloor = true;
  if (Animator* a = animator.Get()) a->SetBool("IsConvertedToFloor", true);
  TP_PieceLinks::Play(hideSound);
}

void TP_Elevator::OnElevatorExit() {
  if (TombpathView* view = View()) view->OnChangeFragment(destinationFragment);
}

void TP_Elevator::OnTriggerEnter(Collider& other) {
  if (isConvertedToFloor) return;
  TP_Player* heroine = TP_PieceLinks::HeroineOf(other);
  if (!heroine) return;
  Animator* elevator = animator.Get();
  Animator* her = heroine->animator.Get();
  // Locomotion means that she walked in on her own feet; in another state she is being brought
  // here.
  const bool walking = heroine->IsAnimationPlaying(TP_Player::kLocomotion);
  if (!isEntry && walking) {
    heroine->OnElevator(directionUp, transform().position());
    if (elevator) elevator->Play(directionUp ? "ExitUp" : "ExitDown");
    TP_PieceLinks::Play(exitSound);
    return;
  }
  // The entrance, or the linked elevator that she arrives on.
  TP_PieceLinks::Play(entranceSound);
  // The elevator she arrives on points back to where she came from, so the names are reversed:
  // after a ride up she stands on one with directionUp false, and that plays EntranceUp.
  if (her) her->Play(directionUp ? "ElevatorEntranceDown" : "ElevatorEntranceUp");
  if (elevator) elevator->Play(directionUp ? "EntranceDown" : "EntranceUp");
}

void TP_Elevator::OnTriggerStay(Collider& other) {
  Animator* a = animator.Get();
  if (!a || a->GetCurrentAnimatorStateInfo(0).IsName("Idle") || isEntry || isConvertedToFloor) return;
  TP_Player* heroine = TP_PieceLinks::HeroineOf(other);
  if (!heroine) return;
  // Centres her on the platform while it moves.
  Transform& her = heroine->transform();
  const Vector3 at = her.position();
  // Moves her by a share of the remaining distance: with a fixed step of 0.02 s the share is 0.2,
  // so 1 unit becomes 0.8 and then 0.64. Her height stays her own.
  her.SetPosition(Lerp(at, Vector3(transform().position().x, at.y, transform().position().z), Time::fixedDeltaTime() * 10));
}

void TP_Elevator::OnTriggerExit(Collider& other) {
  // Just the entrance turns to floor when she leaves; the flag then makes OnTriggerEnter ignore
  // her if she walks back.
  if (!isEntry || isConvertedToFloor || !TP_PieceLinks::HeroineOf(other)) return;
  if (Animator* a = animator.Get()) a->Play("ConvertToFloor");
  isConvertedToFloor = true;
  if (Animator* a = animator.Get()) a->SetBool("IsConvertedToFloor", true);
  TP_PieceLinks::Play(hideSound);
}

}  // namespace tf
