// Quicksum in the real "Main" scene: the race from the transition to the end screen (the
// start without waiting, answers, misses, the clock, the level result), the shop with its
// purchases and stored values, the badge and the checks on stored values at load.
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "games/quicksum/QS_RaceRules.h"
#include "games/quicksum/QuicksumView.h"
#include "tests/shell/controller/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace tf::shelltest {
namespace {

class QuicksumViewTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    HideConsentPopup();
    view = dynamic_cast<QuicksumView*>(controller->GetGameView(MainController::State::Quicksum));
    ASSERT_NE(view, nullptr) << "the Quicksum slot holds no QuicksumView";
  }

  void Enter() {
    controller->TransitionToState(State::Quicksum);
    ASSERT_GE(FramesUntil([&] { return controller->state == State::Quicksum; }, 600), 0);
  }
  // Runs until the race is on (the countdown has played).
  void StartRace() {
    Enter();
    ASSERT_GE(FramesUntil([&] { return view->GetState() == GameBaseView::State::InGame; }, 900), 0);
  }
  // Runs until the runner stands on a tile with an equation.
  void UntilEquation() {
    ASSERT_GE(FramesUntil([&] {
                return view->activeTile && view->activeTile->type == QS_TrackTile::Type::Active && !view->answerGiven;
              }, 900),
              0);
  }
  void AnswerRight() { view->rightAnswer == 0 ? view->OnAnswerLeft() : view->OnAnswerRight(); }
  void AnswerWrong() { view->rightAnswer == 0 ? view->OnAnswerRight() : view->OnAnswerLeft(); }
  int Coins() const { return controller->coinsCollected; }

  QuicksumView* view = nullptr;
};

TEST_F(QuicksumViewTest, StartsAtOnceAndAnswersChangeSpeedAndPay) {
  controller->TransitionToState(State::Quicksum);
  // The view leaves None the frame after it is shown, while the transition still plays.
  ASSERT_GE(FramesUntil([&] { return controller->state == State::Quicksum; }, 600), 0);
  Frames(2);
  EXPECT_TRUE(controller->IsInTransition() || view->GetState() != GameBaseView::State::None);
  EXPECT_EQ(view->GetState(), GameBaseView::State::Intro);
  EXPECT_FLOAT_EQ(view->runnerSpeed, 6.0f);
  EXPECT_EQ(view->clockGUILabel->text, QS_RaceRules::ClockText(view->time));

  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameBaseView::State::InGame; }, 900), 0);
  // The start tile is under the runner: a tap there is ignored.
  ASSERT_TRUE(view->activeTile);
  EXPECT_EQ(view->activeTile->type, QS_TrackTile::Type::Start);
  const int before = Coins();
  view->OnAnswerLeft();
  view->OnAnswerRight();
  EXPECT_EQ(Coins(), before);
  EXPECT_FLOAT_EQ(view->runnerSpeed, 6.0f);

  const int factor2 = QuicksumView::RewardFactor() == 2.0f;
  UntilEquation();
  AnswerRight();
  EXPECT_FLOAT_EQ(view->runnerSpeed, 7.0f);
  EXPECT_EQ(view->activeTile->type, QS_TrackTile::Type::Correct);
  EXPECT_EQ(Coins(), before + 2);
  AnswerRight();  // one answer per tile
  EXPECT_FLOAT_EQ(view->runnerSpeed, 7.0f);
  UntilEquation();
  AnswerRight();
  EXPECT_FLOAT_EQ(view->runnerSpeed, 8.0f);
  EXPECT_EQ(Coins(), before + 2 + (factor2 ? 4 : 5));
  UntilEquation();
  AnswerWrong();
  EXPECT_FLOAT_EQ(view->runnerSpeed, 6.0f);  // 8 - ceil(1.6)
  EXPECT_EQ(view->coinTier, 0);
  EXPECT_EQ(view->activeTile->type, QS_TrackTile::Type::Incorrect);
  for (const LogLine& line : Log::Lines())
    if (line.text.find("Quicksum") != std::string::npos || line.text.find("QS_") != std::string::npos)
      ADD_FAILURE() << line.text;
}

// The scene's buttons reach the view through the controller's forwarders; the arrow keys too.
TEST_F(QuicksumViewTest, SceneButtonsAndArrowKeysAnswer) {
  StartRace();
  UntilEquation();
  const char* right = view->rightAnswer == 0 ? "Quicksum/GUI/Answers/Panel/LeftButton" : "Quicksum/GUI/Answers/Panel/RightButton";
  GameObject* button = GameObject::Find(right);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetComponent<Button>(), nullptr);
  button->GetComponent<Button>()->Press();
  EXPECT_TRUE(view->answerGiven);
  EXPECT_FLOAT_EQ(view->runnerSpeed, 7.0f);
  UntilEquation();
  InputScript script(world);
  script.KeyDown(script.NextFrame(), view->rightAnswer == 0 ? KeyCode::RightArrow : KeyCode::LeftArrow);
  Frames(1);
  EXPECT_TRUE(view->answerGiven);
  EXPECT_FLOAT_EQ(view->runnerSpeed, 6.0f);  // 7 - ceil(1.4)
}

TEST_F(QuicksumViewTest, MissedTileCountsAsWrong) {
  StartRace();
  UntilEquation();
  AnswerRight();
  UntilEquation();
  AnswerRight();
  ASSERT_FLOAT_EQ(view->runnerSpeed, 8.0f);
  UntilEquation();
  QS_TrackTile* skipped = view->activeTile.Get();
  // Leave it unanswered: the next tile judges it.
  ASSERT_GE(FramesUntil([&] { return view->activeTile.Get() != skipped; }, 900), 0);
  EXPECT_EQ(skipped->type, QS_TrackTile::Type::Missed);
  EXPECT_FLOAT_EQ(view->runnerSpeed, 6.0f);
  EXPECT_EQ(view->coinTier, 0);
}

TEST_F(QuicksumViewTest, ClockRunsOutAndTheLevelIsLost) {
  StartRace();
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameBaseView::State::EndGame; }, 60 * 60), 0);
  EXPECT_LT(view->score, view->GetRequiredLevelScore(1));
  EXPECT_LE(view->time, 0.0f);
  EXPECT_EQ(view->Level(), 1);
  EXPECT_EQ(view->WinStreak(), -1);
  EXPECT_FALSE(view->clockGUI->activeSelf());
}

TEST_F(QuicksumViewTest, ReachingTheTargetWinsWithAProgressiveStreak) {
  PlayerPrefs::SetInt("QS_WinStreak", 2);
  PlayerPrefs::SetInt("QS_Level", 3);
  view->LoadData();
  StartRace();
  const float target = view->GetRequiredLevelScore(3);
  ASSERT_FLOAT_EQ(target, 57.0f);
  view->score = target;  // as if the runner had reached the flag
  Frames(1);
  EXPECT_EQ(view->GetState(), GameBaseView::State::EndGame);
  EXPECT_EQ(view->WinStreak(), 3);
  EXPECT_EQ(view->Level(), 6);
}

TEST_F(QuicksumViewTest, ShopBuysSelectsAndRefuses) {
  StartRace();
  view->time = 0.01f;
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameBaseView::State::EndGame; }, 60), 0);
  controller->coinsCollected = 11 * 100;  // 11 gold: the second runner costs 12
  view->EnterStateWithoutCounter(GameBaseView::State::Shop);
  ASSERT_TRUE(view->shopGUI->activeSelf());
  EXPECT_EQ(view->shopGUIGoldOwnedLabel->text, "11");
  EXPECT_FALSE(view->shopGUIBuySelectButton->activeSelf());  // runner 0: unlocked and selected
  EXPECT_TRUE(view->shopGUIBuySelectButtonCheck->activeSelf());

  view->OnShop_NextRunner();
  Frames(1);
  ASSERT_EQ(view->shopRunnerID, 1);
  const int price = view->runners[1].price;
  ASSERT_GT(price, 11);
  EXPECT_EQ(view->shopGUIBuySelectButtonLabel->text, std::to_string(price));
  EXPECT_TRUE(view->shopGUIBuySelectButtonCoins->activeSelf());
  view->OnShop_BuySelect();
  EXPECT_FALSE(view->IsRunnerUnlocked(1));
  EXPECT_EQ(Coins(), 1100);
  EXPECT_GT(view->GoldLabelColor().r, 0.8f);  // the refused purchase turns the label red
  EXPECT_TRUE(view->notEnoughCoinsSound->isPlaying() || !view->notEnoughCoinsSound->isActiveAndEnabled());
  Frames(120);
  EXPECT_LT(view->GoldLabelColor().r, 0.3f);  // and it fades back

  controller->coinsCollected = (price + 5) * 100;
  view->OnShop_BuySelect();
  EXPECT_TRUE(view->IsRunnerUnlocked(1));
  EXPECT_EQ(view->selectedRunnerID, 1);
  EXPECT_EQ(Coins(), 500);
  // Stored together: the unlock, the selection and the purse.
  EXPECT_EQ(PlayerPrefs::GetInt("QS_IsRunnerUnlocked_1", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("QS_SelectedRunner", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(MainController::kPurseKey, 0), 500);

  // Choosing an unlocked runner costs nothing.
  view->OnShop_PreviousRunner();
  view->OnShop_BuySelect();
  EXPECT_EQ(view->selectedRunnerID, 0);
  EXPECT_EQ(Coins(), 500);

  // Starting speed: 2 gold, then 4; 5 gold buys one step only.
  view->OnShop_UpgradeStartingSpeed();
  EXPECT_EQ(view->startingSpeed, 1);
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(PlayerPrefs::GetInt("QS_StartingSpeed", 0), 1);
  view->OnShop_UpgradeStartingSpeed();
  EXPECT_EQ(view->startingSpeed, 1);
  EXPECT_EQ(Coins(), 300);

  // The back key closes the shop, and only the shop: the end screen shown again in the same
  // frame does not take the press as its own way to the menu.
  InputScript script(world);
  script.KeyDown(script.NextFrame(), KeyCode::Escape);
  Frames(2);
  EXPECT_EQ(view->GetState(), GameBaseView::State::EndGame);
  EXPECT_FALSE(view->shopGUI->activeSelf());
  EXPECT_FALSE(controller->IsInTransition()) << "one back press left the shop and the end screen";
  EXPECT_EQ(controller->state, MainController::State::Quicksum);
  // Back from the shop the level result is not counted again.
  EXPECT_EQ(view->WinStreak(), -1);
}

TEST_F(QuicksumViewTest, BadgeAndUpgradeButtonAtTheLastStep) {
  controller->coinsCollected = 15 * 100;
  view->startingSpeed = 6;  // the next step costs 14
  // Runners 1..3 cost 12, 30 and 60 gold: one affordable runner plus the step.
  EXPECT_EQ(view->GetNumberOfNotifications(), 2);
  view->startingSpeed = 10;
  EXPECT_EQ(view->GetNumberOfNotifications(), 1);
  StartRace();
  view->time = 0.01f;
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameBaseView::State::EndGame; }, 60), 0);
  view->EnterStateWithoutCounter(GameBaseView::State::Shop);
  EXPECT_FALSE(view->shopGUIStartingSpeedUpgradeButton->activeSelf());
  view->OnShop_Close();
  EXPECT_EQ(view->GetState(), GameBaseView::State::EndGame);
}

TEST_F(QuicksumViewTest, StoredValuesAreCheckedOnLoad) {
  struct Case {
    int selected, unlocked1, speed;
    int wantSelected, wantSpeed;
  };
  for (const Case& c : {Case{1, 0, 3, 0, 3}, Case{1, 1, 3, 1, 3}, Case{9, 1, -2, 0, 0}, Case{-1, 1, 99, 0, 10}}) {
    PlayerPrefs::SetInt("QS_SelectedRunner", c.selected);
    PlayerPrefs::SetInt("QS_IsRunnerUnlocked_1", c.unlocked1);
    PlayerPrefs::SetInt("QS_StartingSpeed", c.speed);
    view->LoadData();
    EXPECT_EQ(view->selectedRunnerID, c.wantSelected) << c.selected;
    EXPECT_EQ(view->startingSpeed, c.wantSpeed) << c.speed;
  }
  PlayerPrefs::SetInt("QS_TutorialEnabled_Arrows", 0);
  view->LoadData();
  EXPECT_FALSE(view->isTutorialEnabled);
  view->isTutorialEnabled = true;
  view->SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt("QS_TutorialEnabled_Arrows", 0), 1);
}

TEST_F(QuicksumViewTest, EachRunClipPlaysAtTheSpeedOverItsBandsBaseSpeed) {
  StartRace();
  GameObject* runner = view->runners[static_cast<size_t>(view->selectedRunnerID)].go.Get();
  ASSERT_NE(runner, nullptr);
  Animation* clips = runner->GetComponent<Animation>();
  if (!clips) clips = runner->GetComponentInChildren<Animation>(true);
  ASSERT_NE(clips, nullptr);
  const std::pair<const char*, float> bases[] = {{"run1", 6.0f}, {"run2", 11.0f}, {"run3", 18.0f}};
  for (float speed : {6.0f, 14.0f, 23.0f}) {
    view->runnerSpeed = speed;
    Frames(1);
    for (const auto& [clip, base] : bases) {
      AnimationState* s = clips->GetState(clip);
      ASSERT_NE(s, nullptr) << clip;
      EXPECT_FLOAT_EQ(s->speed, view->runnerSpeed / base) << clip << " at " << speed;
    }
  }
}

// A negative price would pay the player for a runner: the scene does not load.
TEST(QuicksumSceneDataTest, ANegativeRunnerPriceIsRefusedAtLoad) {
  Log::SetEchoToStderr(false);
  World world;
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "Shop.json", R"({
    "format": 1,
    "objects": [{"name": "Quicksum", "components": {"QuicksumView": {"runners": [{"price": 5}, {"price": -40}]}}}]
  })", errors);
  ASSERT_TRUE(parsed) << FormatIssues(errors);
  SceneLoadResult result = SceneLoader::Build(world, *parsed);
  Log::SetEchoToStderr(true);
  ASSERT_FALSE(result.ok);
  ASSERT_EQ(result.errors.size(), 1u) << FormatIssues(result.errors);
  EXPECT_EQ(result.errors[0].id, SceneError::BuildException);
  EXPECT_EQ(result.errors[0].objectPath, "Quicksum");
  EXPECT_NE(result.errors[0].ToString().find("price"), std::string::npos) << result.errors[0].ToString();
  EXPECT_NE(result.errors[0].ToString().find("-40"), std::string::npos) << result.errors[0].ToString();
}

}  // namespace
}  // namespace tf::shelltest
