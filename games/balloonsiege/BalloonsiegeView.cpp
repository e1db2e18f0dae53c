// Sections: life of the view / per frame / grabs and the spawner / waves / castles / states /
// scene data.
#include "games/balloonsiege/BalloonsiegeView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/balloonsiege/BS_Balloon.h"
#include "games/balloonsiege/BS_CastleTower.h"
#include "games/balloonsiege/BS_LargeBalloon.h"
#include "games/balloonsiege/BS_Resource.h"
#include "games/balloonsiege/BS_SiegeRules.h"
#include "games/balloonsiege/BalloonsiegeTutorialView.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameInGameBaseView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <optional>

namespace tf {

namespace {

// Null without a controller, so the state changes below skip their overlays and still do the rest
// of their work.
SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

void SetObjectActive(Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

// An unset entry counts as not standing, yet it still adds to the castle's size in Health and so
// lowers the result.
int StandingCount(const std::vector<Ref<BS_CastleTower>>& castle) {
  int standing = 0;
  for (const Ref<BS_CastleTower>& tower : castle)
    if (const BS_CastleTower* t = tower.Get(); t && t->isAlive) ++standing;
  return standing;
}

float Health(const std::vector<Ref<BS_CastleTower>>& castle) {
  return siege::CastleHealth(StandingCount(castle), static_cast<int>(castle.size()));
}

// Plays a clip of an object's clip animation clamp-forever, so that its normalized time can be
// seen to reach 1 at its end.
void PlayClampForever(GameObject* object, const char* clip) {
  // An inactive object is left alone: its clip is neither started nor given a wrap mode.
  if (!object || !object->activeInHierarchy()) return;
  auto* animation = object->GetComponent<Animation>();
  if (!animation || !animation->Play(clip)) return;
  if (AnimationState* state = animation->GetState(clip)) state->wrapMode = WrapMode::ClampForever;
}

// Whether that clip plays and has played through.
bool HasPlayedThrough(GameObject* object, const char* clip) {
  auto* animation = object ? object->GetComponent<Animation>() : nullptr;
  // The clip must still be the one playing, so the end time of a clip that another has replaced is
  // not taken for a finish. Clamp-forever is what keeps a finished clip playing at its end.
  if (!animation || !animation->IsPlaying(clip)) return false;
  const AnimationState* state = animation->GetState(clip);
  return state && state->normalizedTime() >= 1;
}

}  // namespace

// Null when there is no controller or when the view registered for this game is of another type,
// so callers have to test the result.
BalloonsiegeView* BalloonsiegeView::Of(const MainController* controller) {
  return controller ? dynamic_cast<BalloonsiegeView*>(controller->GetGameView(MainController::State::Balloonsiege))
                    : nullptr;
}

// ---------------------------------------------------------------- life of the view

void BalloonsiegeView::internalInit() {
  GameBaseView::internalInit();
  // Without these there is no game to play: the launch marks the view failed, so no tile and no
  // next-game choice leads into a broken field.
  auto require = [](bool present, const char* field) {
    // The first missing field ends the init, and its name goes into the message, so a scene with
    // several gaps reports them one at a time.
    if (!present) throw std::runtime_error(std::string("missing scene field '") + field + "'");
  };
  // all_of is true for an empty list, hence the separate test. A castle without towers would have
  // health 0 and lose on the first frame of play.
  auto complete = [](const std::vector<Ref<BS_CastleTower>>& castle) {
    return !castle.empty() && std::all_of(castle.begin(), castle.end(), [](const Ref<BS_CastleTower>& t) { return bool(t); });
  };
  require(bool(ballSpawner), "ballSpawner");
  require(bool(fingerManager), "fingerManager");
  require(bool(background), "background");
  require(bool(castleRed), "castleRed");
  require(bool(castleBlue), "castleBlue");
  require(complete(redTower), "redTower");
  require(complete(blueTower), "blueTower");
  require(bool(gameTutorialView), "gameTutorialView");
  // Both stay off until InGame is entered, so nothing spawns and no finger grabs during the
  // tutorial or the intro.
  SetObjectActive(ballSpawner.Get(), false);
  SetObjectActive(fingerManager.Get(), false);
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->Init(this);
  if (BalloonsiegeTutorialView* tutorial = gameTutorialView.Get()) tutorial->Init(this);
}

void BalloonsiegeView::internalShowView() {
  GameBaseView::internalShowView();
  // These settings belong to the active scene and not to this view, so they are written again at
  // each show.
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = kAmbientColor;
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);

  // The field first: the ambience plays from it.
  if (GameObject* field = background.Get()) {
    field->SetActive(true);
    if (auto* animation = field->GetComponent<Animation>()) animation->Play();
  }
  // The loop starts silent; internalUpdate sets the volume to 1 on its next run.
  SetBackgroundVolume(0);
  if (AudioSource* loop = backgroundSoundSource.Get()) loop->Play();

  // The scores are cleared here and not on entering Intro or InGame, so they add up over the
  // rounds of one visit.
  totalRedScore = 0;
  totalBlueScore = 0;
  ResetCastles();
  if (FingerManager* fingers = fingerManager.Get()) fingers->SetMaxReleaseForce(kMaxBallReleaseForce);
  // Only UpdateInGame counts this down, so time spent in the tutorial, the intro or the winner
  // screen does not bring the wave closer.
  timeToNextWave = kWaveFrequancy;
  if (GameObject* castle = castleRed.Get()) castle->SetActive(true);
  if (GameObject* castle = castleBlue.Get()) castle->SetActive(true);
  // The view waits in None until the controller's transition is over; internalUpdateState then
  // picks the first real state.
  EnterStateWithoutCounter(State::None);
}

void BalloonsiegeView::internalHideView() {
  GameBaseView::internalHideView();
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->HideView();
  if (BalloonsiegeTutorialView* tutorial = gameTutorialView.Get()) tutorial->HideView();
  if (AudioSource* loop = backgroundSoundSource.Get()) loop->Stop();
  // The spawner's timers are left as they are here; the end of a round is what resets them.
  StopPlay(false);
  if (GameObject* field = background.Get()) field->SetActive(false);
  if (GameObject* castle = castleRed.Get()) castle->SetActive(false);
  if (GameObject* castle = castleBlue.Get()) castle->SetActive(false);
  // The tower models are switched off one by one in addition to the castle objects; ResetCastles
  // switches them on again at the next show.
  for (auto* castle : {&redTower, &blueTower})
    for (const Ref<BS_CastleTower>& tower : *castle)
      if (BS_CastleTower* t = tower.Get(); t && t->towerModel) t->towerModel->SetActive(false);
  World& world = gameObject().world();
  // The view keeps no references to splashes, so the tag is the way to find those still playing
  // when it is hidden.
  for (GameObject* splash : world.FindGameObjectsWithTag(kSplashTag)) world.Destroy(splash);
}

// ---------------------------------------------------------------- per frame

void BalloonsiegeView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state pass
  SetBackgroundVolume(1);
}

void BalloonsiegeView::internalUpdateState() {
  switch (state) {
    // Without a controller the view stays in None, since there is no transition to wait for and no
    // one to ask.
    case State::None:
      if (controller() && !controller()->IsInTransition())
        EnterState(IsTutorialEnabled(GameName) ? State::Tutorial : State::Intro);
      break;
    case State::Tutorial:
      if (BalloonsiegeTutorialView* tutorial = gameTutorialView.Get()) tutorial->Update();
      break;
    case State::InGame: UpdateInGame(); break;
    default: break;
  }
}

void BalloonsiegeView::UpdateInGame() {
  // Clearing the reference once the outro has ended is what allows a later wave to bring in new
  // junk.
  if (HasPlayedThrough(junkRoot.Get(), kJunkOutroClip)) {
    if (GameObject* junk = spawnedJunk.Get()) gameObject().world().Destroy(junk);
    spawnedJunk = nullptr;
  }

  // Both are read before either is acted on, so when both castles are down in the same frame each
  // side scores a point.
  const bool redDown = GetRedCastleHealth() <= 0;
  const bool blueDown = GetBlueCastleHealth() <= 0;
  if (redDown || blueDown) {
    if (redDown) ++totalBlueScore;
    if (blueDown) ++totalRedScore;
    EnterState(State::Winner);
    // Nothing below may run once the round is decided: no grab, no spawner change and no wave.
    return;
  }

  // The quit button is asked first because its answer names the finger that must not grab a piece
  // this frame.
  ProcessFingerTouch(ProcessAppQuitButton(mainCamera.Get()));
  UpdateSpawnerLogic();

  // The countdown runs on below zero while waves are disabled. With one tower standing on each
  // side and the timer at -3, raising a second tower brings a wave on the next check.
  timeToNextWave -= Time::deltaTime();
  if (timeToNextWave <= 0 && IsWaveEnabled()) {
    timeToNextWave = kWaveFrequancy;
    OnWave();
  }

  // The wave clip is clamped and would hold its last pose, so the idle clip has to be started by
  // hand.
  if (HasPlayedThrough(background.Get(), kWaveClip)) PlayBackground(kIdleClip);
}

void BalloonsiegeView::internalOnGUI() {
  if (state != State::Tutorial) return;
  if (BalloonsiegeTutorialView* tutorial = gameTutorialView.Get(); tutorial && mainCamera) tutorial->OnGUI(*mainCamera);
}

// ---------------------------------------------------------------- grabs and the spawner

void BalloonsiegeView::ProcessFingerTouch(int quitFinger) {
  FingerManager* fingers = fingerManager.Get();
  if (!fingers) return;
  // The rules see pieces as small ids: their place in this list.
  std::vector<GameObject*> pieces;
  // Equal pointers get equal ids, which is how the rules notice two fingers on one piece: if slot
  // 0 holds a piece and slot 1 hits it, both carry id 0. Ids are valid for this call only.
  auto idOf = [&pieces](GameObject* piece) {
    if (!piece) return -1;
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i] == piece) return static_cast<int>(i);
    pieces.push_back(piece);
    return static_cast<int>(pieces.size() - 1);
  };
  std::array<siege::GrabSlot, siege::kFingerSlots> slots{};
  // Bounded by both sizes. Slots beyond the finger list keep their -1 defaults, so no action can
  // name them and the indexing below stays in range.
  for (size_t i = 0; i < slots.size() && i < fingers->fingersData.size(); ++i) {
    const FingerData& data = fingers->fingersData[i];
    siege::GrabSlot& slot = slots[i];
    slot.fingerID = data.fingerID;
    slot.heldPiece = idOf(data.attachedGO.Get());
    GameObject* hit = data.hits.Get();
    Transform* parent = hit ? hit->transform().parent() : nullptr;
    // The ray hits a collider below the piece, and the parent is what gets carried; a hit without
    // a parent counts as no hit.
    if (!hit || !parent) continue;
    // The tag on the collider decides the kind. With another tag the slot keeps its held piece but
    // reports no hit.
    if (hit->CompareTag(BS_Balloon::kTag)) slot.hitKind = siege::PieceKind::Balloon;
    else if (hit->CompareTag(BS_LargeBalloon::kTag)) slot.hitKind = siege::PieceKind::LargeBalloon;
    else if (hit->CompareTag(BS_Resource::kTag)) slot.hitKind = siege::PieceKind::Resource;
    else continue;
    slot.hitPiece = idOf(&parent->gameObject());
  }

  // The order matters: one slot may take a piece and drop it again within the same list.
  for (const siege::GrabAction& action : siege::DecideGrabs(slots, quitFinger)) {
    FingerData& slot = fingers->fingersData[static_cast<size_t>(action.slot)];
    GameObject* piece = pieces[static_cast<size_t>(action.piece)];
    switch (action.kind) {
      case siege::GrabAction::Kind::Take: slot.Attach(piece); break;
      case siege::GrabAction::Kind::DropDead: slot.Release(0); break;
      case siege::GrabAction::Kind::DropAndDestroy:
        // Infinity means no cap on the release force. The slot lets go before the piece is
        // destroyed, so it is not left holding a dead object.
        slot.Release(std::numeric_limits<float>::infinity());
        gameObject().world().Destroy(piece);
        break;
    }
  }
}

void BalloonsiegeView::UpdateSpawnerLogic() {
  // Set again each frame, so shovels start with the first fallen tower and stop when both castles
  // are whole again.
  if (BallSpawner* spawner = ballSpawner.Get())
    spawner->SetLocalChance(kResourceTypeName, siege::ResourceLocalChance(GetRedCastleHealth(), GetBlueCastleHealth()));
}

// ---------------------------------------------------------------- waves

bool BalloonsiegeView::IsWaveEnabled() const { return siege::IsWaveEnabled(StandingCount(redTower), StandingCount(blueTower)); }

// Starts the show at once and leaves the damage to DamageCastle, which waits. Junk alternates
// between waves: one wave brings a piece in, the next plays it out, UpdateInGame destroys it when
// the outro ends, and the wave after that can bring another.
void BalloonsiegeView::OnWave() {
  PlayBackground(kWaveClip);
  if (AudioSource* sound = waveSoundSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
  for (const Ref<ParticleSystem>& particles : waveParticles)
    if (ParticleSystem* p = particles.Get()) p->Play();

  // The coroutine is started on the controller and not on this view, so DamageCastle has to check
  // for itself that the view is still in play.
  if (MainController* c = controller()) c->StartCoroutine(DamageCastle());

  // The object stays alive for its outro; destroying it here would cut the clip off at its start.
  if (spawnedJunk) {
    PlayClampForever(junkRoot.Get(), kJunkOutroClip);
    return;
  }
  const int junkIndex = siege::PickIndex(Random::Value(), static_cast<int>(junks.size()));
  const int nodeIndex = siege::PickIndex(Random::Value(), static_cast<int>(junkNodes.size()));
  // An empty list gives -1. The wave then goes on without junk, its damage being already under
  // way.
  if (junkIndex < 0 || nodeIndex < 0) return;
  const GameObject* original = junks[static_cast<size_t>(junkIndex)].Get();
  Transform* node = junkNodes[static_cast<size_t>(nodeIndex)].Get();
  if (!original || !node) return;
  GameObject* junk = gameObject().world().Instantiate(*original, node);
  // Placed with no offset from the node that is now its parent.
  junk->transform().SetLocalPosition(Vector3(0, 0, 0));
  junk->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
  // While this is set the next wave plays the outro and makes no new piece.
  spawnedJunk = junk;
  PlayClampForever(junkRoot.Get(), kJunkIntroClip);
}

Task BalloonsiegeView::DamageCastle() {
  if (state != State::InGame) co_return;
  // The towers are judged after the wait, so one raised or knocked down during the delay changes
  // which tower the wave takes.
  co_await WaitForSeconds{kDamageCastleDelay};
  // A round that ended meanwhile (a balloon or a blast took a castle's last tower) is over:
  // nothing more falls and nothing more is paid during the cups.
  if (!isEnabled || state != State::InGame) co_return;
  // Each castle loses at most one tower per wave, and a castle with none standing is left as it
  // is.
  KnockHighest(redTower);
  KnockHighest(blueTower);
  if (BallSpawner* spawner = ballSpawner.Get()) spawner->ClearBalls();
}

// ---------------------------------------------------------------- castles

float BalloonsiegeView::GetRedCastleHealth() const { return Health(redTower); }
float BalloonsiegeView::GetBlueCastleHealth() const { return Health(blueTower); }

void BalloonsiegeView::KnockHighest(std::vector<Ref<BS_CastleTower>>& castle) {
  std::vector<bool> standing;
  standing.reserve(castle.size());
  // An unset tower is entered as fallen and not left out, so positions here match those in the
  // castle. That also makes the chosen entry sure to be set and standing.
  for (const Ref<BS_CastleTower>& tower : castle) standing.push_back(tower && tower->isAlive);
  const int index = siege::HighestStanding(standing);
  if (index >= 0) castle[static_cast<size_t>(index)]->OnDamage();
}

void BalloonsiegeView::ResetCastles() {
  for (auto* castle : {&redTower, &blueTower})
    for (const Ref<BS_CastleTower>& tower : *castle) {
      BS_CastleTower* t = tower.Get();
      if (!t) continue;
      // The model is switched on before Reset, because Reset drives the animator only while it is
      // active and enabled.
      if (GameObject* model = t->towerModel.Get()) model->SetActive(true);
      t->Reset();
    }
}

// ---------------------------------------------------------------- states

void BalloonsiegeView::internalEnterState(State newState) {
  // Null when there is no controller; each overlay is tested before use.
  SharedGUI* overlays = Overlays(controller());
  switch (newState) {
    case State::Tutorial:
      if (BalloonsiegeTutorialView* tutorial = gameTutorialView.Get()) tutorial->ShowView();
      break;
    case State::Intro:
      // Restores the towers before the intro is shown, so a new round does not open on the ruins
      // of the last one.
      ResetCastles();
      if (overlays && overlays->twoPlayerIntro) overlays->twoPlayerIntro->ShowView(*this, kIntroColor);
      SetBackgroundVolume(0);
      if (AudioSource* loop = backgroundSoundSource.Get()) loop->Play();
      break;
    case State::InGame:
      if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->ShowView();
      // Fingers and spawner are on during InGame only; StopPlay switches both off again when the
      // round ends or the view is hidden.
      SetObjectActive(fingerManager.Get(), true);
      SetObjectActive(ballSpawner.Get(), true);
      PlayBackground(kIdleClip);
      // Every tower stands again at the moment play begins, whatever happened to it since the
      // intro; a tower knocked down in between would cost its side a head start.
      for (auto* castle : {&redTower, &blueTower})
        for (const Ref<BS_CastleTower>& tower : *castle)
          if (BS_CastleTower* t = tower.Get()) t->Reset();
      if (GameObject* button = appQuitButton.Get()) {
        button->SetActive(true);
        // The button is drawn at half alpha, and its hold state is reset so that nothing carries
        // over from the last round.
        if (Renderer* r = appQuitButtonRenderer.Get()) SharedFunctions::SetAlpha(*r, 0.5f);
        ResetAppQuitButton();
      }
      break;
    case State::Winner:
      // Each side wins by the other castle's fall, so both flags are true when both castles are
      // down. They are members because EndGame, entered later, uses them again.
      topWinner = GetRedCastleHealth() <= 0;
      bottomWinner = GetBlueCastleHealth() <= 0;
      if (overlays && overlays->twoPlayerWinner)
        overlays->twoPlayerWinner->ShowView(*this, topWinner, bottomWinner, kBlueColor, kRedColor);
      if (AudioSource* loop = backgroundSoundSource.Get()) loop->Stop();
      // Here the spawner's timers are reset too, so the next round does not inherit a partly
      // elapsed spawn.
      StopPlay(true);
      if (GameObject* button = appQuitButton.Get()) button->SetActive(false);
      break;
    case State::EndGame:
      if (overlays && overlays->twoPlayerEndGame)
        overlays->twoPlayerEndGame->ShowView(*this, std::nullopt, endGameCupMaterial, endGameCupMaterial, bottomWinner,
                                             topWinner, kBlueColor, kRedColor, totalBlueScore, totalRedScore,
                                             kButtonColor, kButtonIconColor);
      break;
    default: break;
  }
}

void BalloonsiegeView::StopPlay(bool resetSpawnerTimers) {
  // Fingers let go before the balls are cleared, so no slot goes on holding a piece that is being
  // removed.
  if (FingerManager* fingers = fingerManager.Get()) fingers->ReleaseAll();
  SetObjectActive(fingerManager.Get(), false);
  if (BallSpawner* spawner = ballSpawner.Get()) {
    spawner->ClearBalls();
    // Cleared and reset before its object is switched off, while the spawner is still active.
    if (resetSpawnerTimers) spawner->Reset();
  }
  SetObjectActive(ballSpawner.Get(), false);
}

void BalloonsiegeView::SetBackgroundVolume(float volume) {
  if (AudioSource* loop = backgroundSoundSource.Get()) loop->SetVolume(volume);
}

void BalloonsiegeView::PlayBackground(const char* clip) {
  // Compares the text and not the pointers. The wave clip needs clamping so that UpdateInGame can
  // see it end, while other clips keep their own wrap mode.
  if (std::string_view(clip) == kWaveClip) {
    PlayClampForever(background.Get(), clip);
    return;
  }
  GameObject* field = background.Get();
  // An inactive field ignores the request, as it does for the wave clip.
  if (!field || !field->activeInHierarchy()) return;
  if (auto* animation = field->GetComponent<Animation>()) animation->Play(clip);
}

// ---------------------------------------------------------------- scene data

void BalloonsiegeView::Fields(FieldTable<BalloonsiegeView>& t) {
  // The fields internalInit requires are reported under the names used here, so renaming one means
  // changing both places. Scores, the wave timer, the winner flags and spawnedJunk are set at run
  // time and are not listed.
  t.Base<GameBaseView>();
  t.Add("background", &BalloonsiegeView::background);
  t.Add("ballSpawner", &BalloonsiegeView::ballSpawner);
  t.Add("fingerManager", &BalloonsiegeView::fingerManager);
  t.Add("backgroundSoundSource", &BalloonsiegeView::backgroundSoundSource);
  t.Add("waveSoundSource", &BalloonsiegeView::waveSoundSource);
  t.Add("redTower", &BalloonsiegeView::redTower);
  t.Add("blueTower", &BalloonsiegeView::blueTower);
  t.Add("castleRed", &BalloonsiegeView::castleRed);
  t.Add("castleBlue", &BalloonsiegeView::castleBlue);
  t.Add("junkRoot", &BalloonsiegeView::junkRoot);
  t.Add("junkNodes", &BalloonsiegeView::junkNodes);
  t.Add("junks", &BalloonsiegeView::junks);
  t.Add("waveParticles", &BalloonsiegeView::waveParticles);
  t.Add("endGameCupMaterial", &BalloonsiegeView::endGameCupMaterial);
  t.Add("gameInGameView", &BalloonsiegeView::gameInGameView);
  t.Add("gameTutorialView", &BalloonsiegeView::gameTutorialView);
}

TF_REGISTER_COMPONENT(BalloonsiegeView);

}  // namespace tf
