// The colour shop on the real "Main" scene, pressed through the controller's forwarders as its
// buttons do: price tags, purchases and refusals, the gold label, the back key, the badge and
// what the view answers the main menu about the colours.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/bubbleburst/BubbleburstTestSupport.h"

namespace tf::bbtest {
namespace {

class BubbleburstShopTest : public BubbleburstSceneTest {
 protected:
  // A level lost (so that no level bonus comes into the purse later), then the end screen's
  // shop button.
  void OpenShop() {
    StartQuietPlay();
    view->EnterState(GameState::EndGame);
    controller->sharedGUI->onePlayerEndGame->OnShopClick();
    ASSERT_EQ(view->GetState(), GameState::Shop);
    Frames(1);
  }
  void Tap(int id) {
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", "Bubbleburst_Shop_BuySelect", UiArg::Int(id)));
  }
  void Forward(const char* forwarder) {
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", forwarder, {})) << forwarder;
  }
  static void Quiet(AudioSource* s) {
    if (s) s->Stop();
  }
  void QuietAll() {
    Quiet(view->purchaseSound.Get());
    Quiet(view->notEnoughCoinsSound.Get());
    Quiet(controller->guiClickSoundSource.Get());
  }
  static bool Playing(AudioSource* s) { return s && s->isPlaying(); }
};

TEST_F(BubbleburstShopTest, AFirstTapShowsThePriceAndASecondBuysWithAGoldCoinOrIsRefused) {
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  BB_Blob::SetIsColorUnlocked(5, true);
  const struct {
    int id;
    int coins;
    bool tagShownBefore;
    bool tagShownAfter;
    bool unlockedAfter;
    int paid;
    AudioSource* sound;  // the one that plays, or none
  } cases[] = {
      {1, 500, false, true, false, 0, controller->guiClickSoundSource.Get()},
      {2, 500, true, false, true, 100, view->purchaseSound.Get()},
      {3, 100, true, false, true, 100, view->purchaseSound.Get()},
      {4, 99, true, true, false, 0, view->notEnoughCoinsSound.Get()},
      {4, 0, false, true, false, 0, controller->guiClickSoundSource.Get()},  // the price shows without gold
      {5, 500, false, false, true, 0, nullptr},                                // already the player's
      {5, 500, true, false, true, 0, nullptr},
  };
  for (const auto& c : cases) {
    controller->coinsCollected = c.coins;
    if (c.tagShownBefore) {
      Tap(c.id);
      if (!BB_Blob::IsColorUnlocked(c.id)) {
        ASSERT_TRUE(view->IsPriceTagShown(c.id));
      }
    } else {
      Tap(c.id == 1 ? 0 : 1);  // any other tap hides this one's tag
      ASSERT_FALSE(view->IsPriceTagShown(c.id));
    }
    QuietAll();
    Tap(c.id);
    const std::string what = "colour " + std::to_string(c.id) + " with " + std::to_string(c.coins) + " coins";
    EXPECT_EQ(view->IsPriceTagShown(c.id) && !BB_Blob::IsColorUnlocked(c.id), c.tagShownAfter) << what;
    EXPECT_EQ(BB_Blob::IsColorUnlocked(c.id), c.unlockedAfter) << what;
    EXPECT_EQ(controller->coinsCollected, c.coins - c.paid) << what;
    for (AudioSource* s : {controller->guiClickSoundSource.Get(), view->purchaseSound.Get(), view->notEnoughCoinsSound.Get()})
      EXPECT_EQ(Playing(s), s == c.sound) << what << ": " << (s ? s->gameObject().name() : "?");
    if (c.paid) {
      EXPECT_EQ(PlayerPrefs::GetInt("BB_ColorUnlocked_" + std::to_string(c.id), 0), 1) << what;
      Frames(1);
      EXPECT_FALSE(view->IsPriceTagShown(c.id)) << "a bought colour shows no price";
    }
    // With the colour bought the button shows it, else black.
    Frames(1);
    auto* image = view->shopGUIBuySelectButton[static_cast<size_t>(c.id)]->GetComponent<Graphic>();
    EXPECT_EQ(image->color, BB_Blob::IsColorUnlocked(c.id) ? view->BlobTemplate()->colors[static_cast<size_t>(c.id)]
                                                           : Colors::black)
        << what;
  }
}

TEST_F(BubbleburstShopTest, ATapOnAnotherColourHidesTheFirstTag) {
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  controller->coinsCollected = 300;
  Tap(2);
  ASSERT_TRUE(view->IsPriceTagShown(2));
  Tap(6);
  EXPECT_FALSE(view->IsPriceTagShown(2));
  EXPECT_TRUE(view->IsPriceTagShown(6));
  // The first colour's next tap only shows its price again: nothing is bought.
  Tap(2);
  EXPECT_TRUE(view->IsPriceTagShown(2));
  EXPECT_FALSE(BB_Blob::IsColorUnlocked(2));
  EXPECT_EQ(controller->coinsCollected, 300);
}

TEST_F(BubbleburstShopTest, ARefusalTurnsTheGoldLabelRedAndItFadesBackToWhite) {
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  controller->coinsCollected = 99;
  Tap(3);
  Tap(3);
  const Color red = view->GoldLabelColor();
  EXPECT_GT(red.r, 0.8f);
  EXPECT_LT(red.g, 0.3f);
  EXPECT_EQ(view->shopGUIGoldOwnedLabel->text, "0");
  Frames(30);
  const Color fading = view->GoldLabelColor();
  EXPECT_GT(fading.g, red.g);
  EXPECT_LT(fading.g, 0.95f);
  Frames(300);
  EXPECT_NEAR(view->GoldLabelColor().g, 1, 0.01f);
  EXPECT_NEAR(view->GoldLabelColor().b, 1, 0.01f);
}

TEST_F(BubbleburstShopTest, CloseAndTheBackKeyReturnToTheEndScreenKeepingTheLevel) {
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  const int level = view->Level();
  Forward("Bubbleburst_Shop_Close");
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_FALSE(view->shopGUI->activeSelf());
  EXPECT_EQ(view->Level(), level) << "a return from the shop finishes no level";
  controller->sharedGUI->onePlayerEndGame->OnShopClick();
  ASSERT_EQ(view->GetState(), GameState::Shop);
  script->Key(script->NextFrame(), KeyCode::Escape);
  Frames(2);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(controller->state, ControllerState::Bubbleburst) << "the back key closed the shop, not the game";
  EXPECT_EQ(view->Level(), level);
  // Outside the shop its buttons do nothing.
  controller->coinsCollected = 500;
  Tap(1);
  Tap(1);
  EXPECT_FALSE(BB_Blob::IsColorUnlocked(1));
  EXPECT_EQ(controller->coinsCollected, 500);
}

TEST_F(BubbleburstShopTest, TheBadgeIsTheSmallestOfNineLockedColoursAndGoldAndTheColourReadsFollowPurchases) {
  const struct {
    std::vector<int> bought;
    int coins;
    int badge;
  } cases[] = {{{}, 300, 3}, {{}, 5000, 7}, {{1, 2, 3, 4, 5}, 5000, 2}, {{}, 99, 0},
               {{1, 2, 3, 4, 5, 6, 7}, 5000, 0}};
  for (const auto& c : cases) {
    for (int id = 1; id < 8; ++id) BB_Blob::SetIsColorUnlocked(id, false);
    for (int id : c.bought) BB_Blob::SetIsColorUnlocked(id, true);
    controller->coinsCollected = c.coins;
    EXPECT_EQ(view->GetNumberOfNotifications(), c.badge) << c.bought.size() << " bought, " << c.coins << " coins";
    // What the menu reads: the template's eight colours and which are the player's.
    const std::vector<Color> colors = view->GetAvailableColors();
    ASSERT_EQ(colors.size(), 8u);
    for (int id = 0; id < 8; ++id) {
      const bool bought = id == 0 || std::find(c.bought.begin(), c.bought.end(), id) != c.bought.end();
      EXPECT_EQ(view->IsColorUnlocked(id), bought) << "colour " << id;
    }
  }
}

}  // namespace
}  // namespace tf::bbtest
