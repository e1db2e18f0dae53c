// The sky: its default clip plays at speed 0.1; renderers named "Sky" draw at queue 1000 and
// "Clouds" at 1001, over the sky.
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

class PR_Skybox : public Component {
  TF_COMPONENT(PR_Skybox)

 public:
  void Awake() override;
  static void Fields(FieldTable<PR_Skybox>& t);
};

}  // namespace tf
