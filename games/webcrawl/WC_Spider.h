// A spider of the web duel (and of its shop's previews): a copy of the view's spider template
// that copies its model under itself and dresses it as one of the ten variants: one body, one
// pair of legs and one set of eyes (WC_DuelRules::LookOf), the variant's colour texture on
// every renderer, and one layer (Player1 or Player2) on everything, so that only that
// player's light lights it. WebcrawlView makes, walks and drops them.
// Rules:
// - The model's clip animation holds "Idle", "Walk" and "Fall"; "Fall" is held at its end and
//   keeps counting as playing (the round ends while both spiders play it).
// - After every per-frame pass the rotation dummy is set back to Euler (-35, 0, 0) at the
//   model's origin, whatever a clip did to it, so the spider leans towards the camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tf {

class Animation;
class GameObject;
class Texture;
class Transform;

class WC_Spider : public Component {
  TF_COMPONENT(WC_Spider)

 public:
  static constexpr const char* kIdle = "Idle";
  static constexpr const char* kWalk = "Walk";
  static constexpr const char* kFall = "Fall";
  static constexpr const char* kRotationDummy = "SpiderRotationDummy";
  static constexpr const char* kLegsPath = "SpiderRotationDummy/SpiderLegsMovement/";
  static constexpr const char* kBodyPath = "SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/";
  static constexpr float kLean = -35.0f;

  // --- scene data
  Ref<GameObject> modelTemplate;
  std::vector<std::shared_ptr<Texture>> colors;  // by spider id
  // --- set by Init
  Ref<GameObject> model;
  Ref<Transform> rotationDummy;
  Ref<Animation> animation;

  // Copies the model and dresses it as variant `spiderID` on `layer`. A variant without a
  // colour texture keeps the model's own.
  void Init(int spiderID, int layer);

  void Play(std::string_view clip);
  bool IsPlaying(std::string_view clip) const;
  // The clip's normalized time (0 when it is not there).
  float NormalizedTime(std::string_view clip) const;

  void LateUpdate() override;

  static void Fields(FieldTable<WC_Spider>& t);
};

}  // namespace tf
