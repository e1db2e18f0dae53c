// The burst where a cannon ball went: it goes after 2 s.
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

class PR_CannonBallExplosion : public Component {
  TF_COMPONENT(PR_CannonBallExplosion)

 public:
  static constexpr float kLifeTime = 2;
  void Awake() override;
  static void Fields(FieldTable<PR_CannonBallExplosion>& t);
};

}  // namespace tf
