// One eyeball drag of the cauldron game: the red or the blue path of the laid pair. Init lays
// its start cauldron, end marker and eyeball onto the pair (the children prefix + "Start",
// prefix + "Finish", prefix + "Path" and prefix + "Eye" of the pair's root) and gives the path a
// mesh collider on the path's own mesh; each frame it follows one finger (the rules are in
// CP_Rules.h) and turns where the finger is on the path into a progress from 0 to 1, the path
// mesh's v under the finger. The late pass samples the pair's clip prefix + "Eye" at normalised
// time = progress, which carries the dummy (and the eyeball after it) along the path.
// Rules beyond the plain drag:
// - While isTutorialEnabled the finger test is skipped: the tutorial drives the progress.
// - A drag lost at progress 0.1 or more tells the view (OnFailure) and counts a failure.
// - Without a laid pair (root none) the boiler does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTable.h"
#include "games/cauldronpair/CP_Rules.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tf {

class AudioSource;
class Camera;
class CauldronpairView;
class Collider;
class MeshCollider;
class Transform;

class CP_Boiler : public Component {
  TF_COMPONENT(CP_Boiler)

 public:
  // --- scene data
  Ref<Camera> mainCamera;
  std::shared_ptr<Texture> idleEffectTexture;
  std::shared_ptr<Texture> dragEffectTexture;
  std::shared_ptr<Texture> trailEffectTexture;
  std::shared_ptr<Texture> eyeTexture;
  Ref<GameObject> dragTemplate;
  Ref<GameObject> pathStartTemplate;
  Ref<GameObject> pathEndTemplate;
  Ref<AudioSource> dragLostSoundSource;
  Ref<AudioSource> dragCompleteSoundSource;
  Ref<AudioSource> dragStartSoundSource;
  Ref<AudioSource> dragSoundSource;
  Ref<AudioSource> dragCompleteIdleSoundSource;

  // --- the laid pair
  Ref<CauldronpairView> cauldronpairView;
  Ref<GameObject> root;
  std::string prefix;
  Ref<GameObject> path;
  Ref<GameObject> pathStart;
  Ref<GameObject> pathEnd;
  Ref<GameObject> drag;
  Ref<Transform> dragPositionDummy;
  Ref<MeshCollider> pathCollider;
  std::int32_t fingerID = -1;
  float progressNormalized = 0;
  std::int32_t numFailures = 0;
  bool isTutorialEnabled = false;

  void Init(GameObject& pairRoot, const std::string& pathPrefix);
  void Destroy();
  bool IsFinished() const;
  void Tutorial_OnDragStart();
  // The drag is lost (the finger lifted or strayed): a failure from progress 0.1, then back to
  // no finger at progress 0.
  void OnFingerLost();
  // The finger test of one frame over the current touches.
  void ProcessFingerTouch(Camera& camera);
  // The eye clip sampled at progress, the eyeball put over the dummy (the late pass).
  void PlaceDrag();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  static void Fields(FieldTable<CP_Boiler>& t);

 private:
  Collider* StartCollider() const;
  Collider* EndCollider() const;
  void SetBlendValue(float value);
};

}  // namespace tf
