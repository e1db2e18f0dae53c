// After the scene fields:
// [SECTION] rules
// [SECTION] hooks
// [SECTION] states
// [SECTION] play
// [SECTION] road and traffic
#include "games/lanedash/LanedashView.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/lanedash/LD_RunRules.h"
#include "shell/controller/MainController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tf {

TF_REGISTER_COMPONENT(LanedashView);

namespace {

constexpr const char* kRowClip = "Idle";
constexpr float kRowClipSpeed = 0.9f;
// The order is buses, cars, trucks and must match the kinds array in SpawnRow, which pairs the two
// by index.
constexpr const char* kRowSlotRoots[] = {"RowMovement/BusesRoot", "RowMovement/CarsRoot", "RowMovement/TrucksRoot"};
constexpr float kLaughDelay = 0.5f;
constexpr float kAmbientIntensity = 0.75f;
constexpr Color kAmbientColor{191 / 255.0f, 229 / 255.0f, 233 / 255.0f, 1};
constexpr Color kFogColor{198 / 255.0f, 237 / 255.0f, 249 / 255.0f, 1};
constexpr float kFogDensity = 0.015f;

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

void SetLocalX(GameObject* g, float x) {
  if (!g) return;
  Vector3 p = g->transform().localPosition();
  p.x = x;
  g->transform().SetLocalPosition(p);
}

void SetLocalZ(GameObject* g, float z) {
  if (!g) return;
  Vector3 p = g->transform().localPosition();
  p.z = z;
  g->transform().SetLocalPosition(p);
}

// Starts the source only while it is active and enabled; a missing source is skipped quietly, as
// in Stop.
void Play(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled()) a->Play();
}

void Stop(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get()) a->Stop();
}

// A row needs its "Idle" clip and the node that clip moves; a broken template fails the game at
// launch rather than spawning rows that never finish.
void CheckRowTemplate(const GameObject* row, size_t index) {
  const std::string where = "trafficTemplate[" + std::to_string(index) + "]";
  if (!row) throw std::runtime_error(where + " is missing");
  const Animation* a = row->GetComponent<Animation>();
  // The const_cast is there just to call GetState on a const template; the state is looked up and
  // not changed.
  if (!a || !const_cast<Animation*>(a)->GetState(kRowClip))
    throw std::runtime_error(where + " has no \"" + kRowClip + "\" clip");
  if (!row->transform().Find("RowMovement")) throw std::runtime_error(where + " has no \"RowMovement\" node");
}

// Used by internalInit for fields the run cannot do without. The name goes into the message so
// that a broken scene tells which field to fill.
template <typename T>
void Need(const Ref<T>& field, const char* name) {
  if (!field.Get()) throw std::runtime_error(std::string("LanedashView: the scene field ") + name + " is missing");
}

}  // namespace

LanedashView::LanedashView() : GameBaseView("Lanedash", "LD") {}

LanedashView* LanedashView::Of(MainController* controller) {
  // The cast gives null when the controller's Lanedash state holds a view of another type, so
  // callers need a single null test.
  return controller ? dynamic_cast<LanedashView*>(controller->GetGameView(MainController::State::Lanedash)) : nullptr;
}

void LanedashView::Fields(FieldTable<LanedashView>& t) {
  t.Base<GameBaseView>();
  t.Add("trafficTemplate", &LanedashView::trafficTemplate);
  t.Add("carTemplate", &LanedashView::carTemplate);
  t.Add("busTemplate", &LanedashView::busTemplate);
  t.Add("truckTemplate", &LanedashView::truckTemplate);
  t.Add("highwayTemplate", &LanedashView::highwayTemplate);
  t.Add("highwayRoot", &LanedashView::highwayRoot);
  t.Add("trafficRoot", &LanedashView::trafficRoot);
  t.Add("mainCameraNode", &LanedashView::mainCameraNode);
  t.Add("mainCameraTarget", &LanedashView::mainCameraTarget);
  t.Add("mainCameraAnimator", &LanedashView::mainCameraAnimator);
  t.Add("wheelchairGO", &LanedashView::wheelchairGO);
  t.Add("wheelchairAnimator", &LanedashView::wheelchairAnimator);
  t.Add("hospitalGO", &LanedashView::hospitalGO);
  t.Add("finishLineGO", &LanedashView::finishLineGO);
  t.Add("directionalLight", &LanedashView::directionalLight);
  t.Add("background", &LanedashView::background);
  t.Add("backgroundOpacityNode", &LanedashView::backgroundOpacityNode);
  t.Add("wheelchairAudioSource", &LanedashView::wheelchairAudioSource);
  t.Add("wheelchairTurnAudioSource", &LanedashView::wheelchairTurnAudioSource);
  t.Add("madLaughAudioSource", &LanedashView::madLaughAudioSource);
  t.Add("madLaughSounds", &LanedashView::madLaughSounds);
  t.Add("carCrashAudioSource", &LanedashView::carCrashAudioSource);
  t.Add("ambulanceAudioSource", &LanedashView::ambulanceAudioSource);
  t.Add("trafficAudioSource", &LanedashView::trafficAudioSource);
}

// [SECTION] rules

float LanedashView::GetRequiredLevelScore(int lvl) { return LD_RunRules::RequiredLevelScore(lvl); }

// Called by passing cars and by the delayed start of the intro. It stays silent without a source
// or clips, and the empty test also protects the random index.
void LanedashView::PlayMadLaughSound() {
  AudioSource* source = madLaughAudioSource.Get();
  if (!source || madLaughSounds.empty()) return;
  const std::string& name = madLaughSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(madLaughSounds.size())))];
  SharedFunctions::PlayOneShot(*source, AudioSystem::Of(gameObject().world()).Clip(name), 1.0f);
}

// [SECTION] hooks

void LanedashView::internalInit() {
  // The fields checked here must exist before a run; the remaining object references are tested
  // for null where they are used.
  Need(highwayTemplate, "highwayTemplate");
  Need(highwayRoot, "highwayRoot");
  Need(trafficRoot, "trafficRoot");
  Need(wheelchairGO, "wheelchairGO");
  Need(mainCameraNode, "mainCameraNode");
  Need(mainCameraAnimator, "mainCameraAnimator");
  if (trafficTemplate.empty()) throw std::runtime_error("LanedashView: the scene field trafficTemplate is empty");
  for (size_t i = 0; i < trafficTemplate.size(); ++i) CheckRowTemplate(trafficTemplate[i].Get(), i);
  highwayArray.clear();
}

void LanedashView::internalShowView() {
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  Reset();
  if (AudioSource* traffic = trafficAudioSource.Get()) {
    // The volume starts at 0 before playback begins, and internalUpdateState then raises it, so
    // the traffic noise fades in.
    traffic->SetVolume(0);
    Play(trafficAudioSource);
  }
  // The road and the wheelchair are not switched on here; EnterIntro does that once the old road
  // has been dropped.
  SetOn(hospitalGO, true);
  SetOn(finishLineGO, true);
  SetOn(mainCameraNode, true);
  SetOn(directionalLight, true);
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = kAmbientColor;
  s.ambientIntensity = kAmbientIntensity;
  s.fogEnabled = true;
  s.fogColor = kFogColor;
  s.fogDensity = kFogDensity;
  LookAtTarget();
  DisableTutorial(GameName);
  // None is a waiting state: internalUpdate moves on to Intro when the controller's transition is
  // over.
  EnterStateWithoutCounter(State::None);
}

void LanedashView::internalHideView() {
  GameBaseView::internalHideView();
  SetOn(wheelchairGO, false);
  SetOn(hospitalGO, false);
  SetOn(highwayRoot, false);
  SetOn(mainCameraNode, false);
  SetOn(directionalLight, false);
  SetOn(finishLineGO, false);
  // The sources are stopped one by one, since they may sit on objects that the lines above leave
  // switched on. The road segments and rows stay in their lists until EnterIntro drops them.
  for (const Ref<AudioSource>* s : {&wheelchairAudioSource, &wheelchairTurnAudioSource, &madLaughAudioSource,
                                    &carCrashAudioSource, &ambulanceAudioSource, &trafficAudioSource})
    Stop(*s);
}

void LanedashView::internalUpdate() {
  GameBaseView::internalUpdate();
  // The node's local x works as an opacity control with its sign turned: x of -0.4 gives alpha
  // 0.4, and any x of 0 or more gives 0.
  if (Renderer* r = background.Get())
    if (GameObject* node = backgroundOpacityNode.Get())
      SharedFunctions::SetAlpha(*r, std::clamp(-node->transform().localPosition().x, 0.0f, 1.0f));
  LookAtTarget();
  // The camera rig follows the lane number, not the wheelchair, and a little more slowly: a change
  // of one lane, 2 units, takes about 0.20 s against 0.18 s for the chair.
  if (GameObject* rig = mainCameraNode.Get())
    SetLocalZ(rig, LD_RunRules::MoveTowards(rig->transform().localPosition().z, LD_RunRules::LaneZ(wheelchairPosition),
                                            LD_RunRules::kCameraSideSpeed * Time::deltaTime()));
  // A missing controller counts as a finished transition, so the view does not wait forever.
  if (state == State::None) {
    MainController* c = controller();
    if (!c || !c->IsInTransition()) EnterState(State::Intro);
  }
  if (state == State::InGame)
    if (MainController* c = controller(); c && c->sharedGUI)
      if (ScoreCounterGUI* bar = c->sharedGUI->scoreCounter.Get()) bar->Update(playDistance);
}

void LanedashView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro: EnterIntro(); break;
    case State::InGame: EnterInGame(); break;
    case State::EndGame: EnterEndGame(); break;
    default: break;
  }
}

void LanedashView::internalUpdateState() {
  // Each update closes part of the gap to the target, about 4% at a frame time of 0.02 s. The
  // clamp keeps a frame longer than 0.5 s from overshooting. In EndGame the target is 0, so the
  // noise fades out after the run.
  if (AudioSource* traffic = trafficAudioSource.Get()) {
    const float target = state == State::EndGame ? 0.0f : 1.0f;
    const float v = traffic->volume();
    traffic->SetVolume(v + (target - v) * std::clamp(2.0f * Time::deltaTime(), 0.0f, 1.0f));
  }
  switch (state) {
    case State::Intro: {
      // The camera's animator decides when play begins: reaching "InGame_Idle" ends the intro.
      // Renaming that state in the graph would leave the game in Intro.
      if (Animator* camera = mainCameraAnimator.Get(); camera && camera->GetCurrentAnimatorStateInfo(0).IsName("InGame_Idle"))
        EnterState(State::InGame);
      // During the intro this lays the road and runs the traffic but does not scroll, because
      // HighwayPass moves the root in InGame alone.
      HighwayPass();
      break;
    }
    case State::InGame: UpdateInGame(); break;
    default: break;
  }
}

// [SECTION] states

void LanedashView::Reset() {
  // With the mark at -40 the first segment lands at 0. Reset does not remove segments already
  // made, so a caller starting a new road must call DestroyRoad as well, or old and new pieces
  // would overlap.
  lastHighwayPosition = LD_RunRules::kFirstSegmentMark;
  wheelchairPosition = 0;
  playDistance = 0;
  lastCoinDistance = 0;
  coinBonus = 1;
  mouseTrackingEnabled = false;
  // The road root returns to the origin together with playDistance, which keeps the distance equal
  // to minus the root's x during the run.
  for (const Ref<GameObject>* o : {&highwayRoot, &hospitalGO, &wheelchairGO})
    if (GameObject* g = o->Get()) g->transform().SetLocalPosition(Vector3(0));
}

void LanedashView::EnterIntro() {
  // A run left without reaching EndGame (the view hidden mid-run) must not leave its road or a
  // row mid-way down the road behind for the next one.
  DestroyRoad();
  Reset();
  SetOn(hospitalGO, true);
  SetOn(highwayRoot, true);
  SetOn(wheelchairGO, true);
  // Both graphs restart at the beginning of "Intro", and Update(0) evaluates them without
  // advancing time. On a replay the camera may still be in "InGame_Idle", which
  // internalUpdateState would take for the end of the intro.
  for (Animator* a : {wheelchairAnimator.Get(), mainCameraAnimator.Get()}) {
    if (!a) continue;
    a->Play("Intro", 0, 0.0f);
    a->Update(0);
  }
  // One unit of scrolling is one unit of distance, so the line's x is the required score itself:
  // 55 at level 1.
  if (GameObject* finish = finishLineGO.Get())
    finish->transform().SetLocalPosition(Vector3(GetRequiredLevelScore(level), 0, 0));
  LookAtTarget();
  Play(wheelchairAudioSource);
  if (MainController* c = controller()) {
    // The view is passed as a parameter because parameters are kept in the coroutine's frame. A
    // captured this would live in the lambda object, which is gone by the time the wait ends.
    c->StartCoroutine([](LanedashView* view) -> Task {
      co_await WaitForSeconds{kLaughDelay};
      view->PlayMadLaughSound();
    }(this));
  }
}

void LanedashView::EnterInGame() {
  lastCoinDistance = 0;
  coinBonus = 1;
  // The bar gets the level's target here, and internalUpdate then feeds it the distance while the
  // state is InGame.
  if (MainController* c = controller(); c && c->sharedGUI)
    if (ScoreCounterGUI* bar = c->sharedGUI->scoreCounter.Get()) bar->ShowView(GetRequiredLevelScore(level));
}

void LanedashView::EnterEndGame() {
  // OnLevelFinish comes first and gives the level before and after the run. What follows uses the
  // level before, so the score is measured against the distance that was actually asked for, even
  // if the level has gone up.
  const auto [before, after] = OnLevelFinish(playDistance, true);
  const float required = GetRequiredLevelScore(before);
  MainController* c = controller();
  SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr;
  if (overlays)
    if (ScoreCounterGUI* bar = overlays->scoreCounter.Get()) bar->HideView();
  // The progress share is capped at 1: 40 units at level 1 give 40 / 55, about 0.73, and a run
  // slightly past the line still gives 1.
  if (overlays)
    if (OnePlayerEndGameGUI* end = overlays->onePlayerEndGame.Get())
      end->ShowView(*this, std::nullopt, before, after, std::min(1.0f, playDistance / required), GetLevelBonusCoins(before),
                    true, nullptr);
  // Reaching EndGame short of the distance means a crash, so the crash and ambulance sounds are
  // left out after a victory.
  if (playDistance < required) {
    Play(carCrashAudioSource);
    Play(ambulanceAudioSource);
  }
  SetOn(wheelchairGO, false);
  SetOn(hospitalGO, false);
  SetOn(highwayRoot, false);
  Stop(wheelchairAudioSource);
  DestroyRoad();
}

// [SECTION] play

void LanedashView::UpdateInGame() {
  // Victory is tested before anything else, so the finishing frame neither pays coins nor scrolls
  // the road further.
  if (IsVictory(playDistance)) {
    EnterState(State::EndGame);
    return;
  }
  if (LD_RunRules::IsCoinDue(playDistance, lastCoinDistance)) {
    // The payment uses the bonus before it grows. With an adjusted factor of 1 the bonus runs 1,
    // 2.4, 3.8, 5.2, which pays 1, 2, 4 and 5 coins.
    lastCoinDistance = playDistance;
    if (MainController* c = controller()) c->GiveCoins(LD_RunRules::CoinPayment(coinBonus));
    coinBonus = LD_RunRules::NextCoinBonus(coinBonus, MainController::GetAdjustedCoins(1.0f));
  }
  // The chair slides before the swipe is read, so a lane chosen in this frame starts to show in
  // the next one.
  if (GameObject* chair = wheelchairGO.Get())
    SetLocalZ(chair, LD_RunRules::MoveTowards(chair->transform().localPosition().z, LD_RunRules::LaneZ(wheelchairPosition),
                                              LD_RunRules::kWheelchairSideSpeed * Time::deltaTime()));
  TrackSwipes();
  HighwayPass();
}

void LanedashView::TrackSwipes() {
  // Tracking begins on the press itself, so a finger already down when play starts does nothing
  // until it is lifted and pressed again.
  if (Input::GetMouseButtonDown(0)) {
    mouseStartPosition = Input::mousePosition();
    mouseTrackingEnabled = true;
  }
  if (!Input::GetMouseButton(0)) {
    mouseTrackingEnabled = false;
    return;
  }
  if (!mouseTrackingEnabled) return;
  const float dx = Input::mousePosition().x - mouseStartPosition.x;
  const LD_RunRules::Swipe s = LD_RunRules::TrackSwipe(wheelchairPosition, dx, static_cast<float>(Screen::width()));
  // With no lane change the start point and the tracking flag stay as they are, so the same press
  // can still go over the threshold later, on either side.
  if (s.turn == LD_RunRules::Turn::None) return;
  wheelchairPosition = s.lane;
  mouseTrackingEnabled = s.tracking;
  if (Animator* a = wheelchairAnimator.Get()) a->SetTrigger(s.turn == LD_RunRules::Turn::Right ? "TurnRight" : "TurnLeft");
  Play(wheelchairTurnAudioSource);
}

// [SECTION] road and traffic

void LanedashView::HighwayPass() {
  // Scrolling comes first, then new segments, then the removal of old ones, then traffic. The
  // later steps depend on the root's new position and on the distance just added.
  GameObject* root = highwayRoot.Get();
  if (!root) return;
  if (state == State::InGame) {
    const float step = LD_RunRules::kRoadSpeed * Time::deltaTime();
    SetLocalX(root, root->transform().localPosition().x - step);
    // The hospital is moved by the same step as the road root, so the two keep their spacing.
    if (GameObject* hospital = hospitalGO.Get()) SetLocalX(hospital, hospital->transform().localPosition().x - step);
    playDistance += step;
  }
  const float rootX = root->transform().localPosition().x;
  if (GameObject* source = highwayTemplate.Get()) {
    for (float x : LD_RunRules::SegmentsToAdd(rootX, lastHighwayPosition)) {
      GameObject* copy = SharedFunctions::AttachTemplate(root->transform(), *source);
      if (!copy) break;
      copy->SetActive(true);
      // The position is local to the root, so a segment moves with the road and needs no update of
      // its own.
      copy->transform().SetLocalPosition(Vector3(x, 0, 0));
      highwayArray.emplace_back(copy);
    }
  }
  // Segments are stored oldest first, so the loop can stop at the first one still near. The
  // segment at 0 goes once the root's x is below -50. References whose object is already gone are
  // removed too.
  while (!highwayArray.empty()) {
    GameObject* oldest = highwayArray.front().Get();
    if (oldest && !LD_RunRules::IsSegmentBehind(rootX, oldest->transform().localPosition().x)) break;
    if (oldest) gameObject().world().Destroy(oldest);
    highwayArray.erase(highwayArray.begin());
  }
  TrafficPass();
}

float LanedashView::RowTime(const Ref<GameObject>& row) {
  GameObject* g = row.Get();
  Animation* a = g ? g->GetComponent<Animation>() : nullptr;
  AnimationState* s = a ? a->GetState(kRowClip) : nullptr;
  // A row whose clip state cannot be found counts as finished, so the schedule replaces it instead
  // of waiting on it.
  return s ? s->normalizedTime() : 1.0f;
}

void LanedashView::TrafficPass() {
  // The plan is made from the rows as they stand before any spawning, and its flags are then
  // carried out in order.
  const LD_RunRules::TrafficStep step = LD_RunRules::PlanTraffic(trafficTile1.Get() != nullptr, trafficTile2.Get() != nullptr,
                                                                 RowTime(trafficTile1));
  if (step.spawnFirst) trafficTile1 = SpawnRow();
  if (step.spawnSecond) trafficTile2 = SpawnRow();
  // The finished row is destroyed before its reference is overwritten, and the second is promoted
  // before a new one takes its place. The promoted row is normally about half way through its
  // clip, which keeps the two rows staggered.
  if (step.swap) {
    if (GameObject* done = trafficTile1.Get()) gameObject().world().Destroy(done);
    trafficTile1 = trafficTile2;
    trafficTile2 = SpawnRow();
  }
}

// Makes one random row and fills its slots. A null result leaves the tile empty, and the next
// traffic pass sees that and plans again.
GameObject* LanedashView::SpawnRow() {
  GameObject* parent = trafficRoot.Get();
  if (!parent || trafficTemplate.empty()) return nullptr;
  const GameObject* source = trafficTemplate[static_cast<size_t>(Random::Range(0, static_cast<int>(trafficTemplate.size())))].Get();
  if (!source) return nullptr;
  GameObject* row = SharedFunctions::AttachTemplate(parent->transform(), *source);
  if (!row) return nullptr;
  row->SetActive(true);
  if (Animation* a = row->GetComponent<Animation>()) {
    a->Play(kRowClip);
    if (AnimationState* s = a->GetState(kRowClip)) s->speed = kRowClipSpeed;
  }
  // The chance is fixed once for the whole row: at normalized level 0.5 and distance 156 it is
  // 0.745. Slots are then drawn independently, so a row may come out full or empty.
  const float p = LD_RunRules::FillChance(NormalizedLevel(), playDistance);
  const std::vector<Ref<GameObject>>* kinds[] = {&busTemplate, &carTemplate, &truckTemplate};
  for (size_t k = 0; k < 3; ++k) {
    Transform* slots = row->transform().Find(kRowSlotRoots[k]);
    const std::vector<Ref<GameObject>>& templates = *kinds[k];
    // A row may lack one kind of slot, and a kind may have no templates; the other kinds are still
    // filled.
    if (!slots || templates.empty()) continue;
    const std::vector<Transform*> slotList = slots->children();  // copy: filling a slot adds children below it
    for (Transform* slot : slotList) {
      // Slots are skipped when the draw is above the chance, so a higher p means denser traffic.
      if (p < Random::Value()) continue;
      const GameObject* vehicle = templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))].Get();
      if (!vehicle) continue;
      GameObject* copy = SharedFunctions::AttachTemplate(*slot, *vehicle);
      if (!copy) continue;
      copy->transform().SetLocalRotation(Euler(90, 0, 0));
      copy->SetActive(true);
    }
  }
  return row;
}

// Drops the segments and both traffic rows but leaves lastHighwayPosition alone. Reset must follow
// before a new road is laid, or the first new segment would start beyond the old mark.
void LanedashView::DestroyRoad() {
  World& world = gameObject().world();
  for (const Ref<GameObject>& segment : highwayArray)
    if (GameObject* g = segment.Get()) world.Destroy(g);
  highwayArray.clear();
  // Clearing both references makes PlanTraffic see no first row, so the schedule starts again from
  // a single fresh row.
  for (Ref<GameObject>* row : {&trafficTile1, &trafficTile2}) {
    if (GameObject* g = row->Get()) world.Destroy(g);
    *row = nullptr;
  }
}

// Runs on show, at the start of the intro and in internalUpdate, so the camera keeps facing its
// target while the rig moves sideways.
void LanedashView::LookAtTarget() {
  Camera* camera = mainCamera.Get();
  GameObject* target = mainCameraTarget.Get();
  if (camera && target) camera->transform().LookAt(target->transform());
}

}  // namespace tf
