// The marker dropped where the heroine is sent: a ring on the floor cell whose texture offset
// and alpha follow two hidden nodes of its model (their local x, negated), animated by the
// model's clip "idle". The marker removes itself once that clip has played through.
#pragma once

#include "engine/core/Ref.h"
#include "toolkit/InstantiateModel.h"

namespace tf {

class Renderer;

class TP_Destination : public InstantiateModel {
  TF_COMPONENT(TP_Destination)

 public:
  Ref<Renderer> destination;  // the model's "Destination"
  Ref<GameObject> destinationFlashOffset, destinationOpacity;

  void Start() override;
  void Update() override;

  static void Fields(FieldTable<TP_Destination>& t);
};

}  // namespace tf
