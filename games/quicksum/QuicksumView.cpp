// After the UI methods and scene fields:
// [SECTION] rules
// [SECTION] hooks
// [SECTION] helpers
// [SECTION] tiles
// [SECTION] states
// [SECTION] answers
// [SECTION] shop
#include "games/quicksum/QuicksumView.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/quicksum/QS_RaceRules.h"
#include "games/quicksum/QuicksumShellLinks.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tf {

TF_REGISTER_COMPONENT(QuicksumView);
TF_REGISTER_RECORD(QuicksumView::Runner);

namespace {

// The constant exists only so that the lambda runs during static initialisation and binds each
// name to its method. The strings are what a UI event is matched by, so they must stay in step
// with the scenes when a method is renamed.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = QuicksumView;
  UiMethods::Register<V>("QuicksumView", "OnAnswerLeft", [](V& v, const UiArg&) { v.OnAnswerLeft(); });
  UiMethods::Register<V>("QuicksumView", "OnAnswerRight", [](V& v, const UiArg&) { v.OnAnswerRight(); });
  UiMethods::Register<V>("QuicksumView", "OnShop_Close", [](V& v, const UiArg&) { v.OnShop_Close(); });
  UiMethods::Register<V>("QuicksumView", "OnShop_NextRunner", [](V& v, const UiArg&) { v.OnShop_NextRunner(); });
  UiMethods::Register<V>("QuicksumView", "OnShop_PreviousRunner",
                         [](V& v, const UiArg&) { v.OnShop_PreviousRunner(); });
  UiMethods::Register<V>("QuicksumView", "OnShop_BuySelect", [](V& v, const UiArg&) { v.OnShop_BuySelect(); });
  UiMethods::Register<V>("QuicksumView", "OnShop_UpgradeStartingSpeed",
                         [](V& v, const UiArg&) { v.OnShop_UpgradeStartingSpeed(); });
  return true;
}();

constexpr Color kGoldLabelColor{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1};
// RefuseMoney sets this colour on the gold label, and UpdateShop then fades the label back to
// kGoldLabelColor.
constexpr Color kRefusedColor{0.9f, 0.1f, 0.1f, 1};
constexpr Color kStepOffColor{49 / 255.0f, 49 / 255.0f, 49 / 255.0f, 1};
constexpr Color kStepOnColor{67 / 255.0f, 132 / 255.0f, 142 / 255.0f, 1};

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

void PlaySound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled()) a->Play();
}

void SetText(const Ref<Text>& t, const std::string& text) {
  if (Text* x = t.Get()) x->text = text;
}

}  // namespace

void QuicksumView::Runner::Fields(FieldTable<Runner>& t) {
  t.Add("go", &Runner::go);
  t.Add("runnerSelectGO", &Runner::runnerSelectGO);
  // A runner's price is whole gold coins, 0 or more: a negative one would pay the player.
  t.AddProperty<int>(
      "price", [](const Runner& r) { return r.price; },
      [](Runner& r, const int& gold) {
        // The test stands before the assignment, so a refused value leaves the runner's price as
        // it was.
        if (gold < 0)
          throw std::invalid_argument("a runner's price is whole gold coins, 0 or more, not " + std::to_string(gold));
        r.price = gold;
      });
  t.Add("time", &Runner::time);
}

QuicksumView::QuicksumView() : GameBaseView("Quicksum", "QS") {}

void QuicksumView::Fields(FieldTable<QuicksumView>& t) {
  t.Base<GameBaseView>();
  t.Add("runners", &QuicksumView::runners);
  t.Add("nextTilePosition", &QuicksumView::nextTilePosition);
  t.Add("viewDistance", &QuicksumView::viewDistance);
  t.Add("cameraOffset", &QuicksumView::cameraOffset);
  t.Add("root", &QuicksumView::root);
  t.Add("trackTileTemplate", &QuicksumView::trackTileTemplate);
  t.Add("highscoreFlag", &QuicksumView::highscoreFlag);
  t.Add("distanceMarkers", &QuicksumView::distanceMarkers);
  t.Add("answerGUIAnimator", &QuicksumView::answerGUIAnimator);
  t.Add("answerGUIAnimatorLeftAnswer", &QuicksumView::answerGUIAnimatorLeftAnswer);
  t.Add("answerGUIAnimatorRightAnswer", &QuicksumView::answerGUIAnimatorRightAnswer);
  t.Add("clockGUI", &QuicksumView::clockGUI);
  t.Add("clockGUILabel", &QuicksumView::clockGUILabel);
  t.Add("tutorial", &QuicksumView::tutorial);
  t.Add("tutorialArrowLeft", &QuicksumView::tutorialArrowLeft);
  t.Add("tutorialArrowRight", &QuicksumView::tutorialArrowRight);
  t.Add("tutorialTextLabel", &QuicksumView::tutorialTextLabel);
  t.Add("missedAudioSource", &QuicksumView::missedAudioSource);
  t.Add("nextTileAudioSource", &QuicksumView::nextTileAudioSource);
  t.Add("stepAudioSource", &QuicksumView::stepAudioSource);
  t.Add("rightAnswerAudioSource", &QuicksumView::rightAnswerAudioSource);
  t.Add("wrongAnswerAudioSource", &QuicksumView::wrongAnswerAudioSource);
  t.Add("introAudioSource", &QuicksumView::introAudioSource);
  t.Add("highscoreAudioSource", &QuicksumView::highscoreAudioSource);
  t.Add("countdownEndAudioSource", &QuicksumView::countdownEndAudioSource);
  QuicksumShellLinks::AddInGameField(t);
  t.Add("inGameCoinsLabel", &QuicksumView::inGameCoinsLabel);
  t.Add("shopGO", &QuicksumView::shopGO);
  t.Add("shopGUI", &QuicksumView::shopGUI);
  t.Add("shopGUIGoldOwnedLabel", &QuicksumView::shopGUIGoldOwnedLabel);
  t.Add("shopGUIBuySelectButton", &QuicksumView::shopGUIBuySelectButton);
  t.Add("shopGUIBuySelectButtonLabel", &QuicksumView::shopGUIBuySelectButtonLabel);
  t.Add("shopGUIBuySelectButtonCoins", &QuicksumView::shopGUIBuySelectButtonCoins);
  t.Add("shopGUIBuySelectButtonCheck", &QuicksumView::shopGUIBuySelectButtonCheck);
  t.Add("shopGUITimeLabel", &QuicksumView::shopGUITimeLabel);
  t.Add("shopGUIStartingSpeedUpgrades", &QuicksumView::shopGUIStartingSpeedUpgrades);
  t.Add("shopGUIStartingSpeedUpgradeButton", &QuicksumView::shopGUIStartingSpeedUpgradeButton);
  t.Add("shopGUIStartingSpeedUpgradeButtonLabel", &QuicksumView::shopGUIStartingSpeedUpgradeButtonLabel);
  t.Add("purchaseSound", &QuicksumView::purchaseSound);
  t.Add("notEnoughCoinsSound", &QuicksumView::notEnoughCoinsSound);
}

// [SECTION] rules

float QuicksumView::GetRequiredLevelScore(int lvl) { return QS_RaceRules::RequiredLevelScore(lvl); }

// What one coin is worth after the shell's adjustment. JudgeAnswer multiplies it by the streak
// before rounding, so a fractional factor still counts on long streaks.
float QuicksumView::RewardFactor() { return MainController::GetAdjustedCoins(1.0f); }

int QuicksumView::GetStartingSpeedCost() const { return QS_RaceRules::StartingSpeedCost(startingSpeed); }

// Runner 0 is open without a stored value, which leaves something to fall back on. The others are
// stored by their index in the list, so reordering runners in the scene would hand a player's
// purchases to different runners.
bool QuicksumView::IsRunnerUnlocked(int index) const {
  if (index == 0) return true;
  return PlayerPrefs::GetInt(kUnlockedKeyPrefix + std::to_string(index), 0) == 1;
}

void QuicksumView::SetRunnerUnlocked(int index, bool value) {
  PlayerPrefs::SetInt(kUnlockedKeyPrefix + std::to_string(index), value ? 1 : 0);
}

// The purse is kept in coins while the shop counts in whole gold, so every comparison with a price
// goes through this conversion. Without a controller the purse reads 0.
int QuicksumView::Gold() const {
  MainController* c = mainController.Get();
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

int QuicksumView::GetNumberOfNotifications() {
  std::vector<int> prices;
  for (const Runner& r : runners) prices.push_back(r.price);
  return QS_RaceRules::NotificationCount(Gold(), prices, [this](int i) { return IsRunnerUnlocked(i); }, startingSpeed);
}

// The list of runners has to be filled before this runs, because its size bounds the stored
// selection. Both shop values pass a check first, since they later serve as an index and as a
// speed.
void QuicksumView::LoadData() {
  isTutorialEnabled = PlayerPrefs::GetInt(kTutorialKey, 1) == 1;
  selectedRunnerID = QS_RaceRules::CheckedSelectedRunner(PlayerPrefs::GetInt(kSelectedRunnerKey, 0),
                                                         static_cast<int>(runners.size()),
                                                         [this](int i) { return IsRunnerUnlocked(i); });
  startingSpeed = QS_RaceRules::CheckedStartingSpeed(PlayerPrefs::GetInt(kStartingSpeedKey, 0));
  GameBaseView::LoadData();
}

void QuicksumView::SaveData() {
  PlayerPrefs::SetInt(kTutorialKey, isTutorialEnabled ? 1 : 0);
  PlayerPrefs::SetInt(kSelectedRunnerKey, selectedRunnerID);
  PlayerPrefs::SetInt(kStartingSpeedKey, startingSpeed);
  GameBaseView::SaveData();
}

// [SECTION] hooks

void QuicksumView::internalInit() {
  tiles.clear();
  QuicksumShellLinks::InitInGame(*this);
}

void QuicksumView::internalShowView() {
  // The tiles must exist before the next call can mark the last one as the start. The state is not
  // yet InGame, so they are created without equations.
  UpdateTiles();
  SetEveryTileEmptyButLast();
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
  s.ambientIntensity = 1;
  s.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);
  DisableTutorial(GameName);
  if (answerGUIAnimator) answerGUIAnimator->gameObject().SetActive(true);
  // None lasts only until the next internalUpdate, which moves on to Intro.
  EnterStateWithoutCounter(State::None);
}

void QuicksumView::internalHideView() {
  GameBaseView::internalHideView();
  for (const Runner& r : runners) {
    SetOn(r.go, false);
    SetOn(r.runnerSelectGO, false);
  }
  SetOn(highscoreFlag, false);
  SetOn(distanceMarkers, false);
  if (answerGUIAnimator) answerGUIAnimator->gameObject().SetActive(false);
  SetOn(tutorial, false);
  SetOn(clockGUI, false);
  SetOn(shopGO, false);
  SetOn(shopGUI, false);
  QuicksumShellLinks::HideInGame(*this);
}

void QuicksumView::internalUpdate() {
  // In state None this only streams the tiles, so the track is up to date when Intro places the
  // runner on it.
  internalUpdateState();
  if (state == State::None) EnterState(State::Intro);
}

void QuicksumView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro: EnterIntro(); break;
    // The speed comes from EnterIntro and is not touched here. A starting speed of 3 gives 12,
    // which lies in band 2, so the race opens with "start2".
    case State::InGame: {
      endCountdownStarted = false;
      coinTier = 0;
      PlayRunnerClip(QS_RaceRules::Band(QS_RaceRules::SpeedBand(runnerSpeed)).startClip);
      break;
    }
    case State::EndGame: EnterEndGame(); break;
    case State::Shop: EnterShop(); break;
    default: break;
  }
}

void QuicksumView::internalUpdateState() {
  // Streaming goes on in every state, because the runner keeps running after the race and still
  // needs track ahead.
  UpdateTiles();
  switch (state) {
    case State::Intro: UpdateIntro(); break;
    case State::InGame: UpdateInGame(); break;
    case State::EndGame: UpdateEndGame(); break;
    case State::Shop: UpdateShop(); break;
    default: break;
  }
}

// [SECTION] helpers

GameObject* QuicksumView::SelectedRunner() const {
  // The index can be 0 with an empty list, so the range is tested here and callers get null
  // instead.
  if (selectedRunnerID < 0 || selectedRunnerID >= static_cast<int>(runners.size())) return nullptr;
  return runners[static_cast<size_t>(selectedRunnerID)].go.Get();
}

Animation* QuicksumView::RunnerAnimation() const {
  GameObject* r = SelectedRunner();
  if (!r) return nullptr;
  if (Animation* a = r->GetComponent<Animation>()) return a;
  return r->GetComponentInChildren<Animation>(true);
}

void QuicksumView::PlayRunnerClip(const std::string& name) {
  if (Animation* a = RunnerAnimation(); a && a->GetState(name)) a->Play(name);
}

// A missing Animation or clip counts as finished, so waiting for it cannot hang the game. A state
// that is not enabled counts too, which can include a clip that has not begun, so callers first
// make sure it has been playing.
bool QuicksumView::ClipFinished(const char* name) const {
  Animation* a = RunnerAnimation();
  if (!a) return true;
  AnimationState* s = a->GetState(name);
  if (!s) return true;
  return !s->enabled || s->normalizedTime() >= 1.0f;
}

std::string QuicksumView::PlayingRunClip() const {
  Animation* a = RunnerAnimation();
  if (!a) return {};
  // While a start clip plays none of these matches and the empty result makes RunClipChange keep
  // that clip.
  for (const char* n : {"run1", "run2", "run3"})
    if (a->IsPlaying(n)) return n;
  return {};
}

Transform* QuicksumView::CameraTransform() const {
  Camera* c = mainCamera.Get();
  return c ? &c->transform() : nullptr;
}

void QuicksumView::SetEveryTileEmptyButLast() {
  // Tiles are appended with growing z, so the last entry is the farthest one. EnterIntro puts the
  // runner on that tile, with the older track behind left blank.
  for (size_t i = 0; i < tiles.size(); ++i)
    if (QS_TrackTile* t = tiles[i].Get())
      t->SetTileType(i + 1 == tiles.size() ? QS_TrackTile::Type::Start : QS_TrackTile::Type::Empty);
}

// [SECTION] tiles

void QuicksumView::UpdateTiles() {
  Transform* cam = CameraTransform();
  GameObject* parent = root.Get();
  // Without a camera or a parent for the tiles nothing below runs, so activeTile keeps its old
  // value and no question is asked.
  if (!cam || !parent) return;
  const float camZ = cam->localPosition().z;
  World& world = gameObject().world();

  // 1. Tiles the camera has passed.
  std::erase_if(tiles, [&](const Ref<QS_TrackTile>& ref) {
    QS_TrackTile* t = ref.Get();
    // References whose tile no longer exists are dropped from the list as well.
    if (!t) return true;
    // A tile is kept for one further length behind the camera: the one at z 60 goes only when the
    // camera is beyond 90, so it does not vanish while still in view at its edge.
    if (t->transform().localPosition().z + QS_RaceRules::kTileLength < camZ) {
      world.Destroy(&t->gameObject());
      return true;
    }
    return false;
  });

  // 2. Tiles up to the view distance.
  if (GameObject* templ = trackTileTemplate.Get()) {
    // With the camera at 0, a view distance of 100 and tiles at multiples of 30, the last one is
    // placed at 120 and the next position becomes 150. The position only grows, so tiles neither
    // overlap nor leave gaps.
    while (nextTilePosition.z - QS_RaceRules::kTileLength < camZ + viewDistance) {
      GameObject* copy = SharedFunctions::AttachTemplate(parent->transform(), *templ);
      if (!copy) break;
      copy->SetActive(true);
      copy->transform().SetLocalPosition(nextTilePosition);
      copy->transform().SetLocalRotation(templ->transform().rotation());
      QS_TrackTile* tile = copy->GetComponent<QS_TrackTile>();
      nextTilePosition.z += QS_RaceRules::kTileLength;
      // Leaving the loop limits a template without the component to one copy and one log line per
      // call.
      if (!tile) {
        LogError("Quicksum: the tile template has no QS_TrackTile");
        world.Destroy(copy);
        break;
      }
      tiles.emplace_back(tile);
      // Tiles made before the race get their equation in UpdateIntro. Here the difficulty is the
      // one at creation, so a question met later reflects the score at the time its tile appeared
      // in the distance.
      if (state == State::InGame) {
        tile->UpdateEquation(difficulty);
        tile->SetTileType(QS_TrackTile::Type::InActive);
      }
    }
  }

  // 3. The tile nearest the runner (the first on a tie).
  GameObject* runner = SelectedRunner();
  // Read before activeTile is overwritten below, because the change from one tile to the next is
  // what triggers the judging and the new question.
  QS_TrackTile* previous = activeTile.Get();
  QS_TrackTile* nearest = nullptr;
  if (runner) {
    const float rz = runner->transform().localPosition().z;
    float best = 0;
    for (const auto& ref : tiles) {
      QS_TrackTile* t = ref.Get();
      if (!t) continue;
      // The switch falls halfway between two tiles: with tiles at 60 and 90 the first stays
      // nearest up to 75, and beyond that the second takes over.
      const float d = std::abs(t->transform().localPosition().z - rz);
      if (!nearest || d < best) {
        nearest = t;
        best = d;
      }
    }
  }
  // Kept up to date outside the race too. The race therefore begins with the start tile as the
  // current one, and the first question comes once the runner is about 15 units past it.
  activeTile = nearest;
  if (state != State::InGame || nearest == previous || !nearest) return;

  // 4. A tile left without an answer counts as a wrong one.
  if (previous && !answerGiven && previous->type != QS_TrackTile::Type::Start) {
    JudgeAnswer(false);
    previous->SetTileType(QS_TrackTile::Type::Missed);
    PlaySound(missedAudioSource);
    if (answerGUIAnimator) answerGUIAnimator->SetTrigger("OnNewEquation");
  }

  // 5. The new tile's question.
  if (previous && answerGiven) PlaySound(nextTileAudioSource);
  // 0 puts the right result on the left button and 1 on the right one, and OnAnswer compares its
  // side with this number. With result 12, wrong value 14 and a draw of 1, the buttons read 14 and
  // 12.
  rightAnswer = Random::Range(0, 2);
  answerGiven = false;
  nearest->SetTileType(QS_TrackTile::Type::Active);
  const int wrong = SD_MathLogic::GetWrongResult(nearest->result);
  const int left = rightAnswer == 0 ? nearest->result : wrong;
  const int right = rightAnswer == 1 ? nearest->result : wrong;
  if (Animator* a = answerGUIAnimator.Get()) {
    // Hidden buttons have to be brought in first. Buttons already on screen only change over to
    // the new equation.
    if (a->GetCurrentAnimatorStateInfo(0).IsName("Hidden")) a->Play("Intro");
    else a->SetTrigger("OnNewEquation");
  }
  for (const auto& t : answerGUIAnimatorLeftAnswer) SetText(t, std::to_string(left));
  for (const auto& t : answerGUIAnimatorRightAnswer) SetText(t, std::to_string(right));
  // The arrow points at the button that holds the right result, so both must be set from the same
  // rightAnswer.
  if (isTutorialEnabled) {
    SetOn(tutorial, true);
    SetOn(tutorialArrowLeft, rightAnswer == 0);
    SetOn(tutorialArrowRight, rightAnswer == 1);
    SetText(tutorialTextLabel, nearest->GetTutorialString());
  }
}

// [SECTION] states

void QuicksumView::EnterIntro() {
  SetOn(clockGUI, true);
  const Runner* selected =
      selectedRunnerID >= 0 && selectedRunnerID < static_cast<int>(runners.size()) ? &runners[static_cast<size_t>(selectedRunnerID)] : nullptr;
  // Each runner brings its own race time in seconds, and 30 is used when no valid runner is
  // selected.
  time = selected ? static_cast<float>(selected->time) : 30.0f;
  score = 0;
  // Has to be 0 again before UpdateIntro draws the first equations, or they would take the
  // difficulty of the last race.
  difficulty = 0;
  coinTier = 0;
  runnerSpeed = QS_RaceRules::StartSpeed(startingSpeed);
  for (int i = 0; i < static_cast<int>(runners.size()); ++i) SetOn(runners[static_cast<size_t>(i)].go, i == selectedRunnerID);
  PlaySound(introAudioSource);
  // "countdown" is only queued behind "sit" and does not play at once, so this flag records when
  // it has really begun.
  countdownStartedPlaying = false;
  if (Animation* a = RunnerAnimation()) {
    a->Stop();
    if (a->GetState("sit")) a->Play("sit");
    if (a->GetState("countdown")) a->PlayQueued("countdown");
  }
  SetText(clockGUILabel, QS_RaceRules::ClockText(time));
  // Marks the last tile as the start, and the runner is then set on that same tile. The track is
  // not rebuilt between races, so each race begins further along z.
  SetEveryTileEmptyButLast();
  GameObject* runner = SelectedRunner();
  if (runner && !tiles.empty() && tiles.back()) {
    runner->transform().SetLocalPosition(tiles.back()->transform().localPosition());
  }
  const float target = GetRequiredLevelScore(level);
  const Vector3 runnerPos = runner ? runner->transform().localPosition() : Vector3(0);
  if (GameObject* flag = highscoreFlag.Get()) {
    // Score is distance divided by four, so the goal lies four units ahead per point: level 1
    // needs 49 and its flag stands 196 units from the runner.
    flag->transform().SetLocalPosition(runnerPos + Vector3(0, 0, 4.0f * target));
    flag->SetActive(true);
  }
  if (GameObject* markers = distanceMarkers.Get()) {
    // The row starts at the same point as the runner, so the numbers on the markers agree with the
    // score reached there.
    markers->transform().SetLocalPosition(runnerPos);
    markers->SetActive(true);
    for (QS_DistanceMarker* m : markers->GetComponentsInChildren<QS_DistanceMarker>(true)) m->Refresh();
  }
  QuicksumShellLinks::ShowInGame(*this);
  if (const int shown = QuicksumShellLinks::InGameCoins(*this); shown >= 0) SetText(inGameCoinsLabel, std::to_string(shown));
  QuicksumShellLinks::ShowScoreBar(*this, target);
}

void QuicksumView::UpdateIntro() {
  GameObject* runner = SelectedRunner();
  const float rz = runner ? runner->transform().localPosition().z : 0.0f;
  for (const auto& ref : tiles) {
    QS_TrackTile* t = ref.Get();
    if (!t) continue;
    // The margin of 1 leaves out the start tile under the runner. The type test gives each tile
    // its equation once, since without it the numbers would be drawn anew every frame.
    if (t->transform().localPosition().z > rz + 1.0f && t->type != QS_TrackTile::Type::InActive) {
      t->UpdateEquation(difficulty);
      t->SetTileType(QS_TrackTile::Type::InActive);
    }
  }
  Animation* a = RunnerAnimation();
  // Stays set once the clip has been seen, because IsPlaying turns false again at its end.
  if (a && a->IsPlaying("countdown")) countdownStartedPlaying = true;
  // A runner without the clip has nothing to wait for and the race begins at once.
  const bool countdownDone = !a || !a->GetState("countdown") ||
                             (countdownStartedPlaying && ClipFinished("countdown"));
  if (Transform* cam = CameraTransform(); cam && runner) {
    // Covers a share of the remaining way each frame, 4% at 0.02 seconds. The clamp keeps a long
    // frame from carrying the camera past its goal.
    cam->SetLocalPosition(glm::mix(cam->localPosition(), runner->transform().localPosition() + cameraOffset,
                                   std::clamp(2.0f * Time::deltaTime(), 0.0f, 1.0f)));
  }
  if (countdownDone) EnterState(State::InGame);
}

void QuicksumView::UpdateInGame() {
  const float target = GetRequiredLevelScore(level);
  // The score compared here was added up in the previous frame. Returning at once leaves the clock
  // and the runner where they were when the goal was reached.
  if (score >= target) {
    if (GameObject* flag = highscoreFlag.Get())
      if (QS_Flag* f = flag->GetComponent<QS_Flag>()) f->ShowParticles();
    PlaySound(highscoreAudioSource);
    EnterState(State::EndGame);
    return;
  }
  QuicksumShellLinks::UpdateScoreBar(*this, score);
  QuicksumShellLinks::UpdateInGame(*this);
  if (const int shown = QuicksumShellLinks::InGameCoins(*this); shown >= 0) SetText(inGameCoinsLabel, std::to_string(shown));
  SetText(clockGUILabel, QS_RaceRules::ClockText(time));

  const float dt = Time::deltaTime();
  const float dz = dt * runnerSpeed;
  // All three run clips are set, not just the playing one, so a change of band starts at the right
  // pace. At speed 12 "run2" plays at 12 / 11, about 1.09 times its own speed.
  if (Animation* a = RunnerAnimation())
    for (const QS_SpeedBand& band : QS_RaceRules::kSpeedBands)
      if (AnimationState* s = a->GetState(band.runClip)) s->speed = runnerSpeed / band.baseSpeed;
  time -= dt;
  // Must stay the inverse of the factor 4 that places the flag in EnterIntro and match the quarter
  // used by the distance markers.
  score += dz * 0.25f;
  // Grows evenly with the score and is full at 500: a score of 50 gives 0.1.
  difficulty = std::clamp(score / 500.0f, 0.0f, 1.0f);

  timeTillNextStepSound -= dt;
  if (timeTillNextStepSound <= 0) {
    // At speed 9 the interval is 0.5 / (9 / 6), about 0.33 seconds, so the steps keep pace with
    // the faster clip.
    timeTillNextStepSound = QS_RaceRules::StepInterval(runnerSpeed);
    if (!stepAudioSource.empty())
      PlaySound(stepAudioSource[static_cast<size_t>(Random::Range(0, static_cast<int>(stepAudioSource.size())))]);
  }
  // From the lowest speed of 6 this takes three right answers in a row. A starting speed of 2
  // already gives 10 and ends the tutorial at once. SaveData stores the flag, so it stays off
  // later.
  if (runnerSpeed >= 9) isTutorialEnabled = false;
  // Keyboard play on the desktop: the arrow keys are the two answer buttons.
  if (Input::GetKeyDown(KeyCode::LeftArrow)) OnAnswerLeft();
  if (Input::GetKeyDown(KeyCode::RightArrow)) OnAnswerRight();

  GameObject* runner = SelectedRunner();
  if (runner) {
    Vector3 p = runner->transform().localPosition();
    p.z += dz;
    runner->transform().SetLocalPosition(p);
    // Set directly from the runner's new position, without the easing of the intro, so the
    // distance between the two stays constant during the race.
    if (Transform* cam = CameraTransform()) cam->SetLocalPosition(p + cameraOffset);
  }

  // Tested after the movement, so the last frame still counts towards the distance and the score.
  if (time <= 0) {
    EnterState(State::EndGame);
    return;
  }
  // The flag lets the sound start once, although the condition holds in every frame of the last
  // three seconds. Entering InGame clears it.
  if (time <= 3 && !endCountdownStarted) {
    PlaySound(countdownEndAudioSource);
    endCountdownStarted = true;
  }
  Animation* a = RunnerAnimation();
  if (!a) return;
  for (int band = 1; band <= 3; ++band) {
    // The names are built from the band number and have to match the clips listed in kSpeedBands.
    const std::string startName = "start" + std::to_string(band);
    if (a->IsPlaying(startName) && ClipFinished(startName.c_str())) {
      PlayRunnerClip("run" + std::to_string(band));
      // Makes the next frame play a step, so the footsteps start afresh with the new clip.
      timeTillNextStepSound = 0;
    }
  }
  // Nothing changes while a start clip plays, since PlayingRunClip is then empty. A speed change
  // during that time takes effect once the run clip has begun.
  const std::string change = QS_RaceRules::RunClipChange(runnerSpeed, PlayingRunClip());
  if (!change.empty()) {
    PlayRunnerClip(change);
    timeTillNextStepSound = 0;
  }
}

void QuicksumView::EnterEndGame() {
  // Read before OnLevelFinish, which can move the player to another level. From there on the level
  // just played is known as before.
  const float target = GetRequiredLevelScore(level);
  const auto [before, after] = OnLevelFinish(score, true);
  QuicksumShellLinks::HideScoreBar(*this);
  // Capped at 1 for a score past the target: 30 points of 49 give about 0.61.
  const float completion = std::min(1.0f, score / GetRequiredLevelScore(before));
  QuicksumShellLinks::ShowEndScreen(*this, GetNumberOfNotifications(), before, after, completion,
                                    GetLevelBonusCoins(before));
  // What follows closes down the race and was done on the first entry. Repeating it after the shop
  // would play the outro again and choose a new stopping point for the camera.
  if (previousState == State::Shop) return;
  if (score >= target) {
    // Fades the clip in to full weight over half a second instead of cutting off the run.
    if (Animation* a = RunnerAnimation(); a && a->GetState("finish")) a->Blend("finish", 1.0f, 0.5f);
  }
  SetOn(distanceMarkers, false);
  // The camera comes to rest at the last tile but one while the runner carries on ahead. With
  // fewer than two tiles it stays where it is.
  if (tiles.size() >= 2 && tiles[tiles.size() - 2]) endGameCameraStopPosition = tiles[tiles.size() - 2]->transform().localPosition() + cameraOffset;
  else if (Transform* cam = CameraTransform()) endGameCameraStopPosition = cam->localPosition();
  SetOn(tutorial, false);
  SetOn(clockGUI, false);
  QuicksumShellLinks::HideInGame(*this);
  if (answerGUIAnimator) answerGUIAnimator->Play("Outro");
  for (const auto& ref : tiles)
    if (QS_TrackTile* t = ref.Get()) t->SetTileType(QS_TrackTile::Type::Empty);
}

void QuicksumView::UpdateEndGame() {
  const float dt = Time::deltaTime();
  if (GameObject* runner = SelectedRunner()) {
    Vector3 p = runner->transform().position();
    // The runner leaves the picture at the speed of the race, and at 6 or more in any case.
    p.z += dt * std::max(runnerSpeed, QS_RaceRules::kMinSpeed);
    runner->transform().SetPosition(p);
  }
  if (Transform* cam = CameraTransform())
    cam->SetLocalPosition(glm::mix(cam->localPosition(), endGameCameraStopPosition, std::clamp(0.75f * dt, 0.0f, 1.0f)));
}

// [SECTION] answers

void QuicksumView::OnAnswer(int side) {
  QS_TrackTile* tile = activeTile.Get();
  // answerGiven makes the first press count and ignores the rest until the next tile is reached.
  if (state != State::InGame || time <= 0 || answerGiven) return;
  if (!tile || tile->type != QS_TrackTile::Type::Active) return;  // nothing to answer yet
  const bool isRight = rightAnswer == side;
  // The tile shows by how much the purse really changed, so the amount is measured around
  // JudgeAnswer and not taken from the rule's result.
  const int coinsBefore = mainController ? mainController->coinsCollected : 0;
  JudgeAnswer(isRight);
  // Has to come before SetCoinNumber, because the change of type hides the coin boards.
  tile->SetTileType(isRight ? QS_TrackTile::Type::Correct : QS_TrackTile::Type::Incorrect);
  if (isRight) tile->SetCoinNumber((mainController ? mainController->coinsCollected : 0) - coinsBefore);
  // Also tells UpdateTiles that this tile was answered, so leaving it does not count as a miss.
  answerGiven = true;
  SetOn(tutorial, false);
  if (Animator* a = answerGUIAnimator.Get()) a->Play(isRight ? "OnCorrectAnswer" : "OnIncorrectAnswer");
  PlaySound(isRight ? rightAnswerAudioSource : wrongAnswerAudioSource);
}

// Shared by the two buttons and by tiles left without an answer. At speed 12, streak 2 and factor
// 1, a right answer gives speed 13, streak 3 and 3 coins, while a wrong one gives speed 9, streak
// 0 and no coins.
void QuicksumView::JudgeAnswer(bool isRight) {
  const QS_AnswerResult r = QS_RaceRules::Answer(runnerSpeed, coinTier, isRight, RewardFactor());
  runnerSpeed = r.runnerSpeed;
  coinTier = r.coinTier;
  if (r.coins > 0)
    if (MainController* c = mainController.Get()) c->GiveCoins(r.coins);
}

// [SECTION] shop

void QuicksumView::EnterShop() {
  // Browsing uses its own index, so leafing through the runners does not change which one will
  // race.
  shopRunnerID = selectedRunnerID;
  SetText(shopGUIGoldOwnedLabel, std::to_string(Gold()));
  QuicksumShellLinks::HideEndScreen(*this);
  SetOn(shopGO, true);
  SetOn(shopGUI, true);
  // Fills in the price, buttons and step marks right away, so the shop does not open with the
  // contents of the last visit.
  UpdateShop();
}

void QuicksumView::UpdateShop() {
  if (runners.empty()) return;
  // An index out of range is brought back before it is used on the list. The empty list was turned
  // away above, so the upper bound is at least 0.
  shopRunnerID = std::clamp(shopRunnerID, 0, static_cast<int>(runners.size()) - 1);
  for (int i = 0; i < static_cast<int>(runners.size()); ++i) SetOn(runners[static_cast<size_t>(i)].runnerSelectGO, i == shopRunnerID);
  if (Text* gold = shopGUIGoldOwnedLabel.Get()) {
    gold->text = std::to_string(Gold());
    // Brings the label back from the refusal colour to its normal one, a share of the difference
    // each frame.
    gold->color = glm::mix(gold->color, kGoldLabelColor, std::clamp(1.5f * Time::deltaTime(), 0.0f, 1.0f));
  }
  const Runner& shown = runners[static_cast<size_t>(shopRunnerID)];
  const bool unlocked = IsRunnerUnlocked(shopRunnerID);
  const bool selected = shopRunnerID == selectedRunnerID;
  // There are three cases: a locked runner shows its price and the coin sign, an open one reads
  // "SELECT", and the selected one has a check mark in place of the button.
  SetOn(shopGUIBuySelectButton, !(unlocked && selected));
  SetText(shopGUIBuySelectButtonLabel, unlocked ? "SELECT" : std::to_string(shown.price));
  SetOn(shopGUIBuySelectButtonCoins, !unlocked);
  SetOn(shopGUIBuySelectButtonCheck, unlocked && selected);
  SetText(shopGUITimeLabel, std::to_string(shown.time));
  // With a starting speed of 3, images 0 to 2 are lit and the others are off.
  for (int i = 0; i < static_cast<int>(shopGUIStartingSpeedUpgrades.size()); ++i)
    if (Image* img = shopGUIStartingSpeedUpgrades[static_cast<size_t>(i)].Get())
      img->color = i >= startingSpeed ? kStepOffColor : kStepOnColor;
  SetOn(shopGUIStartingSpeedUpgradeButton, startingSpeed < QS_RaceRules::kMaxStartingSpeed);
  SetText(shopGUIStartingSpeedUpgradeButtonLabel, std::to_string(GetStartingSpeedCost()));
  if (Input::TakeKeyDown(KeyCode::Escape)) OnShop_Close();
}

void QuicksumView::OnShop_Close() {
  // The method also changes the state, so a call outside the shop must not throw a running race
  // into EndGame.
  if (state != State::Shop) return;
  PlayGUIClickSound();
  SetOn(shopGO, false);
  SetOn(shopGUI, false);
  // The state left here is Shop, and EnterEndGame relies on that to show the end screen again
  // without closing the race a second time.
  EnterStateWithoutCounter(State::EndGame);
}

void QuicksumView::OnShop_NextRunner() {
  if (runners.empty()) return;
  PlayGUIClickSound();
  shopRunnerID = (shopRunnerID + 1) % static_cast<int>(runners.size());
}

void QuicksumView::OnShop_PreviousRunner() {
  if (runners.empty()) return;
  PlayGUIClickSound();
  // Adding the size before subtracting 1 avoids a negative remainder: with four runners, going
  // back from 0 gives (0 + 4 - 1) % 4 = 3.
  shopRunnerID = (shopRunnerID + static_cast<int>(runners.size()) - 1) % static_cast<int>(runners.size());
}

void QuicksumView::RefuseMoney() {
  PlaySound(notEnoughCoinsSound);
  if (Text* gold = shopGUIGoldOwnedLabel.Get()) gold->color = kRefusedColor;
}

// Prices are checked at load (no negative price) and only paid when the purse covers them, so
// the 64-bit price always fits the purse's int32.
void QuicksumView::Pay(int gold) {
  MainController* c = mainController.Get();
  if (!c) return;
  // A price of 5 gold takes 500 coins. With the upper limit at the int32 maximum, the negated
  // amount below also fits.
  const std::int64_t coins = std::clamp<std::int64_t>(QS_RaceRules::PriceInCoins(gold), 0,
                                                      std::numeric_limits<std::int32_t>::max());
  c->GiveCoins(static_cast<std::int32_t>(-coins));
}

Color QuicksumView::GoldLabelColor() const {
  Text* gold = shopGUIGoldOwnedLabel.Get();
  return gold ? gold->color : Color(0);
}

void QuicksumView::OnShop_BuySelect() {
  if (shopRunnerID < 0 || shopRunnerID >= static_cast<int>(runners.size())) return;
  // Choosing an open runner costs nothing and is kept in memory only until SaveData writes it.
  if (IsRunnerUnlocked(shopRunnerID)) {
    PlayGUIClickSound();
    selectedRunnerID = shopRunnerID;
    return;
  }
  const int price = runners[static_cast<size_t>(shopRunnerID)].price;
  // The controller is tested separately because the purse reads 0 without one, and a runner priced
  // 0 would otherwise pass.
  if (Gold() < price || !mainController) {
    RefuseMoney();
    return;
  }
  // The item, the selection and the purse are written together and flushed at once.
  SetRunnerUnlocked(shopRunnerID, true);
  selectedRunnerID = shopRunnerID;
  Pay(price);
  PlayerPrefs::SetInt(kSelectedRunnerKey, selectedRunnerID);
  mainController->SaveData();
  PlayerPrefs::Save();
  PlaySound(purchaseSound);
}

void QuicksumView::OnShop_UpgradeStartingSpeed() {
  if (startingSpeed >= QS_RaceRules::kMaxStartingSpeed) return;
  // Taken before the step is added, since the cost rises with it: going from 3 to 4 costs 8 gold,
  // and the button then asks for 10.
  const int cost = GetStartingSpeedCost();
  if (Gold() < cost || !mainController) {
    RefuseMoney();
    return;
  }
  Pay(cost);
  startingSpeed += 1;
  PlayerPrefs::SetInt(kStartingSpeedKey, startingSpeed);
  mainController->SaveData();
  PlayerPrefs::Save();
  PlaySound(purchaseSound);
}

}  // namespace tf
