// The room around the track: a copy of one of the room templates (furniture and toy cubes from
// primitives), its floor in one of the ground colours and its child "Carpet" in one of the
// carpet colours, each drawn uniformly.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace tf {

class GameObject;

class CK_RaceTrackBackground : public Component {
  TF_COMPONENT(CK_RaceTrackBackground)

 public:
  static constexpr const char* kCarpet = "Carpet";

  // --- scene data
  std::vector<Ref<GameObject>> models;
  std::vector<Color> groundColors;
  std::vector<Color> carpetColors;

  // --- made when the room is created
  Ref<GameObject> background;
  int modelIndex = -1;

  // Builds the room once (creation does; later calls do nothing).
  void Build();

  void Awake() override { Build(); }

  static void Fields(FieldTable<CK_RaceTrackBackground>& t);
};

}  // namespace tf
