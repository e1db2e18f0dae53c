// A sound object that removes itself once its audio source's clip has had time to play.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class TP_SoundSource : public Component {
  TF_COMPONENT(TP_SoundSource)

 public:
  void Start() override;

  static void Fields(FieldTable<TP_SoundSource>& t);
};

}  // namespace tf
