// The real first scene into "Main": launch into the menu, the transition's names, tint and
// callback, and the robot duel's additive scene (from a fixture folder).
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "toolkit/ApplicationSettings.h"
#include "shell/controller/ControllerCallbacks.h"
#include "shell/controller/PendingGameView.h"
#include "shell/menu/MainMenuView.h"
#include "tests/shell/controller/ShellTestSupport.h"

namespace tf::shelltest {
namespace {

// Drives the controller in the real "Main" scene, reached through the first scene.
// TransitionToState starts a clip on the animator; when the screen is covered a callback completes
// the change of state and views, and the transition ends once the animator is back in its hidden
// state. The duel has no view but a scene of its own, which loads over several frames beside that
// animation, so its tests change the target at different points of the load. They check the number
// of duel scenes, the active scene and the error log. The last test covers the sound switch.
const std::string kDuelFixtures = std::string(TF_SOURCE_DIR) + "/tests/fixtures/scenes/shell";

// The transition plays on layer 0. Its state name passes from the clip to one starting with
// "Covered" and ends at "Hidden", so it tells how far a transition has come when IsInTransition is
// simply true.
std::string CurrentTransitionState(MainController& c) {
  return c.transitionEffectAnimator->GetCurrentAnimatorStateInfo(0).name;
}

using MainSceneLaunchTest = MainSceneTest;

TEST_F(MainSceneLaunchTest, StartSceneLeadsIntoTheMenuWithEveryGameHidden) {
  EXPECT_EQ(scenes->GetActiveScene().name, "Main");
  // The first scene must be gone, not just inactive, once "Main" has taken over.
  EXPECT_EQ(world.GetSceneByName("Start"), nullptr);
  EXPECT_EQ(controller->state, State::MainMenu);
  ASSERT_NE(controller->mainMenuView.Get(), nullptr);
  EXPECT_TRUE(controller->mainMenuView->IsEnabled());
  EXPECT_NE(controller->gameCenterWrapper.Get(), nullptr);
  EXPECT_FALSE(controller->IsInTransition());
  EXPECT_EQ(controller->transitionEffectColored.size(), 4u);
  std::vector<GameBaseView*> games = controller->GameViewsInLaunchOrder();
  ASSERT_EQ(games.size(), 19u);
  EXPECT_EQ(games.front()->GameName, "Potiondrag");
  EXPECT_EQ(games.front()->ShortGameName, "CP");
  for (GameBaseView* g : games) {
    EXPECT_FALSE(g->IsFailed()) << g->GameName;
    EXPECT_FALSE(g->IsEnabled()) << g->GameName;
    // A view may have no camera. Where there is one, its state in the hierarchy is checked, so a
    // camera switched off through its parent counts as off too.
    if (g->mainCamera) {
      EXPECT_FALSE(g->mainCamera->gameObject().activeInHierarchy()) << g->GameName;
    }
  }
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
  EXPECT_FALSE(Log::Contains(LogLevel::Exception, ""));
}

// The names are plain strings, so the compiler cannot notice when one no longer matches a
// registered callback; this lookup does.
TEST_F(MainSceneLaunchTest, CallbacksAreRegisteredByTheirTypeNames) {
  for (const char* name : {"OnCompleteTransition", "OnEndGameIntroComplete", "OnEndGameOutroComplete"})
    EXPECT_NE(StateBehaviourRegistry::Create(name), nullptr) << name;
}

TEST_F(MainSceneLaunchTest, OnlyBuiltGamesArePlayableAndAPlaceholderIsNeverEntered) {
  for (State s : {State::Goalbrawl, State::Sumduel, State::Quicksum, State::Spearkeep, State::Tilehop, State::Henrun,
                  State::Paperraid})
    EXPECT_TRUE(controller->IsPlayable(s));
  // Every game has its view now; a game not built holds its place with the stand-in view.
  GameObject* o = world.CreateObject("PendingPaperraid");
  auto* pending = o->AddComponent<PendingGameView>();
  pending->GameName = NamesOf(State::Paperraid).gameName;
  // Replacing the slot is enough to make the game unplayable, because the controller judges the
  // view it finds there.
  GameViewField(*controller, State::Paperraid) = pending;
  for (State s : {State::Paperraid, State::MainMenu}) EXPECT_FALSE(controller->IsPlayable(s));
  // The filter drops the game whose view is a placeholder and keeps the order of the rest. A name
  // that belongs to no game is passed through, not removed.
  EXPECT_EQ(controller->PlayableGames({"Goalbrawl", "Paperraid", "NoSuchGame", "Sumduel"}),
            (std::vector<std::string>{"Goalbrawl", "NoSuchGame", "Sumduel"}));

  // Cleared so that the warning below can only come from the call that follows.
  Log::Clear();
  controller->TransitionToState(State::Paperraid);
  EXPECT_FALSE(controller->IsInTransition());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "TransitionToState(Paperraid) refused: that game is not built"));
  // A transition started in spite of the refusal would have these frames to show itself.
  Frames(5);
  EXPECT_EQ(controller->state, State::MainMenu);
}

TEST_F(MainSceneLaunchTest, TransitionNamesTintAndTheCallbackThatCompletesTheChange) {
  auto* band0 = controller->transitionEffectColored[0].Get();
  auto* band1 = controller->transitionEffectColored[1].Get();
  // Giving one band a different alpha shows that the tint copies red, green and blue alone;
  // copying the whole colour would turn 0.4 into the tint's own alpha.
  band1->color.a = 0.4f;  // each image keeps its own alpha
  GameBaseView* goalbrawl = controller->GetGameView(State::Goalbrawl);
  const Color tint = goalbrawl->transitionEffectColor;

  controller->TransitionToState(State::Goalbrawl);
  EXPECT_TRUE(controller->IsInTransition());
  // No frame has been stepped yet: the clip, the tint and the next state are all in place when
  // TransitionToState returns.
  EXPECT_EQ(CurrentTransitionState(*controller), "TransitionMenuGame1");
  EXPECT_EQ(band0->color, Color(tint.r, tint.g, tint.b, 1.0f));
  EXPECT_EQ(band1->color, Color(tint.r, tint.g, tint.b, 0.4f));
  EXPECT_EQ(controller->nextState, State::Goalbrawl);

  // Nothing changes until the covered state calls back.
  int frames = FramesUntil([&] { return controller->state != State::MainMenu; });
  // If the state changed straight away or on the next frame, the wait would end at a very low
  // count. More than five frames shows that it waited for the clip.
  ASSERT_GT(frames, 5);
  EXPECT_TRUE(CurrentTransitionState(*controller).rfind("Covered", 0) == 0) << CurrentTransitionState(*controller);
  EXPECT_TRUE(goalbrawl->IsEnabled());
  EXPECT_FALSE(controller->mainMenuView->IsEnabled());
  EXPECT_TRUE(goalbrawl->mainCamera->gameObject().activeInHierarchy());
  // The views are swapped halfway, under the cover; the transition goes on until the screen is
  // clear again.
  EXPECT_TRUE(controller->IsInTransition());

  ASSERT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  EXPECT_EQ(CurrentTransitionState(*controller), "Hidden");
  EXPECT_EQ(controller->state, State::Goalbrawl);

  // Back to the menu with its own clip and the menu's colour.
  controller->TransitionToState(State::MainMenu);
  EXPECT_EQ(CurrentTransitionState(*controller), "TransitionGameMenu1");
  const Color menuTint = controller->mainMenuView->transitionEffectColor;
  EXPECT_EQ(band0->color, Color(menuTint.r, menuTint.g, menuTint.b, 1.0f));
  // Both conditions are needed, since the state becomes MainMenu while the screen is still
  // covered.
  ASSERT_GE(FramesUntil([&] { return controller->state == State::MainMenu && !controller->IsInTransition(); }), 0);
  EXPECT_TRUE(controller->mainMenuView->IsEnabled());
  EXPECT_FALSE(goalbrawl->IsEnabled());
}

// --- the duel's scene

class DuelSceneTest : public MainSceneTest {
 protected:
  // The order matters: "Main" has to load from the normal scene folder before the root is pointed
  // at the fixtures, where the duel scene is then found.
  void SetUp() override {
    MainSceneTest::SetUp();
    scenes->SetScenesRoot(kDuelFixtures);
  }
  // Counts the scenes by name, so a second copy shows up as 2; IsDuelSceneLoaded could not tell
  // one copy from two.
  int DuelScenes() const {
    int n = 0;
    for (const SceneInfo& s : world.Scenes()) n += s.name == "Gearduel";
    return n;
  }
};

TEST_F(DuelSceneTest, ATransitionTowardsTheDuelLoadsItOnceAndLeavingUnloadsIt) {
  controller->TransitionToState(State::Gearduel);
  EXPECT_EQ(CurrentTransitionState(*controller), "TransitionMenuGame1");
  // There is no duel view to take a tint from, so the controller has to supply this colour itself.
  const Color duel{68 / 255.0f, 96 / 255.0f, 143 / 255.0f, 1};
  EXPECT_EQ(controller->transitionEffectColored[0]->color, duel);
  Frames(1);
  controller->TransitionToState(State::Gearduel);  // again while it loads: no second load
  ASSERT_GE(FramesUntil([&] { return controller->IsDuelSceneLoaded(); }), 0);
  EXPECT_EQ(DuelScenes(), 1);
  EXPECT_EQ(scenes->GetActiveScene().name, "Gearduel");
  EXPECT_NE(world.Find("DuelArena"), nullptr);

  ASSERT_GE(FramesUntil([&] { return controller->state == State::Gearduel; }), 0);
  EXPECT_FALSE(controller->mainMenuView->IsEnabled());
  EXPECT_EQ(controller->GetBaseView(State::Gearduel), nullptr);
  // Here the duel is both the current state and the target, a different case from the repeat
  // during loading above.
  controller->TransitionToState(State::Gearduel);  // in the duel already: still one scene
  ASSERT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  EXPECT_EQ(DuelScenes(), 1);

  controller->TransitionToState(State::MainMenu);
  ASSERT_GE(FramesUntil([&] { return controller->state == State::MainMenu; }), 0);
  EXPECT_EQ(scenes->GetActiveScene().name, "Main");
  // The state changes before the unloading has finished, so the scene count needs a wait of its
  // own.
  ASSERT_GE(FramesUntil([&] { return DuelScenes() == 0; }), 0);
  Frames(2);
  EXPECT_EQ(world.Find("DuelArena"), nullptr);
  EXPECT_FALSE(controller->IsDuelSceneLoaded());
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(DuelSceneTest, ChangingTheTargetBeforeTheLoadCompletesUnloadsTheDuel) {
  controller->TransitionToState(State::Gearduel);
  // No frame is stepped between the two calls, so the target changes while the duel's load is
  // still outstanding.
  controller->TransitionToState(State::Goalbrawl);
  EXPECT_EQ(controller->nextState, State::Goalbrawl);
  ASSERT_GE(FramesUntil([&] { return controller->state == State::Goalbrawl && !controller->IsInTransition(); }), 0);
  // These extra frames let a late load finish, so a duel scene that was wrongly kept would be
  // counted below.
  Frames(3);
  EXPECT_EQ(DuelScenes(), 0);
  EXPECT_EQ(scenes->GetActiveScene().name, "Main");
  EXPECT_EQ(world.Find("DuelArena"), nullptr);

  // Leaving the duel again at once after its load finished: unloaded, Main active.
  controller->TransitionToState(State::Gearduel);
  // Waits for the load and not for the change of state, so the player turns back as soon as the
  // scene is there.
  ASSERT_GE(FramesUntil([&] { return controller->IsDuelSceneLoaded(); }), 0);
  controller->TransitionToState(State::MainMenu);
  ASSERT_GE(FramesUntil([&] { return controller->state == State::MainMenu && !controller->IsInTransition(); }), 0);
  ASSERT_GE(FramesUntil([&] { return DuelScenes() == 0; }), 0);
  EXPECT_EQ(scenes->GetActiveScene().name, "Main");
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

// The duel is asked for, given up and asked for again within one frame. The load already under way
// has to serve the last request; a second one would leave two duel scenes, and a cancelled one
// would leave none.
TEST_F(DuelSceneTest, TurningBackToTheDuelWhileItStillLoadsStartsNoSecondLoad) {
  controller->TransitionToState(State::Gearduel);
  controller->TransitionToState(State::Goalbrawl);
  controller->TransitionToState(State::Gearduel);
  ASSERT_GE(FramesUntil([&] { return controller->state == State::Gearduel && !controller->IsInTransition(); }), 0);
  EXPECT_EQ(DuelScenes(), 1);
  EXPECT_EQ(scenes->GetActiveScene().name, "Gearduel");
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(DuelSceneTest, ALoadThatEndsAfterTheDuelWasLeftIsUnloadedNotMadeActive) {
  // The covered state reached twice before the load's second frame: in and out of the duel.
  controller->TransitionToState(State::Gearduel);
  // Called by hand in place of the animator's callback, which makes the state Gearduel before its
  // scene has arrived.
  controller->CompleteStateTransition();
  EXPECT_EQ(controller->state, State::Gearduel);
  controller->TransitionToState(State::MainMenu);
  controller->CompleteStateTransition();
  EXPECT_EQ(controller->state, State::MainMenu);
  // The active scene is checked after every frame, because a duel made active for a moment and
  // then unloaded would not be seen at the end.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    ASSERT_EQ(scenes->GetActiveScene().name, "Main") << "frame " << i;
  }
  EXPECT_EQ(DuelScenes(), 0);
  EXPECT_FALSE(controller->IsDuelSceneLoaded());
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(DuelSceneTest, AMissingDuelSceneIsLoggedAndTheTransitionEndsInTheMenu) {
  // Points at a folder without the duel scene, so the load fails while "Main" is already running.
  scenes->SetScenesRoot(kDuelFixtures + "/none");
  controller->TransitionToState(State::Gearduel);
  // The transition has to end even though its target can never be entered; otherwise the screen
  // would stay covered.
  ASSERT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  EXPECT_EQ(Log::Count("Could not load the scene Gearduel"), 1);
  EXPECT_EQ(controller->state, State::MainMenu);
  EXPECT_TRUE(controller->mainMenuView->IsEnabled());
  EXPECT_EQ(scenes->GetActiveScene().name, "Main");
  EXPECT_EQ(DuelScenes(), 0);
  // And the next try logs again rather than hanging in a loading state.
  controller->TransitionToState(State::Gearduel);
  ASSERT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  // The log was not cleared in between, so a count of 2 means one message for each attempt.
  EXPECT_EQ(Log::Count("Could not load the scene Gearduel"), 2);
  EXPECT_EQ(controller->state, State::MainMenu);
}

}  // namespace
}  // namespace tf::shelltest

namespace tf::shelltest {
namespace {

// The sound switch silences every sound of the run at once, the music included: each source
// of the Main scene plays through the gated "Sound" group (the music's group lies below it),
// and the controller's object carries the gate.
TEST_F(MainSceneLaunchTest, TheSoundSwitchSilencesEverySound) {
  AudioMixer& mixer = AudioSystem::Of(world).mixer();
  auto sources = world.FindObjectsOfType<AudioSource>(true);
  // Without this, both loops below would pass on an empty list.
  ASSERT_FALSE(sources.empty());
  // Reads the gain of the group a source plays into and not the source itself, so sources that are
  // not playing are covered as well.
  auto gainOf = [&](const AudioSource* s) { return mixer.GroupGain(mixer.FindGroup(s->outputGroup())); };
  ApplicationSettings::SetSoundsEnabled(false);
  // One frame lets the changed setting reach the mixer before the gains are read.
  Frames(1);
  for (const AudioSource* s : sources)
    EXPECT_EQ(gainOf(s), 0.0f) << s->transform().Path() << " is not silenced by the sound switch";
  // Switching back on shows that the zero gain came from the switch and not from groups that are
  // silent anyway. It also leaves the setting on when the test ends.
  ApplicationSettings::SetSoundsEnabled(true);
  Frames(1);
  for (const AudioSource* s : sources) EXPECT_GT(gainOf(s), 0.0f) << s->transform().Path();
}

}  // namespace
}  // namespace tf::shelltest
