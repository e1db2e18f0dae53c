// The three pieces a boiler lays on its path: the start cauldron (CP_BoilerStart, whose lid
// closes while a finger drags), the end marker (CP_BoilerEnd, glowing once the eyeball is
// nearly there) and the dragged eyeball (CP_BoilerDrag, shown with its glow and trail while a
// finger drags). Each copies its model from meshTemplate under itself when created and follows
// its boiler each frame; without a boiler they do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTable.h"

#include <memory>

namespace tf {

class CP_Boiler;
class ParticleSystem;
class TrailRenderer;

class CP_BoilerStart : public Component {
  TF_COMPONENT(CP_BoilerStart)

 public:
  static constexpr float kColliderRadius = 0.4f;
  Ref<GameObject> meshTemplate;
  Ref<GameObject> mesh;
  Ref<ParticleSystem> idleEffect;
  Ref<CP_Boiler> boiler;
  bool boilerWasActive = false;

  void Init(CP_Boiler* owner, const std::shared_ptr<Texture>& idleTexture, const std::shared_ptr<Texture>& eyeTexture);
  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<CP_BoilerStart>& t);
};

class CP_BoilerEnd : public Component {
  TF_COMPONENT(CP_BoilerEnd)

 public:
  static constexpr float kColliderRadius = 0.3f;
  Ref<GameObject> meshTemplate;
  Ref<GameObject> mesh;
  Ref<ParticleSystem> idleEffect;
  Ref<CP_Boiler> boiler;

  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<CP_BoilerEnd>& t);
};

class CP_BoilerDrag : public Component {
  TF_COMPONENT(CP_BoilerDrag)

 public:
  Ref<GameObject> meshTemplate;
  Ref<GameObject> mesh;
  Ref<ParticleSystem> idleEffect;
  Ref<TrailRenderer> trailEffect;
  Ref<CP_Boiler> boiler;
  bool boilerWasActive = false;
  float initialTrailTime = 0;

  void Init(CP_Boiler* owner, const std::shared_ptr<Texture>& idleTexture, const std::shared_ptr<Texture>& trailTexture,
            const std::shared_ptr<Texture>& eyeTexture);
  void Update() override;
  static void Fields(FieldTable<CP_BoilerDrag>& t);
};

}  // namespace tf
