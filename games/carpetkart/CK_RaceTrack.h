// The race track: a copy of one of the layout templates, laid flat under the track (the layouts
// are built standing up, a quarter turn off the floor) and, half the time, turned half round with
// the two start nodes swapped so that each colour keeps its side of the screen. Index 0 is the
// tutorial layout, used while the tutorial flag is set. Wall, wall node, windmill and flag
// copies are put under every node of their groups; the checkpoints, in order, are where the
// spawner drops the pieces.
// Layout children: "Model/CarNodeRed", "Model/CarNodeYellow", "Model/Walls", "Model/WallNodes",
// "Model/Checkpoints" (all layouts), "Model/Windmills", "Model/Flags" (some) and
// "TutorialCheckpoints/TutorialCheckpoint1" and "2" (layout 0).
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/core/Ref.h"

#include <vector>

namespace tf {

class GameObject;
class MainController;
class Transform;

class CK_RaceTrack : public Component {
  TF_COMPONENT(CK_RaceTrack)

 public:
  static constexpr const char* kCarNodeRed = "Model/CarNodeRed";
  static constexpr const char* kCarNodeYellow = "Model/CarNodeYellow";
  static constexpr const char* kWalls = "Model/Walls";
  static constexpr const char* kWallNodes = "Model/WallNodes";
  static constexpr const char* kWindmills = "Model/Windmills";
  static constexpr const char* kFlags = "Model/Flags";
  static constexpr const char* kCheckpoints = "Model/Checkpoints";
  static constexpr const char* kTutorialCheckpoint1 = "TutorialCheckpoints/TutorialCheckpoint1";
  static constexpr const char* kTutorialCheckpoint2 = "TutorialCheckpoints/TutorialCheckpoint2";

  // --- scene data
  std::vector<Ref<GameObject>> raceTrackTemplates;  // index 0: the tutorial layout
  Ref<GameObject> wallTemplate;
  Ref<GameObject> wallNodeTemplate;
  Ref<GameObject> windmillTemplate;
  Ref<GameObject> flagTemplate;

  // --- made when the track is created
  Ref<GameObject> raceTrack;
  Ref<Transform> carNodeRed;
  Ref<Transform> carNodeYellow;
  std::vector<Ref<GameObject>> checkpoints;
  Ref<MainController> mainController;
  int layoutIndex = -1;
  bool turned = false;

  // Builds the track once (creation does; later calls do nothing).
  void Build();

  void Awake() override { Build(); }

  static void Fields(FieldTable<CK_RaceTrack>& t);
};

}  // namespace tf
