// A bomb of Bubbleburst: the piece the player must not touch. It wanders with random pushes
// that grow stronger as the level goes on; a touch on a live bomb (or a shockwave on any bomb
// not yet exploding) makes it explode. Its root carries this component, a collider, a rigid
// body and the tag "Bomb"; its model is copied under it when it is created.
// Rules beyond the plain piece:
// - The model's hidden nodes "BombSpawnAlpha", "BombSpawnOffsetU" and "BombSpawnOffsetV" are
//   moved by its clips; their local x x -100 is the body's alpha and texture offset, also on
//   every child of the body whose material is the copy "BombSpawn (Instance)".
// - The push reads the time the view has spent in play this level (BB_Rules::BombPush).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <vector>

namespace tf {

class MainController;
class Renderer;
class Texture;
class Transform;

class BB_Bomb : public Component {
  TF_COMPONENT(BB_Bomb)

 public:
  static constexpr const char* kTag = "Bomb";
  static constexpr const char* kSpawnClip = "spawn";
  static constexpr const char* kIdleClip = "idle";
  static constexpr const char* kExplodeClip = "explode";
  // The material of the body's children that follow the body, as loaded and as copied.
  static constexpr const char* kRecolouredMaterial = "BombSpawn";
  static constexpr const char* kRecolouredMaterialCopy = "BombSpawn (Instance)";

  // --- scene data
  float initialForce = 3.3f;
  float finalForce = 10;
  float nextImpulseTime = 0;
  Ref<GameObject> modelTemplate;
  Ref<GameObject> eyeEffectTemplate;
  Ref<GameObject> splashTemplate;
  std::vector<std::shared_ptr<Texture>> splashTextures;

  // --- made when the bomb is created
  Ref<GameObject> model;
  Ref<Transform> alphaNode;
  Ref<Transform> uNode;
  Ref<Transform> vNode;
  Ref<GameObject> bombBody;
  Ref<MainController> mainController;

  // Playing "idle": a spawning or exploding bomb cannot be touched.
  bool IsAlive() const;
  bool IsExploding() const;
  // Explodes when live, or when `shockwave` and not exploding already.
  void Splash(bool shockwave);

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Fields(FieldTable<BB_Bomb>& t);

 private:
  void ApplyAnimatedMaterial();
  float PlayTime() const;
};

}  // namespace tf
