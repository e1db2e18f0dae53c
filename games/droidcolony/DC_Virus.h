// The colony's hostile agent (agent type "Virus"): plain (colour 0) or coloured (a collectible
// palette colour). It rises from the ground, walks to a random tile and burrows in there,
// raising its rubble; it fights droids that are not its friends and loses health on finished
// floor and the motherbase while the colony has energy. Killed, it leaves 20 coins, rubble and,
// when coloured, a vial of its colour. Viruses are never stored.
// Model paths: "VirusRoot/VirusPulse", "VirusRoot/VIrusPulseOffset", "VirusRoot/VIrusDeathRayOffset",
// "VirusRoot/VIrusNode/Virus/DeathRay", "VirusRoot/VIrusNode/Virus/VirusColor" (as spelled);
// its renderers with the material "VirusColor" take its colour.
#pragma once

#include "games/droidcolony/DC_AI.h"

namespace tf {

class Renderer;

class DC_Virus : public DC_AI {
  TF_COMPONENT(DC_Virus)

 public:
  static constexpr const char* kPulse = "VirusRoot/VirusPulse";
  static constexpr const char* kPulseOffset = "VirusRoot/VIrusPulseOffset";
  static constexpr const char* kDeathRayOffset = "VirusRoot/VIrusDeathRayOffset";
  static constexpr const char* kDeathRay = "VirusRoot/VIrusNode/Virus/DeathRay";
  static constexpr const char* kHead = "VirusRoot/VIrusNode/Virus/VirusColor";

  // --- scene data
  Ref<GameObject> burrowInEffect, burrowOutEffect;
  Ref<AudioSource> burrowInSoundSource, burrowOutSoundSource, groundDamageAudioSource;
  Ref<GameObject> progressBarTemplate, healthBarTemplate;

  // --- parts found or made at creation
  Ref<GameObject> progressBar, healthBar, healthBarScaled;
  Ref<GameObject> pulse, pulseOffset;
  Ref<Renderer> deathRay;
  Ref<GameObject> deathRayOffset;
  Ref<Renderer> head;
  Color color1{1, 1, 1, 1};

  bool IsColoured() const { return aiColor1ID != 0; }
  // The burrow-in state's work: the effect, the sound and one more rubble on the tile.
  void OnBurrowIn();

  bool IsSavable() override { return false; }
  void FindNewDigsite(bool force) override;
  bool IsFinishedDiging() override;
  bool IsFriendlyChip(DC_Tile* /*tile*/) override { return true; }
  bool IsFriendlyAI(const std::string& type, int skinID) override;
  float GetBoostMultiplier() override { return 0.5f; }
  void OnKilled() override;
  void UpdateSkin() override;
  float GetConstructionSpeed() override { return 0; }
  float GetDigSpeed() override { return 0; }
  float GetWalkSpeed() override;
  float GetAttackSpeed() override { return 1; }
  float GetMaxHealth() override { return DC_AgentRules::VirusMaxHealth(IsColoured()); }

  static void Fields(FieldTable<DC_Virus>& t);

 protected:
  void internalUpdate(bool isFastForward, float health, float time, bool isVisible) override;
  void internalAwake() override;

 private:
  void SpawnEffect(const Ref<GameObject>& effect);
};

}  // namespace tf
