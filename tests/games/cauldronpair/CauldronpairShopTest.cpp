// The end screen, the time shop and the tutorial in the real scene: the purse counted up during
// the end animator's "intro", the prize by stars (the small spider without its extras), the
// price on the buy button, a purchase at 89 s with exactly its 70 gold, too little gold, the way
// back from the shop, the badge, the tutorial's drags by clip frame, its pair completed once,
// and its end.
#include "tests/games/cauldronpair/CauldronpairTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace tf::cptest {
namespace {

// Plays the real end screen, shop and tutorial frame by frame and checks what the player sees,
// hears and pays. The shop tests run a match's clock out, let the end animator move on, then enter
// the shop state and press its buttons through the controller's forwarder. Those steps share the
// purse, the saved match time and the view's state, so a test sets each before the step that reads
// it. Amounts are in coins, 100 to one gold. The tutorial fixture steps its clip instead and
// compares both drags, the pay and the stars with the frame reached.
class CauldronpairShopTest : public CauldronpairSceneTest {
 protected:
  CauldronpairEndGameView& End() { return *view->gameEndGameView; }
  Animator& EndAnimator() { return *End().endGameAnimator; }
  bool InEndState(const char* name) { return EndAnimator().GetCurrentAnimatorStateInfo(0).IsName(name); }
  // A match ended with `coins` earned (and paid), the end screen come to rest.
  void EndWith(int coins) {
    StartMatch();
    // Both calls are needed: coinsEarned is the match's result, which the prize and stars are
    // expected to follow, while GiveCoins moves the purse.
    view->coinsEarned = coins;
    controller->GiveCoins(coins);
    // A sliver of time is left so that the match ends through its own clock within the next few
    // frames, not by a forced state change.
    view->leftTime = 0.001f;
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 5));
  }
  void Rest() { ASSERT_TRUE(FramesUntil([&] { return InEndState("idle"); })); }
  std::string BuyLabel() { return view->shopGUIBuySelectButtonLabel->text; }
};

TEST_F(CauldronpairShopTest, TheEndScreenCountsThePurseUpDuringItsIntroAndRollsThePrizeIn) {
  controller->coinsCollected = 1000;
  EndWith(260);  // three stars
  const int before = view->coinsBefore;
  const int purse = controller->coinsCollected;
  ASSERT_EQ(purse, before + 260);
  // Each frame's update reads the state as the last frame's animation left it.
  int checked = 0;
  bool gainHeard = false;
  // The state is sampled before the frame is stepped, because the shown amount is computed from
  // that earlier sample; sampling afterwards would compare against a time one frame too late. The
  // cap of 120 stops the loop if "rollin" is not reached.
  for (int f = 0; f < 120 && !InEndState("rollin"); ++f) {
    const AnimatorStateInfo info = EndAnimator().GetCurrentAnimatorStateInfo(0);
    Frames(1);
    if (!info.IsName("intro")) continue;
    EXPECT_NEAR(End().coinsToDisplay, cauldron::CountUpCoins(before, purse, info.normalizedTime), 0.5f)
        << "at " << info.normalizedTime;
    // The count holds at the old purse for the first 28 % of the intro, so the climb from 1000 to
    // 1260 starts after that.
    if (info.normalizedTime < 0.28f) {
      EXPECT_FLOAT_EQ(End().coinsToDisplay, static_cast<float>(before));
    }
    // Collected over the frames, since the sound need not be playing in each one of them.
    gainHeard = gainHeard || End().gainGoldSoundSource->isPlaying();
    ++checked;
  }
  // Guards against an empty pass: without it, an intro that was skipped would leave the loop with
  // nothing compared.
  EXPECT_GT(checked, 20);
  EXPECT_TRUE(gainHeard) << "the gold shown grew from 10 to 12";
  EXPECT_FLOAT_EQ(End().coinsToDisplay, static_cast<float>(purse));
  ASSERT_TRUE(End().item);
  Frames(2);
  EXPECT_TRUE(End().item->activeSelf()) << "the prize rolls in";
  // rfind with position 0 is a starts-with test, so a suffix on the instance's name does not
  // matter.
  EXPECT_EQ(End().item->name().rfind("CP_Prize3", 0), 0u) << End().item->name();
  EXPECT_TRUE(End().itemsLight->activeSelf());
  EXPECT_FALSE(view->hatLight->activeSelf());
  int lit = 0;
  for (const Ref<Renderer>& star : End().stars) lit += star->material()->mainTexture() == End().starEnabled ? 1 : 0;
  EXPECT_EQ(lit, 3);
}

TEST_F(CauldronpairShopTest, TheOneStarSpiderShowsWithoutItsExtras) {
  // 30 coins earned give one star, against two for 100 and three for 260 in the other tests.
  EndWith(30);
  ASSERT_TRUE(End().item);
  for (const char* part : CauldronpairEndGameView::kOneStarHidden) {
    Transform* t = End().item->transform().Find(part);
    ASSERT_NE(t, nullptr) << part;
    EXPECT_FALSE(t->gameObject().activeSelf()) << part;
  }
  // The body has to stay on, which shows that hiding the extras did not switch off a parent they
  // share with it.
  EXPECT_TRUE(End().item->transform().Find("SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/SpiderBody")->gameObject().activeSelf());
}

TEST_F(CauldronpairShopTest, TheBuyButtonShowsThePrice) {
  CauldronpairView::SetInitialMatchTime(20);
  view->EnterStateWithoutCounter(GameState::Shop);
  EXPECT_EQ(BuyLabel(), "1") << "on entering the shop";
  // Changing the time does not count as a redraw here; UpdateShop is called directly so the label
  // can be read without stepping a frame.
  CauldronpairView::SetInitialMatchTime(89);
  view->UpdateShop();
  EXPECT_EQ(BuyLabel(), "70");
}

TEST_F(CauldronpairShopTest, BuyingTheLastSecondWithExactlyItsPriceClosesTheShopAndItsEntry) {
  CauldronpairView::SetInitialMatchTime(89);
  EndWith(0);
  Rest();
  // 7000 coins are exactly 70 gold, so a price test that demanded more than the price would fail
  // here. The purse is set once the end screen rests, after the match has paid.
  controller->coinsCollected = 70 * 100;
  EXPECT_EQ(view->GetNumberOfNotifications(), 1);
  view->EnterStateWithoutCounter(GameState::Shop);
  ASSERT_TRUE(view->shopGUI->activeSelf());
  Forward("Cauldronpair_Shop_Buy");
  EXPECT_FLOAT_EQ(CauldronpairView::GetInitialMatchTime(), 90);
  // The new time must also be in PlayerPrefs, not just in the running view.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(CauldronpairView::kInitialMatchTimeKey), 90);
  EXPECT_EQ(controller->coinsCollected, 0);
  EXPECT_TRUE(view->purchaseSound->isPlaying());
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_FALSE(view->shopGUI->activeSelf());
  EXPECT_FALSE(End().shopRoot->activeSelf()) << "nothing more to sell";
  // At 90 s nothing is left to sell, so the badge drops from 1 to 0 even apart from the empty
  // purse.
  EXPECT_EQ(view->GetNumberOfNotifications(), 0);
  EXPECT_EQ(End().GetNumberOfShopItems(), 0);
}

TEST_F(CauldronpairShopTest, TooLittleGoldOnlyPlaysTheSound) {
  CauldronpairView::SetInitialMatchTime(89);
  EndWith(0);
  Rest();
  // 6999 coins, one short of the price. Rounding up to whole gold would let this purchase through,
  // and the badge must not advertise it either.
  controller->coinsCollected = 69 * 100 + 99;
  EXPECT_EQ(view->GetNumberOfNotifications(), 0);
  view->EnterStateWithoutCounter(GameState::Shop);
  Forward("Cauldronpair_Shop_Buy");
  EXPECT_TRUE(view->notEnoughCoinsSound->isPlaying());
  EXPECT_FALSE(view->purchaseSound->isPlaying());
  EXPECT_EQ(controller->coinsCollected, 69 * 100 + 99);
  EXPECT_FLOAT_EQ(CauldronpairView::GetInitialMatchTime(), 89);
  EXPECT_EQ(view->GetState(), GameState::Shop);
}

TEST_F(CauldronpairShopTest, BackFromTheShopShowsThePrizeAtOnceWithoutStarsParticlesOrEndSound) {
  // 500 plus the 100 earned makes 600 coins, enough for the 1 gold spent below.
  controller->coinsCollected = 500;
  EndWith(100);  // two stars
  Rest();
  // Entering the shop as its entry does.
  End().OnEnterShop();
  view->EnterStateWithoutCounter(GameState::Shop);
  EXPECT_FALSE(End().item) << "the prize goes while the shop is open";
  EXPECT_FALSE(End().shopRoot->activeSelf());
  Forward("Cauldronpair_Shop_Buy");  // 1 gold for the 21st second
  EXPECT_FLOAT_EQ(CauldronpairView::GetInitialMatchTime(), 21);
  EXPECT_EQ(view->GetState(), GameState::Shop) << "below 90 s the shop stays open";
  Frames(1);
  EXPECT_EQ(BuyLabel(), "2");
  // Everything the first end screen started is silenced and wiped, and the star textures are set
  // to null as a marker. Whatever plays or is redrawn after this point must come from the return
  // out of the shop.
  End().endGameSoundSource->Stop();
  for (const Ref<ParticleSystem>& p : End().particles) p->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  for (const Ref<Renderer>& star : End().stars) star->material()->SetMainTexture(nullptr);
  struct Way {
    const char* what;
    std::function<void()> go;
  };
  // Both ways out must give the same result. The button acts within the call, while the key press
  // is scripted for the next frame and needs that frame to run.
  for (const Way& way : {Way{"the back button", [&] { Forward("Cauldronpair_Shop_Close"); }},
                         Way{"the back key", [&] {
                               script->Key(script->NextFrame(), KeyCode::Escape);
                               Frames(1);
                             }}}) {
    SCOPED_TRACE(way.what);
    // The first way starts in the shop left open above; it ends on the end screen, so the second
    // has to go in again, with OnEnterShop first as before.
    if (view->GetState() != GameState::Shop) {
      End().OnEnterShop();
      view->EnterStateWithoutCounter(GameState::Shop);
    }
    way.go();
    EXPECT_EQ(view->GetState(), GameState::EndGame);
    EXPECT_FALSE(view->shopGUI->activeSelf());
    ASSERT_TRUE(End().item);
    EXPECT_TRUE(End().item->activeSelf()) << "the prize shows at once";
    EXPECT_TRUE(End().shopRoot->activeSelf());
    EXPECT_FALSE(End().endGameSoundSource->isPlaying());
    for (const Ref<ParticleSystem>& p : End().particles) EXPECT_FALSE(p->isPlaying());
    for (const Ref<Renderer>& star : End().stars) EXPECT_EQ(star->material()->mainTexture(), nullptr);
  }
  // By now EndGame has been entered three times, once from the match and twice from the shop, yet
  // the statistics may show one game.
  const GamesInformation::GameData* counted = controller->gamesInformation.GetGameData("Potiondrag");
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(counted->timesPlayedAllTime, 1) << "coming back from the shop counts no second game";
}

class CauldronpairTutorialTest : public CauldronpairSceneTest {
 protected:
  // EnterGame reads this flag and would otherwise mark the tutorial as seen, so it has to be set
  // before the test body runs.
  CauldronpairTutorialTest() { withTutorial = true; }
  float Frame() { return view->gameTutorialView->GetCurrentFrame(); }
  // Steps until the clip reaches `frame`; returns whether it got there in the tutorial.
  bool Until(float frame) {
    // Leaving the tutorial also ends the wait, so a clip that finishes early fails at once instead
    // of using up all 1200 frames. The state check afterwards tells the two endings apart.
    return FramesUntil([&] { return view->GetState() != GameState::Tutorial || Frame() >= frame; }, 60 * 20) &&
           view->GetState() == GameState::Tutorial;
  }
};

TEST_F(CauldronpairTutorialTest, TheDragsFollowTheClipAndItsPairIsCompletedOnce) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  CauldronpairTutorialView& tutorial = *view->gameTutorialView;
  // Kept to recognise the change of pair; after that, just the address is compared and the object
  // is not touched.
  GameObject* first = view->path.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name().rfind("CP_Tutorial_1", 0), 0u);
  // Each event is bracketed, here by 49 and 50.5, so a drag that starts too early fails as surely
  // as one that starts too late.
  ASSERT_TRUE(Until(49));
  EXPECT_FALSE(tutorial.finger1Draging);
  ASSERT_TRUE(Until(50.5f));
  EXPECT_TRUE(tutorial.finger1Draging) << "red takes its eye at 50";
  EXPECT_NE(Red().fingerID, -1);
  EXPECT_FALSE(tutorial.finger2Draging);
  ASSERT_TRUE(Until(64.5f));
  EXPECT_TRUE(tutorial.finger2Draging) << "blue takes its eye at 64";

  // Both eyes arrive together; the pair pays once and the second pair is laid.
  const int purse = controller->coinsCollected;
  ASSERT_TRUE(FramesUntil([&] { return view->path.Get() != first; }, 60 * 10));
  EXPECT_EQ(view->path->name().rfind("CP_Tutorial_2", 0), 0u);
  // The amount itself is left open; what matters is that it is positive now and unchanged at frame
  // 205.
  const int paid = controller->coinsCollected - purse;
  EXPECT_GT(paid, 0);
  EXPECT_EQ(view->starsEarned, 2);
  // The dummies rest at the ends until 206: the new pair is not completed again.
  ASSERT_TRUE(Until(205));
  EXPECT_EQ(controller->coinsCollected, purse + paid) << "paid once";
  EXPECT_EQ(view->starsEarned, 2) << "raised once";
  // The fingers are still held on the new pair, but neither eye may have moved from its start.
  EXPECT_FLOAT_EQ(Red().progressNormalized, 0);
  EXPECT_FLOAT_EQ(Blue().progressNormalized, 0);
  ASSERT_TRUE(Until(206.5f));
  EXPECT_FALSE(tutorial.finger1Draging);
  EXPECT_FALSE(tutorial.finger2Draging);
  EXPECT_EQ(Red().numFailures, 0) << "let go at 0: no failure";

  ASSERT_TRUE(Until(285.5f));
  EXPECT_TRUE(tutorial.finger1Draging) << "red drags again at 285";
  EXPECT_FALSE(tutorial.finger2Draging);
  ASSERT_TRUE(Until(339));
  // Progress above 0.1 is what makes the coming release differ from the one at 206: let go at 0
  // costs nothing, let go on the way counts one failure and takes the stars from 2 to 1.
  EXPECT_GT(Red().progressNormalized, 0.1f);
  ASSERT_TRUE(Until(340.5f));
  EXPECT_FALSE(tutorial.finger1Draging) << "and strays at 340";
  EXPECT_EQ(Red().numFailures, 1);
  EXPECT_EQ(view->starsEarned, 1);

  // The clip's end: the flag is cleared and the intro begins.
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::Tutorial; }, 60 * 10));
  EXPECT_EQ(view->GetState(), GameState::Intro);
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Potiondrag"));
  EXPECT_FALSE(Red().isTutorialEnabled);
}

}  // namespace
}  // namespace tf::cptest
