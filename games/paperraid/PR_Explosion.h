// An explosion: it goes after 2 s and plays one of its sounds; a sound is drawn once more
// when it is the one any explosion played last (class-wide, 1 at launch).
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

class PR_Explosion : public Component {
  TF_COMPONENT(PR_Explosion)

 public:
  static constexpr float kLifeTime = 2;
  std::vector<Ref<AudioSource>> explosionSounds;
  int playedIndex = -1;

  static int& LastSoundIndex();
  void Awake() override;
  static void Fields(FieldTable<PR_Explosion>& t);
};

}  // namespace tf
