// The scene component on Tombpath's maze template. The view attaches a fresh copy of the
// template and calls GenerateMaze once: the generator (TP_MazeCore, whose fields and operations
// this component carries) works out the maze, then this component builds it under its own
// object: one inactive child "Fragment" + id per fragment (on the maze's layer), and in it
// every piece copied from its template to local (x, 0, z) of its cell, with the elevators',
// traps' and statue's fields set while the fragment is still inactive (so their creation and
// start run at the first show, with the fields in place). The view then reads fragmentsGO, the
// totals and the entrance.
//
// Rules beyond the plain generation:
// - A depth or floor count outside what the game asks for (0 to 506, 1 to 3 floors), a template
//   field left empty, or a template without the component the maze sets (TP_Elevator on the
//   elevator, TP_AreaTraps / TP_PeriodicTrap on the traps, TP_AnubisStatue on the statue) is
//   logged as one error line naming it, and nothing is built.
// - "Maze Generation Complete in: " gives the seconds the whole generation took by the
//   monotonic clock (the frame clock stands still within the one frame it runs in).
// - A second GenerateMaze on the same object first removes the fragments of the first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "games/tombpath/TP_MazeCore.h"

#include <string>
#include <vector>

namespace tf {

class TP_SmartMaze : public Component, public TP_MazeCore {
  TF_COMPONENT(TP_SmartMaze)

 public:
  // --- scene data
  Ref<GameObject> wallTemplate;
  Ref<GameObject> blankWallTemplate;
  Ref<GameObject> floorTemplate;
  Ref<GameObject> triggeredTrapsTemplate;
  Ref<GameObject> periodicTrapsTemplate;
  Ref<GameObject> amberTemplate;
  Ref<GameObject> goldTemplate;
  Ref<GameObject> elevatorTemplate;
  Ref<GameObject> itemPedestalTemplate;
  Ref<GameObject> trapsDisablerTemplate;
  Ref<GameObject> musicChestTemplate;
  Ref<GameObject> anubisStatueTemplate;
  Ref<GameObject> anubisStaffTemplate;
  Ref<GameObject> finalExitTemplate;

  // Fragment objects by id (a merged-away fragment keeps its empty object).
  std::vector<Ref<GameObject>> fragmentsGO;

  void GenerateMaze(int iDepth, int iMaxNumberOfFloors, bool iAnubisEnabled, bool iEntranceWithElevator,
                    bool iTrapsDisablerEnabled, bool iMusicChestEnabled, bool iTrapsEnabled, bool iHasExit);

  // Activates the entrance fragment.
  void ShowMaze();
  // Ids outside 0 to lastFragmentID are ignored.
  void SetFragmentEnabled(int iFragmentID, bool iValue);

  // Empty when every template is there with the components the maze sets; else what is
  // missing, field by field.
  std::string CheckTemplates() const;

  // Makes the fragment objects and copies every piece of the piece list under them;
  // GenerateMaze runs it after the generation, with the templates checked.
  void BuildScene();

  static void Fields(FieldTable<TP_SmartMaze>& t);

 private:
  const GameObject* TemplateFor(TP_MazePiece::Kind kind) const;
};

}  // namespace tf
