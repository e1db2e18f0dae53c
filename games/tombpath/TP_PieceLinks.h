// What Tombpath's maze pieces share (not a scene component): finding the view through the
// controller, taking the collider that touches a piece for the heroine, a model's animator and
// nodes, and the sounds of a piece's children.
#pragma once

#include "engine/core/Ref.h"

#include <string_view>

namespace tf {

class Animator;
class AudioSource;
class Collider;
class Component;
class GameObject;
class TP_Player;
class TombpathView;

namespace TP_PieceLinks {

// The maze's view, through the object tagged "MainController"; null outside "Main".
TombpathView* FindView(const Component& piece);
// The heroine behind a collider (her body's object), or null.
TP_Player* HeroineOf(const Collider& other);
// The model root's animator, else the first below it.
Animator* ModelAnimator(GameObject& model);
// A node below `root` by its "/"-separated path (inactive ones included), or null.
GameObject* Node(GameObject* root, std::string_view path);
// The audio source of the child `name` of `owner`, or null.
AudioSource* ChildSound(const GameObject& owner, std::string_view name);
void Play(const Ref<AudioSource>& sound);

}  // namespace TP_PieceLinks
}  // namespace tf
