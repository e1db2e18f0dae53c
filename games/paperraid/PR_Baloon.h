// A balloon decoration: it attaches its model and rises at a speed drawn from 0 to 5 units a second.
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

class PR_Baloon : public Component {
  TF_COMPONENT(PR_Baloon)

 public:
  static constexpr float kMaxSpeed = 5;
  Ref<GameObject> meshTemplate;
  float speed = 0;
  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<PR_Baloon>& t);
};

}  // namespace tf
