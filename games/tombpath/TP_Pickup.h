// A gold or amber pickup lying on a maze cell. What it pays (gold, ambers) comes with its
// template; the heroine's touch pays it through the view, counts it toward the level's bars,
// plays its sound and its model's clip "pickup", and the pickup then removes itself.
// Rules beyond the plain pickup:
// - Gold pickups play their gold clips in turn, one counter (nextGoldSound) shared by all of
//   them: the clip played is nextGoldSound taken modulo this pickup's own number of gold
//   clips, so pickups with different clip lists never index out of range; a pickup without
//   gold clips plays none and leaves the counter as it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <string>
#include <vector>

namespace tf {

class Collider;
class TombpathView;

class TP_Pickup : public Component {
  TF_COMPONENT(TP_Pickup)

 public:
  // --- scene data
  Ref<GameObject> modelTemplate;
  int gold = 0;
  int ambers = 0;
  std::vector<std::string> goldSounds;  // clip names of the sound library
  std::string ambersSound;
  // --- set when it starts
  Ref<GameObject> model;
  Ref<TombpathView> tombpathView;
  int playedGoldSound = -1;  // the gold clip this pickup played, -1 for none

  // The next gold clip, shared by every pickup (0 at start, never reset).
  static inline int nextGoldSound = 0;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<TP_Pickup>& t);
};

}  // namespace tf
