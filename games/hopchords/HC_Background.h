// A background tile behind a Hopchords track, dressed with the environment's texture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace tf {

class GameObject;
class Texture;
template <typename T>
class FieldTable;

class HC_Background : public Component {
  TF_COMPONENT(HC_Background)

 public:
  Ref<GameObject> modelTemplate;
  Ref<GameObject> model;

  // A new model (the old one destroyed) with every renderer wearing the texture.
  void Init(std::shared_ptr<Texture> texture);

  static void Fields(FieldTable<HC_Background>& t);
};

}  // namespace tf
