// A bomb of the toy car race, dropped by the spawner at a checkpoint. Its model (given the
// bomb's animator graph) appears, waits in "Idle" with its eight fuse bars running down, and goes
// away; only while the model is in "Idle" is the trigger on, so a bomb still appearing or going
// away harms nobody. A car that meets it in "Idle" loses all its coins and is blown away, and the
// bomb is gone with a burst of effects.
// The fuse bars follow a hidden node the model's animation moves ("ProgressBarOffset"): each
// bar's texture offset along v is the node's local y.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace tf {

class AnimatorController;
class Collider;
class GameObject;
class Renderer;
class Transform;

class CK_Bomb : public Component {
  TF_COMPONENT(CK_Bomb)

 public:
  static constexpr const char* kIdleState = "Idle";
  static constexpr const char* kBarPrefix = "ProgressBarRoot/ProgressBar";
  static constexpr const char* kOffsetNode = "ProgressBarOffset";
  static constexpr int kBars = 8;
  static constexpr float kEffectLifetime = 2.0f;

  // --- scene data
  Ref<Collider> collider;  // the trigger
  Ref<GameObject> modelTemplate;
  std::vector<Ref<GameObject>> takeEffectTemplate;
  std::shared_ptr<AnimatorController> modelAnimator;

  // --- play
  Ref<GameObject> model;
  std::vector<Ref<Renderer>> progressBar;
  Ref<Transform> progressBarOffsetNode;
  bool exploded = false;

  // Whether the model is in "Idle" now.
  bool IsIdle() const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<CK_Bomb>& t);

 private:
  void SetBarOffsets(float u, float v);
};

}  // namespace tf
