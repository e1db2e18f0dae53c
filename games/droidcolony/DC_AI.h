// The base of the colony's two kinds of agent, droids (DC_Droid) and viruses (DC_Virus): the
// scene component on each agent template. It owns the agent's navigation agent, its trigger,
// the AI animator on the agent and the model's animator, and the shared state (health, level,
// experience, boost, dig site, enemy, the tile underfoot). Each frame it turns that state into
// animator parameters, walking speed, destinations, fighting damage and sounds; the decisions
// (walk, dig, fight, go home to heal) are the AI graph's, whose states call back through the
// state callbacks of DC_AIStates.h. It also stores and loads droids.
// The AI graph reads the code's float "DistanceToDestination" and bools "IsAlive",
// "EnemyDetected", "IsInactive", "Damaged", "FinishedDiging"; the code reads its states "Idle",
// "TravelToDigsite", "Dig", "TravelToEnemy", "Attack", "TravelToHeal". The model graph gets
// floats "WalkSpeed", "ConstructionSpeed", "DigSpeed", "AttackSpeed" and bools "IsAlive",
// "IsInactive", "Dig", "Construction", "Walk", "Attack" (viruses also "BurrowIn").
// Rules beyond the plain algorithm:
// - A dying agent's health is never raised (a healer, the ground or the catch-up cannot bring
//   it back: its stored health stays 0 or less and its record id free).
// - A record loaded before the agent was created (under the inactive colony root at launch)
//   takes its skin and the AI's "Dig" once the agent is created.
// - A savable agent without a dig site stores its own rounded position as the site.
// Stored record of a savable agent (key "DC_" + type + "_" + id + suffix): "_DigsiteLocationX",
// "_DigsiteLocationZ", "_Health" (written by every SetHealth), "_SkinID", "_Color1ID" to
// "_Color3ID", "_Experience", "_Level".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "games/droidcolony/DC_AgentRules.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AnimatorController;
class AudioSource;
class Collider;
class DC_Tile;
class DroidcolonyView;
class MainController;
class NavMeshAgent;
class ParticleSystem;

class DC_AI : public Component {
 public:
  static constexpr int kMaxAI = DC_AgentRules::kMaxAI;
  // The centre of the motherbase, where damaged droids go to heal.
  static constexpr float kHomeX = 20000, kHomeZ = 0;

  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> modelAnimationControllerTemplate;
  std::vector<Ref<AudioSource>> explodeSounds;
  std::vector<Ref<AudioSource>> dataSpawnSounds;
  Ref<AudioSource> attackSound, repairSound, digSound, constructionSound;
  Ref<GameObject> smokingEffectTemplate;
  Ref<GameObject> explosionTemplate;
  Ref<NavMeshAgent> navAgent;

  // --- the shared state
  float GetHealth() const { return health; }
  void SetHealth(float value);
  int GetLevel() const { return aiLevel; }
  float GetExperience() const { return aiExperience; }
  int GetSkinID() const { return aiSkinID; }
  int GetColor1ID() const { return aiColor1ID; }
  int GetColor2ID() const { return aiColor2ID; }
  int GetColor3ID() const { return aiColor3ID; }
  void SetColor1ID(int id) { aiColor1ID = id; }
  void SetColor2ID(int id) { aiColor2ID = id; }
  void SetColor3ID(int id) { aiColor3ID = id; }
  int GetID() const { return aiID; }
  const std::string& GetAIType() const { return aiType; }
  DC_Tile* GetDigsiteLocation() const { return *digsiteLocation; }
  void SetDigsiteLocation(DC_Tile* tile);
  DC_AI* GetEnemy() const { return enemy.Get(); }
  void SetEnemy(DC_AI* other) { enemy = other; }
  DC_Tile* GetGroundTile() const { return *groundTile; }
  float GetBoost() const { return boost; }
  void SetBoost(float seconds) { boost = seconds; }
  Animator* GetAIAnimator() const;
  Animator* GetAnimationAnimator() const;
  GameObject* GetModel() const { return model.Get(); }
  ParticleSystem* GetSmokingEffect() const;
  bool IsAlive() const { return health > 0; }
  // Whether the agent's collider bounds touched the colony camera this frame.
  bool IsVisible() const { return isVisible; }

  // --- records
  void CreateWithID(int id, const std::string& type, int skinID, int color1ID, int color2ID, int color3ID);
  static int GetNewAIID(const std::string& type);
  void LoadWithID(int id, const std::string& type);
  void SaveData();
  static std::string RecordKey(const std::string& type, int id, const char* suffix);

  // --- what the kinds decide
  virtual void FindNewDigsite(bool /*force*/) {}
  virtual void Dig(float /*time*/) {}
  virtual bool IsFinishedDiging() { return true; }
  virtual bool IsDamaged(float /*health*/) { return false; }
  virtual void TravelToHeal() {}
  virtual bool IsFriendlyChip(DC_Tile* /*tile*/) { return true; }
  virtual bool IsFriendlyAI(const std::string& /*type*/, int /*skinID*/) { return true; }
  virtual bool IsInactive() { return false; }
  virtual float GetBoostMultiplier() { return 1; }
  virtual void OnKilled() {}
  virtual void UpdateSkin() {}
  virtual float GetLevelExperience(int /*level*/);
  virtual float GetConstructionSpeed() = 0;
  virtual float GetDigSpeed() = 0;
  virtual float GetWalkSpeed() = 0;
  virtual float GetAttackSpeed() = 0;
  virtual float GetMaxHealth() = 0;
  virtual void GiveExperience(float amount) { aiExperience += amount; }
  virtual bool IsSavable() { return true; }
  virtual void OnHeal();
  virtual void OnLevelUp();
  // A doctor droid's effect while it heals a friend (droids of skin 9).
  virtual void PlayHealOthersFX() {}

  // --- the state callbacks' work (DC_AIStates.h)
  void OnTravelToDigsiteState();
  void OnDieState();
  void OnDeadState();

  // The colony's view above the agent (null outside a colony).
  DroidcolonyView* View() const;

  void Awake() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnApplicationPause(bool paused) override;

  static void Fields(FieldTable<DC_AI>& t);

 protected:
  virtual void internalUpdate(bool /*isFastForward*/, float /*health*/, float /*time*/, bool /*isVisible*/) {}
  virtual void internalAwake() {}
  // The palette colour at an index (white outside the palette or a colony).
  Color PaletteColor(int id) const;
  // The AI animator's state this frame.
  bool InAIState(const char* name) const;
  void PlaySound(const Ref<AudioSource>& sound) const;

  Ref<GameObject> model;
  Ref<Animator> aiAnimator, animationAnimator;
  Ref<Collider> collider;
  Ref<ParticleSystem> smokingEffect;
  Ref<DC_AI> enemy;
  Ref<MainController> mainController;
  Transient<DC_Tile*> digsiteLocation;
  Transient<DC_Tile*> groundTile;
  mutable Transient<DroidcolonyView*> view;
  int aiID = -1;
  std::string aiType;
  int aiSkinID = 0;
  int aiColor1ID = 0, aiColor2ID = 0, aiColor3ID = 0;
  int aiLevel = 1;
  float aiExperience = 0;
  float health = 100;
  float boost = 0;
  bool isVisible = true;
  bool loadedBeforeAwake = false;

  void SetAIFloat(const char* name, float value);
  void SetAIBool(const char* name, bool value);
  void SetModelFloat(const char* name, float value);
  void SetModelBool(const char* name, bool value);
  bool GetModelBool(const char* name) const;
  bool InModelState(const char* name) const;

 private:
  // Warps the agent onto its dig site and lets the AI dig there (load and resume).
  void PlaceOnDigsite();
};

}  // namespace tf
