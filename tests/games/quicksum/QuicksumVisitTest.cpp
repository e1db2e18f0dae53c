// A whole visit with taps, headless: the menu's Quicksum tile, a race lost on the clock, the
// end screen's shop button, a purchase and the shop's back button through the scene's UI, then
// the back key on the end screen to the menu. Each button tapped on the way gives the click.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "games/quicksum/QuicksumView.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/LeaguesView.h"
#include "tests/shell/controller/ShellTestSupport.h"

#include "shell/views/OnePlayerEndGameGUI.h"

#include <gtest/gtest.h>

namespace tf::shelltest {
namespace {

class QuicksumVisitTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    HideConsentPopup();
    view = dynamic_cast<QuicksumView*>(controller->GetGameView(MainController::State::Quicksum));
    ASSERT_NE(view, nullptr);
  }
  void TapAt(const Camera& camera, const Vector3& worldPoint) {
    const Vector3 s = camera.WorldToScreenPoint(worldPoint);
    InputScript script(world);
    script.Click(script.NextFrame(), 0, Vector2(s.x, s.y));
    Frames(1);
  }
  void Press(const char* path) {
    GameObject* o = GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->GetComponent<Button>(), nullptr) << path;
    o->GetComponent<Button>()->Press();
  }
  // The controller's button click is playing now (it is stopped, so the next tap starts afresh).
  bool Clicked() {
    AudioSource* click = controller->guiClickSoundSource.Get();
    if (!click || !click->clip()) return false;
    const bool playing = click->isPlaying();
    click->Stop();
    return playing;
  }
  QuicksumView* view = nullptr;
};

TEST_F(QuicksumVisitTest, MenuTileRaceEndScreenShopAndBack) {
  // The tile shows once the game is revealed (its tutorial seen).
  controller->leaguesView->showInfoTutorial = false;  // a returning player: no leagues list first
  GameBaseView::DisableTutorial("Quicksum");
  GameBaseView::DisableTutorial("Goalbrawl");  // the page switch shows after the first game
  MainMenuView* menu = controller->mainMenuView.Get();
  menu->HideView();
  menu->ShowView();
  Animation* pages = menu->mainMenu->GetComponent<Animation>();
  ASSERT_GE(FramesUntil([&] { return pages->IsPlaying(MainMenuView::kIdle); }, 900), 0);
  Frames(1);
  ASSERT_TRUE(menu->IsQuicksumRevealed());
  // Quicksum is on the one-player page.
  TapAt(*menu->mainCamera, menu->gameModeCollider->transform().position());
  EXPECT_TRUE(Clicked()) << "the page switch";
  ASSERT_GE(FramesUntil([&] { return pages->IsPlaying(MainMenuView::kOnePlayerIdle); }, 900), 0);
  Frames(1);
  TapAt(*menu->mainCamera, menu->quicksumCollider->bounds().center);
  EXPECT_TRUE(Clicked()) << "the menu's game tile";
  ASSERT_GE(FramesUntil([&] { return controller->state == State::Quicksum; }, 600), 0);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameBaseView::State::InGame; }, 900), 0);

  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameBaseView::State::EndGame; }, 60 * 60), 0);
  EXPECT_EQ(view->WinStreak(), -1);

  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  ASSERT_NE(end, nullptr);
  ASSERT_GE(FramesUntil([&] { return end->endGameAnimator && end->endGameAnimator->GetCurrentAnimatorStateInfo(0).IsName("idle"); }, 900), 0);
  Renderer* shopButton = end->shopRoot ? end->shopRoot->GetComponent<Renderer>() : nullptr;
  ASSERT_NE(shopButton, nullptr);
  TapAt(*end->guiCamera, shopButton->bounds().center);
  ASSERT_EQ(view->GetState(), GameBaseView::State::Shop);
  EXPECT_TRUE(Clicked()) << "the end screen's shop button";
  Frames(2);

  controller->coinsCollected = 40 * 100;
  Press("Quicksum/ShopGUI/Next");
  EXPECT_TRUE(Clicked()) << "the shop's next-runner button";
  Frames(1);
  Press("Quicksum/ShopGUI/BuySelectHolder/BuySelect");
  Frames(1);
  EXPECT_TRUE(view->IsRunnerUnlocked(1));
  EXPECT_EQ(view->selectedRunnerID, 1);
  Press("Quicksum/ShopGUI/SpeedPanel/Upgrade");
  EXPECT_EQ(view->startingSpeed, 1);
  Press("Quicksum/ShopGUI/Close");
  EXPECT_EQ(view->GetState(), GameBaseView::State::EndGame);
  EXPECT_FALSE(view->shopGUI->activeSelf());
  EXPECT_EQ(view->WinStreak(), -1);  // the level result is not counted twice

  ASSERT_GE(FramesUntil([&] { return end->endGameAnimator->GetCurrentAnimatorStateInfo(0).IsName("idle"); }, 900), 0);
  InputScript script(world);
  script.KeyDown(script.NextFrame(), KeyCode::Escape);
  Frames(1);
  ASSERT_GE(FramesUntil([&] { return controller->state == State::MainMenu; }, 600), 0);
  EXPECT_FALSE(view->IsEnabled());
  // Leaving stores the selection and the bought speed step.
  controller->SaveAllData();
  EXPECT_EQ(PlayerPrefs::GetInt("QS_SelectedRunner", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("QS_StartingSpeed", 0), 1);
}

}  // namespace
}  // namespace tf::shelltest
