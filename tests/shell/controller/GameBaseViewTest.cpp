// The game-view framework: the per-game state machine, levels and win streaks, stored keys,
// tutorial flags and the hold-to-quit button.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "shell/controller/PendingGameView.h"
#include "tests/shell/controller/ShellTestSupport.h"

#include <nlohmann/json.hpp>

namespace tf::shelltest {
namespace {

class FakeCoinCounter : public GameCoinCounter {
 public:
  void OnGameStart(GameBaseView& view) override { events.push_back("start:" + view.ShortGameName); }
  void OnGameEnd() override { events.push_back("end"); }
  std::vector<std::string> events;
};

using StateMachineTest = BuiltControllerTest;

TEST_F(StateMachineTest, EnterStateRunsTheHookWithTheOldStateAndIgnoresARepeat) {
  FakeCoinCounter counter;
  Build();
  sharedGUI->SetCoinCounter(&counter);
  RecordingView* v = View(State::Quicksum);

  v->EnterState(GameState::Intro);
  v->EnterState(GameState::Intro);  // repeated: no hook, previous state kept
  EXPECT_EQ(v->entered, std::vector<GameState>{GameState::Intro});
  EXPECT_EQ(v->GetState(), GameState::Intro);
  EXPECT_EQ(v->GetPreviousState(), GameState::None);

  v->EnterState(GameState::InGame);
  v->EnterState(GameState::EndGame);
  EXPECT_EQ(v->stateDuringEnter, (std::vector<GameState>{GameState::None, GameState::Intro, GameState::InGame}));
  EXPECT_EQ(v->GetPreviousState(), GameState::InGame);
  EXPECT_EQ(counter.events, (std::vector<std::string>{"start:QS", "end"}));

  // Shop and back without the counter hearing of it; a shop round trip leaves the level alone.
  v->EnterStateWithoutCounter(GameState::Shop);
  v->EnterStateWithoutCounter(GameState::EndGame);
  EXPECT_EQ(counter.events.size(), 2u);
  EXPECT_EQ(v->GetPreviousState(), GameState::Shop);
  v->SetLevel(30, 2);
  EXPECT_EQ(v->FinishLevel(1000, true), std::make_pair(30, 30));
  EXPECT_EQ(v->WinStreak(), 2);
}

TEST(GameBaseViewLevelTest, LevelAndStreakTable) {
  struct Case {
    int level, streak;
    bool progressive;
    float score;  // required score is 10
    int newLevel, newStreak;
  };
  const Case cases[] = {
      {10, 3, true, 10, 14, 4},     // a win on a streak of 3 climbs 4
      {14, 4, true, 9.5f, 13, -1},  // then a loss falls one and turns the streak
      {13, -1, true, 0, 11, -2},    // a second loss falls two
      {10, -3, true, 12, 11, 1},    // a win after losses counts from one
      {10, 3, false, 10, 11, 1},    // non-progressive: one step either way
      {10, -3, false, 3, 9, -1},
      {10, 5, false, 3, 9, -1},
      {100, 5, true, 10, 100, 6},   // the top stays the top; the streak still moves
      {99, 5, true, 10, 100, 6},
      {1, -2, true, 0, 1, -3},      // the bottom stays the bottom
      {1, 0, false, 0, 1, -1},
      {50, 100, true, 10, 100, 100},    // the streak stays within its limit
      {50, -100, true, 0, 1, -100},
  };
  RecordingView v;
  v.requiredScore = 10;
  for (const Case& c : cases) {
    v.SetLevel(c.level, c.streak);
    v.ForcePreviousState(GameState::InGame);
    auto [before, after] = v.FinishLevel(c.score, c.progressive);
    EXPECT_EQ(before, c.level);
    EXPECT_EQ(after, c.newLevel) << c.level << " " << c.streak << " " << c.score;
    EXPECT_EQ(v.Level(), c.newLevel);
    EXPECT_EQ(v.WinStreak(), c.newStreak) << c.level << " " << c.streak << " " << c.score;
  }
  // Without a required score every score of 0 or more completes the level.
  v.requiredScore = 0;
  v.SetLevel(5, 0);
  v.FinishLevel(0, false);
  EXPECT_EQ(v.Level(), 6);
  EXPECT_TRUE(v.RequiredLevelScore() == 0);
  EXPECT_FLOAT_EQ(RecordingView().NormalizedLevel(), 1.0f / 99.0f);
}

TEST(GameBaseViewLevelTest, LevelBonusIsTheCeilingOfATwentieth) {
  const std::pair<int, int> cases[] = {{1, 1}, {19, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {80, 4}, {81, 5}, {100, 5}};
  for (auto [level, coins] : cases) EXPECT_EQ(GameBaseView::GetLevelBonusCoins(level), coins) << level;
}

TEST(GameBaseViewStoreTest, LoadClampsLevelAndStreakAndSaveWritesThemBack) {
  PlayerPrefs::DeleteAll();
  struct Case {
    int storedLevel, storedStreak, level, streak;
  };
  const Case cases[] = {{42, 7, 42, 7},   {0, 0, 1, 0},         {-7, -5, 1, -5},
                        {250, 500, 100, 100}, {100, -999, 100, -100}, {1, 100, 1, 100}};
  RecordingView v;
  v.GameName = "Webcrawl";
  v.ShortGameName = "WC";
  v.LoadData();
  EXPECT_EQ(v.Level(), 1);  // nothing stored yet
  EXPECT_EQ(v.WinStreak(), 0);
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("WC_Level", c.storedLevel);
    PlayerPrefs::SetInt("WC_WinStreak", c.storedStreak);
    v.LoadData();
    EXPECT_EQ(v.Level(), c.level) << c.storedLevel;
    EXPECT_EQ(v.WinStreak(), c.streak) << c.storedStreak;
  }
  v.SetLevel(17, -2);
  v.SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt("WC_Level", 0), 17);
  EXPECT_EQ(PlayerPrefs::GetInt("WC_WinStreak", 0), -2);
}

TEST(GameBaseViewStoreTest, TutorialFlagsAreSetUntilDisabled) {
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled("Goalbrawl"));  // first launch: every tutorial
  GameBaseView::DisableTutorial("Goalbrawl");
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Goalbrawl"));
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Goalbrawl", 9), 0);
  PlayerPrefs::SetInt("ShowTutorial_Webcrawl", 2);  // any value but 0 is set
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled("Webcrawl"));
}

TEST(GameBaseViewNamesTest, PendingViewTakesItsNamesFromTheTable) {
  Log::SetEchoToStderr(false);
  const FieldTableBase& fields = FieldTableOf<PendingGameView>();
  const FieldInfo* name = fields.FindField("gameName");
  ASSERT_NE(name, nullptr);
  PendingGameView v;
  std::string text = "Potiondrag";
  name->set(&v, &text);
  EXPECT_EQ(v.GameName, "Potiondrag");
  EXPECT_EQ(v.ShortGameName, "CP");
  text = "Nosuchgame";
  name->set(&v, &text);
  EXPECT_TRUE(v.GameName.empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no game named \"Nosuchgame\""));
  EXPECT_EQ(std::string(GameBaseView::FindGameNames("Gearduel")->shortGameName), "GD");
  Log::SetEchoToStderr(true);
}

// --- hold-to-quit

class HoldToQuitTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    GameObject* camObject = world.CreateObject("QuitCamera");
    camObject->transform().SetPosition(Vector3(0, 0, -10));
    camera = camObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;  // 96 pixels a unit on 540x960

    button = world.CreateObject("AppQuit");
    button->AddComponent<BoxCollider>()->size = Vector3(2, 2, 1);  // 192 pixels square, centred
    renderer = button->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>());
    auto* animation = button->AddComponent<Animation>();
    std::string error;
    animation->clip = AnimationClip::FromJson(
        nlohmann::json::parse(R"({"length": 0.5, "curves": [{"path": "", "type": "Transform",
            "property": "localScale.x", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 1.4}]}]})"),
        "hold", &error);
    ASSERT_NE(animation->clip, nullptr) << error;
    animation->clip->name = "hold";
    animation->playAutomatically = false;

    view = world.CreateObject("QuitView")->AddComponent<RecordingView>();
    view->appQuitButton = button;
    view->appQuitButtonRenderer = renderer;
    view->mainCamera = camera;
    view->Init(controller, nullptr);
  }

  // One frame with the touches as they are, then the button's test as a game runs it.
  int Step() {
    Frames(1);
    return view->ProcessAppQuitButton();
  }
  float Alpha() { return renderer->material()->color().a; }

  const Vector2 kOn{270, 480};
  const Vector2 kOff{270, 100};
  Camera* camera = nullptr;
  GameObject* button = nullptr;
  MeshRenderer* renderer = nullptr;
  RecordingView* view = nullptr;
};

TEST_F(HoldToQuitTest, UntouchedButtonIsHalfTransparentAndAFingerSlidingOnDoesNotHold) {
  EXPECT_EQ(Step(), -1);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  EXPECT_TRUE(renderer->enabled());

  input->Push(InputEvent::TouchDown(1, kOff));
  EXPECT_EQ(Step(), -1);
  input->Push(InputEvent::TouchMove(1, kOn));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Step(), -1);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  EXPECT_EQ(view->quits, 0);
}

TEST_F(HoldToQuitTest, HoldingToTheEndQuitsOncePerHold) {
  input->Push(InputEvent::TouchDown(1, kOff));  // another finger elsewhere is skipped
  input->Push(InputEvent::TouchDown(2, kOn));
  EXPECT_EQ(Step(), 1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  int frames = 0;
  while (view->quits == 0 && frames < 120) {
    ASSERT_EQ(Step(), 1);
    ++frames;
  }
  EXPECT_GE(frames, 25);  // the 0.5 s clip plays through first
  EXPECT_EQ(view->quits, 1);
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_EQ(controller->nextState, State::MainMenu);

  for (int i = 0; i < 60; ++i) ASSERT_EQ(Step(), 1);  // still held: nothing more
  EXPECT_EQ(view->quits, 1);

  input->Push(InputEvent::TouchUp(2, kOn));
  EXPECT_EQ(Step(), -1);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);  // rewound to its first pose
  EXPECT_EQ(Step(), -1);

  input->Push(InputEvent::TouchDown(2, kOn));  // a new hold may quit again
  Step();
  for (int i = 0; i < 120 && view->quits == 1; ++i) Step();
  EXPECT_EQ(view->quits, 2);
}

TEST_F(HoldToQuitTest, WithTwoFingersOnTheButtonTheLaterOneInTheListHolds) {
  input->Push(InputEvent::TouchDown(1, kOn));
  EXPECT_EQ(Step(), 0);
  input->Push(InputEvent::TouchDown(2, kOn));  // begins while the clip plays: skipped
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Step(), 1);  // both held now: the later touch is the one the game ignores
  input->Push(InputEvent::TouchUp(2, kOn));
  Step();
  EXPECT_EQ(Step(), 0);
}

TEST_F(HoldToQuitTest, LettingGoEarlyResetsTheHold) {
  input->Push(InputEvent::TouchDown(0, kOn));
  EXPECT_EQ(Step(), 0);
  for (int i = 0; i < 15; ++i) Step();
  input->Push(InputEvent::TouchUp(0, kOn));
  EXPECT_EQ(Step(), -1);
  input->Push(InputEvent::TouchDown(0, kOn));
  EXPECT_EQ(Step(), 0);
  for (int i = 0; i < 15; ++i) Step();
  EXPECT_EQ(view->quits, 0);  // two half holds are not one whole
}

}  // namespace
}  // namespace tf::shelltest
