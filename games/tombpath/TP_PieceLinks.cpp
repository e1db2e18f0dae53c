/*
 * Gives the maze pieces shared lookups that report an absent object as null instead of failing.
 * Callers can therefore pass results on and test once at the end.
 */
#include "games/tombpath/TP_PieceLinks.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "games/tombpath/TP_Player.h"
#include "games/tombpath/TombpathView.h"
#include "shell/controller/MainController.h"

namespace tf::TP_PieceLinks {

// Each link may be absent: the tagged object, its controller, or a view of the expected type,
// which the dynamic_cast checks.
TombpathView* FindView(const Component& piece) {
  GameObject* tagged = piece.gameObject().world().FindWithTag("MainController");
  MainController* c = tagged ? tagged->GetComponent<MainController>() : nullptr;
  return c ? dynamic_cast<TombpathView*>(c->GetGameView(MainController::State::Tombpath)) : nullptr;
}

TP_Player* HeroineOf(const Collider& other) {
  // The body comes first because a collider may sit on a child object. Colliders without a body,
  // or whose body carries no TP_Player, fall back to the parent search.
  if (Rigidbody* body = other.attachedRigidbody())
    if (TP_Player* p = body->gameObject().GetComponent<TP_Player>()) return p;
  return other.GetComponentInParent<TP_Player>();
}

Animator* ModelAnimator(GameObject& model) {
  if (Animator* a = model.GetComponent<Animator>()) return a;
  return model.GetComponentInChildren<Animator>(true);
}

// Accepts a null root, so one lookup can feed another.
GameObject* Node(GameObject* root, std::string_view path) {
  Transform* t = root ? root->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

AudioSource* ChildSound(const GameObject& owner, std::string_view name) {
  Transform* t = owner.transform().Find(name);
  return t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
}

void Play(const Ref<AudioSource>& sound) {
  if (AudioSource* s = sound.Get(); s && s->isActiveAndEnabled()) s->Play();
}

}  // namespace tf::TP_PieceLinks
