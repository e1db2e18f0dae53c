// One platform of a Hopchords track, placed at a slot of a chunk: its model by platform id (id 0
// is the long start platform with the tutorial sign), a box collider as long as the model, the
// environment's texture blended to the runner's on a landing (the "_BlendValue" flash, fading
// back), and one coin the first time a runner lands on it.
// Rules beyond the plain platform:
// - The coin is paid unscaled (MainController::GiveCoins(1)), once per platform whatever the
//   number of landings; later landings only flash it.
// - Nothing happens for the start platform, a collider named "FrontCollider", or outside InGame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class GameObject;
class MainController;
class Renderer;
class Texture;
template <typename T>
class FieldTable;

class HC_Platform : public Component {
  TF_COMPONENT(HC_Platform)

 public:
  static constexpr float kFlashFade = 4;

  // --- scene data
  std::vector<Ref<GameObject>> modelTemplate;  // by platform id
  std::vector<float> modelLength;              // each model's length along z
  Ref<GameObject> coinTemplate;

  // --- state
  Ref<GameObject> model;
  Ref<Renderer> renderer;
  bool isCoinReceived = false;
  std::int32_t platformID = 0;
  std::int32_t heightID = 0;
  Ref<MainController> mainController;
  float blendValue = 0;

  void Init(int id, int height, std::shared_ptr<Texture> backgroundTexture, std::shared_ptr<Texture> characterTexture);
  float GetLength() const;

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Fields(FieldTable<HC_Platform>& t);

 private:
  void SetStartSigns(bool tutorial);
};

}  // namespace tf
