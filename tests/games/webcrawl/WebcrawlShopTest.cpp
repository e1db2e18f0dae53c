// The spider shop in the real scene: opened from the end screen, its halves' buttons, paging,
// buying with the exact price, refusals, the forwarders and UI methods, the back key, the
// badge, and the stored selections as they load (a fresh install, and damaged values).
#include "tests/games/webcrawl/WebcrawlTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace tf::wctest {
namespace {

class WebcrawlShopTest : public WebcrawlSceneTest {
 protected:
  // Into the duel and straight to its shop (as the end screen's shop button does).
  void OpenShop(int gold, int silver = 0) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    view->EnterStateWithoutCounter(GameState::EndGame);
    controller->coinsCollected = gold * 100 + silver;
    view->EnterStateWithoutCounter(GameState::Shop);
    ASSERT_EQ(view->GetState(), GameState::Shop);
  }
  static bool On(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  // Pages a half (true: green's) until it shows `id`.
  void Show(bool green, int id) {
    for (int i = 0; i < 10 && (green ? view->shopBottomSpiderID : view->shopTopSpiderID) != id; ++i) view->OnShop_NextSpider(green);
    ASSERT_EQ(green ? view->shopBottomSpiderID : view->shopTopSpiderID, id);
  }
};

TEST_F(WebcrawlShopTest, OpeningShowsEachPlayersOwnSpiderWithNeitherButton) {
  ASSERT_NO_FATAL_FAILURE(OpenShop(3));
  EXPECT_FALSE(EndScreen().IsActive());
  EXPECT_TRUE(view->shopGUI->activeSelf());
  EXPECT_EQ(view->shopBottomSpiderID, 5);
  EXPECT_EQ(view->shopTopSpiderID, 7);
  for (const auto* half : {&view->shopGUIBottomBuyButton, &view->shopGUIBottomSelectButton, &view->shopGUITopBuyButton,
                           &view->shopGUITopSelectButton})
    EXPECT_FALSE(On(*half));
  EXPECT_TRUE(On(view->shopGUIBottomSelectButtonCheck));
  EXPECT_TRUE(On(view->shopGUITopSelectButtonCheck));
  EXPECT_EQ(view->shopGUIBottomSpiderNameLabel->text, view->spiders[5].name);
  // The previews are the players' variants, each on its player's layer.
  ASSERT_TRUE(view->shopBottomSpider && view->shopTopSpider);
  EXPECT_EQ(view->shopBottomSpider->gameObject().layer(), world.NameToLayer("Player1"));
  EXPECT_EQ(view->shopTopSpider->gameObject().layer(), world.NameToLayer("Player2"));
  EXPECT_EQ(view->greenSpiderLight->intensity, 1.0f);
  EXPECT_EQ(view->yellowSpiderLight->intensity, 1.0f);
}

TEST_F(WebcrawlShopTest, BothHalvesOnOneVariantHideBuyAndSelectOnBoth) {
  ASSERT_NO_FATAL_FAILURE(OpenShop(30));
  ASSERT_NO_FATAL_FAILURE(Show(true, 2));
  EXPECT_TRUE(On(view->shopGUIBottomBuyButton));
  EXPECT_TRUE(On(view->shopGUIBottomLockIcon));
  ASSERT_NO_FATAL_FAILURE(Show(false, 2));
  for (const auto* button : {&view->shopGUIBottomBuyButton, &view->shopGUIBottomSelectButton, &view->shopGUITopBuyButton,
                             &view->shopGUITopSelectButton})
    EXPECT_FALSE(On(*button));
  EXPECT_TRUE(On(view->shopGUIBottomLockIcon));
  EXPECT_TRUE(On(view->shopGUITopLockIcon));
}

TEST_F(WebcrawlShopTest, ExactlyThePriceBuysTheSpiderLeavingZeroGoldAndTheSilver) {
  const int price = 12;
  ASSERT_NO_FATAL_FAILURE(OpenShop(price, 37));
  ASSERT_NO_FATAL_FAILURE(Show(true, 6));
  ASSERT_EQ(view->spiders[6].price, price);
  EXPECT_EQ(view->shopGUIBottomSpiderCostLabel->text, "12");
  view->OnShop_BuySelect(true);
  EXPECT_EQ(controller->coinsCollected, 37);
  EXPECT_EQ(MainController::GetGoldCollected(controller->coinsCollected), 0);
  EXPECT_TRUE(WebcrawlView::IsSpiderUnlocked(6));
  EXPECT_EQ(view->bottomSpiderID, 6);
  EXPECT_TRUE(view->purchaseSound->isPlaying());
  // The unlock and the purse are in the store together.
  EXPECT_EQ(PlayerPrefs::GetInt("WC_IsSpiderUnlocked_6", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(MainController::kPurseKey, -1), 37);
  // The half now shows its new own selection: the check, no buttons.
  EXPECT_FALSE(On(view->shopGUIBottomBuyButton));
  EXPECT_FALSE(On(view->shopGUIBottomSelectButton));
  EXPECT_TRUE(On(view->shopGUIBottomSelectButtonCheck));
  EXPECT_FALSE(On(view->shopGUIBottomLockIcon));
}

TEST_F(WebcrawlShopTest, TooLittleGoldIsRefusedWithTheSoundAndARedLabelThatFadesBack) {
  ASSERT_NO_FATAL_FAILURE(OpenShop(11, 99));
  ASSERT_NO_FATAL_FAILURE(Show(false, 6));
  view->OnShop_BuySelect(false);
  EXPECT_FALSE(WebcrawlView::IsSpiderUnlocked(6));
  EXPECT_EQ(view->topSpiderID, 7);
  EXPECT_EQ(controller->coinsCollected, 1199);
  EXPECT_TRUE(view->notEnoughCoinsSound->isPlaying());
  const Color red = view->GoldLabelColor();
  EXPECT_GT(red.r, 0.8f);
  EXPECT_LT(red.g, 0.2f);
  Frames(240);
  const Color back = view->GoldLabelColor();
  EXPECT_NEAR(back.r, 48 / 255.0f, 0.02f);
  EXPECT_NEAR(back.g, 48 / 255.0f, 0.02f);
}

TEST_F(WebcrawlShopTest, SelectingAnUnlockedSpiderAndPagingBothWays) {
  WebcrawlView::SetSpiderUnlocked(3, true);
  ASSERT_NO_FATAL_FAILURE(OpenShop(0));
  ASSERT_NO_FATAL_FAILURE(Show(false, 3));
  EXPECT_TRUE(On(view->shopGUITopSelectButton));
  EXPECT_TRUE(On(view->shopGUITopSelectButtonSelect));
  view->OnShop_BuySelect(false);
  EXPECT_EQ(view->topSpiderID, 3);
  EXPECT_FALSE(On(view->shopGUITopSelectButton));
  // The bottom half cannot take the spider yellow plays now.
  ASSERT_NO_FATAL_FAILURE(Show(true, 3));
  EXPECT_FALSE(On(view->shopGUIBottomSelectButton));
  view->OnShop_BuySelect(true);
  EXPECT_EQ(view->bottomSpiderID, 5);
  // Past the last is the first, before the first the last; the preview follows.
  ASSERT_NO_FATAL_FAILURE(Show(true, 9));
  view->OnShop_NextSpider(true);
  EXPECT_EQ(view->shopBottomSpiderID, 0);
  view->OnShop_PreviousSpider(true);
  EXPECT_EQ(view->shopBottomSpiderID, 9);
  Frames(1);
  EXPECT_EQ(view->shopBottomSpider->model->GetComponentInChildren<Renderer>()->material()->mainTexture(),
            view->shopBottomSpider->colors[9]);
}

// A button press as the shop's buttons send it: the controller's forwarder called by name.
void Forward(GameObject& controller, const char* forwarder, const UiArg& arg) {
  ASSERT_TRUE(UiMethods::Call(controller, "MainController", forwarder, arg)) << forwarder;
}

TEST_F(WebcrawlShopTest, TheButtonsReachTheViewThroughTheControllersForwarders) {
  for (const char* method : {"OnShop_Close", "OnShop_NextSpider", "OnShop_PreviousSpider", "OnShop_BuySelect"})
    EXPECT_TRUE(UiMethods::Has("WebcrawlView", method)) << method;
  ASSERT_NO_FATAL_FAILURE(OpenShop(0));
  Forward(controller->gameObject(), "Webcrawl_Shop_NextSpider", UiArg::Bool(true));
  EXPECT_EQ(view->shopBottomSpiderID, 6);
  Forward(controller->gameObject(), "Webcrawl_Shop_PreviousSpider", UiArg::Bool(false));
  EXPECT_EQ(view->shopTopSpiderID, 6);
  Forward(controller->gameObject(), "Webcrawl_Shop_BuySelect", UiArg::Bool(false));  // 6 is locked and the purse is empty
  EXPECT_TRUE(view->notEnoughCoinsSound->isPlaying());
  Forward(controller->gameObject(), "Webcrawl_Shop_Close", {});
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_FALSE(view->shopGUI->activeSelf());
  EXPECT_FALSE(view->shopBottomSpider);
}

TEST_F(WebcrawlShopTest, TheBackKeyClosesTheShopOnlyInTheFrameOfARefresh) {
  ASSERT_NO_FATAL_FAILURE(OpenShop(0));
  script->KeyDown(script->NextFrame(), KeyCode::Escape);
  script->KeyUp(script->NextFrame() + 1, KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(view->GetState(), GameState::Shop) << "nothing watches the key between refreshes";
  view->OnShop_NextSpider(true);  // a refresh in the key's frame
  EXPECT_EQ(view->GetState(), GameState::EndGame);
}

TEST_F(WebcrawlShopTest, TheBadgeCountsLockedSpidersThePurseCovers) {
  controller->coinsCollected = 6 * 100 + 50;
  EXPECT_EQ(view->GetNumberOfNotifications(), 3);  // prices 1, 4 and 6
  WebcrawlView::SetSpiderUnlocked(1, true);
  EXPECT_EQ(view->GetNumberOfNotifications(), 2);
  controller->coinsCollected = 0;
  EXPECT_EQ(view->GetNumberOfNotifications(), 0);
}

TEST_F(WebcrawlShopTest, StoredSelectionsLoadCheckedAndSaveBack) {
  // A fresh install plays 5 and 7.
  view->LoadData();
  EXPECT_EQ(view->bottomSpiderID, 5);
  EXPECT_EQ(view->topSpiderID, 7);
  // Outside the records or locked: the defaults.
  for (int stored : {-1, 10, 4}) {
    PlayerPrefs::SetInt(WebcrawlView::kSelectedGreenKey, stored);
    PlayerPrefs::SetInt(WebcrawlView::kSelectedYellowKey, stored);
    view->LoadData();
    EXPECT_EQ(view->bottomSpiderID, 5) << stored;
    EXPECT_EQ(view->topSpiderID, 7) << stored;
  }
  // A bought one loads as stored; saving writes both selections and nothing of levels.
  WebcrawlView::SetSpiderUnlocked(4, true);
  view->LoadData();
  EXPECT_EQ(view->bottomSpiderID, 4);
  view->topSpiderID = 5;
  view->SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt(WebcrawlView::kSelectedGreenKey, -1), 4);
  EXPECT_EQ(PlayerPrefs::GetInt(WebcrawlView::kSelectedYellowKey, -1), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("WC_Level"));
  EXPECT_FALSE(PlayerPrefs::HasKey("WC_WinStreak"));
}

}  // namespace
}  // namespace tf::wctest
