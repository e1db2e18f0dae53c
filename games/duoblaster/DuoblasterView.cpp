// After the UI methods and scene fields:
// [SECTION] hooks
// [SECTION] ships
// [SECTION] enemies
// [SECTION] round
// [SECTION] shop
#include "games/duoblaster/DuoblasterView.h"

#include "engine/render/Texture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/duoblaster/DB_BaseEnemy.h"
#include "games/duoblaster/DB_TwinSpaceship.h"
#include "shell/controller/MainController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <limits>

namespace tf {

TF_REGISTER_COMPONENT(DuoblasterView);
// The element types of enemySpawnInfo and pathTemplate.
TF_REGISTER_RECORD(DB_EnemySpawnInfo);
TF_REGISTER_RECORD(DB_EnemyPath);

// Defined in DB_TwinSpaceship.cpp. The two signatures must stay identical or the program will not
// link.
void DB_PlayRandom(const std::vector<Ref<AudioSource>>& sources);

namespace {

// The initialiser runs for its side effect: it registers the shop's handlers under their text
// names during static initialisation. The value itself carries nothing.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = DuoblasterView;
  UiMethods::Register<V>("DuoblasterView", "OnShop_Buy", [](V& v, const UiArg& a) { v.OnShop_Buy(a.AsInt()); });
  UiMethods::Register<V>("DuoblasterView", "OnShop_Close", [](V& v, const UiArg&) { v.OnShop_Close(); });
  return true;
}();

constexpr Color kPipOn{67 / 255.0f, 132 / 255.0f, 142 / 255.0f, 1};
constexpr Color kPipOff{49 / 255.0f, 49 / 255.0f, 49 / 255.0f, 1};
constexpr Color kGoldWhite{1, 1, 1, 1};
// Set on the gold label by a refused purchase; UpdateShop fades it back to kGoldWhite.
constexpr Color kRefused{0.93f, 0.16f, 0.12f, 1};
constexpr float kEffectLifetime = 3.5f;

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}
// Leaves a source that is already playing alone, so UpdateTwinSpaceship can call it each frame
// without restarting the engine sound.
void Play(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled() && !a->isPlaying()) a->Play();
}
void Stop(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isPlaying()) a->Stop();
}
// Unlike Play, this also triggers a source that is still playing, as one-off sounds such as a
// purchase need.
void PlayOnce(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled()) a->Play();
}
Animation* AnimationOf(const Ref<GameObject>& o) {
  GameObject* g = o.Get();
  return g ? g->GetComponent<Animation>() : nullptr;
}
void PlayIdle(const Ref<GameObject>& o) {
  if (Animation* a = AnimationOf(o); a && a->GetState("Idle")) a->Play("Idle");
}
// The speed is given in clip lengths per second and multiplied by the clip's length. With 1/60 a
// clip of 30 seconds gets speed 0.5 and takes 60 seconds for one pass.
void SetIdleSpeed(Animation* a, float normalizedSpeed) {
  AnimationState* s = a ? a->GetState("Idle") : nullptr;
  if (s) s->speed = normalizedSpeed * s->length();
}
SharedGUI* Overlays(MainController* c) { return c ? c->sharedGUI.Get() : nullptr; }

}  // namespace

void DB_EnemySpawnInfo::Fields(FieldTable<DB_EnemySpawnInfo>& t) {
  t.Add("name", &DB_EnemySpawnInfo::name);
  // The key is "template", but the member needs another name because that word is reserved in C++.
  t.Add("template", &DB_EnemySpawnInfo::templateObject);
  t.Add("spawnBeginScore", &DB_EnemySpawnInfo::spawnBeginScore);
  t.Add("spawnEndScore", &DB_EnemySpawnInfo::spawnEndScore);
  t.Add("spawnWeight", &DB_EnemySpawnInfo::spawnWeight);
}

void DB_EnemyPath::Fields(FieldTable<DB_EnemyPath>& t) {
  t.Add("name", &DB_EnemyPath::name);
  t.Add("pathTemplate", &DB_EnemyPath::pathTemplate);
  t.Add("animatorTemplate", &DB_EnemyPath::animatorTemplate);
}

void DuoblasterView::Fields(FieldTable<DuoblasterView>& t) {
  t.Base<GameBaseView>();
  t.Add("twinSpaceshipTop", &DuoblasterView::twinSpaceshipTop);
  t.Add("twinSpaceshipBottom", &DuoblasterView::twinSpaceshipBottom);
  t.Add("twinSpaceshipMergeFX", &DuoblasterView::twinSpaceshipMergeFX);
  t.Add("basicBulletTemplate", &DuoblasterView::basicBulletTemplate);
  t.Add("doubleBulletTemplate", &DuoblasterView::doubleBulletTemplate);
  t.Add("takeHealthFXTemplate", &DuoblasterView::takeHealthFXTemplate);
  t.Add("spaceshipShotAudioSource", &DuoblasterView::spaceshipShotAudioSource);
  t.Add("twinShotAudioSource", &DuoblasterView::twinShotAudioSource);
  t.Add("spaceshipTurbineAudioSource", &DuoblasterView::spaceshipTurbineAudioSource);
  t.Add("twinTurbineAudiosSource", &DuoblasterView::twinTurbineAudiosSource);
  t.Add("spaceshipDestroyAudioSource", &DuoblasterView::spaceshipDestroyAudioSource);
  t.Add("enemySpawnInfo", &DuoblasterView::enemySpawnInfo);
  t.Add("pathTemplate", &DuoblasterView::pathTemplate);
  t.Add("enemiesNode", &DuoblasterView::enemiesNode);
  t.Add("tutorialPathName", &DuoblasterView::tutorialPathName);
  t.Add("mainLight", &DuoblasterView::mainLight);
  t.Add("guiRoot", &DuoblasterView::guiRoot);
  t.Add("guiTutorial", &DuoblasterView::guiTutorial);
  t.Add("inGameGUI", &DuoblasterView::inGameGUI);
  t.Add("backgroundBackground", &DuoblasterView::backgroundBackground);
  t.Add("backgroundLargeObjects", &DuoblasterView::backgroundLargeObjects);
  t.Add("backgroundPlanet", &DuoblasterView::backgroundPlanet);
  t.Add("backgroundTextures", &DuoblasterView::backgroundTextures);
  t.Add("backgroundAudioSource", &DuoblasterView::backgroundAudioSource);
  t.Add("guiShop", &DuoblasterView::guiShop);
  t.Add("guiShopSpaceship", &DuoblasterView::guiShopSpaceship);
  t.Add("guiShopUpgradeSpaceshipFX", &DuoblasterView::guiShopUpgradeSpaceshipFX);
  t.Add("guiShopGoldOwnedLabel", &DuoblasterView::guiShopGoldOwnedLabel);
  // The order here is the track id used by UpgradeLevel, the shop arrays and the stored keys, so
  // it must match them. Index 1 yields guiShopRateOfFireUpgrades, guiShopRateOfFireButton and
  // guiShopRateOfFireButtonLabel.
  const char* tracks[DB_Rules::kUpgradeTracks] = {"Health", "RateOfFire", "BulletSpeed", "BulletDamage", "TwinBonus"};
  for (size_t i = 0; i < DB_Rules::kUpgradeTracks; ++i) {
    const std::string n = tracks[i];
    t.AddElement("guiShop" + n + "Upgrades", &DuoblasterView::guiShopUpgrades, i);
    t.AddElement("guiShop" + n + "Button", &DuoblasterView::guiShopButtons, i);
    t.AddElement("guiShop" + n + "ButtonLabel", &DuoblasterView::guiShopButtonLabels, i);
  }
  t.Add("purchaseSound", &DuoblasterView::purchaseSound);
  t.Add("notEnoughCoinsSound", &DuoblasterView::notEnoughCoinsSound);
}

// Called each frame by both ships, so the result is cached. The cache counts only while the view
// still exists and belongs to the world asked for; otherwise the lookup runs again.
DuoblasterView* DuoblasterView::Find(World& world) {
  static Ref<DuoblasterView> cached;
  if (DuoblasterView* v = cached.Get(); v && &v->gameObject().world() == &world) return v;
  GameObject* owner = world.FindWithTag("MainController");
  MainController* c = owner ? owner->GetComponent<MainController>() : nullptr;
  auto* v = c ? dynamic_cast<DuoblasterView*>(c->GetGameView(MainController::State::Duoblaster)) : nullptr;
  // Fallback for a world without a controller, or one whose controller has no such view.
  if (!v) v = world.FindObjectOfType<DuoblasterView>(true);
  cached = v;
  return v;
}

// Returns a reference because LoadData and OnShop_Buy write through it. Any id outside 0..3 lands
// on the twin bonus, so callers must keep the id within 0..4 themselves.
int& DuoblasterView::UpgradeLevel(int id) {
  switch (id) {
    case 0: return healthUpgrade;
    case 1: return rateOfFireUpgrade;
    case 2: return bulletSpeedUpgrade;
    case 3: return bulletDamageUpgrade;
    default: return twinBonusUpgrade;
  }
}

DB_TwinSpaceship* DuoblasterView::TopShip() const {
  GameObject* g = twinSpaceshipTop.Get();
  return g ? g->GetComponent<DB_TwinSpaceship>() : nullptr;
}

DB_TwinSpaceship* DuoblasterView::BottomShip() const {
  GameObject* g = twinSpaceshipBottom.Get();
  return g ? g->GetComponent<DB_TwinSpaceship>() : nullptr;
}

bool DuoblasterView::TutorialShown() const {
  const GameObject* g = guiTutorial.Get();
  return g && g->activeSelf();
}

// [SECTION] hooks

void DuoblasterView::internalInit() {
  usedPaths.clear();
  for (const Ref<GameObject>* o : {&backgroundBackground, &backgroundLargeObjects, &backgroundPlanet})
    SetIdleSpeed(AnimationOf(*o), 1.0f / 60.0f);
  // 0.15 lengths a second turns the shop's ship through one pass in about 6.7 seconds.
  if (GameObject* shop = guiShopSpaceship.Get())
    if (Transform* rotate = shop->transform().Find("SpaceshipRotate"))
      SetIdleSpeed(rotate->gameObject().GetComponent<Animation>(), 0.15f);
}

void DuoblasterView::internalShowView() {
  // Must come before Reset, which may switch the planet off again through RandomizeBackground.
  for (const Ref<GameObject>* o : {&mainLight, &guiRoot, &twinSpaceshipTop, &twinSpaceshipBottom, &backgroundBackground,
                                   &backgroundLargeObjects, &backgroundPlanet})
    SetOn(*o, true);
  if (AudioSource* music = backgroundAudioSource.Get()) {
    // Starts silent; internalUpdate fades the music in once play begins.
    music->SetVolume(0);
    if (!music->isPlaying() && music->isActiveAndEnabled()) music->Play();
  }
  Reset();
  SetOn(guiTutorial, IsTutorialEnabled(GameName));
  Screen::SetOrientation(ScreenOrientation::Portrait);
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = Color(51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1);
  s.ambientIntensity = 1;
  s.fogEnabled = false;
  // The view waits in None while the controller is in transition, and internalUpdate then enters
  // InGame.
  EnterStateWithoutCounter(State::None);
}

void DuoblasterView::internalHideView() {
  GameBaseView::internalHideView();
  for (const Ref<GameObject>* o : {&mainLight, &guiRoot, &guiTutorial, &guiShop, &guiShopSpaceship, &twinSpaceshipTop,
                                   &twinSpaceshipBottom, &twinSpaceshipMergeFX, &backgroundBackground,
                                   &backgroundLargeObjects, &backgroundPlanet})
    SetOn(*o, false);
  // A touch held while the view closes must not leave a ship marked as moving.
  twinSpaceshipTopIsMoving = twinSpaceshipBottomIsMoving = false;
  Stop(backgroundAudioSource);
  Stop(spaceshipTurbineAudioSource);
  Stop(twinTurbineAudiosSource);
}

void DuoblasterView::internalUpdate() {
  GameBaseView::internalUpdate();
  if (state == State::None && controller() && !controller()->IsInTransition()) EnterState(State::InGame);
  if (AudioSource* music = backgroundAudioSource.Get()) {
    const bool loud = state == State::Tutorial || state == State::Intro || state == State::InGame;
    // Each frame closes a share of the remaining gap, so the volume changes quickly at first and
    // then eases. End game, shop and None fade towards silence.
    music->SetVolume(Lerp(music->volume(), loud ? 1.0f : 0.0f, Time::deltaTime() * kMusicFade));
  }
}

void DuoblasterView::internalEnterState(State newState) {
  MainController* c = controller();
  SharedGUI* overlays = Overlays(c);
  switch (newState) {
    case State::Intro:
      SetOn(guiRoot, true);
      for (const Ref<GameObject>& g : inGameGUI) SetOn(g, true);
      break;
    case State::InGame:
      // The counter needs the goal up front: 95 for level 1, 138 for level 2.
      if (overlays && overlays->scoreCounter) overlays->scoreCounter->ShowView(GetRequiredLevelScore(level));
      Play(spaceshipTurbineAudioSource);
      for (const Ref<GameObject>& g : inGameGUI) SetOn(g, true);
      break;
    case State::EndGame: EnterEndGame(); break;
    case State::Shop:
      if (overlays && overlays->onePlayerEndGame) overlays->onePlayerEndGame->HideView();
      SetOn(guiShop, true);
      SetOn(guiShopSpaceship, true);
      // Fills in gold, pips and prices at once, so the shop does not open with old values.
      UpdateShop();
      break;
    default: break;
  }
}

void DuoblasterView::internalUpdateState() {
  switch (state) {
    case State::InGame: UpdateInGame(); break;
    // Intro lasts a single state update: it prepares a fresh round and passes on to InGame.
    case State::Intro:
      Reset();
      EnterState(State::InGame);
      break;
    case State::EndGame: UpdateEndGame(); break;
    case State::Shop: UpdateShop(); break;
    default: break;
  }
}

// [SECTION] ships

float DuoblasterView::GetDistanceBetweenTwins() const {
  const DB_TwinSpaceship* top = TopShip();
  const DB_TwinSpaceship* bottom = BottomShip();
  // A missing or dead ship gives the largest distance, so a lone survivor is never merged, never
  // snaps and flies level.
  if (!top || !bottom || top->health <= 0 || bottom->health <= 0) return DB_Rules::kFarAway;
  return Distance(top->transform().position(), bottom->transform().position());
}

// The distance is taken twice: before steering to decide the snap, and after it to decide banking,
// merge display, sounds and firing. Using the first value for the later steps would leave them a
// frame behind the ships. Does nothing unless both ships exist.
void DuoblasterView::UpdateTwinSpaceship() {
  DB_TwinSpaceship* top = TopShip();
  DB_TwinSpaceship* bottom = BottomShip();
  if (!top || !bottom) return;
  const float dt = Time::deltaTime();
  // 1. Every touch still down holds one half of the screen.
  twinSpaceshipTopIsMoving = twinSpaceshipBottomIsMoving = false;
  // The exact middle belongs to the bottom ship: on a screen 1080 wide, x = 540 moves the bottom
  // one and 541 the top one.
  const float half = static_cast<float>(Screen::width()) * 0.5f;
  for (const Touch& touch : Input::touches()) {
    // A finished touch can still be in the list for this frame and must not count as held.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
    (touch.position.x <= half ? twinSpaceshipBottomIsMoving : twinSpaceshipTopIsMoving) = true;
  }
  // 2.-4. Snap, lerp and clamps on the local x axis.
  DB_Rules::Twins twins{bottom->transform().localPosition().x, top->transform().localPosition().x, bottom->IsAlive(),
                        top->IsAlive()};
  // A lerp step is about 0.04 units at 60 frames a second, coarser than the merged distance of
  // 0.01, so the last gap is closed in one jump. With the bottom ship at 1.00 and the top at 1.08,
  // the gap of 0.08 is below 0.1 and the bottom ship goes to 1.08.
  const bool snap = twinSpaceshipBottomIsMoving && twinSpaceshipTopIsMoving && twins.bottomAlive && twins.topAlive &&
                    GetDistanceBetweenTwins() < DB_Rules::kSnapDistance;
  if (snap) {
    twins.bottomX = twins.topX;
    twins = DB_Rules::Steer(twins, false, false, 0);  // the clamps only
  } else {
    twins = DB_Rules::Steer(twins, twinSpaceshipBottomIsMoving, twinSpaceshipTopIsMoving, dt);
  }
  // The other two axes are held at 0, so during play the ships move along x alone.
  bottom->transform().SetLocalPosition(Vector3(twins.bottomX, 0, 0));
  top->transform().SetLocalPosition(Vector3(twins.topX, 0, 0));
  // 5. Banking.
  const float d = GetDistanceBetweenTwins();
  const bool merged = d <= DB_Rules::kMergedDistance;
  // Turns the model's parent rather than the model, whose own local rotation Awake set to
  // identity.
  auto bank = [](DB_TwinSpaceship& ship, float roll) {
    GameObject* m = ship.model.Get();
    if (Transform* parent = m ? m->transform().parent() : nullptr) parent->SetLocalRotation(Euler(180, 0, roll));
  };
  // Both ships roll -180 when a unit or more apart. At distance 0.5 the top one has -135 and the
  // bottom one -225, and at 0 they reach -90 and -270, turned in opposite directions.
  bank(*top, DB_Rules::TopRoll(d));
  bank(*bottom, DB_Rules::BottomRoll(d));
  // 6. The merge display.
  for (DB_TwinSpaceship* ship : {top, bottom})
    if (Animator* a = ship->ModelAnimator()) a->SetBool("IsMerged", merged);
  if (GameObject* fx = twinSpaceshipMergeFX.Get()) {
    fx->SetActive(merged);
    if (merged) {
      // The top ship's position serves for both, as merged hulls are at most 0.01 apart.
      fx->transform().SetPosition(top->transform().position());
      if (Renderer* r = fx->GetComponentInChildren<Renderer>(true))
        if (std::shared_ptr<Material> mat = r->material())
          mat->SetMainTextureOffset(mat->mainTextureOffset() + Vector2(0, 0.5f * dt));
    }
  }
  // 7. Engine sounds.
  const bool anyAlive = top->IsAlive() || bottom->IsAlive();
  // Evaluated each frame, so merging, parting or losing both ships swaps or silences the engine
  // sounds without a separate event.
  if (anyAlive && !merged) Play(spaceshipTurbineAudioSource);
  else Stop(spaceshipTurbineAudioSource);
  if (anyAlive && merged) Play(twinTurbineAudiosSource);
  else Stop(twinTurbineAudiosSource);
  // 8. Tutorial: merge in "Tutorial1" moves on to "Tutorial2"; apart in "Tutorial2" ends it.
  if (GameObject* tutorial = guiTutorial.Get(); tutorial && tutorial->activeSelf())
    if (Animator* a = tutorial->GetComponent<Animator>()) {
      const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
      if (merged && info.IsName("Tutorial1")) {
        a->Play("Tutorial2");
      } else if (!merged && info.IsName("Tutorial2")) {
        // Hiding it also ends the tutorial deployment: UpdateEnemySpawn, called next in the same
        // frame, asks TutorialShown.
        tutorial->SetActive(false);
        DisableTutorial(GameName);
      }
    }
  // 9. Firing.
  DB_Rules::FireTimers timers{top->timeSinceLastBullet, bottom->timeSinceLastBullet};
  // Fire advances the local timers through a reference, so they must be copied back to the ships
  // below or no time would add up. FireTimers lists top before bottom, the reverse of Twins.
  const DB_Rules::Shots shots =
      DB_Rules::Fire(timers, merged, top->IsAlive(), bottom->IsAlive(), DB_Rules::FireInterval(rateOfFireUpgrade), dt);
  top->timeSinceLastBullet = timers.top;
  bottom->timeSinceLastBullet = timers.bottom;
  World& world = gameObject().world();
  // Bullets start unrotated, whatever the rotation of the ship.
  auto fire = [&world](const Ref<GameObject>& templ, const DB_TwinSpaceship& ship) {
    if (const GameObject* source = templ.Get())
      if (GameObject* b = world.Instantiate(*source, ship.transform().position(), IdentityQuat())) b->SetActive(true);
  };
  if (shots.twin) {
    fire(doubleBulletTemplate, *top);
    DB_PlayRandom(twinShotAudioSource);
  }
  if (shots.top) fire(basicBulletTemplate, *top);
  if (shots.bottom) fire(basicBulletTemplate, *bottom);
  // One sound covers both ships when they fire in the same frame.
  if (shots.top || shots.bottom) DB_PlayRandom(spaceshipShotAudioSource);
}

// While merged, it does not matter which hull was touched: both pay a share. A hit of 100 costs
// each 45 at twin bonus level 0 and 22.5 at level 10.
void DuoblasterView::OnDamageTwinSpaceship(GameObject& ship, float damage) {
  DB_TwinSpaceship* top = TopShip();
  DB_TwinSpaceship* bottom = BottomShip();
  if (!top || !bottom) return;
  if (AreTwinsMerged()) {
    const float part = damage * DB_Rules::MergedShare(twinBonusUpgrade);
    // The bottom hull pays first, and if that destroys it the method returns, sparing the top
    // hull.
    if (!bottom->SetHealth(bottom->health - part)) {
      PlayOnce(spaceshipDestroyAudioSource);
      return;
    }
    if (!top->SetHealth(top->health - part)) PlayOnce(spaceshipDestroyAudioSource);
    return;
  }
  DB_TwinSpaceship* hit = ship.GetComponent<DB_TwinSpaceship>();
  // A ship that is already dead is left alone, so the destroy sound is not repeated.
  if (!hit || hit->health <= 0) return;
  if (!hit->SetHealth(hit->health - damage)) PlayOnce(spaceshipDestroyAudioSource);
}

// Both hulls report the same explosion, and a merged hit already charges both, so an explosion
// taken while merged is remembered and its second report dropped. Without the list each hull would
// pay twice. Ships that are apart pay separately and leave no entry.
void DuoblasterView::OnExplosionTwinSpaceship(GameObject& ship, GameObject& explosion, float damage) {
  // Drops entries whose explosion is gone, which keeps the list short.
  std::erase_if(explosionsTakenMerged, [](const Ref<GameObject>& r) { return r.Get() == nullptr; });
  for (const Ref<GameObject>& taken : explosionsTakenMerged)
    if (taken.Get() == &explosion) return;
  // Decided before the damage is dealt, because a hit that kills a ship changes the distance to
  // kFarAway.
  if (AreTwinsMerged()) explosionsTakenMerged.emplace_back(explosion);
  OnDamageTwinSpaceship(ship, damage);
}

void DuoblasterView::GiveHealth(float fraction) {
  World& world = gameObject().world();
  for (DB_TwinSpaceship* ship : {TopShip(), BottomShip()}) {
    // A dead ship is not revived by a pickup.
    if (!ship || !ship->IsAlive()) continue;
    // The fraction is of the maximum, not of the current health, and SetHealth cuts off the
    // excess. At 110 of 130, a fraction of 0.25 adds 32.5 and ends at 130.
    ship->SetHealth(ship->health + fraction * ship->GetMaxHealth());
    if (const GameObject* fx = takeHealthFXTemplate.Get())
      if (GameObject* copy = world.Instantiate(*fx, ship->transform().position(), ship->transform().rotation())) {
        copy->SetActive(true);
        world.Destroy(copy, kEffectLifetime);
      }
  }
}

// [SECTION] enemies

std::unordered_map<std::string, int> DuoblasterView::CountLiveByTag() const {
  std::unordered_map<std::string, int> counts;
  World& world = gameObject().world();
  for (const DB_EnemySpawnInfo& row : enemySpawnInfo) {
    const GameObject* t = row.templateObject.Get();
    // Rows can share a tag, so each tag is searched for once.
    if (!t || counts.contains(t->tag())) continue;
    counts[t->tag()] = t->tag().empty() ? 0 : static_cast<int>(world.FindGameObjectsWithTag(t->tag()).size());
  }
  return counts;
}

// The random number and the live counts are passed in, so for a given score and table the same
// arguments give the same row.
std::size_t DuoblasterView::PickSpawnRow(float u, const std::unordered_map<std::string, int>& liveByTag) const {
  std::vector<std::size_t> rows;
  std::vector<float> weights;
  std::vector<int> live;
  for (std::size_t i = 0; i < enemySpawnInfo.size(); ++i) {
    const DB_EnemySpawnInfo& row = enemySpawnInfo[i];
    if (!DB_Rules::InWindow(score, row.spawnBeginScore, row.spawnEndScore)) continue;
    // The filter shifts positions, so the table index is kept beside each weight and the picked
    // position is translated back through it.
    rows.push_back(i);
    weights.push_back(row.spawnWeight);
    const GameObject* t = row.templateObject.Get();
    const auto found = t ? liveByTag.find(t->tag()) : liveByTag.end();
    live.push_back(found == liveByTag.end() ? 0 : found->second);
  }
  // Kinds already on screen become less likely. Two rows of weight 1 with 0 and 1 live enemies
  // weigh 1 and 8, which gives shares of 8/9 and 1/9: u = 0.5 picks the first and u = 0.95 the
  // second.
  const std::optional<std::size_t> pick = DB_Rules::PickShare(DB_Rules::SpawnShares(weights, live), u);
  return pick ? rows[*pick] : DB_Rules::kFallbackSpawnRow;
}

GameObject* DuoblasterView::GetEnemyToDeploy() {
  const std::size_t row = PickSpawnRow(Random::Value(), CountLiveByTag());
  // The fallback row can lie beyond a short table; null then means no deployment this frame.
  return row < enemySpawnInfo.size() ? enemySpawnInfo[row].templateObject.Get() : nullptr;
}

void DuoblasterView::UpdateEnemySpawn() {
  if (TutorialShown()) {
    // The tutorial keeps a single enemy on its own path and sends another only once that path is
    // free.
    if (usedPaths.empty() && DB_Rules::kFallbackSpawnRow < enemySpawnInfo.size())
      if (GameObject* t = enemySpawnInfo[DB_Rules::kFallbackSpawnRow].templateObject.Get())
        DeployEnemy(*t, &tutorialPathName);
    return;
  }
  // Each deployed enemy holds one entry in usedPaths, so the list's size is the number on screen.
  // At score 25 two are allowed. At most one is added per call, so gaps fill over several frames.
  if (static_cast<int>(usedPaths.size()) >= DB_Rules::EnemiesAllowed(score)) return;
  if (GameObject* t = GetEnemyToDeploy()) DeployEnemy(*t, nullptr);
}

bool DuoblasterView::IsPathAvailable(const std::string& name) const {
  return std::find(usedPaths.begin(), usedPaths.end(), name) == usedPaths.end();
}

// The pointer refers into pathTemplate and holds only while that vector is not changed.
const DB_EnemyPath* DuoblasterView::GetEnemyPath(const std::string& name) const {
  for (const DB_EnemyPath& p : pathTemplate)
    if (p.name == name) return &p;
  return nullptr;
}

// Creates a path instance, hangs the enemy two levels below it and records the path as used. The
// record comes after the steps that can fail, and a path already created is destroyed on failure,
// so a false result leaves no entry and no stray object.
bool DuoblasterView::DeployEnemy(GameObject& enemyTemplate, const std::string* pathName) {
  const DB_BaseEnemy* enemy = enemyTemplate.GetComponent<DB_BaseEnemy>();
  GameObject* parent = enemiesNode.Get();
  if (!enemy || !parent) return false;
  std::string chosen;
  if (pathName) {
    // A given name is not tested for being in use; the tutorial's caller has checked that no path
    // is.
    chosen = *pathName;
  } else {
    std::vector<std::string> free;
    for (const std::string& p : enemy->availablePaths)
      if (IsPathAvailable(p)) free.push_back(p);
    // All of this enemy's paths are taken; UpdateEnemySpawn draws afresh next frame.
    if (free.empty()) return false;
    chosen = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
  }
  const DB_EnemyPath* record = GetEnemyPath(chosen);
  const GameObject* pathSource = record ? record->pathTemplate.Get() : nullptr;
  if (!pathSource) return false;
  GameObject* path = SharedFunctions::AttachTemplate(parent->transform(), *pathSource);
  if (!path) return false;
  path->transform().SetLocalRotation(Euler(0, 180, 0));
  // The enemy hangs on the first child of the path's first child. DestroyEnemy relies on this
  // depth when it climbs from enemy to path.
  Transform* first = path->transform().childCount() > 0 ? path->transform().GetChild(0) : nullptr;
  Transform* carrier = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
  if (!carrier) {
    gameObject().world().Destroy(path);
    return false;
  }
  Animator* animator = path->GetComponent<Animator>();
  if (!animator) animator = path->AddComponent<Animator>();
  if (record->animatorTemplate) animator->runtimeAnimatorController = record->animatorTemplate;
  // The speed is read from the enemy template and drives the path's animator, so one path can
  // serve enemies of different speeds.
  animator->SetFloat("MovementSpeed", enemy->baseMovementSpeed);
  path->SetActive(true);
  GameObject* copy = gameObject().world().Instantiate(enemyTemplate, &*carrier);
  if (!copy) {
    gameObject().world().Destroy(path);
    return false;
  }
  copy->transform().SetLocalPosition(Vector3(0));
  // Keeps the template's own orientation relative to the carrier.
  copy->transform().SetLocalRotation(enemyTemplate.transform().localRotation());
  usedPaths.push_back(chosen);
  // DestroyEnemy needs this name to free the path again. It is set before the enemy is switched
  // on.
  if (DB_BaseEnemy* e = copy->GetComponent<DB_BaseEnemy>()) e->selectedPathID = chosen;
  copy->SetActive(true);
  return true;
}

// Frees the name and removes the path, with the enemy hanging below it. A name not in the list is
// accepted, as the list may have been cleared by Reset.
void DuoblasterView::DestroyEnemy(GameObject& pathInstance, const std::string& pathID) {
  if (const auto it = std::find(usedPaths.begin(), usedPaths.end(), pathID); it != usedPaths.end()) usedPaths.erase(it);
  gameObject().world().Destroy(&pathInstance);
}

void DuoblasterView::DestroyEnemy(DB_BaseEnemy& enemy) {
  Transform* path = enemy.path.Get();
  // Without a stored path, climbs three parents: carrier, first child, path.
  if (!path) {
    Transform* p1 = enemy.transform().parent();
    Transform* p2 = p1 ? p1->parent() : nullptr;
    path = p2 ? p2->parent() : nullptr;
  }
  // A path already destroyed must not free its name again, since a new enemy may be using the same
  // one.
  if (!path || path->gameObject().isDestroyed()) return;
  DestroyEnemy(path->gameObject(), enemy.selectedPathID);
}

// [SECTION] round

void DuoblasterView::Reset() {
  World& world = gameObject().world();
  if (GameObject* node = enemiesNode.Get()) {
    // UpdateEndGame slides this node towards -3 after a loss, so each round puts it back at 11.
    node->transform().SetLocalPosition(Vector3(0, 0, 11));
    // Works on a copy of the list, so destroying children cannot disturb the loop.
    const std::vector<Transform*> children = node->transform().children();
    for (Transform* child : children) world.Destroy(&child->gameObject());
  }
  struct Start {
    Ref<GameObject>* ship;
    float x;
  };
  for (const Start& s : {Start{&twinSpaceshipTop, DB_Rules::kMaxTwinSpaceshipMovementDistance},
                         Start{&twinSpaceshipBottom, -DB_Rules::kMaxTwinSpaceshipMovementDistance}})
    if (GameObject* g = s.ship->Get()) {
      // Dead ships were switched off by their own Update and come back here.
      g->SetActive(true);
      // Also undoes the flight along z after a won round.
      g->transform().SetLocalPosition(Vector3(s.x, 0, 0));
      if (DB_TwinSpaceship* ship = g->GetComponent<DB_TwinSpaceship>()) {
        ship->Reset();
        ship->timeSinceLastBullet = 0;
      }
    }
  SetOn(twinSpaceshipMergeFX, false);
  for (const Ref<GameObject>* o : {&backgroundBackground, &backgroundLargeObjects, &backgroundPlanet}) PlayIdle(*o);
  // Nothing of the last round may hit the fresh ships.
  for (const char* tag : {"FriendlyBullet", "EnemyBullet", "Explosion"})
    for (GameObject* g : world.FindGameObjectsWithTag(tag)) {
      GameObject* root = g;
      // Climbs while the parent carries the same tag, so a shot made of several tagged objects is
      // removed from its topmost one.
      for (Transform* p = g->transform().parent(); p && p->gameObject().CompareTag(tag); p = p->parent()) root = &p->gameObject();
      world.Destroy(root);
    }
  explosionsTakenMerged.clear();
  score = 0;
  // The paths were destroyed above. Names left in the list would count as enemies on screen and
  // hold back deployment.
  usedPaths.clear();
  RandomizeBackground();
}

void DuoblasterView::RandomizeBackground() {
  if (GameObject* planet = backgroundPlanet.Get()) {
    // Level 1 always shows the planet; later levels do in about three rounds of four.
    const bool shown = Random::Value() <= 0.75f || level == 1;
    planet->SetActive(shown);
    if (Animation* a = planet->GetComponent<Animation>(); shown && a) {
      a->Stop();
      if (AnimationState* s = a->GetState("Idle")) {
        a->Play("Idle");
        s->time = Random::Range(0.0f, 1.0f);
        // Applies the new time to the pose at once.
        a->Sample();
      }
    }
  }
  if (GameObject* large = backgroundLargeObjects.Get())
    if (Transform* movement = large->transform().Find("Movement"))
      for (Transform* child : movement->children())
        for (Renderer* r : child->gameObject().GetComponentsInChildren<Renderer>(true)) r->SetEnabled(Random::Value() < 0.5f);
  const int index = GetSelectedBackgroundID();
  // An index out of range or an empty slot keeps the current textures.
  if (index < 0 || index >= static_cast<int>(backgroundTextures.size()) || !backgroundTextures[static_cast<size_t>(index)])
    return;
  const std::shared_ptr<Texture>& texture = backgroundTextures[static_cast<size_t>(index)];
  for (const Ref<GameObject>* o : {&backgroundBackground, &backgroundLargeObjects, &backgroundPlanet})
    if (GameObject* g = o->Get())
      for (Renderer* r : g->GetComponentsInChildren<Renderer>(true))
        for (const std::shared_ptr<Material>& m : r->materials())
          if (m) m->SetTexture("_MainTex2", texture);
}

// Survival alone earns 1 point a second. The end test comes last, so it sees the score and ship
// health as this frame left them.
void DuoblasterView::UpdateInGame() {
  score += Time::deltaTime();
  UpdateTwinSpaceship();
  UpdateEnemySpawn();
  SharedGUI* overlays = Overlays(controller());
  if (overlays && overlays->scoreCounter) overlays->scoreCounter->Update(score);
  const DB_TwinSpaceship* top = TopShip();
  const DB_TwinSpaceship* bottom = BottomShip();
  // A missing ship counts as dead, so the round cannot hang on it.
  const bool bothDead = (!top || !top->IsAlive()) && (!bottom || !bottom->IsAlive());
  if (bothDead || score >= GetRequiredLevelScore(level)) EnterState(State::EndGame);
}

void DuoblasterView::EnterEndGame() {
  MainController* c = controller();
  SharedGUI* overlays = Overlays(c);
  // Returning from the shop shows the end screen again but must not finish the level a second
  // time. The stored results of the first visit are reused.
  if (previousState != State::Shop) {
    const auto [played, next] = OnLevelFinish(score, true);
    endLevelPlayed = played;
    endLevelNext = next;
    // Measured against the level just played, as OnLevelFinish also reports a next level. A score
    // of 47.5 on level 1 gives 0.5.
    endCompletion = score / GetRequiredLevelScore(played);
    if (overlays && overlays->scoreCounter) overlays->scoreCounter->HideView();
    for (const Ref<GameObject>& g : inGameGUI) SetOn(g, false);
    Stop(spaceshipTurbineAudioSource);
    Stop(twinTurbineAudiosSource);
    World& world = gameObject().world();
    // Leftover pickups go now, so they cannot be taken after the result is fixed.
    for (const char* tag : {"GoldPickup", "DB_HealthPickup"})
      for (GameObject* g : world.FindGameObjectsWithTag(tag)) world.Destroy(g);
    if (GameObject* tutorial = guiTutorial.Get(); tutorial && tutorial->activeSelf()) {
      tutorial->SetActive(false);
      DisableTutorial(GameName);
    }
  }
  if (overlays && overlays->onePlayerEndGame)
    overlays->onePlayerEndGame->ShowView(*this, GetNumberOfNotifications(), endLevelPlayed, endLevelNext, endCompletion,
                                         GetLevelBonusCoins(endLevelPlayed), true, nullptr);
}

// After a win the ships fly off and the enemies explode; after a loss the enemies slide towards
// the viewer's end of the axis and are removed.
void DuoblasterView::UpdateEndGame() {
  const float dt = Time::deltaTime();
  SharedGUI* overlays = Overlays(controller());
  const bool won = overlays && overlays->onePlayerEndGame && overlays->onePlayerEndGame->IsLevelComplete();
  GameObject* node = enemiesNode.Get();
  if (won) {
    for (const Ref<GameObject>* o : {&twinSpaceshipTop, &twinSpaceshipBottom, &twinSpaceshipMergeFX})
      if (GameObject* g = o->Get()) g->transform().SetLocalPosition(g->transform().localPosition() + Vector3(0, 0, kFlyOffSpeed * dt));
    if (node)
      for (DB_BaseEnemy* e : node->GetComponentsInChildren<DB_BaseEnemy>()) e->Explode();
    return;
  }
  if (!node) return;
  node->transform().SetLocalPosition(node->transform().localPosition() + Vector3(0, 0, -kFlyOffSpeed * dt));
  // From its start at 11 the node travels 14 units before its children are destroyed.
  if (node->transform().localPosition().z <= -3.0f) {
    const std::vector<Transform*> children = node->transform().children();
    for (Transform* child : children) gameObject().world().Destroy(&child->gameObject());
  }
}

// [SECTION] shop

int DuoblasterView::Gold() const {
  MainController* c = mainController.Get();
  // The purse is kept in coins and gold is derived from it, so there is no separate gold value to
  // keep in step.
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

int DuoblasterView::GetNumberOfNotifications() {
  return DB_Rules::NotificationCount(
      Gold(), {healthUpgrade, rateOfFireUpgrade, bulletSpeedUpgrade, bulletDamageUpgrade, twinBonusUpgrade});
}

void DuoblasterView::LoadData() {
  // A missing key reads as 0, and ClampUpgrade keeps damaged values out of the formulas for
  // health, fire interval and share.
  for (int id = 0; id < DB_Rules::kUpgradeTracks; ++id)
    UpgradeLevel(id) = DB_Rules::ClampUpgrade(PlayerPrefs::GetInt(kUpgradeKeys[id], 0));
  GameBaseView::LoadData();
}

void DuoblasterView::SaveData() {
  for (int id = 0; id < DB_Rules::kUpgradeTracks; ++id) PlayerPrefs::SetInt(kUpgradeKeys[id], UpgradeLevel(id));
  GameBaseView::SaveData();
}

Color DuoblasterView::GoldLabelColor() const {
  const Text* t = guiShopGoldOwnedLabel.Get();
  return t ? t->color : Color(0);
}

void DuoblasterView::OnShop_Buy(int id) {
  if (id < 0 || id >= DB_Rules::kUpgradeTracks) return;
  // A reference to the stored level, so the increment below takes effect in the view directly.
  int& lvl = UpgradeLevel(id);
  if (lvl >= DB_Rules::kMaxUpgradeLevel) return;
  MainController* c = mainController.Get();
  const int price = GetUpgradeCost(lvl);
  // A missing controller is refused like an empty purse, before anything has changed.
  if (!c || Gold() < price) {
    PlayOnce(notEnoughCoinsSound);
    if (Text* t = guiShopGoldOwnedLabel.Get()) t->color = kRefused;
    return;
  }
  // Paid at the old level, so this must come before the increment. A price of 5 gold takes 500
  // coins.
  c->GiveCoins(static_cast<std::int32_t>(-DB_Rules::UpgradeCostInCoins(lvl)));
  lvl += 1;
  // The level and the lower purse reach the disk together.
  PlayerPrefs::SetInt(kUpgradeKeys[id], lvl);
  c->SaveData();
  PlayerPrefs::Save();
  PlayOnce(purchaseSound);
  if (ParticleSystem* fx = guiShopUpgradeSpaceshipFX.Get()) fx->Play();
}

void DuoblasterView::OnShop_Close() {
  // Reached from both the button and the Escape key, so a call after the shop has closed is
  // ignored.
  if (state != State::Shop) return;
  PlayGUIClickSound();
  SetOn(guiShop, false);
  SetOn(guiShopSpaceship, false);
  if (ParticleSystem* fx = guiShopUpgradeSpaceshipFX.Get()) fx->Clear();
  // EnterEndGame sees Shop as the previous state and skips the level booking.
  EnterStateWithoutCounter(State::EndGame);
}

void DuoblasterView::UpdateShop() {
  if (Text* t = guiShopGoldOwnedLabel.Get()) {
    t->text = std::to_string(Gold());
    // Fades a refusal's red back to white, by about 2.5% of the remaining gap per frame at 60
    // frames a second. The clamp stops a long frame from overshooting.
    t->color = glm::mix(t->color, kGoldWhite, std::clamp(1.5f * Time::deltaTime(), 0.0f, 1.0f));
  }
  for (int id = 0; id < DB_Rules::kUpgradeTracks; ++id) {
    const int lvl = UpgradeLevel(id);
    const auto& pips = guiShopUpgrades[static_cast<size_t>(id)];
    // Level 3 lights pips 0 to 2. The number of pips is taken from the scene, so a shorter row is
    // fine.
    for (int i = 0; i < static_cast<int>(pips.size()); ++i)
      if (Image* img = pips[static_cast<size_t>(i)].Get()) img->color = i < lvl ? kPipOn : kPipOff;
    // A finished track loses its button, matching the refusal in OnShop_Buy.
    SetOn(guiShopButtons[static_cast<size_t>(id)], lvl < DB_Rules::kMaxUpgradeLevel);
    if (Text* label = guiShopButtonLabels[static_cast<size_t>(id)].Get()) label->text = std::to_string(GetUpgradeCost(lvl));
  }
  // Checked last, since closing hides the shop and leaves this state.
  if (Input::TakeKeyDown(KeyCode::Escape)) OnShop_Close();
}

}  // namespace tf
