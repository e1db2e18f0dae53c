// The base of Tombpath's two floor traps (TP_AreaTraps, triggered by a step, and
// TP_PeriodicTrap, opening on its own): a trap drops the heroine to the fragment one floor
// below, which the maze generator writes into destinationFragment. Their opening and the fall
// come with the traps' own behaviour.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class TP_BaseTraps : public Component {
 public:
  int destinationFragment = 0;  // the fragment one floor below the trap

  static void Fields(FieldTable<TP_BaseTraps>& t);
};

// The triggered trap.
class TP_AreaTraps : public TP_BaseTraps {
  TF_COMPONENT(TP_AreaTraps)

 public:
  static void Fields(FieldTable<TP_AreaTraps>& t);
};

// The periodic trap.
class TP_PeriodicTrap : public TP_BaseTraps {
  TF_COMPONENT(TP_PeriodicTrap)

 public:
  static void Fields(FieldTable<TP_PeriodicTrap>& t);
};

}  // namespace tf
