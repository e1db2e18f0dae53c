// A blob of Bubbleburst: the piece the spawner drops into the field, which wanders with small
// random pushes, flees from a finger that comes near and pops into a coloured splash worth a
// coin. Its root carries this component, a sphere collider, a rigid body and the tag "Blob";
// its model is copied from blobModelTemplate under it when it is created. The blob also owns the
// stored colour unlocks that the view's colour shop writes and the main menu reads.
// Rules beyond the plain piece:
// - A touch counts as down while it is Began, Moved or Stationary: a lifted touch (and the
//   desktop pointer with its button up, which the touch wrapper still reports as a touch) is
//   no finger, so the spot where the finger was lifted is what the blob keeps fleeing from.
// - A blob on its way out (popped, or swept at the level's end) is not alive and pops no
//   second time, so it never pays twice.
// - The blob draws its colour among the ids its colour table holds; a table without colours
//   leaves the model's own colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class BubbleburstView;
class Collider;
class MainController;
class Texture;

class BB_Blob : public Component {
  TF_COMPONENT(BB_Blob)

 public:
  static constexpr const char* kTag = "Blob";
  static constexpr const char* kSpawnClip = "spawn";
  static constexpr const char* kIdleClip = "idle";
  static constexpr const char* kBodyPath = "BlobWhiteScale1/BlobWhiteScale2/BlobWhiteBody";
  static constexpr const char* kUnlockKeyPrefix = "BB_ColorUnlocked_";

  // --- scene data
  float kForce = 1;
  float nextImpulseTime = 0;
  Ref<GameObject> blobModelTemplate;
  Ref<GameObject> splashTemplate;
  std::vector<Color> colors;  // the colour table, by colour id
  std::vector<std::shared_ptr<Texture>> splashTextures;
  std::vector<Ref<AudioSource>> spawnSoundSource;

  // --- play
  Vector3 closestFingerPosition{0, 0, 0};  // zero: no finger known
  float closestFingerDistance = std::numeric_limits<float>::max();
  Ref<GameObject> model;
  Color selectedColor{1, 1, 1, 1};
  int selectedColorId = 0;
  Ref<MainController> mainController;

  // --- colour unlocks (stored under "BB_ColorUnlocked_" + id; id 0 needs none)
  static bool IsColorUnlocked(int id);
  static void SetIsColorUnlocked(int id, bool value);
  // Over this blob's colour table (the view asks the blob template).
  std::vector<int> GetAvailableColors() const;
  std::vector<int> GetNotAvailableColors() const;

  // Playing "idle": a spawning blob cannot be popped by a touch.
  bool IsAlive() const;
  // Pops: the splash, the coin, and the blob is gone.
  void Splash();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<BB_Blob>& t);

 private:
  void FindNearestFinger();
  void ForgetFinger();
};

}  // namespace tf
