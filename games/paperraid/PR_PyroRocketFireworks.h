// The fireworks of a landed rocket: one of its clips, drawn uniformly, once at volume 1.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Material;
class Renderer;

class PR_PyroRocketFireworks : public Component {
  TF_COMPONENT(PR_PyroRocketFireworks)

 public:
  std::vector<std::string> sounds;  // clip library names
  Ref<AudioSource> audioSource;
  void Awake() override;
  static void Fields(FieldTable<PR_PyroRocketFireworks>& t);
};

}  // namespace tf
