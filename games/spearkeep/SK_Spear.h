// A cannon spear of the tower duel: a tower fires one at the other tower (SK_Tower::
// OnShootCannon); it flies straight at its target, and a shielded target sends it back at the
// shooter (OnReflect, then Init with the new target). The tower it reaches decides the rest.
// Rules:
// - When it starts (before its first frame) its model is made under it and its child
//   "ReflectSound" gives the reflection's audio source.
// - Init(target) stores the target and turns the spear to face it; the spear never turns in
//   flight, so after a reflection it keeps the facing the reflection gave it.
// - Each frame once initialised: when the target is gone the spear is removed, else it moves
//   toward the target's current position by at most kSpeed x frame time.
// - Remove (a hit on an open tower, a lost target, the round's end) leaves a copy of each
//   destroy effect at the spear's position under its parent, then destroys the spear; a spear
//   already removed is left alone. RemoveSilently destroys it without effects (leaving a
//   round before its end).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <string>
#include <vector>

namespace tf {

class AudioSource;

class SK_Spear : public Component {
  TF_COMPONENT(SK_Spear)

 public:
  static constexpr float kSpeed = 6.0f;  // world units per second
  static constexpr const char* kTag = "SK_Spear";
  static constexpr const char* kReflectSoundName = "ReflectSound";

  // --- scene data
  std::vector<Ref<GameObject>> destroyFXTemplate;
  std::vector<Ref<GameObject>> reflectFXTemplate;
  std::vector<std::string> reflectAudioClip;  // clip names
  Ref<GameObject> modelTemplate;

  // --- made when it starts, set by Init
  Ref<GameObject> model;
  Ref<AudioSource> reflectAudioSource;
  Ref<Transform> enemy;
  bool isInited = false;

  void Init(Transform& enemyTower);
  void OnReflect();
  void Remove();
  void RemoveSilently();

  void Start() override;
  void Update() override;

  static void Fields(FieldTable<SK_Spear>& t);
};

}  // namespace tf
