// A vehicle of Lanedash's traffic (car, bus or truck), carried by its row's animation toward the
// wheelchair. When it starts it puts its model under itself, with its animator graph and one of
// its colour textures; the first frame it comes within world x 6050 it plays its pass sound
// (and now and then the wheelchair's mad laugh); a collider named "Wheelchair" entering its
// trigger ends the run. Its child "FrontTrigger" (LD_CarTrigger) honks and skids.
// The vehicle has a trigger collider and no body of its own, so the front trigger's contacts
// reach only the front trigger.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class AnimatorController;
class AudioSource;
class Texture;

class LD_Car : public Component {
  TF_COMPONENT(LD_Car)

 public:
  static constexpr float kPassSoundX = 6050.0f;  // world x
  static constexpr float kLaughChance = 0.1f;
  static constexpr const char* kWheelchairName = "Wheelchair";

  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> modelAnimatorTemplate;
  Ref<AudioSource> hornAudioSource;
  std::vector<std::string> hornSounds;  // clip names
  Ref<AudioSource> skidAudioSource;
  std::vector<std::string> skidSounds;
  Ref<AudioSource> carPassAudioSource;
  std::vector<std::string> carPassSounds;
  std::vector<std::shared_ptr<Texture>> colorVariations;

  // --- state
  Ref<GameObject> model;
  bool carPassSoundPlayed = false;

  void PlayHornSound();
  void PlayCarPassSound();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<LD_Car>& t);

 private:
  void PlayRandom(const Ref<AudioSource>& source, const std::vector<std::string>& clips);
};

}  // namespace tf
