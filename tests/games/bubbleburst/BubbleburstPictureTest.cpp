// Pictures of Bubbleburst for a person to look at: the first level with the tutorial's two
// overlays, the field with blobs and bombs and a shockwave, the end screen and the colour shop,
// drawn through a hidden GL window (SDL's offscreen driver) and written next to the test
// program as bubbleburst_*.png. Skipped where no GL context can be made. The checks only pin
// that each picture is drawn and is not one flat colour.
#include "games/bubbleburst/BB_BombShockwave.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/bubbleburst/BubbleburstTestSupport.h"

namespace tf::bbtest {
namespace {

class BubbleburstPictureTest : public BubbleburstSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    BubbleburstSceneTest::SetUp();
    LeaguesView::DisableInfoTutorial();  // the first-visit leagues list would cover the end screen
  }
};

TEST_F(BubbleburstPictureTest, TutorialFieldEndScreenAndShop) {
  controller->coinsCollected = 350;
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Frames(90);
  EXPECT_GT(DrawPicture("bubbleburst_tutorial1.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return !view->gameTutorialView->tutorial1->activeSelf(); }, 60 * 8));
  view->blobsDestroyed = 11;
  Frames(60);
  EXPECT_GT(DrawPicture("bubbleburst_tutorial2.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return !GameBaseView::IsTutorialEnabled("Bubbleburst"); }, 60 * 8));
  view->time = 35;  // three bombs
  BB_Blob::SetIsColorUnlocked(1, true);
  BB_Blob::SetIsColorUnlocked(3, true);
  view->ballSpawner->ClearBalls();
  Frames(60 * 6);
  EXPECT_GT(DrawPicture("bubbleburst_play.png"), 12);
  // A bomb touched: its blast, the shockwave and the end of the level.
  std::vector<GameObject*> bombs = Live(BB_Bomb::kTag);
  ASSERT_FALSE(bombs.empty());
  GameObject* bomb = bombs.front();
  ASSERT_TRUE(FramesUntil([&] { return bomb->GetComponent<BB_Bomb>()->IsAlive(); }, 120));
  Touch(bomb);
  Frames(8);
  EXPECT_GT(DrawPicture("bubbleburst_shockwave.png"), 8);
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  ASSERT_TRUE(FramesUntil([&] { return end->AreButtonsLive(); }, 900));
  Frames(150);
  EXPECT_GT(DrawPicture("bubbleburst_end.png"), 8);
  end->OnShopClick();
  ASSERT_EQ(view->GetState(), GameState::Shop);
  view->OnShop_BuySelect(2);
  Frames(30);
  EXPECT_GT(DrawPicture("bubbleburst_shop.png"), 8);
}

}  // namespace
}  // namespace tf::bbtest
