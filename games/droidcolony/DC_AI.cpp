// DC_AI: creation, the per-frame pass, contacts, records and the state callbacks' work.
#include "games/droidcolony/DC_AI.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/PlayerPrefs.h"
#include "games/droidcolony/DC_Tile.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>
#include <limits>

namespace tf {

// Runs one colony agent as a loop between its own state and two animators. Awake attaches the
// model and smoke and collects the components. Update then measures health, site and foe, writes
// the results as parameters for the AI graph and the model graph, and reads the AI graph's current
// state back to decide whether to walk, fight or work. Contacts choose foes, heal friends or part
// two workers on one site, and health changes go through SetHealth, except on loading.
// CreateWithID or LoadWithID must give the agent its id and type before SetHealth or SaveData can
// write a record.
void DC_AI::Fields(FieldTable<DC_AI>& t) {
  t.Add("modelTemplate", &DC_AI::modelTemplate);
  t.Add("modelAnimationControllerTemplate", &DC_AI::modelAnimationControllerTemplate);
  t.Add("explodeSounds", &DC_AI::explodeSounds);
  t.Add("dataSpawnSounds", &DC_AI::dataSpawnSounds);
  t.Add("attackSound", &DC_AI::attackSound);
  t.Add("repairSound", &DC_AI::repairSound);
  t.Add("digSound", &DC_AI::digSound);
  t.Add("constructionSound", &DC_AI::constructionSound);
  t.Add("smokingEffectTemplate", &DC_AI::smokingEffectTemplate);
  t.Add("explosionTemplate", &DC_AI::explosionTemplate);
  t.Add("navAgent", &DC_AI::navAgent);
}

// ------------------------------------------------------------------------------ helpers

DroidcolonyView* DC_AI::View() const {
  // The view is looked up once and kept. A failed lookup is not kept, so the next call searches
  // again.
  if (!*view) *view = GetComponentInParent<DroidcolonyView>();
  return *view;
}

// Before Awake has filled aiAnimator, the component is looked up directly, so parameters can be
// set on an agent that is still being prepared.
Animator* DC_AI::GetAIAnimator() const {
  if (Animator* a = aiAnimator.Get()) return a;
  return GetComponent<Animator>();
}

Animator* DC_AI::GetAnimationAnimator() const { return animationAnimator.Get(); }

ParticleSystem* DC_AI::GetSmokingEffect() const { return smokingEffect.Get(); }

void DC_AI::SetAIFloat(const char* name, float value) {
  if (Animator* a = GetAIAnimator()) a->SetFloat(name, value);
}
void DC_AI::SetAIBool(const char* name, bool value) {
  if (Animator* a = GetAIAnimator()) a->SetBool(name, value);
}
void DC_AI::SetModelFloat(const char* name, float value) {
  if (Animator* a = animationAnimator.Get()) a->SetFloat(name, value);
}
void DC_AI::SetModelBool(const char* name, bool value) {
  if (Animator* a = animationAnimator.Get()) a->SetBool(name, value);
}
// Without a model animator this answers false, the same as a flag that is not set.
bool DC_AI::GetModelBool(const char* name) const {
  Animator* a = animationAnimator.Get();
  return a && a->GetBool(name);
}
bool DC_AI::InModelState(const char* name) const {
  Animator* a = animationAnimator.Get();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}
bool DC_AI::InAIState(const char* name) const {
  Animator* a = GetAIAnimator();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}

// A source that is unset, inactive or disabled is passed over silently.
void DC_AI::PlaySound(const Ref<AudioSource>& sound) const {
  if (AudioSource* s = sound.Get(); s && s->isActiveAndEnabled()) s->Play();
}

Color DC_AI::PaletteColor(int id) const {
  DroidcolonyView* v = View();
  if (!v || id < 0 || id >= static_cast<int>(v->colorVariations.size())) return Colors::white;
  return v->colorVariations[static_cast<size_t>(id)];
}

// The largest float as threshold means that ordinary experience never reaches a new level unless a
// kind overrides this.
float DC_AI::GetLevelExperience(int /*level*/) { return std::numeric_limits<float>::max(); }

// Type "Droid", id 3 and suffix "_Health" give "DC_Droid_3_Health". Saving, loading and the search
// for a free id all depend on this one form.
std::string DC_AI::RecordKey(const std::string& type, int id, const char* suffix) {
  return "DC_" + type + "_" + std::to_string(id) + suffix;
}

// ------------------------------------------------------------------------------ creation

void DC_AI::Awake() {
  if (GameObject* t = modelTemplate.Get()) {
    GameObject* m = SharedFunctions::AttachTemplate(transform(), *t);
    model = m;
    if (Animator* a = m->GetComponentInChildren<Animator>(true)) {
      // Without a controller template the model's animator keeps the controller it came with.
      if (modelAnimationControllerTemplate) a->runtimeAnimatorController = modelAnimationControllerTemplate;
      // Off screen the model's states keep advancing; only its transforms are not written.
      a->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
      animationAnimator = a;
    }
  }
  aiAnimator = GetComponent<Animator>();
  // An agent set in the scene data wins; the component on this object is the fallback.
  if (!navAgent) navAgent = GetComponent<NavMeshAgent>();
  collider = GetComponent<Collider>();
  if (GameObject* tagged = gameObject().world().FindWithTag("MainController"))
    mainController = tagged->GetComponent<MainController>();
  if (GameObject* t = smokingEffectTemplate.Get()) {
    GameObject* smoke = SharedFunctions::AttachTemplate(transform(), *t);
    smokingEffect = smoke->GetComponentInChildren<ParticleSystem>(true);
  }
  // The kind's own setup comes after the model, animators, collider and smoke are in place, so it
  // can use them.
  internalAwake();
  // This completes a LoadWithID that ran before Awake: the skin and the "Dig" state had to wait
  // for the model and animators made above.
  if (loadedBeforeAwake) {
    loadedBeforeAwake = false;
    UpdateSkin();
    if (*digsiteLocation) {
      // Both parameters are set before Play, so the graph enters "Dig" with the work open and the
      // site reached, not with values left from before.
      SetAIBool("FinishedDiging", false);
      SetAIFloat("DistanceToDestination", 0);
      if (Animator* a = GetAIAnimator()) a->Play("Dig", 0);
    }
  }
}

// ------------------------------------------------------------------------------ each frame

void DC_AI::Update() {
  DroidcolonyView* v = View();
  if (!v) return;
  // Health is read once for the pass. If internalUpdate changes it, smoke, speeds and the alive
  // flags still follow the old value until the next frame.
  const float h = health;
  const float dt = Time::deltaTime();
  // 1-2: visibility and the tile underfoot.
  const auto& planes = v->GetMainCameraFrustumPlanes();
  Collider* c = collider.Get();
  // An agent counts as visible when there are no frustum planes or no collider to test.
  isVisible = !planes || !c || GeometryUtility::TestPlanesAABB(*planes, c->bounds());
  const Vector3 p = transform().position();
  *groundTile = v->GetChipAt(p.x, p.z);
  // 3-4: boost, then the kind's own pass.
  boost -= dt;
  // Boost has already been lowered by this frame's time, so 0.01 s left in a 0.02 s frame gives no
  // boost. It may run below 0; SetBoost overwrites it, so no debt is carried over.
  const float boostMultiplier = boost > 0 ? GetBoostMultiplier() : 1.0f;
  const float maxH = GetMaxHealth();
  internalUpdate(false, h, dt, isVisible);
  // 5: smoke while hurt.
  if (ParticleSystem* smoke = smokingEffect.Get()) {
    // Smoke switches at 85% of full health: with a maximum of 100 it plays at 85 and stops at 86.
    // At 0 or less it stops too.
    if (smoke->isPlaying() && (h > 0.85f * maxH || h <= 0)) smoke->Stop();
    else if (!smoke->isPlaying() && h > 0 && h <= 0.85f * maxH) smoke->Play();
  }
  // 6: speeds.
  const float a = DC_AgentRules::SpeedFactor(boostMultiplier, h, maxH);
  NavMeshAgent* nav = navAgent.Get();
  const float walk = a * GetWalkSpeed();
  if (nav) nav->speed = walk;
  SetModelFloat("WalkSpeed", walk);
  SetModelFloat("ConstructionSpeed", a * GetConstructionSpeed());
  SetModelFloat("DigSpeed", a * GetDigSpeed());
  SetModelFloat("AttackSpeed", a * GetAttackSpeed());
  if (AudioSource* s = attackSound.Get()) s->SetPitch(a);
  // 7-8: what the AI graph is doing.
  DC_Tile* site = *digsiteLocation;
  const bool inDig = InAIState("Dig");
  // The graph has a single "Dig" state; the site's rubble splits it. Above kConstructionStart the
  // agent digs, at or below it builds, and without a site it does neither.
  const bool digging = inDig && site && site->GetRubble() > DC_ColonyRules::kConstructionStart;
  const bool constructing = inDig && site && site->GetRubble() <= DC_ColonyRules::kConstructionStart;
  const bool travelToDigsite = InAIState("TravelToDigsite");
  const bool travelToEnemy = InAIState("TravelToEnemy");
  const bool travelToHeal = InAIState("TravelToHeal");
  const bool attacking = InAIState("Attack");
  DC_AI* foe = enemy.Get();
  // The reference to a beaten foe is not cleared, so its health must be tested as well.
  // OnTriggerStay uses the same test before it takes a new foe.
  const bool enemyDetected = foe && foe->health > 0;
  const bool inactive = IsInactive();
  const bool alive = h > 0;
  // 9: looping work sounds.
  if (AudioSource* s = attackSound.Get(); s && s->loop()) {
    if (alive && !inactive && attacking) {
      if (!s->isPlaying() && s->isActiveAndEnabled()) s->Play();
    } else if (s->isPlaying()) {
      s->Stop();
    }
  }
  if (AudioSource* s = constructionSound.Get()) {
    if (alive && !inactive && constructing) {
      if (!s->isPlaying() && s->isActiveAndEnabled()) s->Play();
    } else if (s->isPlaying()) {
      s->Stop();
    }
  }
  // 10: the graphs' flags.
  SetModelBool("IsAlive", alive);
  SetModelBool("IsInactive", inactive);
  SetAIBool("IsAlive", alive);
  SetAIBool("EnemyDetected", enemyDetected);
  SetAIBool("IsInactive", inactive);
  SetAIBool("Damaged", IsDamaged(h));
  // 11: the dying and the powerless stand still.
  if (!alive || inactive) {
    if (nav) nav->isStopped = true;
    return;
  }
  // 12-14: walking, chasing and fighting.
  const bool moving = travelToEnemy || travelToHeal || travelToDigsite;
  if (nav) nav->isStopped = !moving;
  // An agent on its way to heal does not chase: its distance and destination must stay those of
  // the motherbase.
  if (enemyDetected && !travelToHeal) {
    const Vector3 target = foe->transform().position();
    SetAIFloat("DistanceToDestination", Distance(p, target));
    if (nav) nav->SetDestination(target);
    if (attacking) {
      if (nav) nav->isStopped = true;
      // The target is taken at the agent's own height, so it turns without tilting. When the two
      // stand on almost the same spot there is no direction to face and the turn is skipped.
      const Vector3 look(target.x, p.y, target.z);
      if (Distance(look, p) > 1e-4f) transform().LookAt(look);
      // Damage is 10 health a second at factor 1: a frame of 0.02 s takes 0.2. The attacker gains
      // the same amount as experience, added directly and not through GiveExperience.
      const float d = a * dt * 10;
      foe->SetHealth(foe->health - d);
      aiExperience += d;
    }
  }
  if (travelToHeal) SetAIFloat("DistanceToDestination", Distance(p, Vector3(kHomeX, 0, kHomeZ)));
  // 15: the model follows.
  SetModelBool("Dig", digging);
  SetModelBool("Construction", constructing);
  SetModelBool("Walk", moving);
  SetModelBool("Attack", attacking);
  // 16: on the way, unfriendly ground becomes the work.
  if (travelToDigsite && site) {
    const float distance = Distance(p, site->GetPosition());
    // This write comes after the foe's distance above, so while the graph is in "TravelToDigsite"
    // the site's distance is the one it sees.
    SetAIFloat("DistanceToDestination", distance);
    DC_Tile* ground = *groundTile;
    // Within a distance of 1 the agent has arrived and keeps its site. Farther off, say at 12,
    // unfriendly ground becomes the new site, and SetDigsiteLocation replaces the 12 just written
    // with 100 until the next frame measures again.
    if (distance > 1 && ground && !IsFriendlyChip(ground)) SetDigsiteLocation(ground);
  }
  // 17: the work itself.
  if (digging || constructing) {
    // Work time is scaled by the speed factor: factor 1.5 and a frame of 0.02 s give 0.03 s of
    // work. Completion is asked afterwards, so work finished in this frame is reported in this
    // frame.
    Dig(a * dt);
    const bool finished = IsFinishedDiging();
    SetAIBool("FinishedDiging", finished);
    if (finished && !dataSpawnSounds.empty())
      PlaySound(dataSpawnSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(dataSpawnSounds.size())))]);
  }
  // 18: levels 1 to 9.
  if (aiExperience >= GetLevelExperience(aiLevel + 1) && aiLevel <= DC_AgentRules::kMaxLevel - 1) OnLevelUp();
}

// ------------------------------------------------------------------------------ health and sites

void DC_AI::SetHealth(float value) {
  if (health <= 0 && value > health) return;  // a dying agent stays dying
  if (value <= 0 && health > 0 && !explodeSounds.empty()) {
    const int index = Random::Range(0, static_cast<int>(explodeSounds.size()));
    // OnKilled runs while health still holds its last positive value, because the new value is
    // stored below. Later calls find health at 0 or less and do not come here again.
    OnKilled();
    PlaySound(explodeSounds[static_cast<size_t>(index)]);
  }
  // Healing past the maximum is cut here, so callers can add without checking: 99.5 plus 1.25 with
  // a maximum of 100 becomes 100.
  health = std::min(GetMaxHealth(), value);
  if (IsSavable() && aiID >= 0) PlayerPrefs::SetFloat(RecordKey(aiType, aiID, "_Health"), value);
}

// A null tile clears the site but leaves the navigation agent's destination as it was; the graph's
// parameters are reset in both cases.
void DC_AI::SetDigsiteLocation(DC_Tile* tile) {
  *digsiteLocation = tile;
  if (tile)
    if (NavMeshAgent* nav = navAgent.Get()) nav->SetDestination(tile->GetPosition());
  SetAIBool("FinishedDiging", false);
  SetAIFloat("DistanceToDestination", 100);
}

void DC_AI::OnHeal() {
  SetHealth(GetMaxHealth());
  PlaySound(repairSound);
}

void DC_AI::OnLevelUp() {
  ++aiLevel;
  // Experience starts again from 0 and any surplus over the threshold is dropped, so one large
  // gain brings one level.
  aiExperience = 0;
  SetHealth(GetMaxHealth());
}

// ------------------------------------------------------------------------------ contacts

void DC_AI::OnTriggerStay(Collider& otherCollider) {
  // This runs again for as long as the contact lasts, so each branch below must bear repetition.
  if (health <= 0 || IsInactive()) return;
  DC_AI* other = otherCollider.gameObject().GetComponent<DC_AI>();
  if (!other || other == this) return;
  // 1: a doctor droid heals the living friends it touches.
  if (aiType == "Droid" && aiSkinID == 9 && IsFriendlyAI(other->aiType, other->aiSkinID) && other->health > 0) {
    const float maxH = other->GetMaxHealth();
    // The gap up to 99% keeps the healing and its effect from running on a friend that is
    // practically whole.
    if (other->health < 0.99f * maxH) {
      // Healing restores 62.5% of the maximum per second of contact: with a maximum of 100 and a
      // step of 0.02 s that is 1.25 a step. The larger the friend's maximum, the more health it
      // gets, so the time needed is the same.
      other->SetHealth(other->health + Time::fixedDeltaTime() * maxH * 0.625f);
      PlayHealOthersFX();
    }
  }
  // 2: a fight goes on.
  if (DC_AI* foe = enemy.Get(); foe && foe->health > 0) return;
  const bool friendly = IsFriendlyAI(other->aiType, other->aiSkinID);
  // 3: friends working on the same site: this one gives way.
  if (friendly) {
    // Both workers get their own contact call. If this one finds another site, the partner's call
    // no longer sees a shared site and the partner stays.
    if (*digsiteLocation && other->GetDigsiteLocation() == *digsiteLocation &&
        (InAIState("TravelToDigsite") || InAIState("Dig"))) {
      // The model is switched to walking at once; Update would do it only after the graph has
      // changed state.
      SetModelBool("Dig", false);
      SetModelBool("Walk", true);
      FindNewDigsite(true);
    }
    // A friend leaves here in every case, so it can never be stored as the enemy below.
    return;
  }
  // 4: a foe.
  enemy = other;
}

// ------------------------------------------------------------------------------ records

void DC_AI::CreateWithID(int id, const std::string& type, int skinID, int color1ID, int color2ID, int color3ID) {
  // Id, type and skin come first: SetHealth builds the record key from id and type, and the kind's
  // maximum health and site search may depend on the skin.
  aiID = id;
  aiType = type;
  aiSkinID = skinID;
  aiColor1ID = color1ID;
  aiColor2ID = color2ID;
  aiColor3ID = color3ID;
  SetHealth(GetMaxHealth());
  FindNewDigsite(true);
  UpdateSkin();
}

// Returns the lowest id whose stored health is not above 0; a record never written reads as 0.
// With living records 0 and 2 the answer is 1, and with all kMaxAI taken it is -1. Nothing is
// reserved here: the id stays free until a positive health is stored, so create each agent before
// asking for the next id.
int DC_AI::GetNewAIID(const std::string& type) {
  for (int i = 0; i < kMaxAI; ++i)
    if (DC_AgentRules::CheckedHealth(PlayerPrefs::GetFloat(RecordKey(type, i, "_Health"), 0)) <= 0) return i;
  return -1;
}

void DC_AI::LoadWithID(int id, const std::string& type) {
  aiID = id;
  aiType = type;
  DC_AgentRules::Record r;
  r.digsiteX = PlayerPrefs::GetFloat(RecordKey(type, id, "_DigsiteLocationX"), 0);
  r.digsiteZ = PlayerPrefs::GetFloat(RecordKey(type, id, "_DigsiteLocationZ"), 0);
  r.health = PlayerPrefs::GetFloat(RecordKey(type, id, "_Health"), 0);
  r.skin = PlayerPrefs::GetInt(RecordKey(type, id, "_SkinID"), 0);
  r.color1 = PlayerPrefs::GetInt(RecordKey(type, id, "_Color1ID"), 0);
  r.color2 = PlayerPrefs::GetInt(RecordKey(type, id, "_Color2ID"), 0);
  r.color3 = PlayerPrefs::GetInt(RecordKey(type, id, "_Color3ID"), 0);
  r.experience = PlayerPrefs::GetFloat(RecordKey(type, id, "_Experience"), 0);
  r.level = PlayerPrefs::GetInt(RecordKey(type, id, "_Level"), 1);
  DroidcolonyView* v = View();
  // The stored values are used only after this check. Without a view the palette size passed is 0.
  r = DC_AgentRules::CheckedRecord(r, v ? static_cast<int>(v->colorVariations.size()) : 0);
  // A stored site without a tile: the droid starts on the motherbase and finds new work.
  Vector3 at(r.digsiteX, 0, r.digsiteZ);
  if (!v || !v->GetChipAt(at.x, at.z)) at = Vector3(kHomeX, 0, kHomeZ);
  if (NavMeshAgent* nav = navAgent.Get()) nav->Warp(at);
  else transform().SetPosition(at);
  // The position is read back after the move, so the dig site is the tile where the agent really
  // stands, even if Warp put it elsewhere than asked.
  const Vector3 p = transform().position();
  *digsiteLocation = v ? v->GetChipAt(p.x, p.z) : nullptr;
  // Health is assigned directly, because SetHealth would write the record again and could run the
  // death handling during a load.
  health = r.health;
  aiSkinID = r.skin;
  aiColor1ID = r.color1;
  aiColor2ID = r.color2;
  aiColor3ID = r.color3;
  aiExperience = r.experience;
  aiLevel = r.level;
  if (!awoken()) {
    loadedBeforeAwake = true;  // the skin and the AI's dig follow when the agent is created
    return;
  }
  if (*digsiteLocation) {
    SetAIBool("FinishedDiging", false);
    SetAIFloat("DistanceToDestination", 0);
    if (Animator* a = GetAIAnimator()) a->Play("Dig", 0);
  }
  UpdateSkin();
}

void DC_AI::SaveData() {
  if (!IsSavable() || aiID < 0) return;
  int x = 0, z = 0;
  // The site is stored in preference to the agent's position, so a droid saved while walking is
  // loaded at its work.
  if (DC_Tile* site = *digsiteLocation) {
    x = site->GetPositionX();
    z = site->GetPositionZ();
  } else {
    const Vector3 p = transform().position();
    DC_ColonyRules::MapCoordinate(p.x, &x);
    DC_ColonyRules::MapCoordinate(p.z, &z);
  }
  // The whole-number coordinates are written as floats because LoadWithID reads these keys with
  // GetFloat.
  PlayerPrefs::SetFloat(RecordKey(aiType, aiID, "_DigsiteLocationX"), static_cast<float>(x));
  PlayerPrefs::SetFloat(RecordKey(aiType, aiID, "_DigsiteLocationZ"), static_cast<float>(z));
  PlayerPrefs::SetFloat(RecordKey(aiType, aiID, "_Health"), health);
  PlayerPrefs::SetInt(RecordKey(aiType, aiID, "_SkinID"), aiSkinID);
  PlayerPrefs::SetInt(RecordKey(aiType, aiID, "_Color1ID"), aiColor1ID);
  PlayerPrefs::SetInt(RecordKey(aiType, aiID, "_Color2ID"), aiColor2ID);
  PlayerPrefs::SetInt(RecordKey(aiType, aiID, "_Color3ID"), aiColor3ID);
  PlayerPrefs::SetFloat(RecordKey(aiType, aiID, "_Experience"), aiExperience);
  PlayerPrefs::SetInt(RecordKey(aiType, aiID, "_Level"), aiLevel);
}

// The colony's catch-up has done the work of the time away; each agent starts digging where
// it worked.
void DC_AI::OnApplicationPause(bool paused) {
  // Going into pause does nothing; the agents are placed on return, and those under an inactive
  // root are left alone.
  if (paused || !gameObject().activeInHierarchy()) return;
  PlaceOnDigsite();
}

void DC_AI::PlaceOnDigsite() {
  DC_Tile* site = *digsiteLocation;
  if (!site) return;
  if (NavMeshAgent* nav = navAgent.Get()) nav->Warp(site->GetPosition());
  SetAIBool("FinishedDiging", false);
  SetAIFloat("DistanceToDestination", 0);
  if (Animator* a = GetAIAnimator()) a->Play("Dig", 0);
}

// ------------------------------------------------------------------------------ state callbacks

void DC_AI::OnTravelToDigsiteState() {
  // A site that is missing, central or down to kMinRubble is exchanged for a new one. A site still
  // good is set again on purpose: after a chase the navigation agent is still heading for the foe,
  // and this call points it back and resets the graph's parameters.
  DC_Tile* site = *digsiteLocation;
  if (!site || site->IsCentral() || site->GetRubble() <= DC_ColonyRules::kMinRubble) FindNewDigsite(false);
  else SetDigsiteLocation(site);
}

void DC_AI::OnDieState() {
  // The explosion is created in the world at the agent's position, not under the agent, which
  // OnDeadState destroys.
  if (GameObject* t = explosionTemplate.Get()) gameObject().world().Instantiate(*t, transform().position(), IdentityQuat());
}

void DC_AI::OnDeadState() {
  // The view is told first, while the object still exists, and the object is destroyed afterwards.
  if (DroidcolonyView* v = View()) v->RemoveAgent(&gameObject());
  gameObject().world().Destroy(&gameObject());
}

}  // namespace tf
