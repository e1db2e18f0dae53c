// Golden pictures of every screen of the built games at 540x960, drawn with GL on the offscreen
// driver (skipped where no GL context can be made) and held against tests/golden/screens/ with
// the render showcase's tolerance: the consent popup, both menu pages, the transition, each
// game's intro and play, both end screens with the leagues, the first leagues popup and
// Quicksum's and Bubbleburst's shops. A button moved onto a border, a caption over a picture or a colour that
// stopped standing out changes many pixels and fails here; the run's picture and a diff are
// written next to the test program.
//
// After a wanted change of a screen, rewrite the goldens (and look at every one of them):
//   TF_UPDATE_GOLDEN=1 ctest --test-dir build/ci -R Golden
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "games/bubbleburst/BubbleburstTutorialView.h"
#include "games/bubbleburst/BubbleburstView.h"
#include "games/carpetkart/CK_RaceTrack.h"
#include "games/carpetkart/CK_ToyCar.h"
#include "games/carpetkart/CarpetkartView.h"
#include "toolkit/BallSpawner.h"
#include "engine/ui/RectTransform.h"
#include "games/gearduel/GD_Player.h"
#include "games/gearduel/GearduelView.h"
#include "games/goalbrawl/GoalbrawlView.h"
#include "games/hatchling/HL_EggStore.h"
#include "games/hatchling/HatchlingView.h"
#include "games/quicksum/QuicksumView.h"
#include "games/sumduel/SumduelView.h"
#include "engine/ui/UiEvent.h"
#include "games/henrun/HenrunView.h"
#include "toolkit/SharedFunctions.h"
#include "games/tilehop/TH_Player.h"
#include "games/tilehop/TilehopView.h"
#include "engine/physics/Physics.h"
#include "engine/core/Screen.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "tests/engine/render/ImageCompare.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tf {
namespace {

using State = MainController::State;
using GameState = GameBaseView::State;

class ScreensGolden : public test::MainSceneWorld {
 protected:
  void SetUp() override {}  // each test says first what the save holds
  // A hidden 540x960 window, a fixed seed and a fixed wall clock (a Wednesday), the stored
  // values `prepare` sets, then the first scene into "Main".
  void Open(const std::function<void()>& prepare = {}, bool consentGiven = true) {
    acceptConsent = consentGiven;
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    ApplicationSettings::Unload();
    Random::InitState(20261223);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
    if (prepare) prepare();
    ASSERT_NO_FATAL_FAILURE(LoadMain());
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    MainSceneWorld::TearDown();
  }
  // The frame last drawn against tests/golden/screens/<name>.png.
  void Golden(const std::string& name) {
    TakeGoldenPicture(name);
  }
  void Go(State state) {
    controller->TransitionToState(state);
    ASSERT_GE(FramesUntil([&] { return controller->state == state && !controller->IsInTransition(); }), 0);
  }
  void TapAt(const Camera& camera, const Vector3& world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    script->Click(script->NextFrame(), 0, Vector2(s.x, s.y));
    Frames(2);
  }
};

// A first launch: the consent popup over the menu.
TEST_F(ScreensGolden, ConsentPopup) {
  Open({}, false);
  Frames(40);
  Golden("consent");
}

// A returning player: a two-player tutorial done (the page switch shows), Quicksum played up
// to level 5 (its tile shows its league and rank) and the one-player daily tile opened an hour
// ago (the two-player one is still closed). Both pages, then the sweep towards a game.
TEST_F(ScreensGolden, MenuPagesAndTheTransition) {
  Open([] {
    PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);
    PlayerPrefs::SetInt("ShowTutorial_Quicksum", 0);
    PlayerPrefs::SetInt("QS_Level", 5);
    PlayerPrefs::SetInt("CoinsCollected", 1234);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 14, 0, 0, DateTimeKind::Utc));
    MainController::UpdateDailyGameSelectionTime(false);
    MainController::SetDailyGame(false, 1);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
  });
  MainMenuView* menu = controller->mainMenuView.Get();
  Frames(120);
  Golden("menu_two_player");
  TapAt(*menu->mainCamera, menu->gameModeCollider->transform().position());
  ASSERT_FALSE(menu->IsTwoPlayerSection());
  Frames(120);
  Golden("menu_one_player");
  controller->TransitionToState(State::Quicksum);
  Frames(20);
  Golden("transition");
}

TEST_F(ScreensGolden, Goalbrawl) {
  Open([] { PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0); });
  auto* view = GoalbrawlView::Of(controller);
  ASSERT_NE(view, nullptr);
  Go(State::Goalbrawl);
  Frames(20);  // "3"
  Golden("goalbrawl_intro");
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame; }), 0);
  Frames(240);  // the table fills
  for (int i = 0; i < 3; ++i) view->OnRedScore();
  for (int i = 0; i < 5; ++i) view->OnBlueScore();
  // A finger half-way through holding the quit button.
  const Vector3 quit = view->mainCamera->WorldToScreenPoint(view->appQuitButton->transform().position());
  script->TouchDown(script->NextFrame(), 1, Vector2(quit.x, quit.y));
  Frames(36);
  Golden("goalbrawl_play");
  script->TouchUp(script->NextFrame(), 1, Vector2(quit.x, quit.y));
  Frames(2);
  while (view->redScore < GoalbrawlView::kGoalsToWin) view->OnRedScore();
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }), 0);
  Frames(150);
  Golden("goalbrawl_end");
}

TEST_F(ScreensGolden, Sumduel) {
  Open();
  auto* view = dynamic_cast<SumduelView*>(controller->GetGameView(MainController::State::Sumduel));
  ASSERT_NE(view, nullptr);
  Go(State::Sumduel);
  Frames(40);
  Golden("sumduel_intro");
  auto idle = [](const Ref<Animator>& a) { return a && a->GetCurrentAnimatorStateInfo(0).IsName("Idle"); };
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame && idle(view->bottomEquationAnimator); }), 0);
  // The bottom player answers right three times.
  for (int i = 0; i < 3; ++i) {
    const SD_Equation& e = view->GetEquation(view->bottomPlayerEquation);
    const Ref<Collider>& button = e.leftIsCorrect ? view->bottomLeftAnswerCollider : view->bottomRightAnswerCollider;
    const Vector3 at = view->mainCamera->WorldToScreenPoint(button->bounds().center);
    script->Tap(script->NextFrame(), 1, Vector2(at.x, at.y));
    Frames(2);
    ASSERT_GE(FramesUntil([&] { return idle(view->bottomEquationAnimator); }), 0);
  }
  Frames(30);
  Golden("sumduel_play");
  view->time = view->GetMaxPlayTime();
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 900), 0);
  Frames(150);
  Golden("sumduel_end");
}

// The first visit: the tutorial with its first label, then the intro, a race with coins and a
// bomb and both cars held by fingers, and the end screen.
TEST_F(ScreensGolden, Carpetkart) {
  Open();
  auto* view = CarpetkartView::Of(controller);
  ASSERT_NE(view, nullptr);
  Go(State::Carpetkart);
  Frames(120);
  Golden("carpetkart_tutorial");
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::Intro; }, 900), 0);
  Frames(40);
  Golden("carpetkart_intro");
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame; }), 0);
  Frames(200);  // the spawner drops coins and bombs
  // A bomb on the ring's side between two checkpoints, so that one shows whatever the draws were
  // (the first race runs on the tutorial's ring; screen right is world -x).
  const GameObject& bomb = *view->ballSpawner->ballInfo.at(1).templateObject;
  const Vector3 at = view->transform().position() + Vector3(-7, 0, 0);
  world.Instantiate(bomb, at, bomb.transform().rotation());
  for (int car = 0; car < 2; ++car) {
    const CK_ToyCar& c = car == 0 ? *view->carRed : *view->carYellow;
    const Vector3 p = view->mainCamera->WorldToScreenPoint(c.transform().position());
    script->TouchDown(script->NextFrame(), 1 + car, Vector2(p.x, p.y));
  }
  view->carRed->SetCoinCollected(32);
  view->carYellow->SetCoinCollected(14);
  Frames(60);
  Golden("carpetkart_play");
  view->carRed->SetCoinCollected(50);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }), 0);
  Frames(150);
  Golden("carpetkart_end");
}

// A first race ever (the leagues popup opens by itself once the result has stood), then the
// end screen with its leagues panel, then the shop.
TEST_F(ScreensGolden, Quicksum) {
  Open([] { PlayerPrefs::SetInt("CoinsCollected", 2500); });
  auto* view = dynamic_cast<QuicksumView*>(controller->GetGameView(MainController::State::Quicksum));
  ASSERT_NE(view, nullptr);
  Go(State::Quicksum);
  Frames(10);
  Golden("quicksum_intro");
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 900), 0);
  for (int answered = 0; answered < 3;) {
    ASSERT_GE(FramesUntil([&] {
                return view->activeTile && view->activeTile->type == QS_TrackTile::Type::Active && !view->answerGiven;
              }, 900),
              0);
    if (++answered < 3) view->rightAnswer == 0 ? view->OnAnswerLeft() : view->OnAnswerRight();
  }
  Frames(12);
  Golden("quicksum_play");
  view->time = 0.01f;
  LeaguesInfoGUI* popup = controller->sharedGUI->leaguesInfo.Get();
  ASSERT_GE(FramesUntil([&] { return popup->IsActive(); }, 900), 0);
  Frames(20);
  Golden("quicksum_leagues_popup");
  popup->HideView();
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  ASSERT_GE(FramesUntil([&] { return end->AreButtonsLive(); }, 900), 0);
  Frames(200);  // the coin counter has counted
  Golden("quicksum_end");
  TapAt(*end->guiCamera, end->shopRoot->GetComponent<Renderer>()->bounds().center);
  ASSERT_EQ(view->GetState(), GameState::Shop);
  Frames(30);
  Golden("quicksum_shop");
}

// Tilehop in landscape: a run in each of the three environments (the runner over the tiles,
// the gaps ahead), the end screen after a fall and the environment shop.
TEST_F(ScreensGolden, Tilehop) {
  Open([] {
    PlayerPrefs::SetInt("CoinsCollected", 1800);
    PlayerPrefs::SetInt("TH_IsEnvironmentUnlocked_1", 1);
    PlayerPrefs::SetInt("TH_IsEnvironmentUnlocked_2", 1);
    LeaguesView::DisableInfoTutorial();  // the first-visit leagues list would cover the end screen
  });
  auto* view = dynamic_cast<TilehopView*>(controller->GetGameView(MainController::State::Tilehop));
  ASSERT_NE(view, nullptr);
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  LeaguesInfoGUI* popup = controller->sharedGUI->leaguesInfo.Get();
  const auto endScreenUp = [&] {
    return FramesUntil([&] {
      if (popup->IsActive()) popup->HideView();
      return end->AreButtonsLive();
    }, 900);
  };
  for (int env = 0; env < 3; ++env) {
    view->selectedEnvironmentID = env;
    if (env == 0) controller->TransitionToState(State::Tilehop);
    else TapAt(*end->guiCamera, end->replayButton->bounds().center);  // the end screen's replay
    ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame && !controller->IsInTransition(); }, 900), 0);
    Frames(50);  // the first gap is in view
    Golden("tilehop_play_" + std::to_string(env));
    view->player->OnTriggerEnter(*view->player->gameObject().GetComponent<Collider>());
    ASSERT_EQ(view->GetState(), GameState::EndGame);
    ASSERT_GE(endScreenUp(), 0);
  }
  Frames(200);  // the coin counter has counted
  Golden("tilehop_end");
  TapAt(*end->guiCamera, end->shopRoot->GetComponent<Renderer>()->bounds().center);
  ASSERT_EQ(view->GetState(), GameState::Shop);
  Frames(30);
  Golden("tilehop_shop");
}

// Henrun in landscape: a run over conveyors and traps, the end screens after a finish and after
// a trap, and the skin shop on a skin earned by the leagues.
TEST_F(ScreensGolden, Henrun) {
  Open([] {
    PlayerPrefs::SetInt("CoinsCollected", 1800);
    LeaguesView::DisableInfoTutorial();  // the first-visit leagues list would cover the end screen
  });
  auto* view = dynamic_cast<HenrunView*>(controller->GetGameView(MainController::State::Henrun));
  ASSERT_NE(view, nullptr);
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  LeaguesInfoGUI* popup = controller->sharedGUI->leaguesInfo.Get();
  const auto endScreenUp = [&] {
    return FramesUntil([&] {
      if (popup->IsActive()) popup->HideView();
      return end->AreButtonsLive();
    }, 900);
  };
  // A level laid by hand so that every kind of tile is in view.
  const auto layLevel = [&] {
    for (const Ref<GameObject>& t : view->tiles)
      if (GameObject* g = t.Get()) world.Destroy(g);
    view->tiles.clear();
    const char* kinds[] = {"TileForward", "TileForward", "TileOven", "TilePlain", "TileGrass", "TileSpikes",
                           "TileBackward", "TileBackward", "TileSword", "TilePlain", "TilePlain", "TileFinish"};
    int z = 3;
    for (const char* k : kinds) {
      Transform* templ = view->gameObject().transform().Find(std::string("Templates/") + k);
      ASSERT_NE(templ, nullptr) << k;
      GameObject* copy = SharedFunctions::AttachTemplate(view->tileRoot->transform(), templ->gameObject());
      copy->SetActive(true);
      copy->transform().SetLocalPosition(Vector3(0, 0, static_cast<float>(z++)));
      view->tiles.emplace_back(copy);
    }
  };
  controller->TransitionToState(State::Henrun);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame && !controller->IsInTransition(); }, 900), 0);
  layLevel();
  view->chicken->transform().SetLocalPosition(Vector3(0, 0, 1.5f));
  Frames(2);
  Golden("henrun_play");
  view->chicken->transform().SetLocalPosition(Vector3(0, 0, 4.8f));  // into the oven
  view->EnterState(GameState::EndGame);
  ASSERT_GE(endScreenUp(), 0);
  Frames(200);
  Golden("henrun_end_loss");
  TapAt(*end->guiCamera, end->replayButton->bounds().center);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 900), 0);
  layLevel();
  view->chicken->transform().SetLocalPosition(Vector3(0, 0, 14.6f));  // onto the finish
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60), 0);
  Frames(300);  // the first league's gift waits for a tap
  Golden("henrun_end_win");
  LeaguesView::SetRewardEarned("HR", 0);  // the first league skin can be claimed
  view->EnterState(GameState::Shop);
  UiMethods::Call(controller->gameObject(), "MainController", "HR_Shop_NextChicken", UiArg{});
  Frames(30);
  Golden("henrun_shop");
}

// Bubbleburst held by the one-player daily tile, with a colour bought and gold to spend (the
// tile shows the colours and the badge); the first level's two tutorial overlays, the field
// with blobs and bombs once the tutorial is over, the end screen of a level not complete and the
// colour shop with a price showing.
TEST_F(ScreensGolden, Bubbleburst) {
  Open([] {
    PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);
    PlayerPrefs::SetInt("CoinsCollected", 340);
    PlayerPrefs::SetInt("BB_ColorUnlocked_3", 1);
    PlayerPrefs::SetInt("Leagues_Tutorial", 0);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 14, 0, 0, DateTimeKind::Utc));
    MainController::UpdateDailyGameSelectionTime(false);
    MainController::SetDailyGame(false, 2);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
  });
  auto* view = dynamic_cast<BubbleburstView*>(controller->GetGameView(MainController::State::Bubbleburst));
  ASSERT_NE(view, nullptr);
  MainMenuView* menu = controller->mainMenuView.Get();
  Frames(120);
  TapAt(*menu->mainCamera, menu->gameModeCollider->transform().position());
  Frames(120);
  Golden("menu_bubbleburst_tile");

  Go(State::Bubbleburst);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 300), 0);
  Frames(90);
  Golden("bubbleburst_tutorial");
  BubbleburstTutorialView* tutorial = view->gameTutorialView.Get();
  ASSERT_GE(FramesUntil([&] { return !tutorial->tutorial1->activeSelf(); }, 600), 0);
  view->blobsDestroyed = 11;
  Frames(60);
  Golden("bubbleburst_warning");
  ASSERT_GE(FramesUntil([&] { return !GameBaseView::IsTutorialEnabled("Bubbleburst"); }, 600), 0);
  view->time = 35;  // three bombs at a time
  Frames(360);
  Golden("bubbleburst_play");
  view->EnterState(GameState::EndGame);  // 11 of 25: a level not complete
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  ASSERT_GE(FramesUntil([&] { return end->AreButtonsLive(); }, 900), 0);
  Frames(200);
  Golden("bubbleburst_end");
  TapAt(*end->guiCamera, end->shopRoot->GetComponent<Renderer>()->bounds().center);
  ASSERT_EQ(view->GetState(), GameState::Shop);
  view->OnShop_BuySelect(5);
  Frames(30);
  Golden("bubbleburst_shop");
}

// The robot duel in its own scene: both players driving and firing (two rockets in flight, the
// top robot hurt), then the end screen after the bottom player's win. It has no intro.
TEST_F(ScreensGolden, Gearduel) {
  Open();
  controller->TransitionToState(State::Gearduel);
  GearduelView* view = nullptr;
  ASSERT_GE(FramesUntil([&] {
    for (GearduelView* v : world.FindObjectsOfType<GearduelView>()) view = v;
    return view && view->GetState() == GameState::InGame;
  }), 0);
  auto centre = [&](const char* path) {
    const Vector2 c = view->transform().Find(path)->gameObject().GetComponent<RectTransform>()->screenRect().center();
    return Vector2(c.x, 960.0f - c.y);
  };
  const Vector2 bottomStick = centre("GUI/BottomHUD/Joystick");
  const Vector2 topStick = centre("GUI/TopHUD/Joystick");
  const int f = script->NextFrame();
  script->TouchDown(f, 1, bottomStick).TouchMove(f + 2, 1, bottomStick + Vector2(70, 60));
  script->TouchDown(f, 2, topStick).TouchMove(f + 2, 2, topStick + Vector2(-50, -80));
  Frames(40);
  view->BottomRobot()->Shoot();
  view->TopRobot()->Shoot();
  view->TopRobot()->Health = 55;
  Frames(8);
  Golden("gearduel_play");
  script->TouchUp(script->NextFrame(), 1, bottomStick + Vector2(70, 60));
  script->TouchUp(script->NextFrame(), 2, topStick + Vector2(-50, -80));
  view->TopRobot()->Health = 0;
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }), 0);
  Frames(150);
  Golden("gearduel_end");
}

// The egg on its 42nd day, warm for 20 hours, with the birthday popup a resume on the menu
// opened (thermometer, day bar, popup boards and trivia), then the hatched dragon on its pile.
TEST_F(ScreensGolden, Hatchling) {
  Open([] {
    HL_EggStore::SetAge(40 * 86400.0 + 20 * 3600.0);
    HL_EggStore::SetHeatDuration(34 * 3600.0);
    HL_EggStore::SetLastBirthday(41);
    HL_EggStore::UpdateLastHeatingTime();
  });
  auto* view = HatchlingView::Of(controller);
  ASSERT_NE(view, nullptr);
  controller->OnApplicationPause(true);
  WallClock::Advance(14 * 3600.0);  // day 42 begins while away
  controller->OnApplicationPause(false);
  Go(State::Hatchling);
  ASSERT_GE(FramesUntil([&] { return !view->IsDayPopupShown(); }, 600), 0);
  Frames(30);
  Golden("hatchling_birthday");
  controller->OnApplicationPause(true);
  HL_EggStore::SetAge(HL_EggRules::kBirthAge);
  WallClock::Advance(3 * 3600.0);
  controller->OnApplicationPause(false);
  Go(State::MainMenu);
  Go(State::Hatchling);
  Frames(60);
  Golden("hatchling_dragon");
}

}  // namespace
}  // namespace tf
