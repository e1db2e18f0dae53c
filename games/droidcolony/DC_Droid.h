// The player's droid (agent type "Droid"): digs rubble down to 0 and below, builds floor down to
// -60, heals on finished floor, fights viruses and levels up from 1 to 9. Its skin (0 to 10)
// changes its looks and one of its abilities (DC_AgentRules); three palette colours paint the
// model's "Color1" to "Color3" materials. Carries its health and level bars and its effects.
// Rules beyond the plain algorithm:
// - UpdateSkin attaches the bulb, the turbines and the heal-others effect only where none is
//   attached yet, so a repaint leaves one set of skin effects on the droid.
// - The model's weapon node is found below "DroidRoot" (DroidRoot/DroidBodyNode/ArmRight/...),
//   the arm every other model path names.
// - No dig sound is scheduled while the model's "DigSpeed" is 0 or less.
#pragma once

#include "games/droidcolony/DC_AI.h"

#include <array>

namespace tf {

class Renderer;

class DC_Droid : public DC_AI {
  TF_COMPONENT(DC_Droid)

 public:
  // Model paths.
  static constexpr const char* kOvercharge = "DroidRoot/DroidBodyNode/Overcharge";
  static constexpr const char* kSelectionBody = "DroidRoot/DroidBodyNode/SelectionBody";
  static constexpr const char* kSelectionHead = "DroidRoot/DroidBodyNode/Head/SelectionHead";
  static constexpr const char* kCube = "DroidRoot/DroidBodyNode/Cube.001";
  static constexpr const char* kSkin10Pulse = "DroidRoot/Skin10Pulse";
  static constexpr const char* kWeaponFXNode = "DroidRoot/DroidBodyNode/ArmRight/HandRight/WeaponNode/WeaponColorUnlit/WeaponFXNode";
  static constexpr const char* kBulbNode = "DroidRoot/DroidBodyNode/Head/HeadSkin3/HeadSkin3FXGlowNode";
  static constexpr const char* kFlashlight = "DroidRoot/DroidBodyNode/Head/HeadSkin7/HeadSkin7Flashlight/HeadSkin7FlashlightFX";
  static constexpr std::array<const char*, 4> kTurbineNodes = {
      "DroidRoot/DroidBodyNode/BodySkin5/BodySkin5Color1Left/BodySkin5TurbineLeft/BodySkin5FXNode1",
      "DroidRoot/DroidBodyNode/BodySkin5/BodySkin5Color1Left/BodySkin5TurbineLeft/BodySkin5FXNode2",
      "DroidRoot/DroidBodyNode/BodySkin5/BodySkin5Color1Right/BodySkin5TurbineRight/BodySkin5FXNode3",
      "DroidRoot/DroidBodyNode/BodySkin5/BodySkin5Color1Right/BodySkin5TurbineRight/BodySkin5FXNode4"};
  static std::string BodySkinPath(int j) { return "DroidRoot/DroidBodyNode/BodySkin" + std::to_string(j); }
  static std::string HeadSkinPath(int i) { return "DroidRoot/DroidBodyNode/Head/HeadSkin" + std::to_string(i); }
  // Progress bar paths.
  static constexpr const char* kHealthBarNode = "HealhBarNode";
  static constexpr const char* kHealthBar = "HealthBar";
  static constexpr const char* kLevelBar = "LevelProgressBar";
  static constexpr const char* kLevelDigit = "LevelProgressBar/LevelDigit";

  // --- scene data
  Ref<Renderer> overcharge;
  Ref<AudioSource> constructionCompleteAudioSource, healAudioSource, levelUpAudioSource;
  Ref<GameObject> progressBarTemplate, healthBarTemplate, shootFXTemplate, experienceSkinBulbFXTemplate,
      speedSkinTurbineFXTemplate, doctorSkinHealFXTemplate, levelUpFXTemplate;

  // --- parts found or made at creation
  Ref<GameObject> levelUpFX;
  Ref<Renderer> levelUpFXRenderer;
  Ref<GameObject> levelUpFXOpacityNode;
  Ref<GameObject> progressBar, healthBar, healthBarScaled;
  Ref<Renderer> levelDigits, experienceBar;
  std::array<Ref<GameObject>, 2> selectionOutline;
  Ref<ParticleSystem> shootFx, experienceSkinBulbFX;
  std::array<Ref<ParticleSystem>, 4> speedSkinTurbineFX;
  Ref<ParticleSystem> doctorSkinHealFX;
  Ref<Renderer> digSpeedSkinFlashlightFX, levitateSkinPulseFX;

  // The look of a skin on a droid model (UpdateSkin steps 1 to 3): skin parts, the base body,
  // the pulse, and the three paints. The workshop's display droid is drawn with it too.
  static void ShowSkin(GameObject& model, int skin, const Color& color1, const Color& color2, const Color& color3);

  void LaunchShootFX();
  void PlayHealOthersFX() override;
  // The dig state's sound, timed to the swing.
  void OnDigState();

  void FindNewDigsite(bool force) override;
  void Dig(float time) override;
  bool IsFinishedDiging() override;
  bool IsDamaged(float health) override;
  void TravelToHeal() override;
  bool IsFriendlyChip(DC_Tile* tile) override;
  bool IsFriendlyAI(const std::string& type, int skinID) override;
  bool IsInactive() override;
  float GetBoostMultiplier() override { return 1.5f; }
  void OnKilled() override;
  void UpdateSkin() override;
  float GetLevelExperience(int level) override { return DC_AgentRules::DroidLevelExperience(level); }
  float GetConstructionSpeed() override { return DC_AgentRules::DroidConstructionSpeed(aiLevel, aiSkinID); }
  float GetDigSpeed() override { return DC_AgentRules::DroidDigSpeed(aiLevel, aiSkinID); }
  float GetWalkSpeed() override;
  float GetAttackSpeed() override { return DC_AgentRules::DroidAttackSpeed(aiLevel, aiSkinID); }
  float GetMaxHealth() override { return DC_AgentRules::DroidMaxHealth(aiLevel, aiSkinID); }
  void GiveExperience(float amount) override { aiExperience += aiSkinID == 3 ? 2 * amount : amount; }
  void OnLevelUp() override;

  void LateUpdate() override;

  static void Fields(FieldTable<DC_Droid>& t);

 protected:
  void internalUpdate(bool isFastForward, float health, float time, bool isVisible) override;
  void internalAwake() override;

 private:
  bool IsSelected() const;
  void ShowLevel();
  void UpdateBars(float h, float maxH, bool visible);
  void UpdateLevelUpFX(bool visible, float time);
  void UpdateSkinEffects(bool active, bool alive, bool visible, float time);
};

}  // namespace tf
