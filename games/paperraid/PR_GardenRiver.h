// A river decoration: the water of its child "River" flows (texture offset (-engine time, 0)).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <vector>

namespace tf {

class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Material;
class Renderer;

class PR_GardenRiver : public Component {
  TF_COMPONENT(PR_GardenRiver)

 public:
  Ref<GameObject> meshTemplate;
  Ref<Renderer> river;
  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<PR_GardenRiver>& t);
};

}  // namespace tf
