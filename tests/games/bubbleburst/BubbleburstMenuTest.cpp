// What the main menu shows of Bubbleburst while its one-player daily tile holds the game: the
// colour table with the locked colours in black, and the shop badge, both read from the game.
#include "engine/render/Material.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Renderer.h"
#include "shell/menu/MainMenuView.h"
#include "tests/games/bubbleburst/BubbleburstTestSupport.h"

namespace tf::bbtest {
namespace {

class BubbleburstMenuTest : public test::MainSceneWorld {
 protected:
  // The stored values before the launch, as a returning player's save would hold them: the
  // tutorial done, the one-player tile opened an hour ago on Bubbleburst (its third entry).
  void Launch(int coins, std::vector<int> bought) {
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    PlayerPrefs::SetInt("ShowTutorial_Bubbleburst", 0);
    PlayerPrefs::SetInt("CoinsCollected", coins);
    for (int id : bought) BB_Blob::SetIsColorUnlocked(id, true);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 14, 0, 0, DateTimeKind::Utc));
    MainController::UpdateDailyGameSelectionTime(false);
    MainController::SetDailyGame(false, 2);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    Frames(60);
    menu = controller->mainMenuView.Get();
    view = BubbleburstView::Of(controller);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(view, nullptr);
  }
  void SetUp() override {}
  static Color ColourOf(Renderer* r) {
    if (auto* quad = dynamic_cast<QuadRenderer*>(r); quad && quad->sharedMaterials.empty()) return quad->color;
    return r->sharedMaterial()->color();
  }

  MainMenuView* menu = nullptr;
  BubbleburstView* view = nullptr;
};

TEST_F(BubbleburstMenuTest, TheDailyTileShowsTheColoursBoughtAndTheShopBadge) {
  ASSERT_NO_FATAL_FAILURE(Launch(450, {2, 3}));
  const std::vector<Color> table = view->GetAvailableColors();
  ASSERT_FALSE(menu->bubbleburstColors.empty());
  for (size_t i = 0; i < menu->bubbleburstColors.size(); ++i) {
    Renderer* r = menu->bubbleburstColors[i].Get();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->enabled()) << i;
    const bool unlocked = i == 0 || i == 2 || i == 3;
    EXPECT_EQ(ColourOf(r), unlocked ? table.at(i) : Colors::black) << "colour " << i;
  }
  // Four gold coins, five colours still locked: a badge of 4.
  ASSERT_EQ(view->GetNumberOfNotifications(), 4);
  EXPECT_TRUE(menu->singleDailyGameNotificationRoot->activeSelf());
}

TEST_F(BubbleburstMenuTest, NoBadgeShowsWithoutAGoldCoin) {
  ASSERT_NO_FATAL_FAILURE(Launch(99, {}));
  EXPECT_EQ(view->GetNumberOfNotifications(), 0);
  EXPECT_FALSE(menu->singleDailyGameNotificationRoot->activeSelf());
  // Only colour 0 is the player's.
  for (size_t i = 0; i < menu->bubbleburstColors.size(); ++i)
    EXPECT_EQ(ColourOf(menu->bubbleburstColors[i].Get()), i == 0 ? view->GetAvailableColors().at(0) : Colors::black) << i;
}

}  // namespace
}  // namespace tf::bbtest
