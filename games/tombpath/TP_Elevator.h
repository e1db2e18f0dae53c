// A Tombpath elevator: carries the heroine between the linked fragments of two floors. The
// maze generator sets where it leads and which way it goes; the maze's entrance elevator turns
// into floor once she has stepped off it. Its rides come with the play of the maze.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class TP_Elevator : public Component {
  TF_COMPONENT(TP_Elevator)

 public:
  int destinationFragment = -1;  // the fragment it leads to
  bool directionUp = false;      // the destination lies on a smaller floor index
  bool isEntry = false;          // the maze's entrance elevator

  static void Fields(FieldTable<TP_Elevator>& t);
};

}  // namespace tf
