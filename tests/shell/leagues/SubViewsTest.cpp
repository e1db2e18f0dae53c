// The game sub-views: the tutorial read as frames and moving the game on once its clip has
// played, the in-game coin count ticking towards the purse, and the per-game end view's
// showing, buttons and animation callbacks.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Ray.h"
#include "engine/input/InputScript.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/GameEndGameBaseView.h"
#include "shell/views/GameTutorialBaseView.h"
#include "shell/views/OnePlayerGameInGameView.h"
#include "tests/shell/controller/ShellTestSupport.h"

#include <nlohmann/json.hpp>

namespace tf::shelltest {
namespace {

// The result is the index of the last start at or before the frame, so 44.9 is still step 0 and 45
// is already step 1. There is no upper end: 500 stays in step 3. A result of -1 means that no step
// has begun, which covers a frame before the first start as well as an empty list.
TEST(TutorialSteps, AFrameFallsInTheLastStepThatHasBegun) {
  const std::vector<float> starts = {0, 45, 120, 210};
  const std::pair<float, int> cases[] = {{-1, -1}, {0, 0},   {44.9f, 0}, {45, 1},
                                         {119, 1}, {120, 2}, {500, 3}};
  for (auto [frame, step] : cases) EXPECT_EQ(GameTutorialBaseView::StepAtFrame(frame, starts), step) << frame;
  EXPECT_EQ(GameTutorialBaseView::StepAtFrame(10, {}), -1);
}

class SubViewTest : public BuiltControllerTest {
 protected:
  // The base fixture leaves the call to Build to its subclasses. This one takes the plain form;
  // EndViewTest passes a callback to fill the controller, so it derives from BuiltControllerTest
  // directly.
  void SetUp() override {
    BuiltControllerTest::SetUp();
    Build();
  }
};

// Builds the view on a root object with the clip on a child, so hiding the tutorial leaves the
// view itself active. Automatic play is off, which leaves starting the clip to ShowView.
GameTutorialBaseView* MakeTutorial(World& world, GameBaseView& game, float seconds) {
  GameObject* root = world.CreateObject("TutorialView");
  auto* view = root->AddComponent<GameTutorialBaseView>();
  GameObject* tutorial = world.CreateObject("Tutorial", &root->transform());
  auto* animation = tutorial->AddComponent<Animation>();
  animation->playAutomatically = false;
  // A once clip would rewind at its end; the view must still see it finish.
  animation->clip = AnimationClip::FromJson(nlohmann::json{{"length", seconds}, {"wrapMode", "once"}, {"curves", nlohmann::json::array()}},
                                            "tutorial_test");
  // Hidden before ShowView, so that the active child seen afterwards is the view's doing.
  tutorial->SetActive(false);
  view->tutorial = tutorial;
  view->Init(&game);
  return view;
}

TEST_F(SubViewTest, TutorialIsReadAsFramesAndMovesTheGameToIntroOnceItsClipHasPlayed) {
  RecordingView* game = View(State::Goalbrawl);
  game->EnterState(GameState::Tutorial);
  GameTutorialBaseView* tutorial = MakeTutorial(world, *game, 2.0f);
  tutorial->ShowView();
  EXPECT_TRUE(tutorial->tutorial->activeSelf());

  // The view's Update is called by hand after each world frame, as a game would do it. Sixty
  // frames are one second, half of the 2 s clip, so the tutorial must still be running and its
  // flag still set.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    tutorial->Update();
  }
  EXPECT_NEAR(tutorial->GetCurrentFrame(), 30.0f, 0.01f);  // one second of clip is 30 frames
  EXPECT_EQ(GameTutorialBaseView::StepAtFrame(tutorial->GetCurrentFrame(), {0, 20, 45}), 1);
  EXPECT_EQ(game->GetState(), GameState::Tutorial);
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled("Goalbrawl"));

  // With the 60 frames above this makes 121, one more than the 120 that two seconds take, so the
  // last Update surely sees the clip finished.
  for (int i = 0; i < 61; ++i) {
    Frames(1);
    tutorial->Update();
  }
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Goalbrawl"));
  EXPECT_FALSE(tutorial->tutorial->activeSelf());
  EXPECT_EQ(game->GetState(), GameState::Intro);
  EXPECT_EQ(game->GetPreviousState(), GameState::Tutorial);
  EXPECT_EQ(game->entered, (std::vector<GameState>{GameState::Tutorial, GameState::Intro}));

  // Once done, later frames change nothing.
  PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 1);
  // The flag has just been switched on again by hand. A view that finished a second time would
  // clear it and add a third entry to the game's list.
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    tutorial->Update();
  }
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled("Goalbrawl"));
  EXPECT_EQ(game->entered.size(), 2u);
}

TEST_F(SubViewTest, AGameAlreadyInIntroStaysWithoutASecondEntry) {
  RecordingView* game = View(State::Balloonsiege);
  game->EnterState(GameState::Intro);
  GameTutorialBaseView* tutorial = MakeTutorial(world, *game, 0.25f);
  tutorial->ShowView();
  // The 0.25 s clip lasts 15 frames, so 30 run well past its end. Finishing still clears the
  // tutorial flag, but the state is entered only if the game is not there yet.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    tutorial->Update();
  }
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Balloonsiege"));
  EXPECT_EQ(game->entered, std::vector<GameState>{GameState::Intro});
  EXPECT_EQ(game->GetState(), GameState::Intro);
}

class CoinTickTest : public SubViewTest {
 protected:
  OnePlayerGameInGameView* Make(bool withSource) {
    GameObject* o = world.CreateObject("InGame");
    // Kept inactive while the source and the sound names are put in place, so that activation
    // finds the view complete. Only the source depends on the parameter: the names are set either
    // way, and without a source the view's pointer stays null.
    o->SetActive(false);
    auto* view = o->AddComponent<OnePlayerGameInGameView>();
    if (withSource) {
      auto* source = o->AddComponent<AudioSource>();
      source->SetPlayOnAwake(false);
      view->coinCounterSoundSource = source;
    }
    view->coinCounterSounds = {"coin_tick", "pop"};
    o->SetActive(true);
    view->Init(View(State::Quicksum));
    return view;
  }
  // Runs the game's per-frame call until the count reaches the purse; the frames at which the
  // count changed and the counts.
  void Run(OnePlayerGameInGameView* view, std::vector<int>& frames, std::vector<int>& counts) {
    // The cap of 600 frames ends the loop if the count never arrives; the caller's comparison of
    // the counts then fails. Frame numbers start at 0 in each run, and results are appended to the
    // caller's vectors.
    for (int f = 0; f < 600 && view->lastCoinCollected != controller->coinsCollected; ++f) {
      Frames(1);
      const int before = view->lastCoinCollected;
      view->Update();
      if (view->lastCoinCollected != before) {
        frames.push_back(f);
        counts.push_back(view->lastCoinCollected);
      }
    }
  }
};

TEST_F(CoinTickTest, TheCountClimbsInShrinkingStepsOnePerTick) {
  controller->coinsCollected = 100;
  OnePlayerGameInGameView* view = Make(true);
  // Showing takes over the purse as it stands, without ticking. The purse therefore has to grow
  // after this call, or there would be nothing to count.
  view->ShowView();
  EXPECT_EQ(view->lastCoinCollected, 100);
  controller->coinsCollected = 400;
  std::vector<int> frames, counts;
  Run(view, frames, counts);
  // The steps fit two thirds of what is left, rounded down, but at least 1: 300 left gives 200,
  // 100 gives 66, 34 gives 22, 12 gives 8, 4 gives 2, 2 gives 1, and the last 1 would round to 0
  // without the minimum.
  EXPECT_EQ(counts, (std::vector<int>{300, 366, 388, 396, 398, 399, 400}));  // +200 66 22 8 2 1 1

  // A tick lasts a quarter of the length of the first sound in the list. Counts can change only on
  // whole frames, hence the tolerance of one and a half frames below.
  const float tick = static_cast<float>(AudioSystem::Of(world).Clip("coin_tick")->length()) / 4.0f;
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_NEAR((frames[i] - frames[i - 1]) * kFrame, tick, 1.5f * kFrame) << "tick " << i;

  // A purse that drops below the shown count is taken at the next tick.
  controller->coinsCollected = 250;
  // Run appends, so the earlier climb has to go first. The single entry expected afterwards shows
  // that 400 falls to 250 in one step, not in shrinking ones.
  frames.clear();
  counts.clear();
  Run(view, frames, counts);
  EXPECT_EQ(counts, std::vector<int>{250});
}

TEST_F(CoinTickTest, WithoutATickSoundTheCountMovesEveryFrame) {
  controller->coinsCollected = 100;
  OnePlayerGameInGameView* view = Make(false);
  view->ShowView();
  controller->coinsCollected = 400;
  std::vector<int> frames, counts;
  Run(view, frames, counts);
  EXPECT_EQ(counts, (std::vector<int>{300, 366, 388, 396, 398, 399, 400}));
  // One change per frame from the very first: the sound sets only the pace, while the step sizes
  // are the same as with it.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// --- the per-game end view

class RecordingEndView : public GameEndGameBaseView {
  TF_COMPONENT(RecordingEndView)

 public:
  // Hook names in the order they ran. Replay, menu and next also run the base method, so their
  // real effects on animator and controller can be checked.
  std::vector<std::string> calls;
  void OnReplayClick() override {
    calls.push_back("replay");
    GameEndGameBaseView::OnReplayClick();
  }
  void OnMenuClick() override {
    calls.push_back("menu");
    GameEndGameBaseView::OnMenuClick();
  }
  // Recorded without calling the base. The game still reaches its Shop state after a tap, so that
  // change does not depend on this hook.
  void OnEnterShop() override { calls.push_back("shop"); }
  void OnNextGameClick() override {
    calls.push_back("next");
    GameEndGameBaseView::OnNextGameClick();
  }
  void OnFadeInComplete() override { calls.push_back("fadeIn"); }
};

// From hidden there are two ways in: the Intro trigger plays the intro, which moves on to idle by
// itself at its end, and the Idle trigger skips it. Outro is taken only from idle and has no way
// out.
constexpr const char* kEndGraph = R"({
  "parameters": [{"name": "Intro", "type": "trigger"}, {"name": "Idle", "type": "trigger"},
                 {"name": "Outro", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "hidden",
    "states": [{"name": "hidden"}, {"name": "intro"}, {"name": "idle"}, {"name": "outro"}],
    "transitions": [
      {"from": "hidden", "to": "intro", "conditions": [{"parameter": "Intro"}]},
      {"from": "hidden", "to": "idle", "conditions": [{"parameter": "Idle"}]},
      {"from": "intro", "to": "idle", "hasExitTime": true, "exitTime": 1},
      {"from": "idle", "to": "outro", "conditions": [{"parameter": "Outro"}]}]}]})";

class EndViewTest : public BuiltControllerTest {
 protected:
  void SetUp() override {
    BuiltControllerTest::SetUp();
    // With just two games listed for two players, the suggestion after Potiondrag can only be
    // Sumduel. The name Potiondrag belongs to the state Cauldronpair, so the view's game is found
    // under a name that differs from its state.
    Build([this](MainController& c) {
      c.mainMenuView = world.CreateObject("MainMenu")->AddComponent<MainMenuView>();
      using Data = GamesInformation::GameData;
      c.gamesInformation.gamesInformation = {Data{"Potiondrag", nullptr, State::Cauldronpair},
                                             Data{"Sumduel", nullptr, State::Sumduel}};
      c.gamesInformation.twoPlayerGames = {"Potiondrag", "Sumduel"};
    });
    game = View(State::Cauldronpair);
    controller->state = State::Cauldronpair;

    GameObject* root = world.CreateObject("EndView");
    view = root->AddComponent<RecordingEndView>();
    GameObject* end = world.CreateObject("EndGame", &root->transform());
    auto* animator = end->AddComponent<Animator>();
    animator->runtimeAnimatorController = AnimatorController::FromJson(nlohmann::json::parse(kEndGraph), "end_test");
    view->endGame = end;
    // The buttons stand two units apart, so a ray through the centre of one misses its neighbours.
    view->replayButton = Button(end, "Replay", -3);
    view->menuButton = Button(end, "Menu", -1);
    view->shopRoot = &Button(end, "Shop", 1)->gameObject();
    view->nextGameButton = Button(end, "Next", 3);
    view->shopItemsAvailable = world.CreateObject("ShopBadge", &end->transform());
    view->hasShop = true;
    end->SetActive(false);
    // Init comes after endGame is set because it finds the animator there; the fixture never
    // assigns endGameAnimator itself.
    view->Init(game);
    ASSERT_EQ(view->endGameAnimator.Get(), animator);
  }

  // No collider is added: the mesh is what gives the button an extent for the ray to meet.
  Renderer* Button(GameObject* parent, const char* name, float x) {
    GameObject* o = world.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(Vector3(x, 0, 0));
    o->AddComponent<MeshFilter>()->mesh = Assets::Get<Mesh>("Cube");
    return o->AddComponent<MeshRenderer>();
  }
  // A tap on a button: the frame the pointer goes down, then the game's call with its ray.
  void Tap(const Renderer* button) {
    InputScript script(world);
    // The click is queued for the coming frame, so it has to be scripted before that frame runs.
    // Its screen position does not matter here, as the ray passed to Update decides which button
    // is hit.
    script.Click(script.NextFrame(), 0, Vector2(10, 10));
    Frames(1);
    const Vector3 at = button->transform().position();
    view->Update(Ray(Vector3(at.x, at.y, -10), Vector3(0, 0, 1)));
  }
  void PressBack() {
    InputScript script(world);
    script.Key(script.NextFrame(), KeyCode::Escape);
    Frames(1);
    // The buttons all lie at y = 0, so a ray at y = 50 misses them and only the key can cause a
    // call.
    view->Update(Ray(Vector3(0, 50, -10), Vector3(0, 0, 1)));
  }
  bool AnimatorIn(const char* s) const { return view->endGameAnimator->GetCurrentAnimatorStateInfo(0).IsName(s); }
  void ShowFromEndGame() {
    // The way through InGame matters: ShowView looks at the state before EndGame, and coming from
    // Shop it would skip the intro. The frame at the end lets the animator act on the trigger.
    game->EnterState(GameState::InGame);
    game->EnterState(GameState::EndGame);
    view->ShowView();
    Frames(1);
  }

  RecordingView* game = nullptr;
  RecordingEndView* view = nullptr;
};

TEST_F(EndViewTest, ShowingCountsTheGameAndSuggestsAnotherButComingBackFromTheShopDoesNot) {
  controller->coinsCollected = 777;
  ShowFromEndGame();
  EXPECT_TRUE(view->IsShown());
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", 0), 777);
  EXPECT_TRUE(AnimatorIn("intro"));
  ASSERT_TRUE(view->nextGameInformation.has_value());
  EXPECT_EQ(view->nextGameInformation->gameName, "Sumduel");  // never its own game
  EXPECT_EQ(controller->gamesInformation.GetGameData("Potiondrag")->timesPlayedThisSession, 1);
  EXPECT_TRUE(view->shopRoot->activeSelf());
  EXPECT_TRUE(view->calls.empty());

  game->EnterStateWithoutCounter(GameState::Shop);
  game->EnterStateWithoutCounter(GameState::EndGame);
  // Read after the state changes, so that the one extra save is the one made by ShowView.
  const int saves = game->saves;
  // The graph accepts the Idle trigger only from hidden, so the object is put away before it is
  // shown again.
  view->endGame->SetActive(false);
  view->ShowView();
  Frames(1);
  EXPECT_TRUE(AnimatorIn("idle"));
  EXPECT_EQ(view->calls, std::vector<std::string>{"fadeIn"});
  EXPECT_EQ(game->saves, saves + 1);
  EXPECT_EQ(controller->gamesInformation.GetGameData("Potiondrag")->timesPlayedThisSession, 1);
}

TEST_F(EndViewTest, MenuWorksDuringTheIntroWhileReplayShopAndNextWaitForIdle) {
  ShowFromEndGame();
  ASSERT_TRUE(AnimatorIn("intro"));
  Tap(view->replayButton.Get());
  Tap(&*view->shopRoot->GetComponent<Renderer>());
  Tap(view->nextGameButton.Get());
  EXPECT_TRUE(view->calls.empty());
  EXPECT_FALSE(controller->IsInTransition());

  Tap(view->menuButton.Get());
  EXPECT_EQ(view->calls, std::vector<std::string>{"menu"});
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_EQ(controller->nextState, State::MainMenu);
}

TEST_F(EndViewTest, TheBackKeyLeavesForTheMenuInAnyState) {
  ShowFromEndGame();
  // Sent one frame after showing, while the intro still plays, so the key does not wait for idle
  // as replay does.
  PressBack();
  EXPECT_EQ(view->calls, std::vector<std::string>{"menu"});
  EXPECT_EQ(controller->nextState, State::MainMenu);
}

TEST_F(EndViewTest, ButtonsActOnceTheEndAnimationRestsInIdle) {
  ShowFromEndGame();
  // One and a half seconds, enough for the intro to run out and hand over to idle.
  Frames(90);
  ASSERT_TRUE(AnimatorIn("idle"));

  Tap(&*view->shopRoot->GetComponent<Renderer>());
  EXPECT_EQ(view->calls, std::vector<std::string>{"shop"});
  EXPECT_EQ(game->GetState(), GameState::Shop);
  EXPECT_EQ(game->GetPreviousState(), GameState::EndGame);
  Tap(&*view->shopRoot->GetComponent<Renderer>());  // already in the shop: no second entry
  EXPECT_EQ(std::count(game->entered.begin(), game->entered.end(), GameState::Shop), 1);
  game->EnterStateWithoutCounter(GameState::EndGame);

  view->calls.clear();
  Tap(view->nextGameButton.Get());
  EXPECT_EQ(view->calls, std::vector<std::string>{"next"});
  EXPECT_EQ(controller->nextState, State::Sumduel);

  view->calls.clear();
  Tap(view->replayButton.Get());
  EXPECT_EQ(view->calls, std::vector<std::string>{"replay"});
  // The trigger set by the tap takes effect in the next frame. The graph carries no events, so the
  // outro's callback is then called by hand.
  Frames(1);
  EXPECT_TRUE(AnimatorIn("outro"));

  // The outro's callback takes the game back to its intro and hides the view.
  view->OnEndGameOutroComplete();
  EXPECT_EQ(game->GetState(), GameState::Intro);
  EXPECT_FALSE(view->IsShown());
}

TEST_F(EndViewTest, WithoutAShopTheShopButtonIsHiddenAndTakesNoTap) {
  // Changed after Init but before showing, which is early enough for the view to hide the button
  // and its badge.
  view->hasShop = false;
  ShowFromEndGame();
  // Waiting for idle rules out the intro as the reason why the tap is ignored.
  Frames(90);
  EXPECT_FALSE(view->shopRoot->activeSelf());
  EXPECT_FALSE(view->shopItemsAvailable->activeSelf());
  Tap(&*view->shopRoot->GetComponent<Renderer>());
  EXPECT_TRUE(view->calls.empty());
  EXPECT_EQ(game->GetState(), GameState::EndGame);
}

}  // namespace
}  // namespace tf::shelltest
