// Pictures of the duel for a person to look at: the web in play with the mover's destinations
// glowing, a round further on, the winner cups, the end screen and the spider shop, drawn
// through a hidden GL window at 540x960 and written as webcrawl_*.png next to the test program
// (TF_TEST_BIN), else under the temporary folder's twentyfold-pictures. Skipped where no GL
// context can be made. The checks only pin that each picture is drawn and is not one flat colour.
#include "tests/games/webcrawl/WebcrawlTestSupport.h"

namespace tf::wctest {
namespace {

class WebcrawlPictureTest : public WebcrawlSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    WebcrawlSceneTest::SetUp();
  }
};

TEST_F(WebcrawlPictureTest, WebInPlayCupsEndScreenAndShop) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Frames(40);
  EXPECT_GT(DrawPicture("webcrawl_play.png"), 8);
  for (int i = 0; i < 4 && !Tappable().empty(); ++i) ASSERT_NO_FATAL_FAILURE(Move(Tappable().front()));
  Frames(30);
  EXPECT_GT(DrawPicture("webcrawl_play_later.png"), 8);
  // Mid-walk: the glows fade, the spider turns the way it goes.
  Click(ScreenOfNode(Tappable().front()));
  Frames(3);
  EXPECT_GT(DrawPicture("webcrawl_walk.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return BothAtRest(); }));
  ASSERT_NO_FATAL_FAILURE(PlayRoundOut());
  Frames(30);
  EXPECT_GT(DrawPicture("webcrawl_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("webcrawl_endgame.png"), 4);
  controller->coinsCollected = 9 * 100;
  view->EnterStateWithoutCounter(GameState::Shop);
  view->OnShop_NextSpider(true);
  Frames(30);
  EXPECT_GT(DrawPicture("webcrawl_shop.png"), 8);
}

}  // namespace
}  // namespace tf::wctest
