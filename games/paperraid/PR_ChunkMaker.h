// A plain ground streamer for scenes without the world streamer: chunks every chunkDistance ahead
// of the camera up to viewDistance (0: the camera's far clip), removed once passed.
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

class PR_ChunkMaker : public Component {
  TF_COMPONENT(PR_ChunkMaker)

 public:
  Ref<Camera> mainCamera;
  Ref<GameObject> chunkTemplate;
  float chunkDistance = 300;
  float viewDistance = 0;
  std::vector<Ref<GameObject>> chunks;
  float nextPosition = 0;
  void Step();
  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<PR_ChunkMaker>& t);
};

}  // namespace tf
