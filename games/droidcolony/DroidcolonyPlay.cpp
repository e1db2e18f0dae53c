// DroidcolonyView, the play side: energy and its buttons, the catch-up and its stamp, virus
// spawning, the menu's reads, showing and hiding, the per-frame pass, the input on the map and
// the markers. Sections: [energy] [catch-up] [spawning] [menu] [show and hide] [frame]
// [input] [markers] [buttons].
// Rules beyond the plain algorithm:
// - The stamp "DC_LastTickTime" marks the moment up to which the stored colony was advanced:
//   the catch-up stores the colony with the stamp it moves, a save while the colony is shown
//   stamps now (the colony ran live until then), and a save while another screen is current
//   keeps the stamp of the last catch-up. A stamp that does not read counts as now and is
//   written anew; one in the future gives a span of 0.
// - The capacity upgrade stores the purse with the new capacity and flushes the store.
// - A tap off the map does nothing; a droid without a dig site leaves the flag tile as it is.
// - A gesture that began over a control is never a tap on the map, even when the control has
//   gone by its release (the workshop's buttons close the panel on release).
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_CatchUp.h"
#include "games/droidcolony/DC_Droid.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "games/droidcolony/DC_Virus.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tf {

namespace {

// The lambda runs while the program's static objects are initialised, so the names are registered
// before any scene can ask for them. The bool only gives that call a place to run. Callers find a
// method by its class and method strings, so renaming the C++ method is harmless while changing a
// string breaks whoever looks it up.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = DroidcolonyView;
  UiMethods::Register<V>("DroidcolonyView", "OnLocateNextDroid", [](V& v, const UiArg&) { v.OnLocateNextDroid(); });
  UiMethods::Register<V>("DroidcolonyView", "OnRechargeStart", [](V& v, const UiArg&) { v.OnRechargeStart(); });
  UiMethods::Register<V>("DroidcolonyView", "OnRechargeEnd", [](V& v, const UiArg&) { v.OnRechargeEnd(); });
  UiMethods::Register<V>("DroidcolonyView", "OnBuildDroid", [](V& v, const UiArg&) { v.OnBuildDroid(); });
  UiMethods::Register<V>("DroidcolonyView", "OnBuyUpgradeWithData", [](V& v, const UiArg&) { v.OnBuyUpgradeWithData(); });
  UiMethods::Register<V>("DroidcolonyView", "OnNotifyMe", [](V& v, const UiArg&) { v.OnNotifyMe(); });
  return true;
}();

// The engine's random sequence as the catch-up's source.
class EngineRandom : public DC_CatchUp::RandomSource {
 public:
  int Range(int minInclusive, int maxExclusive) override {
    // An empty range gives its lower bound without drawing from the random sequence: Range(0, 0)
    // is 0.
    return maxExclusive > minInclusive ? Random::Range(minInclusive, maxExclusive) : minInclusive;
  }
  float Value() override { return Random::Value(); }
};

// A null reference is ignored, and SetActive is called only when the state really changes, so the
// frame pass can call this for the same object every frame.
void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

bool IsOn(const Ref<GameObject>& o) {
  GameObject* g = o.Get();
  return g && g->activeSelf();
}

void Stop(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get()) a->Stop();
}

bool IsPlaying(const Ref<AudioSource>& s) {
  AudioSource* a = s.Get();
  return a && a->isPlaying();
}

// The first renderer with a material speaks for the whole marker, because SetAlphaAll gives all of
// them the same alpha. Inactive children are included, since the flag is switched off once it has
// faded and its alpha must still be readable for the fade back in.
float AlphaOf(GameObject& marker) {
  for (Renderer* r : marker.GetComponentsInChildren<Renderer>(true))
    if (r->material()) return r->material()->color().a;
  return 1;
}

void SetAlphaAll(GameObject& marker, float alpha) {
  for (Renderer* r : marker.GetComponentsInChildren<Renderer>(true)) SharedFunctions::SetAlpha(*r, alpha);
}

// Compares the current state on animator layer 0 with six known names. No animator, or a state
// outside the list, gives an empty string, which GetClosestIdleDroid treats as not available.
std::string AIStateOf(const DC_AI& ai) {
  Animator* a = ai.GetAIAnimator();
  if (!a) return {};
  for (const char* s : {"Idle", "TravelToDigsite", "Dig", "TravelToEnemy", "Attack", "TravelToHeal"})
    if (a->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
  return {};
}

}  // namespace

// Does not test whether the sound is already playing; callers that must not start it again, such
// as OnRechargeStart, ask IsPlaying first.
void DroidcolonyView::PlayOnce(const Ref<AudioSource>& sound) const {
  if (AudioSource* a = sound.Get(); a && a->isActiveAndEnabled()) a->Play();
}

void DroidcolonyView::SetColonyVolume(float dB) { AudioSystem::Of(gameObject().world()).mixer().SetFloat(kMixerParameter, dB); }

MainController* DroidcolonyView::Controller() const { return mainController.Get(); }

int DroidcolonyView::Gold() const {
  MainController* c = Controller();
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

// ------------------------------------------------------------------------------- [energy]

int DroidcolonyView::GetTimeUpgradePrice() const { return DC_CatchUp::TimeUpgradePrice(baseEnergyTime); }
int DroidcolonyView::GetAvailableEnergy_Hours() const { return DC_CatchUp::ClockOf(availableEnergy).hours; }
int DroidcolonyView::GetAvailableEnergy_Minutes() const { return DC_CatchUp::ClockOf(availableEnergy).minutes; }
int DroidcolonyView::GetAvailableEnergy_Seconds() const { return DC_CatchUp::ClockOf(availableEnergy).seconds; }

// Only raises the flag and plays the sounds; the energy itself rises in internalUpdate, once per
// frame while isRecharging is set. A repeated start during a recharge does nothing.
void DroidcolonyView::OnRechargeStart() {
  if (isRecharging) return;
  if (!IsPlaying(rechargeSoundSource)) PlayOnce(rechargeSoundSource);
  if (availableEnergy <= 0 && !IsPlaying(energyFullSoundSource)) PlayOnce(energyFullSoundSource);
  isRecharging = true;
}

// Besides stopping the recharge, this puts the gesture flags back to their resting values, so
// nothing left from the press on the button blocks the next pan or planting on the map.
void DroidcolonyView::OnRechargeEnd() {
  Stop(rechargeSoundSource);
  isRecharging = false;
  isDragStarted = false;
  ignoreDrag = false;
  canActionFlagBePlaced = true;
  // The recharge lesson counts as learned at half the capacity: with a capacity of 600 seconds the
  // card goes at 300. Letting go earlier leaves the card up and the tutorial enabled, which also
  // keeps FastForward from running.
  if (availableEnergy >= baseEnergyTime * 0.5f && IsOn(tutorialRecharge)) {
    DisableTutorial(kTutorialRecharge);
    ShowTutorial(tutorialRecharge, false);
  }
  if (IsTutorialEnabled(kTutorialNotifications)) ShowTutorial(tutorialNotifications, true);
}

void DroidcolonyView::OnBuyUpgradeWithData() {
  MainController* c = Controller();
  const int price = GetTimeUpgradePrice();
  // Having exactly the price is enough. Without a controller or enough gold nothing has been
  // changed yet, so the return leaves no half-made purchase.
  if (!c || Gold() < price) return;
  // Prices are in gold while the purse counts in hundredths of it, so a price of 3 takes 300
  // coins.
  c->GiveCoins(-price * 100);
  baseEnergyTime += DC_CatchUp::kUpgradeStep;
  // The purchase also fills the energy to the new capacity, whatever was left before.
  availableEnergy = static_cast<float>(baseEnergyTime);
  PlayOnce(upgradeSoundSource);
  // The payment and what it bought reach the disk together.
  c->SaveData();
  PlayerPrefs::SetInt(kBaseEnergyTimeKey, baseEnergyTime);
  PlayerPrefs::SetFloat(kAvailableEnergyKey, availableEnergy);
  PlayerPrefs::Save();
}

// ------------------------------------------------------------------------------- [catch-up]

double DroidcolonyView::GetTimeSinceLastTick() {
  const std::string stored = PlayerPrefs::GetString(kLastTickTimeKey);
  if (stored.empty()) return 0;  // absent: now
  // The stamp is read as UTC because it is compared with UtcNow; reading it as local time would
  // shift the span by the time zone.
  const std::optional<DateTime> stamp = ParseCulture(stored, DateTimeKind::Utc);
  if (!stamp) return 0;
  return static_cast<double>(WallClock::UtcNow().SecondsSince(*stamp));
}

void DroidcolonyView::FastForward(bool whilePlaying) {
  // Until the first recharge lesson is done, neither the stamp nor the colony moves, so a new
  // player's colony does not age while the game is closed.
  if (IsTutorialEnabled(kTutorialRecharge)) return;
  const float span = DC_CatchUp::CatchUpSpan(GetTimeSinceLastTick());
  // The span must be taken before the stamp moves, or it would always come out near zero. The
  // stamp moves even when the span turns out to be 0, which is how an unreadable or future stamp
  // gets replaced.
  UpdateLastTickTime();
  if (span <= 0) return;  // nothing to advance (the menu asks every frame)
  FastForwardTime(span, whilePlaying);
  SaveColony();  // the moved stamp never reaches the disk without what it stands for
}

// Copies the live colony into the plain form the catch-up works on, with tiles named by index
// instead of pointer. ApplyCatchUp brings back the energy, the droids' health, experience and
// removal, and the indices of the tiles to redraw.
DC_CatchUp::Colony DroidcolonyView::PlainColony() const {
  DC_CatchUp::Colony colony;
  colony.tiles = *plainTiles;
  colony.availableEnergy = availableEnergy;
  // A flag tile that is null or not in tileIndex leaves colony.flagTile at its default.
  if (DC_Tile* flag = *actionFlagTile)
    if (auto it = tileIndex->find(flag); it != tileIndex->end()) colony.flagTile = it->second;
  for (const Ref<GameObject>& g : *droids) {
    DC_Droid* d = g.Get() ? g->GetComponent<DC_Droid>() : nullptr;
    DC_CatchUp::Droid plain;
    if (d) {
      plain.health = d->GetHealth();
      plain.maxHealth = d->GetMaxHealth();
      plain.digSpeed = d->GetDigSpeed();
      plain.constructionSpeed = d->GetConstructionSpeed();
      if (DC_Tile* ground = d->GetGroundTile())
        if (auto it = tileIndex->find(ground); it != tileIndex->end()) plain.groundTile = it->second;
    } else {
      // A lost droid still gets an entry, marked removed. ApplyCatchUp matches entries to droids
      // by position, so leaving one out would give every later droid its neighbour's health and
      // experience.
      plain.removed = true;
    }
    colony.droids.push_back(plain);
  }
  return colony;
}

void DroidcolonyView::ApplyCatchUp(const DC_CatchUp::Colony& colony, const std::vector<int>& changedTiles) {
  availableEnergy = colony.availableEnergy;
  // The menu can run a catch-up through GetCollectibleCoins before the colony has been shown, so
  // models are refreshed only once the tiles are initialised.
  if (isTilesInited) {
    std::vector<int> changed = changedTiles;
    // std::unique drops only neighbouring duplicates, so the list is sorted first: 7, 3, 7 becomes
    // 3, 7 and each tile is refreshed once.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (int i : changed) (*tiles)[static_cast<size_t>(i)]->RefreshModels();
  }
  // Removals are collected and carried out after the loop, so the droid list keeps its order and
  // length while it is matched by index with colony.droids.
  std::vector<GameObject*> gone;
  for (size_t i = 0; i < colony.droids.size() && i < droids->size(); ++i) {
    GameObject* g = (*droids)[i].Get();
    DC_Droid* d = g ? g->GetComponent<DC_Droid>() : nullptr;
    if (!d) continue;
    const DC_CatchUp::Droid& plain = colony.droids[i];
    if (plain.health != d->GetHealth()) d->SetHealth(plain.health);
    if (plain.experienceGained > 0) d->GiveExperience(plain.experienceGained);
    if (plain.removed) gone.push_back(g);
  }
  for (GameObject* g : gone) {
    RemoveAgent(g);
    gameObject().world().Destroy(g);
  }
}

void DroidcolonyView::FastForwardTime(float time, bool whilePlaying) {
  // Comes before the tiles are copied, as it comes before they are saved in SaveColony and
  // initialised in internalShowView, so all three work on tiles whose first rubble has been drawn.
  DrawFirstRubble();
  DC_CatchUp::Colony colony = PlainColony();
  EngineRandom random;
  const DC_CatchUp::Outcome out =
      DC_CatchUp::FastForwardTime(colony, time, whilePlaying, MainController::GetAdjustedCoins(1.0f), random);
  ApplyCatchUp(colony, out.changedTiles);
}

void DroidcolonyView::SaveColony() {
  PlayerPrefs::SetFloat(kAvailableEnergyKey, availableEnergy);
  PlayerPrefs::SetInt(kBaseEnergyTimeKey, baseEnergyTime);
  DrawFirstRubble();
  for (DC_Tile* t : *tiles) t->SaveData();
  if (GameObject* flag = actionFlag.Get()) {
    const Vector3 p = flag->transform().position();
    // The coordinates start at the default flag position, so there is a defined value to store
    // even if MapCoordinate does not set one.
    int x = DC_ColonyRules::kFlagDefaultX, z = DC_ColonyRules::kFlagDefaultZ;
    DC_ColonyRules::MapCoordinate(p.x, &x);
    DC_ColonyRules::MapCoordinate(p.z, &z);
    PlayerPrefs::SetInt(kActionFlagXKey, x);
    PlayerPrefs::SetInt(kActionFlagZKey, z);
  }
  for (const Ref<GameObject>& d : *droids)
    if (GameObject* g = d.Get())
      if (DC_AI* ai = g->GetComponent<DC_AI>()) ai->SaveData();
}

void DroidcolonyView::SaveData() {
  // The test matters when the save comes from another screen. If the colony was last advanced to
  // 10:00 and is saved from the menu at 10:30, stamping now would lose those 30 minutes for the
  // next catch-up.
  if (isShowing) UpdateLastTickTime();  // the colony ran live up to now
  SaveColony();
}

// ------------------------------------------------------------------------------- [spawning]

void DroidcolonyView::SpawnViruses() {
  // No virus appears until the player has finished the lesson on building a droid.
  if (IsTutorialEnabled(kTutorialBuild)) return;
  std::vector<DC_CatchUp::SpawnDroid> force;
  for (const Ref<GameObject>& g : *droids)
    if (DC_Droid* d = g.Get() ? g->GetComponent<DC_Droid>() : nullptr) force.push_back({d->GetSkinID(), d->GetLevel()});
  // The strength comes from the skin and level of each droid and is used twice: for the decision
  // to spawn and for the delay that follows.
  const float p = DC_CatchUp::SpawnStrength(force);
  EngineRandom random;
  const DC_CatchUp::SpawnDecision d =
      DC_CatchUp::SpawnStep(p, static_cast<int>(viruses->size()), virusSpawnDelay, Time::deltaTime(), *plainTiles,
                            static_cast<int>(colorVariations.size()), random);
  if (!d.spawn) return;
  DC_Tile* tile = (*tiles)[static_cast<size_t>(d.tile)];
  DeployVirus(tile->GetPositionX(), tile->GetPositionZ(), d.colorID);
  tile->SetRubble(tile->GetRubble() + d.rubbleRise, 1, false, true);
  // The list size is read again after DeployVirus, so the delay follows from the colony as it
  // stands after the spawn and not from the count used for the decision.
  virusSpawnDelay = DC_CatchUp::DelayAfterSpawn(static_cast<int>(viruses->size()), p);
}

// ------------------------------------------------------------------------------- [menu]

void DroidcolonyView::OnApplicationPause(bool paused) {
  // Leaving the app schedules the reminders; coming back runs a catch-up if enough time has
  // passed. During the recharge lesson no reminders are scheduled, in line with FastForward, which
  // does nothing then either.
  if (paused) {
    if (IsTutorialEnabled(kTutorialRecharge)) return;
    const float energy = std::floor(availableEnergy);
    // The delay is in seconds, so this reminder falls due when the present energy has drained
    // away.
    MainController::ScheduleNotification(energy, "Mechlings are running out of energy! Recharge Now?", true);
    for (size_t i = 0; i < droids->size(); ++i) {
      // The gaps widen with each droid: 4, 12, 24, then 40 hours, counted from the moment the
      // energy runs out. With 600 seconds of energy the first attack notice comes after 4 * 3600 +
      // 600 = 15000 seconds.
      const float hours = 2.0f * static_cast<float>(i + 1) * static_cast<float>(i + 2);
      MainController::ScheduleNotification(hours * 3600 + energy, "Mechlings are being attacked! Save them?", true);
    }
    return;
  }
  // After a shorter absence neither the stamp nor the colony is touched.
  if (GetTimeSinceLastTick() >= DC_CatchUp::kResumeCatchUp) FastForward(false);
}

int DroidcolonyView::GetNumberOfNotifications() {
  return DC_CatchUp::NumberOfNotifications(Gold(), static_cast<int>(droids->size()), GetTimeUpgradePrice());
}

int DroidcolonyView::GetCollectibleCoins() {
  // The colony is advanced first, so the count includes coins that appeared since the last
  // catch-up.
  FastForward(true);
  return DC_CatchUp::CollectibleCoins(*plainTiles);
}

// ------------------------------------------------------------------------------- [show and hide]

void DroidcolonyView::ShowTutorial(const Ref<GameObject>& overlay, bool on) { SetOn(overlay, on); }

void DroidcolonyView::internalShowView() {
  wasShown = true;
  isShowing = true;
  // Runs before the orientation is set to landscape below, so the camera may still have a portrait
  // shape; the wide form shows the tiles the turned screen will need.
  ShowTilesInView(true);
  DrawFirstRubble();
  InitTiles();
  DisableTutorial(GameName);
  for (const Ref<GameObject>* t : {&tutorialRecharge, &tutorialBuild, &tutorialNotifications}) ShowTutorial(*t, false);
  ShowTutorial(tutorialRecharge, IsTutorialEnabled(kTutorialRecharge));
  SetOn(notificationsButton, false);
  if (GameObject* r = root.Get()) r->SetActive(true);
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = Color32(51, 54, 64);
  s.ambientIntensity = 1;
  s.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  SetOn(guiRoot, true);
  if (GameObject* flag = actionFlag.Get()) {
    flag->SetActive(true);
    const DC_Tile* t = *actionFlagTile;
    // The flag starts fully hidden or fully visible according to its tile; from the next frame
    // UpdateActionFlag fades it from there.
    SetAlphaAll(*flag, !t || t->State().IsFinishedOrCentral() ? 0.0f : 1.0f);
  }
  SetColonyVolume(0);
  // Comes last, after InitTiles, so that tiles changed by the catch-up can have their models
  // refreshed.
  FastForward(true);
}

void DroidcolonyView::internalHideView() {
  for (const Ref<GameObject>* t : {&tutorialRecharge, &tutorialBuild, &tutorialNotifications}) ShowTutorial(*t, false);
  SetOn(actionFlag, false);
  SetOn(actionFlagProgress, false);
  *actionFlagProgressTile = nullptr;
  if (GameObject* r = root.Get()) r->SetActive(false);
  SetOn(guiRoot, false);
  SetOn(buildDroidGUI, false);
  SetOn(buildDroidGUICamera, false);
  Stop(backgroundSoundSource);
  Stop(backgroundAlarmSoundSource);
  SetOn(virusTarget, false);
  // The launch hides every view before the menu shows: the colony saves only when it hides
  // after a showing (at launch it holds what it just read, and a save would write every tile).
  if (!wasShown) return;
  // Cleared here so that a second hide without a showing in between does not save again.
  wasShown = false;
  // Must come before isShowing is cleared, because SaveData stamps the present only while it is
  // set. In the other order the old stamp would stay, and the next catch-up would replay time
  // already played live.
  SaveData();
  isShowing = false;
}

// ------------------------------------------------------------------------------- [frame]

bool DroidcolonyView::IsBuildDroidGUIOpen() const { return IsOn(buildDroidGUI); }

void DroidcolonyView::internalUpdate() {
  Camera* camera = mainCamera.Get();
  // The camera can still move later in the frame through a pan or FollowTarget, so these planes
  // describe where it stood at the start of the frame.
  if (camera) *mainCameraFrustumPlanes = GeometryUtility::CalculateFrustumPlanes(*camera);
  // The back key leaves through the quit forwarder, which saves the colony and goes to the menu.
  if (Input::TakeKeyDown(KeyCode::Escape)) {
    if (MainController* c = Controller()) UiMethods::Call(c->gameObject(), "MainController", "Droidcolony_OnQuit", {});
    return;
  }
  SetOn(notificationsButton, false);
  UpdateActionFlag();
  UpdateVirusTarget();
  const bool panelOpen = IsBuildDroidGUIOpen();
  if (!panelOpen) {
    // Volume and time scale are put back every frame while the panel is closed, so whatever was
    // set while it was open ends on the next frame, however it was closed.
    SetColonyVolume(0);
    Time::SetTimeScale(1);
  }
  const float dt = Time::deltaTime();
  availableEnergy = DC_CatchUp::Drain(availableEnergy, dt);
  // The colony's cards and warning wait while the workshop shows its droid where they stand.
  ShowTutorial(tutorialBuild, IsTutorialEnabled(kTutorialBuild) && !IsTutorialEnabled(kTutorialRecharge) &&
                                  !IsOn(tutorialNotifications) && Gold() > 1 && !panelOpen);
  if (Text* gold = availableDataLabel.Get()) {
    // Each frame closes part of the gap to white, about 6.7 percent at 60 frames per second, so a
    // tint on the label fades out by itself. Unscaled time keeps the fade going when the time
    // scale is lowered.
    const float t = 4 * Time::unscaledDeltaTime();
    const Color c = gold->color;
    gold->color = Color(Lerp(c.r, 1.0f, t), Lerp(c.g, 1.0f, t), Lerp(c.b, 1.0f, t), Lerp(c.a, 1.0f, t));
  }
  SetOn(outOfEnergyFX, availableEnergy <= 0 && !panelOpen);
  // Follows the drain, so charging works against the loss of the same frame, and comes before the
  // sound check below, so the alarm can end on the first frame that has energy again.
  if (isRecharging) availableEnergy = DC_CatchUp::Recharge(availableEnergy, dt, baseEnergyTime);
  UpdateDisplay();
  UpdateTiles();
  if (availableEnergy <= 0) {
    // The playing music serves as the sign that the alarm has not begun. The swap therefore
    // happens once, when the energy runs out, and not on every frame without energy.
    if (IsPlaying(backgroundSoundSource)) {
      Stop(backgroundSoundSource);
      PlayOnce(backgroundAlarmSoundSource);
    }
  } else if (!IsPlaying(backgroundSoundSource)) {
    PlayOnce(backgroundSoundSource);
    Stop(backgroundAlarmSoundSource);
  }
  if (panelOpen) {
    // The open panel skips HandleInput, so a pan or a blocked gesture would otherwise survive
    // until the panel closes.
    isDragStarted = false;
    ignoreDrag = false;
    canActionFlagBePlaced = true;
    if (GameObject* turntable = buildDroidGUIDroidNode.Get())
      turntable->transform().SetLocalRotation(turntable->transform().localRotation() *
                                              Euler(0, 100 * Time::unscaledDeltaTime(), 0));
    ShowTilesInView();
    return;
  }
  SpawnViruses();
  HandleInput();
  // Follows HandleInput so that a press on the map, which clears the target, stops the camera in
  // the same frame.
  FollowTarget();
  // Comes after everything that moves the camera, so tiles at the edge switch with the view and
  // not a frame late.
  ShowTilesInView();
}

// Turns the eight corners of the camera's view volume into world positions, lets CellsInView find
// the block of cells they cover, and switches tiles where this block differs from the one shown
// before. Without a camera the whole window is shown.
void DroidcolonyView::ShowTilesInView(bool widen) {
  DC_TileQueries::Grid<DC_Tile>* grid = tileMap->get();
  if (!grid) return;
  DC_TileQueries::CellRange want = DC_TileQueries::WholeWindow();
  if (Camera* camera = mainCamera.Get()) {
    const Matrix4 toWorld = glm::inverse(camera->renderViewProjectionMatrix());
    float stretch = 1;
    if (widen) {
      const float a = camera->aspect();
      // Widens the view to what it would be with the longer side across. An aspect of 0.5 gives 2
      // / 0.5 = 4, the width of an aspect of 2; an aspect of 2 gives 2 / 2 = 1, no change.
      stretch = a > 0 ? std::max(a, 1 / a) / a : 1;
    }
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the side on x, y and z, so the loop visits every corner
      // once: i = 5, binary 101, is right, bottom, far.
      const Vector4 clip((i & 1 ? 1.0f : -1.0f) * stretch, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
      const Vector4 p = toWorld * clip;
      // The inverse projection gives homogeneous coordinates; dividing by w turns them into a
      // world position.
      corners[static_cast<size_t>(i)] = Vector3(p) / p.w;
    }
    want = DC_TileQueries::Intersect(DC_TileQueries::CellsInView(corners, kShownLow, kShownHigh, kShownMargin),
                                     DC_TileQueries::WholeWindow());
  }
  const DC_TileQueries::CellRange had = ShownCells();
  // The has_value test keeps the first call from returning early: before it nothing has been
  // switched, even if ShownCells reports the same block.
  if (shownCells->has_value() && want == had) return;
  // Only the cells that change side are touched: those of the block spanning both.
  const DC_TileQueries::CellRange span = DC_TileQueries::Span(had, want);
  for (int x = span.x0; x <= span.x1; ++x)
    for (int z = span.z0; z <= span.z1; ++z) {
      const bool on = want.Contains(x, z);
      // If x 2 to 6 was shown and x 4 to 8 is wanted in the same rows, columns 2 and 3 go off, 7
      // and 8 go on, and 4 to 6 are left alone.
      if (on == had.Contains(x, z)) continue;
      DC_Tile* tile = grid->Get(x, z);
      if (!tile) continue;
      tile->GetRootNode().gameObject().SetActive(on);
      // Called after the node is switched on, so the tile is already active when it reacts.
      if (on) tile->OnShown();
    }
  *shownCells = want;
}

void DroidcolonyView::UpdateDisplay() {
  const int count = static_cast<int>(droids->size());
  const int gold = Gold();
  const bool canBuild = count < DC_CatchUp::kMaxDroids;
  if (Button* b = buildDroidButton.Get()) {
    SetOn(Ref<GameObject>(&b->gameObject()), canBuild);
    // The next droid costs one gold more than the number of droids owned: with 2 droids the button
    // needs 3 gold.
    b->interactable = canBuild && gold >= count + 1;
  }
  SetOn(buildDroidButtonBuild, canBuild);
  if (Image* bg = buildDroidButtonBackground.Get()) bg->SetEnabled(canBuild);
  DC_Droid* selected = GetSelectedDroid();
  SetOn(recolourButton, selected && selected->IsAlive());
  const int price = GetTimeUpgradePrice();
  if (Text* t = upgradeTimePriceLabel.Get()) t->SetText(std::to_string(price));
  if (Button* b = upgradeTimeButton.Get()) b->interactable = gold >= price;
  // The limit is written out in this text and not taken from kMaxDroids, so changing the limit
  // means changing both.
  if (Text* t = droidsLabel.Get()) t->SetText(std::to_string(count) + "/9");
  if (Text* t = availableDataLabel.Get()) t->SetText(std::to_string(gold));
  if (Image* silver = availableDataProgress.Get()) {
    MainController* c = Controller();
    const int s = c ? MainController::GetSilverCollected(c->coinsCollected) : 0;
    // The bar shows the part of a gold piece gathered so far: 45 silver fills it to 0.45.
    silver->fillAmount = std::min(1.0f, static_cast<float>(s) / 100.0f);
  }
  if (Text* t = availableEnergyLabel.Get()) t->SetText(DC_CatchUp::ClockText(availableEnergy));
  if (GameObject* bar = energyBar.Get())
    bar->transform().SetLocalScale(Vector3(baseEnergyTime > 0 ? availableEnergy / static_cast<float>(baseEnergyTime) : 0, 1, 1));
}

void DroidcolonyView::FollowTarget() {
  GameObject* target = locateObjectTransform.Get();
  Camera* camera = mainCamera.Get();
  if (!target || !camera) return;
  const Vector3 goal = target->transform().position() + Vector3(kFollowOffsetX, kFollowOffsetY, kFollowOffsetZ);
  const Vector3 p = camera->transform().position();
  // The clamp keeps a long frame from overshooting: 0.3 seconds would give 1.2, so the camera
  // lands exactly on the goal instead of passing it.
  const float t = std::clamp(4 * Time::deltaTime(), 0.0f, 1.0f);
  camera->transform().SetPosition(p + (goal - p) * t);
}

// ------------------------------------------------------------------------------- [input]

void DroidcolonyView::CancelPlanting() {
  *actionFlagProgressTile = nullptr;
  // The next press must be held from zero again before planting can start. The marker object
  // itself is hidden by UpdateActionFlag once no tile is being planted.
  timeSinceTouchStart = 0;
  Stop(flagProgressAudioSource);
}

// Limits the camera in its parent's space and only on x and z; the height is left as it is.
void DroidcolonyView::ClampCamera() {
  Camera* camera = mainCamera.Get();
  if (!camera) return;
  Vector3 p = camera->transform().localPosition();
  p.x = std::clamp(p.x, kPanMinX, kPanMaxX);
  p.z = std::clamp(p.z, kPanMinZ, kPanMaxZ);
  camera->transform().SetLocalPosition(p);
}

void DroidcolonyView::HandleInput() {
  if (Input::touchCount() == 2) HandlePinch();
  else HandlePointer();
}

void DroidcolonyView::HandlePinch() {
  const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  // Subtracting each finger's movement gives the distance in the previous frame. Fingers moving
  // from 200 to 300 apart give -100 times the zoom speed, so the orthographic size shrinks and the
  // view zooms in.
  const float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
  const float current = glm::length(a.position - b.position);
  if (Camera* camera = mainCamera.Get())
    camera->orthographicSize = std::clamp(camera->orthographicSize + (previous - current) * orthoZoomSpeed, kOrthoMin, kOrthoMax);
  locateObjectTransform = nullptr;
  // Resetting both positions keeps the view from jumping when one finger is lifted and the other
  // carries on as a pointer.
  startMousePosition = lastMousePosition = Input::mousePosition();
  isDragStarted = false;
  ignoreDrag = false;
}

void DroidcolonyView::HandlePointer() {
  const Vector3 pointer = Input::mousePosition();
  // A gesture that began on a control stays the control's, even when the control is gone by
  // its release (a workshop button that closes the panel must not tap the map beneath it).
  if (Input::GetMouseButtonDown(0)) pressBeganOverUI = MainController::IsPointerOverUIObject();
  // On the press frame the direct test decides. Afterwards the stored answer also counts, and it
  // stays until the next press, so the release frame is covered too.
  const bool overUI = MainController::IsPointerOverUIObject() || (pressBeganOverUI && !Input::GetMouseButtonDown(0));
  const bool pressed = Input::GetMouseButtonDown(0), released = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
  // At least 1, because both are divisors in the pan.
  const float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));

  // 1. A press begins a gesture on the map, or one that is the UI's.
  if (pressed) {
    if (!overUI) {
      locateObjectTransform = nullptr;
      startMousePosition = lastMousePosition = pointer;
      ignoreDrag = false;
    } else {
      ignoreDrag = true;
    }
  }
  // 2. The pan.
  Camera* camera = mainCamera.Get();
  // A pan begins in step 7, after this block, so its first movement comes a frame later.
  // lastMousePosition still holds the press point then, so the distance covered before the pan
  // started is made up and not lost.
  if (isDragStarted && camera) {
    const Vector3 drag((pointer.x - lastMousePosition.x) / w, 0, (pointer.y - lastMousePosition.y) / h);
    // The drag is a share of the screen, so half a screen width moves the camera 5 units at any
    // zoom. The turn by -45 degrees carries screen directions over to the ground plane.
    camera->transform().SetPosition(camera->transform().position() + Euler(0, -45, 0) * (drag * 10.0f));
    lastMousePosition = pointer;
    ClampCamera();
  }
  // 3. Nothing on the map for the UI, an idle button, a pan or a recharge.
  if (overUI || !(held || pressed || released) || isDragStarted || isRecharging) {
    CancelPlanting();
  } else if (camera) {
    // 4. What the pointer points at.
    RaycastHit hit;
    // Only the Default layer is hit, and the tile is looked up from the hit point rather than from
    // the object hit.
    if (Physics::Raycast(camera->ScreenPointToRay(pointer), hit, Physics::kInfinity, 1 << gameObject().world().NameToLayer("Default"))) {
      DC_Tile* tile = GetChipAt(hit.point.x, hit.point.z);
      DC_Tile* planting = *actionFlagProgressTile;
      Renderer* bar = actionFlagProgressBar.Get();
      // The bar runs from 0 to -0.5 at 0.5 a second, so -0.1 is reached after 0.2 seconds. From
      // then on the press counts as planting, and neither pickups nor agents under the pointer
      // react to it.
      const bool holding = planting && bar && bar->material() && bar->material()->mainTextureOffset().y <= -0.1f && held;
      bool collected = false;
      // 5. Collecting: a vial before coins.
      if (tile && !holding) {
        if (tile->GetColorPickupID() > 0) {
          // Set as soon as the pointer is over the vial, not only on release, so holding there
          // cannot start planting. Step 9 allows planting again. Coins below work the same way.
          canActionFlagBePlaced = false;
          collected = true;
          if (released) {
            const int id = tile->GetColorPickupID();
            SetColorCount(id, GetColorCount(id) + 1);
            PlayOnce(colorPickupAudioSource);
            tile->SetColorPickupID(0);
            ignoreDrag = true;
            if (GameObject* t = takeColorFXTemplate.Get()) {
              const Vector3 at(static_cast<float>(tile->GetPositionX()) - 0.5f, 1, static_cast<float>(tile->GetPositionZ()) + 0.5f);
              gameObject().world().Destroy(gameObject().world().Instantiate(*t, at, IdentityQuat()), 2);
            }
            for (const Ref<Image>& img : buildDroidButtonSprite)
              if (Image* i = img.Get(); i && !colorVariations.empty())
                i->color = colorVariations[static_cast<size_t>(Random::Range(0, static_cast<int>(colorVariations.size())))];
            if (Animator* a = buildDroidButtonAnimator.Get()) a->Play("Play");
          }
        } else if (DC_ColonyRules::CoinCount(tile->GetCoins()) > 0) {
          canActionFlagBePlaced = false;
          collected = true;
          if (released) {
            MainController* c = Controller();
            const int before = Gold();
            if (c) c->GiveCoins(DC_ColonyRules::CoinCount(tile->GetCoins()));
            // The purse is compared before and after to tell whether this pickup completed a gold
            // piece, which gets its own sound and animation; otherwise the plain pickup sound
            // plays.
            if (Gold() > before) {
              PlayOnce(gainGoldSoundSource);
              if (Animator* a = gainGoldAnimator.Get()) a->Play("BombRechargePlay");
            } else {
              PlayOnce(collectDataSoundSource);
            }
            // Cleared only after the coins were paid out, because the amount is read from the
            // tile.
            tile->SetCoins(0);
            ignoreDrag = true;
            if (GameObject* t = takeCoinTemplate.Get()) {
              const Vector3 at(static_cast<float>(tile->GetPositionX()) - 0.5f, 1, static_cast<float>(tile->GetPositionZ()) + 0.5f);
              gameObject().world().Destroy(gameObject().world().Instantiate(*t, at, IdentityQuat()), 2);
            }
          }
        }
      }
      // 6. Tapping agents, with energy only.
      if (!collected && !holding && availableEnergy > 0) {
        DC_AI* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (auto* list : {&*viruses, &*droids})
          for (const Ref<GameObject>& g : *list)
            if (DC_AI* ai = g.Get() ? g->GetComponent<DC_AI>() : nullptr) {
              const float d = glm::length(ai->transform().position() - hit.point);
              // Viruses are searched first and the comparison is strict, so at equal distance the
              // virus wins over the droid.
              if (d < best) {
                best = d;
                nearest = ai;
              }
            }
        // The nearest agent counts as tapped only within one unit of the hit point, and only on
        // release, so a press that becomes a pan selects nothing.
        if (nearest && best <= 1 && released) {
          canActionFlagBePlaced = false;
          if (auto* virus = dynamic_cast<DC_Virus*>(nearest)) {
            ignoreDrag = true;
            PlayOnce(targetVirusAudioSource);
            DC_Droid* sent = GetSelectedDroid();
            // The selected droid is sent if there is one, whatever it is doing; only without a
            // selection is a free droid looked for. If none is free, the tap just plays its sound.
            if (!sent) sent = GetClosestIdleDroid(virus->transform().position());
            if (sent) {
              SetSelectedDroid(sent);
              sent->SetEnemy(virus);
            }
          } else if (auto* droid = dynamic_cast<DC_Droid*>(nearest); droid && droid != GetSelectedDroid()) {
            PlayOnce(onSelectDroidSoundSource);
            SetSelectedDroid(droid);
            ignoreDrag = true;
            if (DC_Tile* site = droid->GetDigsiteLocation()) SetActionFlagTile(site);
            CancelPlanting();
            SetOn(actionFlagProgress, false);
            if (Renderer* r = actionFlagProgressBar.Get(); r && r->material()) r->material()->SetMainTextureOffset(Vector2(0, 0));
          }
        }
      }
      // 7. A move far enough turns the press into a pan.
      if (held && glm::length(pointer - startMousePosition) >= 0.05f * h && !ignoreDrag) {
        isDragStarted = true;
        canActionFlagBePlaced = false;
        CancelPlanting();
        SetOn(actionFlagProgress, false);
      }
      // 8. Planting.
      if (canActionFlagBePlaced && held) {
        timeSinceTouchStart += Time::deltaTime();
        // The 0.1 second wait keeps quick taps from starting the marker. The current flag tile and
        // finished or central tiles are refused, and a planting already under way keeps its tile.
        if (timeSinceTouchStart > 0.1f && tile && tile != GetActionFlagTile() && !tile->State().IsFinishedOrCentral() &&
            !*actionFlagProgressTile) {
          *actionFlagProgressTile = tile;
          SetOn(actionFlagProgress, true);
          if (bar && bar->material()) bar->material()->SetMainTextureOffset(Vector2(0, 0));
          PlayOnce(flagProgressAudioSource);
        }
      } else {
        CancelPlanting();
      }
    }
  }
  // 9.
  if (released) {
    // Reset last, so the steps above still see on the release frame how the gesture began.
    isDragStarted = false;
    ignoreDrag = false;
    canActionFlagBePlaced = true;
  }
}

// ------------------------------------------------------------------------------- [markers]

void DroidcolonyView::UpdateActionFlag() {
  const float dt = Time::deltaTime();
  if (DC_Droid* d = GetSelectedDroid())
    if (DC_Tile* site = d->GetDigsiteLocation()) SetActionFlagTile(site);
  DC_Tile* flagTile = GetActionFlagTile();
  if (GameObject* flag = actionFlag.Get()) {
    // While a new tile is being planted the old flag fades out and the progress marker takes its
    // place.
    bool hide = !flagTile || flagTile->State().IsFinishedOrCentral() || *actionFlagProgressTile != nullptr;
    if (flagTile) {
      flag->transform().SetPosition(flagTile->GetRootNode().position());
      const float fx = static_cast<float>(flagTile->GetPositionX()), fz = static_cast<float>(flagTile->GetPositionZ());
      for (auto* list : {&*droids, &*viruses})
        for (const Ref<GameObject>& g : *list)
          if (GameObject* a = g.Get()) {
            const Vector3 p = a->transform().position();
            // An agent within half a tile on both axes hides the flag, so the two do not overlap:
            // with the flag at x = 3, an agent at 3.4 counts and one at 3.6 does not.
            if (std::fabs(p.x - fx) <= 0.5f && std::fabs(p.z - fz) <= 0.5f) hide = true;
          }
    }
    // The alpha is read back from the material, so the fade needs no field of its own and can turn
    // round at any point.
    const float alpha = Lerp(AlphaOf(*flag), hide ? 0.0f : 1.0f, 4 * dt);
    if (hide && alpha <= 0.01f) {
      if (flag->activeSelf()) flag->SetActive(false);
    } else {
      if (!flag->activeSelf()) flag->SetActive(true);
      // The fade only approaches its goal, so above 0.99 the flag is set to fully opaque once and
      // then left alone, as below 0.01 it is switched off.
      if (alpha <= 0.99f) SetAlphaAll(*flag, alpha);
      else if (AlphaOf(*flag) < 1) SetAlphaAll(*flag, 1);
    }
  }
  DC_Tile* planting = *actionFlagProgressTile;
  SetOn(actionFlagProgress, planting != nullptr);
  if (!planting) return;
  Camera* camera = mainCamera.Get();
  if (GameObject* marker = actionFlagProgress.Get()) {
    marker->transform().SetPosition(planting->GetRootNode().position());
    // The marker grows with the view so that it stays readable when zoomed out: an orthographic
    // size of 2 gives scale 1, a size of 6 gives 3.
    const float s = camera ? (camera->orthographicSize - 2) * 0.5f + 1 : 1;
    marker->transform().SetLocalScale(Vector3(s, s, s));
  }
  Renderer* bar = actionFlagProgressBar.Get();
  if (!bar || !bar->material()) return;
  Vector2 offset = bar->material()->mainTextureOffset();
  // At 0.5 a second the bar needs one second to reach -0.5. Until then the function returns below,
  // and a cancelled press in HandlePointer ends the planting first.
  offset.y = std::max(-0.5f, offset.y - 0.5f * dt);
  bar->material()->SetMainTextureOffset(offset);
  if (offset.y > -0.5f) return;
  if (DC_Droid* d = GetSelectedDroid()) {
    // The droid must get the site as well as the flag: the start of this function copies the
    // selected droid's site to the flag every frame and would undo the planting on the next one.
    d->SetDigsiteLocation(planting);
    // Drops the droid's target so the new site takes over; UpdateVirusTarget, which runs next,
    // then hides the target marker.
    d->SetEnemy(nullptr);
  }
  SetActionFlagTile(planting);
  *actionFlagProgressTile = nullptr;
  timeSinceTouchStart = 0;
  Stop(flagProgressAudioSource);
  PlayOnce(setActionFlagSoundSource);
  SetOn(actionFlagProgress, false);
}

void DroidcolonyView::UpdateVirusTarget() {
  DC_Droid* d = GetSelectedDroid();
  DC_AI* enemy = d ? d->GetEnemy() : nullptr;
  const bool on = enemy && enemy->IsAlive();
  SetOn(virusTarget, on);
  if (on)
    if (GameObject* m = virusTarget.Get()) m->transform().SetPosition(enemy->transform().position());
}

// Droids that are idle, walking to a site or digging count as free; those fighting, healing or in
// an unknown state are passed over. Returns null when nobody is free.
DC_Droid* DroidcolonyView::GetClosestIdleDroid(const Vector3& point) const {
  DC_Droid* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<GameObject>& g : *droids) {
    DC_Droid* d = g.Get() ? g->GetComponent<DC_Droid>() : nullptr;
    if (!d || !d->IsAlive()) continue;
    const std::string s = AIStateOf(*d);
    if (s != "Idle" && s != "TravelToDigsite" && s != "Dig") continue;
    const float dist = glm::length(d->transform().position() - point);
    if (dist < bestDistance) {
      bestDistance = dist;
      best = d;
    }
  }
  return best;
}

// ------------------------------------------------------------------------------- [buttons]

void DroidcolonyView::OnLocateNextDroid() {
  isDragStarted = false;
  ignoreDrag = false;
  canActionFlagBePlaced = true;
  if (droids->empty()) return;
  PlayOnce(clickSoundSource);
  // Steps through the droids in a circle: with three it goes 0, 1, 2, 0. The comparison also
  // brings back an index left too high after droids were lost, such as 5 with two remaining.
  locateObjectID = locateObjectID + 1 >= static_cast<int>(droids->size()) ? 0 : locateObjectID + 1;
  locateObjectTransform = (*droids)[static_cast<size_t>(locateObjectID)].Get();
}

void DroidcolonyView::OnNotifyMe() {
  // With the tutorial disabled, OnRechargeEnd no longer brings the card back.
  DisableTutorial(kTutorialNotifications);
  ShowTutorial(tutorialNotifications, false);
  SetOn(notificationsButton, false);
}

}  // namespace tf
