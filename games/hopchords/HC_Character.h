// A Hopchords runner: it runs forward on its own track, jumps while its player's finger goes
// down on their half of the landscape screen, drops when it lifts, plays a note on every landing
// (the pitch from the environment's chord for the platform's height row) and drowns in the water.
// The bottom runner's world is the normal one (gravity toward -y, running toward -z); the top
// runner's is mirrored (gravity toward +y, running toward +z). The view dresses both runners at
// each round's reset, the shop its two previews.
// Rules beyond the plain runner:
// - The gravity is a constant force added at the first dressing and never changed again, so a
//   runner dressed later with the other side keeps the direction it got first (the bodies' own
//   gravity is off in the scene).
// - Forces added in a frame act at the next fixed step; the numbers suit the engine's fixed 60
//   steps a second.
// - A touch exactly on the screen's middle line belongs to neither runner.
// - Outside InGame the release push comes every frame, so a survivor keeps falling down its side
//   after the round; a drowning (kinematic) runner gets none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AnimatorController;
class AudioSource;
class ConstantForce;
class GameObject;
class HopchordsView;
class MainController;
class Material;
class ParticleSystem;
class Rigidbody;
class Texture;
template <typename T>
class FieldTable;

class HC_Character : public Component {
  TF_COMPONENT(HC_Character)

 public:
  enum class PlaySide : std::int32_t { Top = 0, Bottom = 1 };

  // The chord of one environment: for each height row 0 to 4 an index into pitchMultipliers.
  struct EnivormentChords {
    std::vector<std::int32_t> chords;
    static void Fields(FieldTable<EnivormentChords>& t);
  };

  static constexpr float kRunSpeed = 15;
  static constexpr float kGravity = 18;
  static constexpr float kJumpForce = 580;
  static constexpr float kReleaseForce = 1000;
  static constexpr float kJumpStartVelocity = 0.5f;
  static constexpr float kStepInterval = 0.216f;
  static constexpr int kFloorLayer = 13;

  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> animatorTemplate;
  Ref<GameObject> jumpFXTemplate;
  Ref<GameObject> landingImpactFXTemplate;
  Ref<GameObject> bubblesFXTemplate;
  Ref<GameObject> fallInWaterFXTemplate;
  std::vector<float> pitchMultipliers;
  std::vector<EnivormentChords> environmentChords;
  std::vector<std::string> jumpSounds;  // clip names
  std::vector<std::string> stepSounds;
  Ref<AudioSource> jumpAudioSource;
  Ref<AudioSource> stepAudioSource;

  // --- set up by Init
  Ref<MainController> mainController;
  Ref<AudioSource> audioSource;
  PlaySide playSide = PlaySide::Bottom;
  std::shared_ptr<Texture> characterColorTexture;
  std::int32_t environmentID = 0;
  Ref<GameObject> model;
  std::shared_ptr<Material> colorFX;
  Ref<ConstantForce> gravity;
  Ref<Animator> animator;
  Ref<Rigidbody> rigidbody;
  Ref<ParticleSystem> trailFX;

  // --- state
  bool isTouchingGround = true;
  float timeInAir = 0;
  float timeTillNextStepSound = 0;
  Ref<GameObject> bubblesFX;
  Ref<GameObject> fallInWaterFX;

  void Init(MainController* controller, int characterID, int environment, std::shared_ptr<Texture> texture,
            const std::string& sound, const Color& color, PlaySide side);
  void PlayLandingSound(int platformHeight, float delay);
  bool IsTouchBegan() const;
  bool IsTouchEnd() const;
  bool IsDrowning() const;
  bool IsInitialized() const { return initialized_; }
  // The pitch of a height row's note in an environment (1 where the tables have no entry).
  float NotePitch(int platformHeight) const;
  // (0, 1, 0) for Bottom, (0, -1, 0) for Top: "up" on the runner's side.
  Vector3 Up() const;

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<HC_Character>& t);

 private:
  HopchordsView* View() const;
  bool InGame() const;
  bool GroundRay() const;
  void PlayRandom(const Ref<AudioSource>& source, const std::vector<std::string>& clips);
  GameObject* PutUnderParent(const Ref<GameObject>& effect);

  bool initialized_ = false;
};

}  // namespace tf
