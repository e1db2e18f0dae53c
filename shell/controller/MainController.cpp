/*
 * Launches the game views, runs the one that matches the current state and moves between states
 * behind a covering animation. TransitionToState records the target and starts the cover; an
 * animator callback then calls CompleteStateTransition, which swaps the views and only then
 * changes `state`. The duel lives in its own scene, so both steps also call SyncDuelScene, which
 * loads or unloads it through coroutines. Game views that threw during launch are marked failed,
 * and later transitions, saves and pause calls pass them by.
 */
#include "shell/controller/MainController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "services/GDPR.h"
#include "services/GameCenterWrapper.h"
#include "shell/controller/PendingGameView.h"
#include "shell/controller/RewardRules.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/SharedGUI.h"

#include <filesystem>
#include <stdexcept>

namespace tf {

namespace {

constexpr const char* kTransitionToGame = "TransitionMenuGame1";
constexpr const char* kTransitionToMenu = "TransitionGameMenu1";
constexpr const char* kTransitionRest = "Hidden";
// The duel has no view in this scene to take the tint from.
const Color kDuelTint{68.0f / 255.0f, 96.0f / 255.0f, 143.0f / 255.0f, 1.0f};

}  // namespace

void MainController::Fields(FieldTable<MainController>& t) {
  t.Add("mainMenuView", &MainController::mainMenuView);
  // Binds each view field to the slot whose index is the state's value, e.g. "goalbrawlView" to
  // gameViews[1]. The field name comes from the row's stateName, so renaming that also means
  // renaming the field in the scene data.
  for (const GameRow& row : kGameTable)
    if (HasMainView(row)) t.AddElement(ViewFieldName(row), &MainController::gameViews, static_cast<size_t>(row.state));
  t.Add("leaguesView", &MainController::leaguesView);
  t.Add("sharedGUI", &MainController::sharedGUI);
  t.Add("guiClickSoundSource", &MainController::guiClickSoundSource);
  t.Add("purchaseSoundSource", &MainController::purchaseSoundSource);
  t.Add("transitionEffectAnimator", &MainController::transitionEffectAnimator);
  t.Add("transitionEffectColored", &MainController::transitionEffectColored);
  t.Add("GDPR", &MainController::GDPR);
  t.Add("gamesInformation", &MainController::gamesInformation);
}

TF_REGISTER_COMPONENT(MainController);

// --- views

BaseView* MainController::GetBaseView(State s) const {
  if (s == State::MainMenu) return mainMenuView.Get();
  return GetGameView(s);
}

GameBaseView* MainController::GetGameView(State s) const {
  const GameRow* row = FindGameRow(s);
  return row && HasMainView(*row) ? gameViews[static_cast<size_t>(s)].Get() : nullptr;
}

// Unlike GetGameView, this hands out the slot itself, so a caller can fill an empty one. MainMenu
// and Gearduel have no slot to refer to, hence the exception instead of a null.
Ref<GameBaseView>& MainController::GameViewSlot(State s) {
  const GameRow* row = FindGameRow(s);
  if (!row || !HasMainView(*row))
    throw std::invalid_argument(std::string("MainController: ") + StateName(s) + " has no view in this scene");
  return gameViews[static_cast<size_t>(s)];
}

bool MainController::IsPlayable(State s) const {
  const GameRow* row = FindGameRow(s);
  if (!row) return false;
  if (!HasMainView(*row)) {
    // The error_code overload makes a failed file check count as "not playable" instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::exists(SceneLoader::DefaultScenesRoot() + "/" + row->ownScene + ".json", ec);
  }
  GameBaseView* view = GetGameView(s);
  return view && !view->IsFailed() && !dynamic_cast<PendingGameView*>(view);
}

std::vector<std::string> MainController::PlayableGames(const std::vector<std::string>& list) const {
  std::vector<std::string> playable;
  for (const std::string& name : list) {
    const GamesInformation::GameData* data = gamesInformation.GetGameData(name);
    // A name without data is kept; only games known to be unplayable are dropped.
    if (!data || IsPlayable(data->nextGameState)) playable.push_back(name);
  }
  return playable;
}

const GamesInformation::GameData* MainController::SuggestNextGame(std::string_view finishedGame) const {
  const MainMenuView* menu = mainMenuView.Get();
  // Without a menu to ask, the two-player list is used.
  const bool twoPlayer = !menu || menu->isTwoPlayer;
  const auto& list = twoPlayer ? gamesInformation.twoPlayerGames : gamesInformation.onePlayerGames;
  return gamesInformation.GetNextGame(PlayableGames(list), finishedGame);
}

namespace {

// Skips rows whose view is missing, so the result can be shorter than `rows` but keeps their
// order. Failed views are still included; SaveAllData tests for them itself.
template <typename Rows>
std::vector<GameBaseView*> Present(const MainController& c, const Rows& rows) {
  std::vector<GameBaseView*> out;
  for (const GameRow* row : rows)
    if (GameBaseView* v = c.GetGameView(row->state)) out.push_back(v);
  return out;
}

}  // namespace

std::vector<GameBaseView*> MainController::GameViewsInLaunchOrder() const { return Present(*this, GamesInLaunchOrder()); }

std::vector<GameBaseView*> MainController::GameViewsInSaveOrder() const { return Present(*this, GamesInSaveOrder()); }

GameCoinCounter* MainController::CoinCounter() const {
  SharedGUI* gui = sharedGUI.Get();
  return gui ? gui->CoinCounter() : nullptr;
}

// --- launch

void MainController::Awake() {
  Screen::autorotateToPortraitUpsideDown = false;
  Screen::autorotateToPortrait = false;
  Screen::autorotateToLandscapeRight = false;
  Screen::autorotateToLandscapeLeft = false;

  gamesInformation.Init();
  coinsCollected = PlayerPrefs::GetInt(kPurseKey, 0);

  // Looked up before the Init calls below, because the menu, the games and the leagues view all
  // receive this pointer. It may be null, which is only a warning.
  GameObject* wrapper = gameObject().world().FindWithTag("GameCenterWrapper");
  gameCenterWrapper = wrapper ? wrapper->GetComponent<GameCenterWrapper>() : nullptr;
  if (!gameCenterWrapper) LogWarning("MainController: no active object tagged GameCenterWrapper with its component");

  if (MainMenuView* menu = mainMenuView.Get()) menu->Init(this, gameCenterWrapper.Get());
  else LogError("MainController: the main menu view is missing");

  // Collects the names so that several missing views give one warning. A missing view does not
  // stop the launch: the launch list simply leaves it out.
  std::string missing;
  for (const GameRow& row : kGameTable)
    if (HasMainView(row) && !GetGameView(row.state))
      missing += std::string(missing.empty() ? "" : ", ") + row.stateName;
  if (!missing.empty()) LogWarning("MainController: no view for " + missing);

  // One list serves both loops: every game goes through LoadData and Init before the first one is
  // hidden.
  const std::vector<GameBaseView*> games = GameViewsInLaunchOrder();
  for (GameBaseView* view : games) LaunchGameView(*view);
  if (LeaguesView* leagues = leaguesView.Get()) leagues->Init(this, gameCenterWrapper.Get());
  for (GameBaseView* view : games) view->HideView();
  if (LeaguesView* leagues = leaguesView.Get()) leagues->Hide();
  if (SharedGUI* gui = sharedGUI.Get()) gui->HideAll();
}

// LoadData and Init under one guard: a game that fails is marked so that nothing of it runs
// or saves again this run (its stored data stays as it was).
void MainController::LaunchGameView(GameBaseView& view) {
  std::string failure;
  try {
    // LoadData comes first, so stored values are in place when Init runs. A throw from either one
    // ends in the catch blocks below, and the launch goes on with the next game.
    view.LoadData();
    view.Init(this, gameCenterWrapper.Get());
    return;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown exception";
  }
  LogError("Could not initialize " + view.GameName + ": " + failure);
  view.MarkFailed(failure);
}

void MainController::Start() {
  state = State::MainMenu;
  nextState = State::MainMenu;
  if (MainMenuView* menu = mainMenuView.Get()) menu->ShowView();
}

// --- per-frame passes

bool MainController::IsConsentOpen() const {
  // The member GDPR hides the class of the same name in here, which is why the component type
  // below is written tf::GDPR.
  GameObject* consent = GDPR.Get();
  if (!consent || !consent->activeInHierarchy()) return false;
  // While the popup still waits for the region answer it is not shown and holds nothing.
  const tf::GDPR* popup = consent->GetComponent<tf::GDPR>();
  // An active object without the component counts as open, so the views stay on hold.
  return !popup || popup->IsOpen();
}

// Since `state` changes only when a transition completes, the outgoing view keeps updating while
// the cover closes. The leagues view is not a state: when active, it updates after the current
// view, whichever that is.
void MainController::Update() {
  if (IsConsentOpen()) return;
  if (state != State::Gearduel)
    if (BaseView* view = GetBaseView(state)) view->Update();
  if (LeaguesView* leagues = leaguesView.Get(); leagues && leagues->IsActive()) leagues->Update();
}

void MainController::LateUpdate() {
  if (IsConsentOpen()) return;
  if (state != State::Gearduel)
    if (BaseView* view = GetBaseView(state)) view->LateUpdate();
}

void MainController::OnGUI() {
  if (IsInTransition()) return;
  if (state != State::Gearduel)
    if (BaseView* view = GetBaseView(state)) view->OnGUI();
}

// --- transitions

bool MainController::IsInTransition() const {
  Animator* animator = transitionEffectAnimator.Get();
  // With no animator there is nothing to wait for. Otherwise this stays true until layer 0 is back
  // in "Hidden", even when transitionPending is already false.
  if (!animator) return false;
  return !animator->GetCurrentAnimatorStateInfo(0).IsName(kTransitionRest);
}

// Refusals return before nextState is touched, so a refused request leaves a running transition as
// it was. A repeat of the pending target is ignored, while a different one replaces it and plays
// the animation again: Sumduel followed by MainMenu ends in the menu. The duel skips the view
// checks because it has no view here.
void MainController::TransitionToState(State target) {
  if (transitionPending && target == nextState) return;
  BaseView* view = target == State::Gearduel ? nullptr : GetBaseView(target);
  if (target != State::Gearduel) {
    if (!view) {
      LogError(std::string("TransitionToState(") + StateName(target) + "): that state has no view");
      return;
    }
    if (view->IsFailed()) {
      LogWarning(std::string("TransitionToState(") + StateName(target) + ") refused: the game failed to launch");
      return;
    }
    if (dynamic_cast<PendingGameView*>(view)) {
      LogWarning(std::string("TransitionToState(") + StateName(target) + ") refused: that game is not built");
      return;
    }
  }

  nextState = target;
  transitionPending = true;

  Animator* animator = transitionEffectAnimator.Get();
  if (animator) {
    animator->Play(target == State::MainMenu ? kTransitionToMenu : kTransitionToGame, 0);
    // Passes zero elapsed time, so the animator handles the Play within this call without moving
    // the animation forward.
    animator->Update(0);
  }

  // Only red, green and blue come from the tint; each image keeps its own alpha.
  const Color tint = view ? view->transitionEffectColor : kDuelTint;
  for (const Ref<Image>& ref : transitionEffectColored)
    if (Image* image = ref.Get()) image->color = Color(tint.r, tint.g, tint.b, image->color.a);

  // Must follow the two assignments above, because DuelSceneWanted reads them. The duel thus
  // starts loading while the screen is still being covered, and a loaded duel that is neither
  // current nor the target any more is unloaded.
  SyncDuelScene();
  if (!animator) {
    LogWarning("MainController: no transition animator; the change completes at once");
    CompleteStateTransition();
  }
}

void MainController::CompleteStateTransition() {
  // A late or repeated animator callback ends here, so one request does not swap the views twice.
  if (!transitionPending) {
    LogWarning("CompleteStateTransition without a transition in progress");
    return;
  }
  transitionPending = false;
  if (SharedGUI* gui = sharedGUI.Get()) gui->HideAll();

  // The duel has no view to hide. The main scene becomes active again before SyncDuelScene below
  // starts unloading the duel's scene.
  if (state == State::Gearduel) {
    if (SceneManager* scenes = gameObject().world().GetModule<SceneManager>()) scenes->SetActiveScene(kMainScene);
  } else if (BaseView* view = GetBaseView(state)) {
    view->HideView();
  }
  if (nextState != State::Gearduel)
    if (BaseView* view = GetBaseView(nextState)) view->ShowView();
  // Changes after HideView and ShowView, so code they call still sees the old state. It must
  // change before SyncDuelScene: while it reads Gearduel, the duel's scene counts as wanted and
  // would not be unloaded.
  state = nextState;
  SyncDuelScene();
}

// --- the duel's scene

bool MainController::DuelSceneWanted() const {
  // On the way out of the duel the first half stays true until CompleteStateTransition changes
  // `state`, so the scene is kept while it can still be seen.
  return state == State::Gearduel || (transitionPending && nextState == State::Gearduel);
}

void MainController::SyncDuelScene() {
  const bool wanted = DuelSceneWanted();
  if (wanted && duelScene == DuelScene::Unloaded) {
    // The phase is stored before the coroutine starts. A coroutine that ends at once can then
    // store its own result without being overwritten, and another call meanwhile does not start a
    // second load.
    duelScene = DuelScene::Loading;
    StartCoroutine(LoadDuelScene());
  } else if (!wanted && duelScene == DuelScene::Loaded) {
    duelScene = DuelScene::Unloading;
    StartCoroutine(UnloadDuelScene());
  }
  // Loading and Unloading look again when they finish.
}

Task MainController::LoadDuelScene() {
  SceneManager* scenes = gameObject().world().GetModule<SceneManager>();
  if (!scenes) {
    LogError(std::string("Could not load the scene ") + kDuelScene + ": no scene manager");
    duelScene = DuelScene::Unloaded;
    OnDuelSceneLoadFailed();
    co_return;
  }
  SceneOperationHandle op = scenes->LoadSceneAsync(kDuelScene, true);
  while (!op->isDone()) co_await NextFrame{};
  if (!op->succeeded()) {
    std::string why = op->errors().empty() ? std::string("unknown error") : op->errors().front().message;
    LogError(std::string("Could not load the scene ") + kDuelScene + ": " + why);
    // Back to Unloaded, so that a later request for the duel can try the load again.
    duelScene = DuelScene::Unloaded;
    OnDuelSceneLoadFailed();
    co_return;
  }
  duelScene = DuelScene::Loaded;
  // The target may have changed during the load. If the player went from Gearduel to Goalbrawl
  // while the phase was Loading, SyncDuelScene did nothing then; now the phase is Loaded and the
  // scene unwanted, so this call unloads it.
  if (DuelSceneWanted()) scenes->SetActiveScene(kDuelScene);
  else SyncDuelScene();
}

Task MainController::UnloadDuelScene() {
  SceneManager* scenes = gameObject().world().GetModule<SceneManager>();
  if (scenes) {
    // The duel can still be the active scene here, for example when it had finished loading but
    // its transition was replaced by another one before completing.
    if (scenes->GetActiveScene().name == kDuelScene) scenes->SetActiveScene(kMainScene);
    SceneOperationHandle op = scenes->UnloadSceneAsync(kDuelScene);
    while (!op->isDone()) co_await NextFrame{};
    if (!op->succeeded()) LogError(std::string("Could not unload the scene ") + kDuelScene);
    scenes->UnloadUnusedAssets();
  }
  // Set even when the unload failed or there is no scene manager. The call after it starts a new
  // load if the duel was requested while the phase was Unloading.
  duelScene = DuelScene::Unloaded;
  SyncDuelScene();
}

void MainController::OnDuelSceneLoadFailed() {
  // While the transition is still pending, changing its target is enough: the running animation
  // then completes into the menu. Once the duel is the current state, a transition of its own is
  // needed.
  if (transitionPending && nextState == State::Gearduel) nextState = State::MainMenu;
  else if (state == State::Gearduel) TransitionToState(State::MainMenu);
}

// --- end-screen callbacks

void MainController::OnEndGameIntroComplete() {
  if (state != State::Gearduel)
    if (BaseView* view = GetBaseView(state)) view->OnEndGameIntroComplete();
  // Then the shared two-player, then one-player end screen, when shown (OnIntroComplete).
  if (SharedGUI* gui = sharedGUI.Get()) gui->OnEndGameIntroComplete();
}

void MainController::OnEndGameOutroComplete() {
  if (state != State::Gearduel)
    if (BaseView* view = GetBaseView(state)) view->OnEndGameOutroComplete();
  // Then the shared two-player, then one-player end screen, when shown (OnOutroComplete).
  if (SharedGUI* gui = sharedGUI.Get()) gui->OnEndGameOutroComplete();
}

// --- purse and rewards

// The rules are in RewardRules.h; the controller gives them its purse and today's local date.

void MainController::GiveCoins(std::int32_t amount) { coinsCollected = Purse{coinsCollected}.Given(amount).coins; }

// The factor is worked out from the local clock at each call, so the same amount can give another
// result on another day. The result stays a float; rounding is left to the caller.
float MainController::GetAdjustedCoins(float coins) { return coins * GoldRush::RewardFactor(WallClock::LocalNow()); }

std::int32_t MainController::GetGoldCollected(std::int32_t coins) { return Purse{coins}.Gold(); }

std::int32_t MainController::GetSilverCollected(std::int32_t coins) { return Purse{coins}.Silver(); }

bool MainController::IsSaturday() { return GoldRush::IsSaturday(WallClock::LocalNow()); }
bool MainController::IsNewYear() { return GoldRush::IsNewYear(WallClock::LocalNow()); }
bool MainController::IsHalloween() { return GoldRush::IsHalloween(WallClock::LocalNow()); }
bool MainController::IsChristmas() { return GoldRush::IsChristmas(WallClock::LocalNow()); }
bool MainController::IsValentines() { return GoldRush::IsValentines(WallClock::LocalNow()); }
bool MainController::IsGoldRush() { return GoldRush::IsGoldRush(WallClock::LocalNow()); }

// --- saving

void MainController::SaveData() { PlayerPrefs::SetInt(kPurseKey, coinsCollected); }

void MainController::SaveAllData() {
  SaveData();
  gamesInformation.SaveData();
  // The save order holds 13 of the 19 launched games; a row with savePosition 0, such as
  // Goalbrawl, is not saved here.
  for (GameBaseView* view : GameViewsInSaveOrder())
    if (!view->IsFailed()) view->SaveData();
  // Comes last, so that one flush covers the purse and whatever the calls before it put in the
  // store.
  PlayerPrefs::Save();
}

void MainController::OnApplicationPause(bool paused) {
  // Only entering a pause saves; a resume is just passed on.
  if (paused) SaveAllData();
  PassPauseToRealTimeViews(paused);
}

void MainController::OnApplicationQuit() { SaveAllData(); }

// The real-time games of the table (the egg, then the colony) hear every pause and resume,
// after the save, to keep their real time; a game view takes them by overriding
// OnApplicationPause (the engine sends views no application events of its own).
void MainController::PassPauseToRealTimeViews(bool paused) {
  // Rows are in state order, so Hatchling (7) hears the event before Droidcolony (12).
  for (const GameRow& row : kGameTable)
    if (row.realTime)
      if (GameBaseView* view = GetGameView(row.state); view && !view->IsFailed()) view->OnApplicationPause(paused);
}

// --- misc

bool MainController::IsPointerOverUIObject() { return EventSystem::IsPointerOverGameObject(); }

void MainController::ScheduleNotification(float /*delaySeconds*/, const std::string& /*title*/, bool /*withSound*/) {}

}  // namespace tf
