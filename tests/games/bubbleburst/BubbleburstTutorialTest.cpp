// The two-stage tutorial of the first game on the real "Main" scene: no bomb until the warning
// has played through, the flag cleared once, and both overlays gone when the level ends or the
// view hides.
#include "engine/anim/Animation.h"
#include "tests/games/bubbleburst/BubbleburstTestSupport.h"

namespace tf::bbtest {
namespace {

class BubbleburstTutorialTest : public BubbleburstSceneTest {
 protected:
  BubbleburstTutorialView& Tutorial() { return *view->gameTutorialView; }
  bool Shows(const Ref<GameObject>& overlay) const { return overlay->activeSelf(); }
  int BombCap() const { return Type(BubbleburstView::kBombType).maxBalls; }
  AnimationState& Clip(const Ref<GameObject>& overlay) {
    Animation* a = overlay->GetComponent<Animation>();
    return *a->GetState(a->clip->name);
  }
};

TEST_F(BubbleburstTutorialTest, NoBombComesUntilTheWarningHasPlayedThroughAndTheFlagIsClearedOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_TRUE(GameBaseView::IsTutorialEnabled("Bubbleburst"));
  EXPECT_TRUE(Shows(Tutorial().tutorial1));
  EXPECT_FALSE(Shows(Tutorial().tutorial2));
  // The first overlay hides once played; the second waits for more than ten pops.
  ASSERT_TRUE(FramesUntil([&] { return !Shows(Tutorial().tutorial1); }, 60 * 8));
  view->blobsDestroyed = 10;
  Frames(30);
  EXPECT_FALSE(Shows(Tutorial().tutorial2));
  EXPECT_EQ(BombCap(), 0);
  view->blobsDestroyed = 11;
  Frames(1);
  ASSERT_TRUE(Shows(Tutorial().tutorial2));
  // All through the warning: no bomb on the field, the cap stays 0, even at 30 s of play.
  view->time = 40;
  while (Shows(Tutorial().tutorial2)) {
    ASSERT_EQ(BombCap(), 0);
    ASSERT_TRUE(Live(BB_Bomb::kTag).empty());
    ASSERT_TRUE(GameBaseView::IsTutorialEnabled("Bubbleburst"));
    Frames(1);
    ASSERT_LT(view->time, 60) << "the warning never ended";
  }
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Bubbleburst"));
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Bubbleburst", 1), 0);
  Frames(1);
  EXPECT_EQ(BombCap(), 3) << "past 30 s of play the cap is three once the tutorial is over";
  // The tutorial does not come back within the level.
  Frames(60);
  EXPECT_FALSE(Shows(Tutorial().tutorial1));
  EXPECT_FALSE(Shows(Tutorial().tutorial2));
}

TEST_F(BubbleburstTutorialTest, TheWarningIsHiddenAndStoppedWhenTheLevelEndsAndPlaysFromItsStartNextTime) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_TRUE(FramesUntil([&] { return !Shows(Tutorial().tutorial1); }, 60 * 8));
  view->blobsDestroyed = 11;
  Frames(60);  // a second into the warning
  ASSERT_TRUE(Shows(Tutorial().tutorial2));
  ASSERT_GT(Clip(Tutorial().tutorial2).time, 0.5f);
  view->blobsDestroyed = 25;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 3));
  EXPECT_FALSE(Shows(Tutorial().tutorial2)) << "the warning stayed on the field behind the end screen";
  EXPECT_FALSE(Shows(Tutorial().tutorial1));
  EXPECT_FALSE(Clip(Tutorial().tutorial2).enabled);
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled("Bubbleburst")) << "the warning did not play through";

  // The next level: the warning is not there at the start, and plays from its start when due.
  view->EnterState(GameState::Intro);
  Frames(2);
  ASSERT_EQ(view->GetState(), GameState::InGame);
  EXPECT_FALSE(Shows(Tutorial().tutorial2));
  view->blobsDestroyed = 11;
  ASSERT_TRUE(FramesUntil([&] { return Shows(Tutorial().tutorial2); }, 60 * 8));
  EXPECT_LT(Clip(Tutorial().tutorial2).time, 0.1f);
}

TEST_F(BubbleburstTutorialTest, HidingTheViewHidesBothOverlays) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  ASSERT_TRUE(FramesUntil([&] { return !Shows(Tutorial().tutorial1); }, 60 * 8));
  view->blobsDestroyed = 11;
  Frames(30);
  ASSERT_TRUE(Shows(Tutorial().tutorial2));
  controller->TransitionToState(ControllerState::MainMenu);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_FALSE(Shows(Tutorial().tutorial1));
  EXPECT_FALSE(Shows(Tutorial().tutorial2));
  EXPECT_FALSE(Clip(Tutorial().tutorial2).enabled);
}

}  // namespace
}  // namespace tf::bbtest
