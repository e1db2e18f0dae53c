// The egg in the real "Main" scene with the wall clock pinned: time away through a pause and
// resume and through a fresh launch, birthdays and the day popup, rubbing, the pile and its
// collection, the clock set back, an unreadable stored time, an egg hatching on screen, a
// 32-bit age from an earlier build, and the menu's egg display.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "shell/menu/MainMenuView.h"
#include "tests/games/hatchling/HatchlingTestSupport.h"

#include <cmath>

namespace tf::hltest {
namespace {

using R = HL_EggRules;

class HatchlingViewTest : public HatchlingWorld {
 protected:
  Vector2 ScreenOf(const Vector3& world) const {
    const Vector3 p = view->mainCamera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Vector2 EggOnScreen() const { return ScreenOf(view->eggShell->transform().position()); }
  Vector2 PileOnScreen() const { return ScreenOf(view->coinsCollider->transform().position()); }
  void Click(Vector2 at) {
    InputScript script(world);
    script.Click(script.NextFrame(), 0, at);
    Frames(2);
  }
  void UntilNoPopup() {
    ASSERT_GE(FramesUntil([&] { return !view->IsDayPopupShown() && !view->IsBirthdayPopupShown(); }, 600), 0);
  }
  // Closes the birthday popup with its button and waits for its outro.
  void CloseBirthday() {
    ASSERT_TRUE(view->IsBirthdayPopupShown());
    ASSERT_GE(FramesUntil([&] { return !view->IsDayPopupShown(); }, 600), 0);
    Frames(2);
    Click(ScreenOf(view->birthdayPopupCloseButton->transform().position()));
    ASSERT_GE(FramesUntil([&] { return !view->IsBirthdayPopupShown(); }, 300), 0);
  }
  // The digits a board shows, slot by slot (-1 for a hidden slot).
  static std::vector<int> Board(const std::vector<Ref<Renderer>>& board) {
    std::vector<int> out;
    for (const Ref<Renderer>& slot : board) {
      if (!slot->gameObject().activeSelf()) {
        out.push_back(-1);
        continue;
      }
      out.push_back(static_cast<int>(std::lround(slot->material()->mainTextureOffset().x * 10)));
    }
    return out;
  }
  static std::string LastHeatText() { return PlayerPrefs::GetString(HL_EggStore::kLastHeatTimeKey); }
  static std::string NowText() { return FormatCulture(WallClock::UtcNow()); }
};

// ---------------------------------------------------------------- scene data

TEST_F(HatchlingViewTest, TheSceneHoldsWhatTheScreenNeeds) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_GE(view->birthdayPopupTrivia.size(), 20u);
  for (const std::string& t : view->birthdayPopupTrivia) EXPECT_FALSE(t.empty());
  EXPECT_FALSE(view->takeGoldParticles.empty());
  EXPECT_EQ(view->takeGoldParticles.size(), view->idleGoldParticles.size());
  for (const auto& p : view->takeGoldParticles) EXPECT_TRUE(p);
  for (const auto& p : view->idleGoldParticles) EXPECT_TRUE(p);
  // The pile: its first child, then a slot for every 10 coins of the largest pile (1000).
  ASSERT_TRUE(view->coinPileTemplate);
  EXPECT_GE(view->coinPileTemplate->transform().childCount(), 101);
  ASSERT_TRUE(view->dragon);
  ASSERT_NE(view->dragon->transform().parent(), nullptr);
  EXPECT_NE(view->dragon->transform().parent()->parent(), nullptr);  // the pile goes under the grandparent
  for (const Ref<AudioSource>* s : {&view->introSoundSource, &view->musicSoundSource, &view->heartbeatSoundSource,
                                    &view->dragonIdleSoundSource, &view->dragonTakeGoldSoundSource,
                                    &view->takeGoldAudioSource})
    EXPECT_TRUE(*s);
  EXPECT_EQ(view->sunray.size(), view->sunrayOpacity.size());
  EXPECT_EQ(view->birthdayPopupCoinDigitsSingle.size(), 1u);
  EXPECT_EQ(view->birthdayPopupCoinDigitsDouble.size(), 2u);
  EXPECT_GE(view->birthdayPopupDayDigits.size(), 3u);
  EXPECT_GE(view->currentDayPopupDigits.size(), 3u);
  EXPECT_TRUE(view->thermometerHotTexture && view->thermometerColdTexture);
  ASSERT_TRUE(view->thermometerProgressBar);
  EXPECT_NE(view->thermometerProgressBar->transform().parent()->gameObject().GetComponent<Renderer>(), nullptr);
  const int layer = world.NameToLayer("Hatchling");
  EXPECT_EQ(layer, 7);
  EXPECT_EQ(view->gameObject().layer(), layer);
  EXPECT_EQ(view->eggShell->layer(), layer);
  EXPECT_EQ(view->mainCamera->cullingMask, 1 << layer);
}

// ---------------------------------------------------------------- time away

constexpr double kSomeAge = 5 * kDay + 1000;

TEST_F(HatchlingViewTest, WarmthRunsOutWhileAwayThroughAResume) {
  ASSERT_NO_FATAL_FAILURE(Launch([&] { StoreEgg(kSomeAge, 3 * kHour); }));
  Away(5 * kHour);  // while the menu is current
  EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), kSomeAge + 3 * kHour);
  EXPECT_DOUBLE_EQ(HL_EggStore::GetHeatDuration(), 0);
  EXPECT_EQ(LastHeatText(), NowText());
}

// The view's launch runs the same catch-up.
TEST_F(HatchlingViewTest, WarmthRunsOutWhileClosedThroughALaunch) {
  const double age = kSomeAge;
  ASSERT_NO_FATAL_FAILURE(Launch([&] { StoreEgg(age, 3 * kHour, 5 * kHour); }));
  EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), age + 3 * kHour);
  EXPECT_DOUBLE_EQ(HL_EggStore::GetHeatDuration(), 0);
  EXPECT_EQ(LastHeatText(), NowText());
}

TEST_F(HatchlingViewTest, DaysAwayCelebrateOnlyTheNewCurrentDay) {
  // Day 2 (1 day 1 hour, day 2 celebrated) with full warmth, three days away: 34 warm hours.
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(kDay + kHour, R::kMaxHeatDuration, 0, 2); }));
  const int coins = Coins();
  Away(3 * kDay);
  EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), 212400);
  EXPECT_EQ(HL_EggStore::GetCurrentDay(), 3);
  EXPECT_EQ(HL_EggStore::GetLastBirthday(), 3);
  EXPECT_EQ(Coins(), coins + 200);  // one birthday (1 gold at factor 2), paid on the resume
  // Two more weeks: the egg is cold, nothing changes, and the next showing counts down.
  Away(14 * kDay);
  EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), 212400);
  EXPECT_EQ(Coins(), coins + 200);
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_TRUE(view->IsBirthdayPopupShown());  // opened by the first resume, shown now
  EXPECT_TRUE(view->IsDayPopupShown());
  EXPECT_EQ(Board(view->currentDayPopupDigits), (std::vector<int>{2, 6, 8}));
  EXPECT_EQ(Board(view->birthdayPopupDayDigits), (std::vector<int>{-1, -1, 3}));
  EXPECT_EQ(Board(view->birthdayPopupCoinDigitsSingle), (std::vector<int>{2}));
  ASSERT_NO_FATAL_FAILURE(CloseBirthday());
  EXPECT_EQ(Coins(), coins + 200);
}

TEST_F(HatchlingViewTest, TwoDayBoundariesWhileClosedPayOneBirthdayAtTheFirstShowing) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(86000, R::kMaxHeatDuration, 7 * kDay); }));
  EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), 86000 + R::kMaxHeatDuration);
  EXPECT_EQ(HL_EggStore::GetCurrentDay(), 3);
  const int coins = Coins();
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_EQ(Coins(), coins + 200);
  EXPECT_EQ(HL_EggStore::GetLastBirthday(), 3);
  EXPECT_FALSE(view->birthdayPopupTriviaOfTheDay.empty());
  Frames(60);
  EXPECT_EQ(Coins(), coins + 200);  // the state pass pays no second time
}

TEST_F(HatchlingViewTest, TheLastDayHatchesWhileAwayAndThePileFillsFromEmpty) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(269 * kDay + 10, R::kMaxHeatDuration, 0, 270); }));
  const int coins = Coins();
  Away(21 * kDay);
  EXPECT_TRUE(HL_EggStore::IsHatched());
  EXPECT_EQ(HL_EggStore::GetCurrentDay(), 271);
  EXPECT_EQ(Coins(), coins);  // no birthday for day 271
  EXPECT_EQ(view->GetCoinsAccumulated(), 0);
  Away(4 * kHour);
  EXPECT_EQ(view->GetCoinsAccumulated(), 800);
  Away(14 * kDay);
  EXPECT_EQ(view->GetCoinsAccumulated(), 800);
}

TEST_F(HatchlingViewTest, GoldRushPaysTheBirthdayAndThePileAtTwoAndAHalf) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(kDay - 10, 3600, 0, 1); }, Saturday()));
  const int coins = Coins();
  Away(kHour);
  EXPECT_EQ(Coins(), coins + 250);
  HL_EggStore::SetAge(R::kBirthAge);
  Away(5 * kHour);
  EXPECT_EQ(view->GetCoinsAccumulated(), 1000);
}

// ---------------------------------------------------------------- the screen

TEST_F(HatchlingViewTest, AFreshEggCountsDownAndRubbingFillsItIn301Frames) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_TRUE(view->IsDayPopupShown());
  EXPECT_FALSE(view->IsBirthdayPopupShown());
  EXPECT_EQ(Board(view->currentDayPopupDigits), (std::vector<int>{2, 7, 0}));
  ASSERT_NO_FATAL_FAILURE(UntilNoPopup());
  Frames(1);
  EXPECT_TRUE(view->tutorial1.front()->activeSelf());

  InputScript script(world);
  const Vector2 egg = EggOnScreen();
  // A still finger adds nothing.
  script.MouseDown(script.NextFrame(), 0, egg);
  Frames(30);
  EXPECT_DOUBLE_EQ(HL_EggStore::GetHeatDuration(), 0);
  // Moves of 60 pixels (more than 5 % of 540) count every frame.
  for (int i = 1; i <= 300; ++i) script.Pointer(script.NextFrame() + i - 1, egg + Vector2(i % 2 ? 30.0f : -30.0f, 0));
  Frames(300);
  EXPECT_LT(HL_EggStore::GetHeatDuration(), R::kMaxHeatDuration);
  EXPECT_FALSE(view->sunrayEnabled);
  EXPECT_GT(view->eggTransparency, 0.9f);
  script.Pointer(script.NextFrame(), egg + Vector2(30, 0));
  Frames(1);
  EXPECT_DOUBLE_EQ(HL_EggStore::GetHeatDuration(), R::kMaxHeatDuration);
  EXPECT_TRUE(view->sunrayEnabled);
  EXPECT_FALSE(HL_EggStore::IsTutorial1Enabled());
  script.MouseUp(script.NextFrame(), 0, egg);
  Frames(2);
  EXPECT_FALSE(view->tutorial1.front()->activeSelf());
  // The rays go out once the warmth drops below 95 % of the maximum.
  HL_EggStore::SetHeatDuration(116280.5);
  Frames(1);
  EXPECT_TRUE(view->sunrayEnabled);
  HL_EggStore::SetHeatDuration(116279.5);
  Frames(1);
  EXPECT_FALSE(view->sunrayEnabled);
}

TEST_F(HatchlingViewTest, TheBackKeyLeavesWithAPopupOpen) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_TRUE(view->IsDayPopupShown());
  InputScript script(world);
  script.Key(script.NextFrame(), KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(controller->nextState, State::MainMenu);
  ASSERT_GE(FramesUntil([&] { return controller->state == State::MainMenu; }, 600), 0);
}

TEST_F(HatchlingViewTest, TheQuitButtonLeavesOnlyWithoutAPopup) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_FALSE(view->appQuitButton->activeSelf());
  ASSERT_NO_FATAL_FAILURE(UntilNoPopup());
  Frames(1);
  ASSERT_TRUE(view->appQuitButton->activeSelf());
  Click(ScreenOf(view->appQuitButton->transform().position()));
  ASSERT_GE(FramesUntil([&] { return controller->state == State::MainMenu; }, 600), 0);
}

TEST_F(HatchlingViewTest, TheDragonsPileIsCollectedByATapAndStartsAgain) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(R::kBirthAge, 0, kHour); }));
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_NE(view->CoinPile(), nullptr);
  EXPECT_TRUE(view->dragon->activeSelf());
  EXPECT_FALSE(view->egg->activeSelf());
  const int pile = view->GetCoinsAccumulated();
  EXPECT_EQ(pile, 200);
  EXPECT_TRUE(view->CoinPile()->transform().GetChild(20)->gameObject().activeSelf());
  EXPECT_FALSE(view->CoinPile()->transform().GetChild(21)->gameObject().activeSelf());
  const int coins = Coins();
  Click(PileOnScreen());
  EXPECT_EQ(Coins(), coins + pile);
  EXPECT_EQ(view->GetCoinsAccumulated(), 0);
  EXPECT_FALSE(view->CoinPile()->transform().GetChild(0)->gameObject().activeSelf());
  // A tap on the empty pile does nothing.
  Click(PileOnScreen());
  EXPECT_EQ(Coins(), coins + pile);
}

// ---------------------------------------------------------------- mended faults

class HatchlingLiveAgeingTest : public HatchlingViewTest, public testing::WithParamInterface<double> {};

// With 32-bit values an open egg of a week stops ageing while its warmth drains.
TEST_P(HatchlingLiveAgeingTest, TenSecondsOnScreenAddTenSecondsOfAge) {
  const double days = GetParam();
  ASSERT_NO_FATAL_FAILURE(Launch([&] { StoreEgg(days * kDay, R::kMaxHeatDuration, 0, static_cast<int>(days) + 1); }));
  ASSERT_NO_FATAL_FAILURE(Enter());
  const double age = HL_EggStore::GetAge(), heat = HL_EggStore::GetHeatDuration();
  Frames(600);
  EXPECT_NEAR(HL_EggStore::GetAge() - age, 10, 1e-3);
  EXPECT_NEAR(heat - HL_EggStore::GetHeatDuration(), 10, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Ages, HatchlingLiveAgeingTest, testing::Values(7.0, 250.0));

TEST_F(HatchlingViewTest, AClockSetBackChangesNothingAndThePileFillsFromThen) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(10 * kDay, 5 * kHour); }));
  for (double back : {kHour, 3 * kDay}) {
    SCOPED_TRACE(back);
    const double age = HL_EggStore::GetAge(), heat = HL_EggStore::GetHeatDuration();
    controller->OnApplicationPause(true);
    WallClock::SetFixed(WallClock::UtcNow().AddSeconds(-static_cast<int64_t>(back)));
    controller->OnApplicationPause(false);
    EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), age);
    EXPECT_DOUBLE_EQ(HL_EggStore::GetHeatDuration(), heat);
    EXPECT_EQ(LastHeatText(), NowText());
  }
  // A hatched pile: the clock goes back a day, the pile is empty and fills from that moment.
  HL_EggStore::SetAge(R::kBirthAge);
  Away(kHour);
  EXPECT_EQ(view->GetCoinsAccumulated(), 200);
  controller->OnApplicationPause(true);
  WallClock::SetFixed(WallClock::UtcNow().AddSeconds(-static_cast<int64_t>(kDay)));
  controller->OnApplicationPause(false);
  EXPECT_EQ(view->GetCoinsAccumulated(), 0);
  Away(kHour);
  EXPECT_EQ(view->GetCoinsAccumulated(), 200);
}

TEST_F(HatchlingViewTest, AStoredTimeInTheFutureCountsAsNowAtLaunch) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(R::kBirthAge, 0, -2 * kDay); }));
  EXPECT_EQ(LastHeatText(), NowText());
  Away(kHour);
  EXPECT_EQ(view->GetCoinsAccumulated(), 200);
}

TEST_F(HatchlingViewTest, AnUnreadableStoredTimeLaunchesCleanlyAndIsRewritten) {
  ASSERT_NO_FATAL_FAILURE(Launch([] {
    StoreEgg(3 * kDay + 100, 2 * kHour);
    PlayerPrefs::SetString(HL_EggStore::kLastHeatTimeKey, "garbage");
  }));
  EXPECT_EQ(LastHeatText(), NowText());  // the launch's catch-up wrote it
  EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), 3 * kDay + 100);
  // A hatched egg with the text: the menu reads the day and an empty pile, logged once.
  PlayerPrefs::SetString(HL_EggStore::kLastHeatTimeKey, "garbage");
  Log::Clear();
  EXPECT_EQ(view->GetCurrentDay(), 4);
  Frames(30);  // the menu reads the egg every frame
  EXPECT_EQ(view->GetCoinsAccumulated(), 0);
  int warnings = 0;
  for (const LogLine& line : Log::Lines())
    if (line.text.find("HL_LastHeatTime") != std::string::npos) ++warnings;
  EXPECT_LE(warnings, 1);
  EXPECT_FALSE(view->IsFailed());
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_EQ(LastHeatText(), NowText());
}

TEST_F(HatchlingViewTest, AnEggHatchingOnScreenGetsItsPileAndPaysIt) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(R::kBirthAge - 2, R::kMaxHeatDuration, 0, 270); }));
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_GE(FramesUntil([&] { return HL_EggStore::IsHatched(); }, 300), 0);
  Frames(2);
  ASSERT_NE(view->CoinPile(), nullptr);
  EXPECT_TRUE(view->CoinPile()->activeSelf());
  EXPECT_TRUE(view->dragonIdleSoundSource->isPlaying() || !view->dragonIdleSoundSource->isActiveAndEnabled());
  ASSERT_NO_FATAL_FAILURE(UntilNoPopup());
  Frames(60 * 60);
  const int pile = view->GetCoinsAccumulated();
  EXPECT_EQ(pile, 3);  // floor(60 / 14400 x 400 x 2)
  const int coins = Coins();
  Click(PileOnScreen());
  EXPECT_EQ(Coins(), coins + pile);
}

TEST_F(HatchlingViewTest, AnAgeStoredAsA32BitFloatReadsTheSame) {
  const float old = 1234567.5f;
  ASSERT_NO_FATAL_FAILURE(Launch([&] {
    StoreEgg(0, 0);
    PlayerPrefs::SetFloat(HL_EggStore::kAgeKey, old);
  }));
  EXPECT_DOUBLE_EQ(HL_EggStore::GetAge(), static_cast<double>(old));
  EXPECT_EQ(view->GetCurrentDay(), 15);
}

// ---------------------------------------------------------------- the menu

TEST_F(HatchlingViewTest, TheMenuShowsTheRealEggBeforeTheScreenWasShown) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(12 * kDay + 100, kHour); }));
  Frames(2);
  MainMenuView* menu = controller->mainMenuView.Get();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsHatchlingRevealed());
  EXPECT_TRUE(menu->hatchlingTimer->activeSelf());
  EXPECT_TRUE(menu->hatchlingCalendarIcon->activeSelf());
  EXPECT_FALSE(menu->hatchlingCoinsIcon->activeSelf());
  // The menu reads the egg each time it is shown.
  HL_EggStore::SetAge(R::kBirthAge);
  Away(2 * kHour);
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_NO_FATAL_FAILURE(Leave());
  EXPECT_TRUE(menu->hatchlingTimer->activeSelf());
  EXPECT_TRUE(menu->hatchlingCoinsIcon->activeSelf());
  EXPECT_FALSE(menu->hatchlingCalendarIcon->activeSelf());
  EXPECT_EQ(view->GetCoinsAccumulated(), 400);
}

}  // namespace
}  // namespace tf::hltest
