// Sections: life of the view / the track / per frame / states / scene data.
#include "games/carpetkart/CarpetkartView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "games/carpetkart/CK_KartRules.h"
#include "games/carpetkart/CK_RaceTrack.h"
#include "games/carpetkart/CK_RaceTrackBackground.h"
#include "games/carpetkart/CK_ToyCar.h"
#include "games/carpetkart/CarpetkartTutorialView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace tf {

namespace {

SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

void SetObjectActive(Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

}  // namespace

// The cast gives null when the controller has no view for this state or one of another type, so
// callers need a single null test.
CarpetkartView* CarpetkartView::Of(const MainController* controller) {
  return controller ? dynamic_cast<CarpetkartView*>(controller->GetGameView(MainController::State::Carpetkart)) : nullptr;
}

// Takes the heading from where the X axis points on the floor. A quarter turn about Y sends (1, 0,
// 0) to (0, 0, -1), and atan2(1, 0) gives 90 degrees. The result lies between -180 and 180.
float CarpetkartView::YawOf(const Quaternion& rotation) {
  const Vector3 right = rotation * Vector3(1, 0, 0);
  return std::atan2(-right.z, right.x) * 57.29577951308232f;
}

// ---------------------------------------------------------------- life of the view

void CarpetkartView::internalInit() {
  GameBaseView::internalInit();
  // Without these there is no race: the launch marks the view failed, so neither the daily tile
  // nor the next-game choice leads into a broken screen.
  auto require = [](bool present, const char* field) {
    if (!present) throw std::runtime_error(std::string("missing scene field '") + field + "'");
  };
  require(bool(light), "light");
  // The track and room copies are attached under this parent; without it ResetTrack would return
  // before building anything.
  require(light && light->transform().parent(), "light (its parent holds the track)");
  require(bool(carRed), "carRed");
  require(bool(carYellow), "carYellow");
  // The template must carry its component too, since ResetTrack takes the car nodes and
  // checkpoints from it.
  require(bool(raceTrackTemplate) && raceTrackTemplate->GetComponent<CK_RaceTrack>(), "raceTrackTemplate");
  require(bool(raceTrackBackroundTemplate) && raceTrackBackroundTemplate->GetComponent<CK_RaceTrackBackground>(),
          "raceTrackBackroundTemplate");
  require(bool(fingerCollider), "fingerCollider");
  // The first entry also serves as the pickup that the tutorial puts on its checkpoints.
  require(bool(ballSpawner) && !ballSpawner->ballInfo.empty() && ballSpawner->ballInfo.front().templateObject,
          "ballSpawner");
  require(bool(tutorialView), "tutorialView");
  tutorialView->Init(this);
  SetObjectActive(ballSpawner.Get(), false);
  // Read once here, before showing the view changes it, so that hiding can put it back.
  originalAmbientColor = gameObject().world().ActiveScene().settings.ambientColor;
}

void CarpetkartView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  // Holds only while the track is being laid; ambientColor replaces it further down.
  settings.ambientColor = kShowAmbient;
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);

  SetObjectActive(light.Get(), true);
  // The car objects become active here, but ResetTrack disables their components, so they stand
  // still until Tutorial or InGame enables them.
  SetObjectActive(carRed.Get(), true);
  SetObjectActive(carYellow.Get(), true);
  SetObjectActive(guiCamera.Get(), true);
  SetObjectActive(inGameGUI.Get(), true);
  // Zero scores also tell Intro that the track laid below is still unused.
  totalRedScore = 0;
  totalYellowScore = 0;
  ResetTrack();
  if (AudioSource* ambience = ambienceAudioSource.Get()) {
    // Starts silent; internalUpdate fades it in once a playing state is reached.
    ambience->SetVolume(0);
    ambience->Play();
  }
  settings.ambientColor = ambientColor;
  if (Camera* camera = mainCamera.Get()) {
    camera->transform().SetLocalPosition(kCameraPosition);
    camera->transform().SetLocalRotation(Euler(kCameraEuler));
  }
  // None is a waiting state: internalUpdate leaves it for Tutorial or Intro when the controller's
  // transition is over.
  EnterStateWithoutCounter(State::None);
}

void CarpetkartView::internalHideView() {
  GameBaseView::internalHideView();
  SetObjectActive(light.Get(), false);
  for (CK_ToyCar* car : {carRed.Get(), carYellow.Get()})
    if (car) {
      // Comes before the object is switched off, because an inactive car no longer updates its own
      // volumes and glow.
      car->Silence();
      car->gameObject().SetActive(false);
    }
  SetObjectActive(guiCamera.Get(), false);
  SetObjectActive(inGameGUI.Get(), false);
  DestroyTrack();
  if (CarpetkartTutorialView* tutorial = tutorialView.Get()) tutorial->HideView();
  gameObject().world().ActiveScene().settings.ambientColor = originalAmbientColor;
  if (AudioSource* ambience = ambienceAudioSource.Get()) ambience->Stop();
  ClearPieces(true);
}

// ---------------------------------------------------------------- the track

void CarpetkartView::DestroyTrack() {
  World& world = gameObject().world();
  if (CK_RaceTrack* t = track.Get()) world.Destroy(&t->gameObject());
  if (CK_RaceTrackBackground* b = background.Get()) world.Destroy(&b->gameObject());
  // Cleared straight away so that nothing reaches for the old track or room between this call and
  // the next build.
  track = nullptr;
  background = nullptr;
}

// Laying a track removes the pieces but leaves the spawner's active state alone; winning and
// hiding the view switch it off as well.
void CarpetkartView::ClearPieces(bool hideSpawner) {
  if (BallSpawner* spawner = ballSpawner.Get()) {
    spawner->ClearBalls();
    if (hideSpawner) spawner->gameObject().SetActive(false);
  }
}

// The order matters: the old track and its pieces go first, then the copies are built, and only
// then can the cars be placed, since their start nodes come from the built track. The cars end up
// disabled, with no coins and empty bars, ready for either the tutorial or a race.
void CarpetkartView::ResetTrack() {
  DestroyTrack();
  ClearPieces(false);
  Transform* parent = light ? light->transform().parent() : nullptr;
  if (!parent || !raceTrackTemplate || !raceTrackBackroundTemplate) return;
  GameObject* trackCopy = SharedFunctions::AttachTemplate(*parent, *raceTrackTemplate);
  GameObject* roomCopy = SharedFunctions::AttachTemplate(*parent, *raceTrackBackroundTemplate);
  track = trackCopy->GetComponent<CK_RaceTrack>();
  background = roomCopy->GetComponent<CK_RaceTrackBackground>();
  CK_RaceTrack* t = track.Get();
  if (t) t->Build();
  // The room builds itself once, so this does nothing if the copy's Awake has already done it.
  if (CK_RaceTrackBackground* b = background.Get()) b->Build();

  if (t) {
    PlaceCar(carRed.Get(), t->carNodeRed.Get());
    PlaceCar(carYellow.Get(), t->carNodeYellow.Get());
    // Handed over for each track, because the previous checkpoints belonged to the track just
    // destroyed.
    if (BallSpawner* spawner = ballSpawner.Get()) spawner->ballSpawnPoint = t->checkpoints;
  }

  // The carpet holds the cars up by their lower colliders; their shells pass over it.
  const int ground = gameObject().world().NameToLayer(kGroundLayer);
  for (Collider* c : trackCopy->GetComponentsInChildren<Collider>(true)) {
    // Only colliders on the ground layer are paired, so the shells still hit everything else on
    // the track.
    if (c->gameObject().layer() != ground) continue;
    for (CK_ToyCar* car : {carRed.Get(), carYellow.Get()}) {
      if (!car) continue;
      // Relies on the shell being the first collider in the car's hierarchy; inactive ones are
      // included in the search. The pairs are set again for each track because its colliders are
      // new.
      const std::vector<Collider*> own = car->gameObject().GetComponentsInChildren<Collider>(true);
      if (!own.empty()) Physics::IgnoreCollision(c, own.front());
    }
  }

  SetCarsEnabled(false);
  for (CK_ToyCar* car : {carRed.Get(), carYellow.Get()})
    if (car) car->SetCoinCollected(0);
  // Set directly instead of eased, so a new round does not open with the old bars shrinking.
  SetBar(redProgressBar.Get(), 0);
  SetBar(yellowProgressBar.Get(), 0);
}

void CarpetkartView::PlaceCar(CK_ToyCar* car, Transform* node) {
  if (!car || !node) return;
  Transform& t = car->transform();
  t.SetPosition(node->position());
  // Only the heading is taken from the node, so the car starts upright even on a tipped node.
  t.SetRotation(Euler(0, kart::StartYaw(YawOf(node->rotation())), 0));
  // A body keeps its motion when its transform is moved, so without this a car would leave the
  // start with the last round's speed and spin.
  if (Rigidbody* body = car->Body()) {
    body->SetVelocity(Vector3(0, 0, 0));
    body->SetAngularVelocity(Vector3(0, 0, 0));
  }
}

void CarpetkartView::SetCarsEnabled(bool enabled) {
  for (CK_ToyCar* car : {carRed.Get(), carYellow.Get()})
    if (car) car->SetEnabled(enabled);
}

void CarpetkartView::SetBar(RectTransform* bar, float width) {
  if (bar) bar->sizeDelta = Vector2(width, kart::kProgressBarHeight);
}

void CarpetkartView::UpdateBar(RectTransform* bar, int coins, float dt) {
  // Covers a share of the remaining gap in each frame, so the bar slows as it nears its goal: at
  // dt 0.02 the share is 0.12, and a bar at 0 with a target of 100 moves to 12.
  if (bar) SetBar(bar, Lerp(bar->sizeDelta.x, kart::ProgressBarTarget(coins), dt * 6.0f));
}

void CarpetkartView::SetPanelTrigger(const char* trigger) {
  // An inactive or disabled panel gets no trigger.
  if (Animator* panel = inGameGUI.Get(); panel && panel->isActiveAndEnabled()) panel->SetTrigger(trigger);
}

void CarpetkartView::SpawnTutorialPickups() {
  CK_RaceTrack* t = track.Get();
  GameObject* layout = t ? t->raceTrack.Get() : nullptr;
  // Uses the spawner's first template directly, without going through the spawner, which is not
  // switched on until InGame.
  const GameObject* pickup = ballSpawner && !ballSpawner->ballInfo.empty() ? ballSpawner->ballInfo.front().templateObject.Get()
                                                                           : nullptr;
  if (!layout || !pickup) return;
  // A layout without one of these nodes simply gets fewer pickups.
  for (const char* node : {CK_RaceTrack::kTutorialCheckpoint1, CK_RaceTrack::kTutorialCheckpoint2})
    if (Transform* checkpoint = layout->transform().Find(node)) {
      GameObject* copy = SharedFunctions::AttachTemplate(*checkpoint, *pickup);
      copy->transform().SetLocalRotation(Euler(90, 0, 0));
    }
}

// ---------------------------------------------------------------- per frame

void CarpetkartView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state pass
  // Waiting for the transition keeps the tutorial or intro from starting while the screen is still
  // changing. The tutorial flag is read at this moment, once per showing.
  if (state == State::None && controller() && !controller()->IsInTransition())
    EnterState(IsTutorialEnabled(GameName) ? State::Tutorial : State::Intro);
  if (AudioSource* ambience = ambienceAudioSource.Get()) {
    const bool playing = state == State::Tutorial || state == State::Intro || state == State::InGame;
    // Closes a share of the gap in each frame, 4% at dt 0.02, so the sound swells during play and
    // dies away in Winner and EndGame instead of cutting off.
    ambience->SetVolume(Lerp(ambience->volume(), playing ? 1.0f : 0.0f, Time::deltaTime() * 2.0f));
  }
}

void CarpetkartView::internalUpdateState() {
  switch (state) {
    case State::Tutorial:
      if (CarpetkartTutorialView* tutorial = tutorialView.Get()) {
        // A fresh track for the race, built while the flag is still set: the tutorial layout again.
        if (tutorial->HasReachedEnd()) ResetTrack();
        // Has to follow the check above: this call acts on the same end of the clip and moves on
        // to Intro, after which this case no longer runs.
        tutorial->Update();
      }
      break;
    case State::InGame: {
      const float dt = Time::deltaTime();
      time += dt;
      const int red = carRed ? carRed->coinCollected : 0;
      const int yellow = carYellow ? carYellow->coinCollected : 0;
      UpdateBar(redProgressBar.Get(), red, dt);
      UpdateBar(yellowProgressBar.Get(), yellow, dt);
      // Both cars are tested together, so two that reach the goal in the same frame both win;
      // internalEnterState works out each result again from the coins.
      if (kart::HasWon(red) || kart::HasWon(yellow)) EnterState(State::Winner);
      ProcessAppQuitButton(guiCamera.Get());
      break;
    }
    default: break;
  }
}

void CarpetkartView::internalOnGUI() {
  // The other states draw nothing in this pass.
  if (state != State::Tutorial) return;
  if (CarpetkartTutorialView* tutorial = tutorialView.Get(); tutorial && mainCamera) tutorial->OnGUI(*mainCamera);
}

// ---------------------------------------------------------------- states

void CarpetkartView::internalEnterState(State newState) {
  SharedGUI* overlays = Overlays(controller());
  // Worked out from the coins on each entry. Winning does not clear them, so EndGame can still
  // read the result of the last round.
  const bool redWon = carRed && kart::HasWon(carRed->coinCollected);
  const bool yellowWon = carYellow && kart::HasWon(carYellow->coinCollected);
  switch (newState) {
    case State::Tutorial:
      if (CarpetkartTutorialView* tutorial = tutorialView.Get()) tutorial->ShowView();
      SetCarsEnabled(true);
      // Needs the layout of the track that is already standing; the pickups go onto its checkpoint
      // nodes.
      SpawnTutorialPickups();
      break;
    case State::Intro:
      if (Camera* camera = mainCamera.Get()) {
        // Puts the camera back to its fixed pose, the same one that showing the view sets.
        camera->transform().SetLocalPosition(kCameraPosition);
        camera->transform().SetLocalRotation(Euler(kCameraEuler));
      }
      if (overlays && overlays->twoPlayerIntro) overlays->twoPlayerIntro->ShowView(*this, kIntroColor);
      time = 0;
      // A finished round raises at least one total, so later intros lay a new track. On the first
      // intro both are 0, and the track from showing the view or from the tutorial's end is still
      // fresh.
      if (totalRedScore > 0 || totalYellowScore > 0) ResetTrack();
      break;
    case State::InGame:
      SetCarsEnabled(true);
      // A new round: no finger from before holds a car.
      for (CK_ToyCar* car : {carRed.Get(), carYellow.Get()})
        if (car) car->touchID = kart::kNoTouch;
      SetPanelTrigger(kPanelIntro);
      // Active only from here until Winner hides it, so pieces do not appear during the intro.
      SetObjectActive(ballSpawner.Get(), true);
      if (GameObject* button = appQuitButton.Get()) {
        button->SetActive(true);
        if (Renderer* r = appQuitButtonRenderer.Get()) SharedFunctions::SetAlpha(*r, 0.5f);
        ResetAppQuitButton();
      }
      break;
    case State::Winner: {
      // Clears the floor as soon as the round is decided. Nothing here disables the cars: in this
      // state their own Update falls back to the idle drag and hides the glow.
      ClearPieces(true);
      SetPanelTrigger(kPanelOutro);
      if (overlays && overlays->twoPlayerWinner)
        overlays->twoPlayerWinner->ShowView(*this, yellowWon, redWon, kYellowColor, kRedColor);
      // Two separate tests, so a shared win counts for both players.
      if (yellowWon) ++totalYellowScore;
      if (redWon) ++totalRedScore;
      if (MainController* c = controller())
        c->GiveCoins(kart::RoundPay(carRed ? carRed->coinCollected : 0, carYellow ? carYellow->coinCollected : 0,
                                    MainController::GetAdjustedCoins(1.0f)));
      if (GameObject* button = appQuitButton.Get()) button->SetActive(false);
      break;
    }
    case State::EndGame:
      if (overlays && overlays->twoPlayerEndGame)
        overlays->twoPlayerEndGame->ShowView(*this, std::nullopt, endGameCupMaterial, endGameCupMaterial, redWon, yellowWon,
                                             kYellowColor, kRedColor, totalYellowScore, totalRedScore, kButtonColor,
                                             kButtonIconColor);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- scene data

void CarpetkartView::Fields(FieldTable<CarpetkartView>& t) {
  // Brings in the inherited fields. The keys below must match the scene data letter for letter,
  // the spelling of raceTrackBackroundTemplate included, and internalInit uses the same names when
  // it reports a missing field.
  t.Base<GameBaseView>();
  t.Add("light", &CarpetkartView::light);
  t.Add("carRed", &CarpetkartView::carRed);
  t.Add("carYellow", &CarpetkartView::carYellow);
  t.Add("guiCamera", &CarpetkartView::guiCamera);
  t.Add("raceTrackTemplate", &CarpetkartView::raceTrackTemplate);
  t.Add("raceTrackBackroundTemplate", &CarpetkartView::raceTrackBackroundTemplate);
  t.Add("inGameGUI", &CarpetkartView::inGameGUI);
  t.Add("fingerCollider", &CarpetkartView::fingerCollider);
  t.Add("ambientColor", &CarpetkartView::ambientColor);
  t.Add("redProgressBar", &CarpetkartView::redProgressBar);
  t.Add("yellowProgressBar", &CarpetkartView::yellowProgressBar);
  t.Add("ambienceAudioSource", &CarpetkartView::ambienceAudioSource);
  t.Add("carBounceSoundSource", &CarpetkartView::carBounceSoundSource);
  t.Add("tutorialView", &CarpetkartView::tutorialView);
  t.Add("ballSpawner", &CarpetkartView::ballSpawner);
  t.Add("endGameCupMaterial", &CarpetkartView::endGameCupMaterial);
}

TF_REGISTER_COMPONENT(CarpetkartView);

}  // namespace tf
