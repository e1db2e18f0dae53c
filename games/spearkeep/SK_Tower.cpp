/*
 * Runs one tower of the duel: its energy, health, shield, purchases and the hits it takes. Awake
 * builds the models and finds the sounds, and Reset puts everything back to full for a round.
 * During play, Update refills energy and health, turns taps into shots, renews the shield and then
 * shows the result on bars and smoke. Trigger contacts arrive separately in OnTriggerEnter, which
 * lowers the health that Update displays. The shield's state is the active flag of the forcefield
 * model, which both the hit and the soldier purchase read.
 */
#include "games/spearkeep/SK_Tower.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/shared/SK_SpawnTile.h"
#include "games/spearkeep/SK_Effects.h"
#include "games/spearkeep/SK_Soldier.h"
#include "games/spearkeep/SK_Spear.h"
#include "games/spearkeep/SpearkeepView.h"
#include "shell/controller/MainController.h"
#include "toolkit/InputTouchWrapper.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

namespace {

using State = GameBaseView::State;

// The name is accepted with and without the instance suffix, so a renderer that already wears such
// a copy can still be given a texture by a later Reset.
bool IsPlayerMaterial(const std::string& name) { return name == "SoldierPlayer" || name == "SoldierPlayer (Instance)"; }

// The player-coloured parts of a model wear the player's texture, each on its own material copy.
void Recolour(GameObject* model, const std::shared_ptr<Texture>& texture) {
  if (!model) return;
  for (Renderer* r : model->GetComponentsInChildren<Renderer>(true)) {
    // The name is read from the shared material because material() gives the renderer a copy of
    // its own, which parts that keep their look do not need.
    const std::shared_ptr<Material> shared = r->sharedMaterial();
    if (!shared || !IsPlayerMaterial(shared->name)) continue;
    if (std::shared_ptr<Material> own = r->material()) own->SetMainTexture(texture);
  }
}

// Gives null both when the child is absent and when it has no audio source; the users of these
// references test for that before playing.
AudioSource* ChildSource(Transform& tower, const char* name) {
  Transform* child = tower.Find(name);
  return child ? child->gameObject().GetComponent<AudioSource>() : nullptr;
}

void SetFill(const Ref<Image>& image, float fill) {
  if (Image* i = image.Get()) i->fillAmount = fill;
}

// With `clear` the smoke vanishes at once, as a new round needs; without it the particles already
// in the air fade out.
void StopSmoke(const Ref<ParticleSystem>& smoke, bool clear) {
  ParticleSystem* p = smoke.Get();
  if (!p) return;
  p->Stop(clear ? ParticleSystemStopBehavior::StopEmittingAndClear : ParticleSystemStopBehavior::StopEmitting);
  if (clear) p->Clear();
}

// Plays while `on`, stops emitting (its particles fade out) otherwise.
void Smoke(const Ref<ParticleSystem>& smoke, bool on) {
  ParticleSystem* p = smoke.Get();
  if (!p) return;
  // Called every frame, so Play and Stop are issued only when the emitting state has to change;
  // running smoke is not started again and again.
  if (on && !p->isEmitting()) p->Play();
  if (!on && p->isEmitting()) p->Stop(ParticleSystemStopBehavior::StopEmitting);
}

}  // namespace

// ---------------------------------------------------------------- creation

void SK_Tower::Awake() {
  Transform& self = transform();
  if (GameObject* source = modelTemplate.Get()) towerModel = SharedFunctions::AttachTemplate(self, *source);
  if (GameObject* source = modelCollapsedTemplate.Get()) {
    towerCollapsedModel = SharedFunctions::AttachTemplate(self, *source);
    towerCollapsedModel->SetActive(false);
  }
  if (GameObject* model = towerModel.Get()) {
    Animator* animator = model->GetComponent<Animator>();
    // A model without an animator gets one here, so the controller always has a place to go.
    if (!animator) animator = model->AddComponent<Animator>();
    animator->runtimeAnimatorController = modelAnimationController;
    towerAnimator = animator;
    if (Transform* bar = model->transform().Find(kHealthBarName)) healthBar = bar->gameObject().GetComponent<Renderer>();
    Transform* node = model->transform().Find(kSpearNodeName);
    // This is a world position taken once, and every later shot starts from it. A tower moved
    // after Awake would still fire from the old point.
    spearNode = node ? node->position() : self.position();
  } else {
    spearNode = self.position();
  }
  if (GameObject* source = forcefieldTemplate.Get()) {
    forcefieldModel = SharedFunctions::AttachTemplate(self, *source);
    // Hidden from the start, because an active forcefield model means the tower is shielded.
    forcefieldModel->SetActive(false);
  }
  cannonShootAudioSource = ChildSource(self, "CannonShoot");
  forcefieldAudioSource = ChildSource(self, "ForcefieldSound");
  soldierDamageRawAudioSource = ChildSource(self, "SoldierDamageRaw");
  soldierDamageForcefield1AudioSource = ChildSource(self, "SoldierDamageForcefield1");
  soldierDamageForcefield2AudioSource = ChildSource(self, "SoldierDamageForcefield2");
  explosionAudioSource = ChildSource(self, "ExplosionSound");
  // Called only to fill the cached view early. If the view cannot be found yet, later calls search
  // again.
  View();
}

// Returns the cached view while it lives, otherwise looks it up through the object tagged
// MainController. The result may be null, when there is no controller or the game view is of
// another type, so each caller has to test it.
SpearkeepView* SK_Tower::View() {
  if (SpearkeepView* v = spearkeepView.Get()) return v;
  GameObject* tagged = gameObject().world().FindWithTag("MainController");
  MainController* controller = tagged ? tagged->GetComponent<MainController>() : nullptr;
  if (controller)
    spearkeepView = dynamic_cast<SpearkeepView*>(controller->GetGameView(MainController::State::Spearkeep));
  return spearkeepView.Get();
}

// Checks the scene data and returns the names of absent entries joined by commas, such as
// "spearRoot, energyBar"; an empty string means that nothing checked here is missing.
std::string SK_Tower::MissingSceneData() const {
  std::string missing;
  auto need = [&missing](bool present, const char* field) {
    if (!present) missing += (missing.empty() ? "" : ", ") + std::string(field);
  };
  need(spearRoot.Get() != nullptr, "spearRoot");
  need(enemyTower.Get() != nullptr, "enemyTower");
  // The empty list needs its own test, since all_of is true for an empty range.
  need(!soldierSpawnPoints.empty() &&
           std::all_of(soldierSpawnPoints.begin(), soldierSpawnPoints.end(), [](const auto& t) { return t.Get() != nullptr; }),
       "soldierSpawnPoints");
  need(soldierModelTemplate.Get() != nullptr, "soldierModelTemplate");
  need(!soldierTexture.empty() && soldierTexture.front() != nullptr, "soldierTexture");
  // A template that lacks the SK_Spear component counts as missing too, because a copy of it could
  // not be given a target.
  need(spearTemplate.Get() != nullptr && spearTemplate->GetComponent<SK_Spear>() != nullptr, "spearTemplate");
  need(forcefieldTemplate.Get() != nullptr, "forcefieldTemplate");
  const GameObject* model = modelTemplate.Get();
  need(model != nullptr, "modelTemplate");
  // The parts inside the model are checked only when there is a model, so its absence is reported
  // once and not three times.
  if (model) {
    const Transform* bar = model->transform().Find(kHealthBarName);
    need(bar && bar->gameObject().GetComponent<Renderer>(), "modelTemplate/HealthBar");
    need(model->transform().Find(kSpearNodeName) != nullptr, "modelTemplate/SpearNode");
  }
  need(modelCollapsedTemplate.Get() != nullptr, "modelCollapsedTemplate");
  need(modelAnimationController != nullptr, "modelAnimationController");
  need(cannonBar.Get() != nullptr, "cannonBar");
  need(defenceBar.Get() != nullptr, "defenceBar");
  need(soldierBar.Get() != nullptr, "soldierBar");
  need(energyBar.Get() != nullptr, "energyBar");
  need(fxDamageLow.Get() != nullptr, "fxDamageLow");
  need(fxDamageHigh.Get() != nullptr, "fxDamageHigh");
  return missing;
}

// ---------------------------------------------------------------- round

void SK_Tower::Reset() {
  energy = 1;
  health = 1;
  isDefending = false;
  // A shield period left over from the last round must not carry into this one.
  forcefieldTime = 0;
  // Done here directly because UpdateForcefield runs only in the Tutorial and InGame states.
  if (GameObject* field = forcefieldModel.Get()) field->SetActive(false);
  if (Animator* animator = towerAnimator.Get(); animator && animator->isActiveAndEnabled()) {
    animator->SetBool("IsReady", true);
    animator->Play("IdleReady");
  }
  StopSmoke(fxDamageLow, true);
  StopSmoke(fxDamageHigh, true);
  if (GameObject* m = towerModel.Get()) m->SetActive(true);
  if (GameObject* m = towerCollapsedModel.Get()) m->SetActive(false);
  // Only the first texture of the list is used; an empty list passes null on to the models and the
  // spawn tiles.
  const std::shared_ptr<Texture> texture = soldierTexture.empty() ? nullptr : soldierTexture.front();
  Recolour(towerModel.Get(), texture);
  Recolour(towerCollapsedModel.Get(), texture);
  for (const Ref<SK_SpawnTile>& tile : soldierSpawnPoints)
    if (SK_SpawnTile* t = tile.Get()) t->Reset(texture);
  if (Renderer* bar = healthBar.Get())
    if (std::shared_ptr<Material> m = bar->material()) m->SetMainTextureOffset(Vector2(0, 0));
  if (RectTransform* bar = energyBar.Get())
    bar->sizeDelta = Vector2(SK_DuelRules::kEnergyBarWidth, SK_DuelRules::kEnergyBarHeight);
  // The fills and the width above are what BarsFor gives for energy 1. They are written here so
  // that the panel is already full before Update begins to call ShowBars.
  SetFill(cannonBar, 1);
  SetFill(defenceBar, 1);
  SetFill(soldierBar, 1);
}

void SK_Tower::OnEnterWinner() {
  if (Transform* root = spearRoot.Get()) {
    // Works on a copy of the child list: Remove adds destroy effects under this same root and
    // destroys the spear, either of which could change the list during the loop.
    const std::vector<Transform*> children = root->children();
    for (Transform* child : children)
      if (SK_Spear* spear = child->gameObject().GetComponent<SK_Spear>()) spear->Remove();
  }
  // Dropping the request keeps Update from buying another shield period; what is left of the
  // current one is cleared by the next Reset.
  isDefending = false;
  if (AudioSource* sound = forcefieldAudioSource.Get()) sound->Stop();
  StopSmoke(fxDamageLow, false);
  StopSmoke(fxDamageHigh, false);
  if (GameObject* field = forcefieldModel.Get()) field->SetActive(false);
}

// Reads the model's active flag and not forcefieldTime, so the answer changes only when
// UpdateForcefield, Reset or OnEnterWinner switches the model. A tower without a forcefield model
// is never shielded.
bool SK_Tower::IsShielded() const {
  const GameObject* field = forcefieldModel.Get();
  return field && field->activeSelf();
}

// ---------------------------------------------------------------- purchases

void SK_Tower::OnShootCannon(Transform& target) {
  // Exactly the price is enough, so full energy pays for 1 / 0.125 = 8 shots in a row before any
  // refill. Unlike OnSoldier, this does not ask about the shield: a shielded tower may still
  // shoot.
  if (energy < kCannonPrice) return;
  energy -= kCannonPrice;
  if (Animator* animator = towerAnimator.Get(); animator && animator->isActiveAndEnabled()) animator->SetTrigger("Shoot");
  PlayRandom(cannonShootAudioSource, cannonShootAudioClip);

  Transform* root = spearRoot.Get();
  GameObject* source = spearTemplate.Get();
  if (root && source) {
    GameObject* copy = SharedFunctions::AttachTemplate(*root, *source);
    if (SK_Spear* spear = copy->GetComponent<SK_Spear>()) spear->Init(target);
    copy->transform().SetPosition(spearNode);
  }

  SpearkeepView* view = View();
  // Only a shot that was paid for moves the tutorial from step 2 to step 3; in any other step the
  // id stays as it is.
  if (view && view->GetState() == State::Tutorial && view->tutorialID == 2) view->tutorialID = 3;
}

void SK_Tower::OnSoldier() {
  // No soldier can be sent while the tower's own shield is up, whatever its energy.
  if (energy < kSoldierPrice || IsShielded()) return;
  energy -= kSoldierPrice;

  SpearkeepView* view = View();
  SK_Tower* enemy = enemyTower.Get();
  GameObject* source = view ? view->soldierTemplate.Get() : nullptr;
  Transform* root = view ? view->soldierRoot.Get() : nullptr;
  GameObject* model = soldierModelTemplate.Get();
  if (source && root && model && enemy) {
    GameObject* copy = SharedFunctions::AttachTemplate(*root, *source);
    if (SK_Soldier* soldier = copy->GetComponent<SK_Soldier>())
      soldier->Init(*model, soldierTexture.empty() ? nullptr : soldierTexture.front(), enemy->transform());
    if (!soldierSpawnPoints.empty()) {
      // The remainder keeps the index inside the list even if the list has become shorter since
      // the id was stored.
      const size_t index = static_cast<size_t>(soldierSpawnPointID) % soldierSpawnPoints.size();
      if (SK_SpawnTile* tile = soldierSpawnPoints[index].Get()) {
        copy->transform().SetPosition(tile->transform().position());
        tile->OnSpawn();
      }
    }
    // This is only the starting pose; the soldier's own Update turns it towards the enemy tower.
    copy->transform().SetLocalRotation(Euler(0, 180, 0));
  }
  if (!soldierSpawnPoints.empty()) {
    // Tiles are used in turn: with three of them the id runs 0, 1, 2 and back to 0.
    ++soldierSpawnPointID;
    if (soldierSpawnPointID >= static_cast<std::int32_t>(soldierSpawnPoints.size())) soldierSpawnPointID = 0;
  }
}

// ---------------------------------------------------------------- per frame

void SK_Tower::Update() {
  SpearkeepView* view = View();
  if (!view) return;
  const State state = view->GetState();
  // In every other state energy, health and the shield timer stand still and taps buy nothing.
  if (state != State::Tutorial && state != State::InGame) return;

  const float dt = Time::deltaTime();
  // The timer may run far below zero while no shield is up. Only its sign matters, and a purchase
  // sets it afresh without carrying the overrun.
  forcefieldTime -= dt;
  // An empty tower needs 10 seconds to refill at 0.1 per second; the cap stops it at 1.
  energy = std::min(1.0f, energy + kEnergyRegenarationRate * dt);

  // Taps are served before the shield, so a shot has first claim on the energy. With 0.15 left, a
  // shot takes 0.125 and the remaining 0.025 cannot pay for a shield period.
  ShootOnTaps();

  if (Animator* animator = towerAnimator.Get(); animator && animator->isActiveAndEnabled())
    animator->SetBool("IsReady", energy >= kCannonPrice);

  // The shield is bought in periods. Holding it costs 0.1 every 0.3 seconds, about 0.33 per second
  // against 0.1 gained, so energy drains until a period can no longer be paid. Letting go does not
  // cut short the period already bought.
  if (isDefending && forcefieldTime <= 0 && energy >= kForcefieldPrice) {
    forcefieldTime = kForcefieldTime;
    energy -= kForcefieldPrice;
  }
  // Runs after the renewal above, so a period that ends and is bought again in the same frame
  // leaves no gap in the shield.
  UpdateForcefield(dt);

  // Without the test a fallen tower would heal from 0 and stand again in the numbers while its
  // collapsed model is showing.
  if (health > 0) health = std::min(1.0f, health + kHealthRegenerationRate * dt);

  if (Renderer* bar = healthBar.Get())
    if (std::shared_ptr<Material> m = bar->material())
      m->SetMainTextureOffset(Vector2(0, SK_DuelRules::HealthBarOffset(health)));
  // Smoke follows health both ways: at 0.25 both kinds play, and once regeneration lifts health
  // above 0.5 both have stopped emitting.
  Smoke(fxDamageLow, SK_DuelRules::ShowsLightSmoke(health));
  Smoke(fxDamageHigh, SK_DuelRules::ShowsHeavySmoke(health));

  ShowBars();
}

void SK_Tower::ShootOnTaps() {
  SpearkeepView* view = View();
  Camera* camera = view ? view->mainCamera.Get() : nullptr;
  SK_Tower* enemy = enemyTower.Get();
  if (!camera || !enemy) return;
  const int count = InputTouchWrapper::GetTouchCount();
  for (int n = 0; n < count; ++n) {
    // Only the frame in which a finger comes down counts, so a held finger fires once. Several
    // fingers landing together can each fire, and each shot is paid for separately.
    if (InputTouchWrapper::GetPhase(n) != TouchPhase::Began) continue;
    const Vector2 at = InputTouchWrapper::GetPosition(n);
    RaycastHit hit;
    // Trigger colliders count as hits here, so a tower whose collider is a trigger can still be
    // tapped.
    if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(at.x, at.y, 0)), hit, Physics::kInfinity, Physics::kAllLayers,
                          QueryTriggerInteraction::Collide))
      continue;
    // Each tower goes through the same touches, and this test makes it answer only to its own
    // collider. A collider on a child object does not match.
    if (hit.collider && &hit.collider->gameObject() == &gameObject()) OnShootCannon(enemy->transform());
  }
}

void SK_Tower::UpdateForcefield(float dt) {
  GameObject* field = forcefieldModel.Get();
  if (!field) return;
  const bool up = forcefieldTime > 0;
  // Switches only on a change; from here on IsShielded gives the new answer.
  if (field->activeSelf() != up) field->SetActive(up);
  AudioSource* sound = forcefieldAudioSource.Get();
  if (up) {
    // Scroll and spin come from absolute time and not from added steps, so they do not depend on
    // the frame rate: at 2 seconds the offset is 1 and the turn 60 degrees.
    const float t = Time::time();
    if (Renderer* r = field->GetComponentInChildren<Renderer>())
      if (std::shared_ptr<Material> m = r->material()) m->SetMainTextureOffset(Vector2(t * 0.5f, 0));
    field->transform().SetLocalRotation(Euler(-90, t * 30, 0));
    if (sound && sound->isActiveAndEnabled() && !sound->isPlaying()) {
      // Starts silent so that the blend at the end of this method fades it in.
      sound->SetVolume(0);
      sound->Play();
    }
  } else if (sound && sound->isPlaying() && sound->volume() <= 0.1f) {
    sound->Stop();
  }
  // Each frame covers a dt * 4 share of the remaining distance, about 7 percent at 60 frames per
  // second, so the sound swells and fades instead of jumping.
  if (sound) sound->SetVolume(Lerp(sound->volume(), up ? 1.0f : 0.0f, dt * 4));
}

void SK_Tower::ShowBars() {
  // At energy 0.05, for example, the cannon fill is 0.4, the defence fill 0.5, the soldier fill
  // about 0.77 and the energy bar 190 wide.
  const SK_DuelRules::Bars bars = SK_DuelRules::BarsFor(energy);
  SetFill(cannonBar, bars.cannon);
  SetFill(defenceBar, bars.defence);
  SetFill(soldierBar, bars.soldier);
  if (RectTransform* bar = energyBar.Get()) bar->sizeDelta = Vector2(bars.energyWidth, SK_DuelRules::kEnergyBarHeight);
}

// ---------------------------------------------------------------- hits

void SK_Tower::OnTriggerEnter(Collider& other) {
  // A soldier may already have broken itself in its own handler this step: it still arrived.
  GameObject& arriving = other.gameObject();
  // Read once, so that the sounds, the reflection and the damage of this contact all go by the
  // same shield state.
  const bool shielded = IsShielded();
  MainController* controller = nullptr;
  if (SpearkeepView* view = View()) controller = view->controller();
  auto payCoin = [controller] {
    // Without a controller no coin is given, but the hit still counts.
    if (controller) controller->GiveCoins(RoundToInt(MainController::GetAdjustedCoins(1.0f)));
  };

  float damage = 0;
  if (arriving.CompareTag(SK_Soldier::kTag)) {
    // A soldier's arrival pays even when the shield stops its damage, whereas a reflected spear
    // pays nothing.
    payCoin();
    if (shielded) {
      PlayRandom(soldierDamageForcefield1AudioSource, soldierDamageForcefield1AudioClip);
      PlayRandom(soldierDamageForcefield2AudioSource, soldierDamageForcefield2AudioClip);
    } else {
      PlayRandom(soldierDamageRawAudioSource, soldierDamageRawAudioClip);
    }
    // The full damage is set even behind a shield; HealthAfterHit applies the shield's factor,
    // which is 0, so health stays the same.
    damage = kSoldierDamage;
  } else if (arriving.CompareTag(SK_Spear::kTag)) {
    SK_Spear* spear = arriving.GetComponent<SK_Spear>();
    // A spear passing through its own shooter's trigger is ignored this way, as its target is the
    // other tower.
    if (!spear || spear->enemy.Get() != &transform()) return;  // not aimed at this tower
    if (shielded) {
      // Sent back at the shooter: no damage and no coin.
      spear->OnReflect();
      // The new target makes the shooter's trigger accept the spear and this tower ignore it from
      // now on. If the shooter is shielded when it arrives, it is sent back again.
      if (SK_Tower* enemy = enemyTower.Get()) spear->Init(enemy->transform());
      return;
    }
    payCoin();
    spear->Remove();
    PlayRandom(soldierDamageRawAudioSource, soldierDamageRawAudioClip);
    // Attached to the tower, so this explosion does not depend on the spear, which has just been
    // removed.
    SK_Effects::AttachEach(transform(), spierExplosionFXTemplate);
    damage = kCannonDamage;
  } else {
    // Any other collider leaves without touching health, so it can neither damage nor collapse the
    // tower.
    return;
  }

  // For example, a spear takes an open tower from 0.2 to 0.075, and the next one stops at 0
  // instead of going negative, which brings the collapse.
  health = SK_DuelRules::HealthAfterHit(health, damage, shielded);
  if (health <= 0) Collapse();
}

// Shows the fall by swapping the standing model for the collapsed one; health has already been set
// by the caller, and Reset swaps the models back.
void SK_Tower::Collapse() {
  if (AudioSource* sound = explosionAudioSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
  if (GameObject* m = towerModel.Get()) m->SetActive(false);
  if (GameObject* m = towerCollapsedModel.Get()) m->SetActive(true);
  // The effects hang on the tower itself and not on the standing model, which has just been
  // switched off.
  SK_Effects::AttachEach(transform(), collapseFXTemplate);
}

// Plays one clip picked at random from the list. A missing source or an empty list means silence,
// and the early return also keeps Range from being asked for an index into nothing.
void SK_Tower::PlayRandom(const Ref<AudioSource>& source, const std::vector<std::string>& clips) {
  AudioSource* s = source.Get();
  if (!s || clips.empty()) return;
  const std::string& name = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  SharedFunctions::PlayOneShot(*s, AudioSystem::Of(gameObject().world()).Clip(name), 1.0f);
}

// ---------------------------------------------------------------- scene data

void SK_Tower::Fields(FieldTable<SK_Tower>& t) {
  // Only data set in the scene is listed. Round state such as energy and health is left out, since
  // Reset gives it its values.
  t.Add("spearRoot", &SK_Tower::spearRoot);
  t.Add("enemyTower", &SK_Tower::enemyTower);
  t.Add("soldierSpawnPoints", &SK_Tower::soldierSpawnPoints);
  t.Add("soldierModelTemplate", &SK_Tower::soldierModelTemplate);
  t.Add("soldierTexture", &SK_Tower::soldierTexture);
  t.Add("spearTemplate", &SK_Tower::spearTemplate);
  t.Add("forcefieldTemplate", &SK_Tower::forcefieldTemplate);
  t.Add("modelTemplate", &SK_Tower::modelTemplate);
  t.Add("modelCollapsedTemplate", &SK_Tower::modelCollapsedTemplate);
  t.Add("spierExplosionFXTemplate", &SK_Tower::spierExplosionFXTemplate);
  t.Add("collapseFXTemplate", &SK_Tower::collapseFXTemplate);
  t.Add("modelAnimationController", &SK_Tower::modelAnimationController);
  t.Add("cannonBar", &SK_Tower::cannonBar);
  t.Add("defenceBar", &SK_Tower::defenceBar);
  t.Add("soldierBar", &SK_Tower::soldierBar);
  t.Add("energyBar", &SK_Tower::energyBar);
  t.Add("fxDamageLow", &SK_Tower::fxDamageLow);
  t.Add("fxDamageHigh", &SK_Tower::fxDamageHigh);
  t.Add("cannonShootAudioClip", &SK_Tower::cannonShootAudioClip);
  t.Add("soldierDamageRawAudioClip", &SK_Tower::soldierDamageRawAudioClip);
  t.Add("soldierDamageForcefield1AudioClip", &SK_Tower::soldierDamageForcefield1AudioClip);
  t.Add("soldierDamageForcefield2AudioClip", &SK_Tower::soldierDamageForcefield2AudioClip);
}

TF_REGISTER_COMPONENT(SK_Tower);

}  // namespace tf
