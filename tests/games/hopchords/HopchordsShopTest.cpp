// The character shop in the real "Main" scene, headless: refused and made purchases, the glows
// of the previews' intros, the buttons hit by each half's camera ray, the way back to the same
// end screen, and stored selections that name no character or a locked one.
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "tests/games/hopchords/HopchordsTestSupport.h"

#include <string>

namespace tf::hctest {
namespace {

// Drives the character shop both by calling the view directly and by scripted clicks and keys.
// OpenShop plays one round that the bottom runner loses, sets the coins and enters the shop from
// the end screen, so the tests that use it begin with one win for the top player. In the shop's
// lists index 0 is the bottom half and index 1 the top half. The defaults are character 4 for the
// top and 7 for the bottom, and 100 coins make one gold.
class HopchordsShopTest : public HopchordsSceneTest {
 protected:
  void OpenShop(int coins) {
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    ASSERT_NO_FATAL_FAILURE(Drown(Bottom()));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 900));
    // Set before the shop is entered, so that it opens with this balance and not with what the
    // round earned.
    controller->coinsCollected = coins;
    view->EnterState(GameState::Shop);
    Frames(1);
  }
  float GlowAlpha(size_t i) { return view->guiShopPlatformGlow.at(i)->material()->color().a; }
  // A click where a shop renderer is drawn, through the camera of its half.
  void ClickOn(Renderer& r, Camera& camera) {
    // The two halves are drawn by different cameras, so the same renderer centre gives the right
    // screen point only through the camera of its own half.
    const Vector3 p = camera.WorldToScreenPoint(r.bounds().center);
    script->Click(script->NextFrame(), 0, Vector2(p.x, p.y));
    // The click is only scripted so far; these frames play it and let the shop answer before the
    // caller looks.
    Frames(3);
  }
  Camera& BottomCamera() { return *view->mainCamera; }
  Camera& TopCamera() { return *view->topCamera; }
};

TEST_F(HopchordsShopTest, NineGoldIsRefusedWithTheSoundAndARedLabelThatFadesToBlack) {
  ASSERT_NO_FATAL_FAILURE(OpenShop(900));
  int shown = view->shopBottomCharacterID;
  // The call changes the shown id through its first argument. Paging on from the bottom's 7 shows
  // 8, which is locked, so the purchase below has something to refuse.
  view->ShopOnNextCharacter(view->shopBottomCharacterID, view->shopTopCharacterID, view->topCharacterID,
                            view->guiShopRunner[0].Get(), view->guiShopPlatformGlow[0].Get(), HC_Character::PlaySide::Top);
  ASSERT_NE(view->shopBottomCharacterID, shown);
  ASSERT_FALSE(HopchordsView::IsCharacterUnlocked(view->shopBottomCharacterID));
  view->ShopOnBuyCharacter(view->shopBottomCharacterID, view->bottomCharacterID);
  EXPECT_TRUE(view->notEnoughCoinsSound->isPlaying());
  EXPECT_EQ(view->bottomCharacterID, 7);
  EXPECT_EQ(controller->coinsCollected, 900);
  // Read before another frame runs, while the label still has the full red of the refusal; the 180
  // frames below give it time to fade.
  const Color red = view->guiShopGoldOwnedLabel->color;
  EXPECT_GT(red.r, 0.6f);
  EXPECT_LT(red.g, 0.3f);
  Frames(180);
  const Color faded = view->guiShopGoldOwnedLabel->color;
  EXPECT_LT(faded.r, 0.05f) << "the label fades back to black";
  EXPECT_EQ(view->guiShopGoldOwnedLabel->text, "9");
}

TEST_F(HopchordsShopTest, ABoughtCharacterIsSelectedForTheHalfThatBoughtItAndStored) {
  // 2500 coins are 25 gold. The purchase takes ten gold, or 1000 coins, and leaves 1500.
  ASSERT_NO_FATAL_FAILURE(OpenShop(2500));
  // The top half pages from 4 past 5 ... to 5, buys it.
  view->ShopOnNextCharacter(view->shopTopCharacterID, view->shopBottomCharacterID, view->bottomCharacterID,
                            view->guiShopRunner[1].Get(), view->guiShopPlatformGlow[1].Get(), HC_Character::PlaySide::Bottom);
  ASSERT_EQ(view->shopTopCharacterID, 5);
  view->ShopOnBuyCharacter(view->shopTopCharacterID, view->topCharacterID);
  EXPECT_TRUE(view->purchaseSound->isPlaying());
  EXPECT_EQ(view->topCharacterID, 5);
  EXPECT_EQ(view->bottomCharacterID, 7) << "the other half keeps its own";
  EXPECT_EQ(controller->coinsCollected, 1500);
  EXPECT_TRUE(HopchordsView::IsCharacterUnlocked(5));
  EXPECT_EQ(PlayerPrefs::GetInt("HC_IsCharacterUnlocked_5", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("HC_TopCharacterID", -1), 5);
  // With 4, 7 and now 5 unlocked, seven of the ten are locked; 15 gold pays for one of them at ten
  // gold each.
  EXPECT_EQ(view->GetNumberOfNotifications(), 1) << "15 gold buys one of the seven still locked";
  // The next round dresses the top runner as the new character.
  view->OnShop_Close();
  view->EnterState(GameState::Intro);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 10));
  EXPECT_EQ(Top().characterColorTexture, view->CharacterTexture(5));
}

TEST_F(HopchordsShopTest, OnOpeningEachPreviewLightsTheOtherHalfsGlowAndAfterPagingItsOwn) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_NO_FATAL_FAILURE(Drown(Top()));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 900));
  view->EnterState(GameState::Shop);
  // Only the bottom half's preview plays its intro: it was dressed as a Bottom runner.
  view->guiShopRunner[1]->gameObject().SetActive(false);
  Frames(2);
  EXPECT_GT(GlowAlpha(1), 0.9f) << "runner 0 lights the top half's glow";
  EXPECT_LT(GlowAlpha(0), 0.1f);
  view->guiShopRunner[1]->gameObject().SetActive(true);
  // Both glows must have died down before the paging click, or light left from the opening intros
  // would be taken for the result of the click.
  Frames(240);
  ASSERT_LT(GlowAlpha(0), 0.05f);
  ASSERT_LT(GlowAlpha(1), 0.05f);
  // Paged, runner 0 is dressed as a Top runner and lights its own half's glow.
  ClickOn(*view->guiShopButtonNext[0], BottomCamera());
  EXPECT_EQ(view->shopBottomCharacterID, 8);
  // Paging dresses the bottom preview with the side opposite to the one it had on opening, and the
  // glow it lights changes with it, from index 1 to index 0.
  EXPECT_EQ(view->guiShopRunner[0]->playSide, HC_Character::PlaySide::Top);
  EXPECT_GT(GlowAlpha(0), 0.8f);
  EXPECT_LT(GlowAlpha(1), 0.1f);
}

// Paging in one half must leave the other half's shown character alone. The top goes 4, 3, 4, 5
// and back to 4, while the bottom goes from 7 to 6; neither 6 nor 7 lies in the top's way, so
// nothing is skipped here.
TEST_F(HopchordsShopTest, EachHalfsButtonsAnswerThroughItsOwnCamera) {
  ASSERT_NO_FATAL_FAILURE(OpenShop(0));
  ClickOn(*view->guiShopButtonPrevious[1], TopCamera());
  EXPECT_EQ(view->shopTopCharacterID, 3) << "previous from 4";
  EXPECT_EQ(view->shopBottomCharacterID, 7);
  ClickOn(*view->guiShopButtonPrevious[0], BottomCamera());
  EXPECT_EQ(view->shopBottomCharacterID, 6);
  ClickOn(*view->guiShopButtonNext[1], TopCamera());
  ClickOn(*view->guiShopButtonNext[1], TopCamera());
  EXPECT_EQ(view->shopTopCharacterID, 5) << "next from 3 past 4, the top's own selection, is allowed: 4, then 5";
  // A locked character shows the buy button and the lock; 4 again shows the check.
  EXPECT_TRUE(view->guiShopButtonBuy[1]->gameObject().activeSelf());
  EXPECT_TRUE(view->guiShopLockIcon[1]->activeSelf());
  EXPECT_FALSE(view->guiShopButtonSelect[1]->gameObject().activeSelf());
  ClickOn(*view->guiShopButtonPrevious[1], TopCamera());
  EXPECT_EQ(view->shopTopCharacterID, 4);
  // An unlocked character shows the select button instead of the buy button. On it the check icon
  // marks the character this half already plays, and the select icon stays hidden.
  EXPECT_TRUE(view->guiShopButtonSelect[1]->gameObject().activeSelf());
  EXPECT_TRUE(view->guiShopButtonSelectCheckIcon[1]->activeSelf());
  EXPECT_FALSE(view->guiShopButtonSelectSelectIcon[1]->activeSelf());
}

TEST_F(HopchordsShopTest, ClosingReturnsToTheSameEndScreenAndCounts) {
  ASSERT_NO_FATAL_FAILURE(OpenShop(0));
  const int top = view->totalTopPlayerScore;
  const int bottom = view->totalBottomPlayerScore;
  ASSERT_EQ(top, 1);
  script->KeyDown(script->NextFrame(), KeyCode::Escape);
  // Both key events are scripted before a frame runs, so the release falls one frame after the
  // press and the three frames below cover both.
  script->KeyUp(script->NextFrame() + 1, KeyCode::Escape);
  Frames(3);
  EXPECT_EQ(view->GetState(), GameState::EndGame) << "the back key closes the shop";
  EXPECT_FALSE(view->guiShop->activeSelf());
  EXPECT_EQ(view->totalTopPlayerScore, top);
  EXPECT_EQ(view->totalBottomPlayerScore, bottom);
  EXPECT_EQ(controller->state, ControllerState::Hopchords) << "and goes no further than the end screen";
  // The shop is opened again to try the second way out, the method that the close button calls by
  // name on the controller's object.
  view->EnterState(GameState::Shop);
  Frames(1);
  UiMethods::Call(controller->gameObject(), "MainController", "Hopchords_Shop_Close", UiArg{});
  Frames(1);
  EXPECT_EQ(view->GetState(), GameState::EndGame) << "the close button's forwarder closes it too";
}

// The first three pairs lie outside ids 0 to 9; 3 and 8 lie inside but are locked. Each half has
// its own default, so a bad value in both still leaves the players with different characters.
TEST_F(HopchordsShopTest, StoredSelectionsOutsideTheCharactersOrLockedLoadAsTheDefaults) {
  const struct {
    int top, bottom;
  } cases[] = {{-1, -1}, {10, 10}, {99, 99}, {3, 8}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("HC_TopCharacterID", c.top);
    PlayerPrefs::SetInt("HC_BottomCharacterID", c.bottom);
    view->LoadData();
    EXPECT_EQ(view->topCharacterID, 4) << c.top;
    EXPECT_EQ(view->bottomCharacterID, 7) << c.bottom;
  }
  HopchordsView::SetCharacterUnlocked(3, true);
  PlayerPrefs::SetInt("HC_TopCharacterID", 3);
  // 4 is the top half's default but is unlocked, so the bottom half may keep it while the top one
  // plays 3.
  PlayerPrefs::SetInt("HC_BottomCharacterID", 4);
  view->LoadData();
  EXPECT_EQ(view->topCharacterID, 3) << "an unlocked one loads as stored";
  EXPECT_EQ(view->bottomCharacterID, 4);
}

}  // namespace
}  // namespace tf::hctest
