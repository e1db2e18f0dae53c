// The maze's pieces played in the real "Main" scene: which level plays hand-built or
// generated, the two traps, the elevators and the entrance, the gold or blue platform, the
// exit, the gold clips, the pedestal, and the statue with its staff.
//   Level 1: start (0, 0), exit (6, -4) at the end of the corridor.
//   Level 2: upstairs (fragment 0) the elevator down at (1, -4) and the trap at (-3, -1);
//            downstairs (fragment 1) the elevator up at (1, -4) and the exit at (-3, -4).
//   Level 3: the staff at (3, -2), the pedestal at (-3, -2), the statue at (1, -3) before the
//            exit at (1, -4).
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiEvent.h"
#include "games/tombpath/TP_AnubisStatue.h"
#include "games/tombpath/TP_BaseTraps.h"
#include "games/tombpath/TP_Elevator.h"
#include "games/tombpath/TP_FinalExit.h"
#include "games/tombpath/TP_ItemPedestal.h"
#include "games/tombpath/TP_Pickup.h"
#include "games/tombpath/TP_PickupTile.h"
#include "games/tombpath/TP_Rules.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/tombpath/TombpathTestSupport.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf::tptest {
namespace {

class TombpathPiecesTest : public TombpathSceneTest {
 protected:
  // The piece with component T standing on a cell of the level being played.
  template <typename T>
  T* PieceAt(int x, int z, int fragment = -1) const {
    GameObject* level = view->currentLevel.Get();
    if (!level) return nullptr;
    for (T* p : level->GetComponentsInChildren<T>(true)) {
      const Vector3 at = p->transform().localPosition();
      if (at.x == x && at.z == z && (fragment < 0 || p->transform().parent()->gameObject().name() == "Fragment" + std::to_string(fragment)))
        return p;
    }
    return nullptr;
  }
  // Walks onto an elevator cell and waits until the ride has shown its destination and she
  // stands again.
  void Ride(int x, int z, int arriveIn) {
    ASSERT_TRUE(WalkTo(x, z));
    ASSERT_TRUE(FramesUntil([&] { return view->currentFragmentID == arriveIn && Heroine().IsAnimationPlaying("Idle"); }, 400))
        << "no ride to fragment " << arriveIn;
  }
  bool Fell() const { return Heroine().IsAnimationPlaying("FallIntoTrap") || Heroine().IsAnimationPlaying("FallDownComplete"); }
  Collider& HerCollider() const { return *Heroine().gameObject().GetComponent<Collider>(); }
  int Coins() const { return controller->coinsCollected; }
};

TEST_F(TombpathPiecesTest, LevelsOneToThreeAreHandBuiltAndLevelFourIsGenerated) {
  for (int n = 1; n <= 4; ++n) {
    StartAtLevel(n);
    Enter();
    if (n <= 3) {
      ASSERT_NE(view->currentLevel.Get(), nullptr) << "level " << n;
      EXPECT_EQ(view->currentLevel->name(), "TP_Level" + std::to_string(n) + "(Clone)");
      EXPECT_EQ(view->currentMaze.Get(), nullptr);
    } else {
      ASSERT_NE(view->currentMaze.Get(), nullptr);
      EXPECT_EQ(view->currentLevel.Get(), nullptr);
      TP_SmartMaze& maze = *view->currentMaze;
      EXPECT_EQ(view->currentFragmentID, maze.GetEntranceFragmentID());
      EXPECT_TRUE(maze.fragmentsGO[static_cast<size_t>(maze.GetEntranceFragmentID())]->activeInHierarchy());
      EXPECT_EQ(view->isFragmentVisitedByPlayer.size(), maze.fragmentsGO.size());
      EXPECT_EQ(view->totalGoldInMaze, maze.GetTotalGold());
      EXPECT_EQ(view->totalAmbersInMaze, maze.GetTotalAmbers() + maze.GetTotalItemPedestal());
      const Vector3 start = view->root->transform().position() +
                            Vector3(maze.GetEntrancePositionX(), 0, maze.GetEntrancePositionZ());
      EXPECT_LT(Distance(HeroinePosition(), start), 1e-4f);
    }
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu; }));
  }
}

TEST_F(TombpathPiecesTest, AReplayAfterAWinBuildsANewMaze) {
  StartAtLevel(4);
  EnterAndWaitIntro();
  Ref<GameObject> first(&view->currentMaze->gameObject());
  Heroine().OnArtifactFound();
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  // A won level's gift is taken by a tap first; then the buttons answer.
  ASSERT_TRUE(FramesUntil([&] { return end->endGameAnimator->GetCurrentAnimatorStateInfo(0).IsName("IdleGift"); }));
  HoldAtScreen(Vector2(480, 270), 1);
  ASSERT_TRUE(FramesUntil([&] { return end->AreButtonsLive(); }));
  end->OnReplayClick();
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  EXPECT_EQ(view->Level(), 5);
  ASSERT_NE(view->currentMaze.Get(), nullptr);
  EXPECT_NE(&view->currentMaze->gameObject(), first.Get());
  Frames(1);
  EXPECT_FALSE(first) << "the first maze is gone";
}

TEST_F(TombpathPiecesTest, ATriggeredTrapDropsHerWalkingNotStandingAndOnlyOncePerLevel) {
  StartAtLevel(2);
  EnterAndWaitIntro();
  TP_AreaTraps* trap = PieceAt<TP_AreaTraps>(-3, -1);
  ASSERT_NE(trap, nullptr);
  ASSERT_TRUE(WalkTo(-3, 0));
  // Put down on the trap standing: it shatters open, and she stays.
  Heroine().PlaceAt(Vector3(-3, 0, -1), IdentityQuat());
  ASSERT_TRUE(FramesUntil([&] { return trap->IsOpen(); }, 60));
  Frames(30);
  EXPECT_FALSE(Fell());
  EXPECT_EQ(view->currentFragmentID, 0);
  // A step drops her one floor down.
  HoldOn(Cell(-3, -2), 10);
  ASSERT_TRUE(FramesUntil([&] { return view->currentFragmentID == 1; }, 120));
  EXPECT_TRUE(trap->isDisabled);
  EXPECT_FALSE(trap->gameObject().activeInHierarchy()) << "the upper floor is hidden";
  ASSERT_TRUE(FramesUntil([&] { return Heroine().IsAnimationPlaying("Idle"); }, 200));
  EXPECT_FALSE(Heroine().animator->IsTriggerSet("FallDown"));

  // Back up by the elevator and across the broken trap: it never fires again this level.
  ASSERT_TRUE(WalkTo(-1, -1));
  ASSERT_TRUE(WalkTo(-1, -4));
  ASSERT_TRUE(WalkTo(0, -4));
  Ride(1, -4, 0);
  ASSERT_TRUE(WalkTo(0, -4));
  ASSERT_TRUE(WalkTo(-3, -4));
  ASSERT_TRUE(WalkTo(-3, 0));
  EXPECT_EQ(view->currentFragmentID, 0);
  EXPECT_FALSE(Fell());
}

TEST_F(TombpathPiecesTest, ThePeriodicTrapIsDisabledHalfASecondAfterTheFallThatHidItsFragment) {
  StartAtLevel(2);
  EnterAndWaitIntro();
  PieceAt<TP_AreaTraps>(-3, -1)->DisableTrap();  // the way round on the right is clear
  // A periodic trap on the upper corridor, above floor of the lower one.
  GameObject* templ = view->mazeTemplate->GetComponent<TP_SmartMaze>()->periodicTrapsTemplate.Get();
  GameObject* copy = SharedFunctions::AttachTemplate(LevelChild("Fragment0")->transform(), *templ);
  copy->transform().SetLocalPosition(Vector3(-1, 0, -4));
  auto* trap = copy->GetComponent<TP_PeriodicTrap>();
  trap->destinationFragment = 1;
  ASSERT_TRUE(WalkTo(-3, 0));
  ASSERT_TRUE(WalkTo(-3, -4));
  ASSERT_TRUE(WalkTo(-2, -4));
  // Standing beside it while it opens, she steps on once it is open.
  ASSERT_TRUE(FramesUntil([&] { return trap->IsOpen(); }, 200));
  InputScript s(world);
  s.MouseDown(s.NextFrame(), 0, ScreenOf(Cell(0, -4)));
  ASSERT_TRUE(FramesUntil([&] { return Fell(); }, 60)) << "an open trap drops her walking";
  s.MouseUp(s.NextFrame(), 0, ScreenOf(Cell(0, -4)));
  EXPECT_FALSE(trap->isDisabled) << "not yet";
  bool hiddenWhenDisabled = false;
  ASSERT_TRUE(FramesUntil([&] {
    hiddenWhenDisabled = !trap->gameObject().activeInHierarchy();
    return trap->isDisabled;
  }, 60));
  EXPECT_TRUE(hiddenWhenDisabled) << "the fall hid its fragment first; the view's task still ran";
  EXPECT_EQ(view->currentFragmentID, 1);
  // Shown again it stays shut.
  LevelChild("Fragment1")->SetActive(false);
  LevelChild("Fragment0")->SetActive(true);
  Frames(150);
  EXPECT_FALSE(trap->IsOpen());
}

TEST_F(TombpathPiecesTest, RidesRepeatBothWays) {
  StartAtLevel(2);
  EnterAndWaitIntro();
  ASSERT_TRUE(WalkTo(3, 0));
  ASSERT_TRUE(WalkTo(3, -4));
  for (int ride = 0; ride < 3; ++ride) {
    const int to = ride % 2 == 0 ? 1 : 0;
    Ride(1, -4, to);
    EXPECT_LT(Distance(HeroinePosition(), Cell(1, -4)), 0.06f) << "centred on the linked elevator";
    EXPECT_TRUE(LevelChild("Fragment" + std::to_string(to))->activeSelf());
    EXPECT_FALSE(LevelChild("Fragment" + std::to_string(1 - to))->activeSelf());
    ASSERT_TRUE(WalkTo(2, -4)) << "off the platform before the next ride";
  }
}

TEST_F(TombpathPiecesTest, TheEntranceTurnsToFloorOnceSheStepsOff) {
  StartAtLevel(4);
  EnterAndWaitIntro();
  TP_SmartMaze& maze = *view->currentMaze;
  GameObject& entranceFragment = *maze.fragmentsGO[static_cast<size_t>(maze.GetEntranceFragmentID())];
  TP_Elevator* entrance = nullptr;
  for (TP_Elevator* e : entranceFragment.GetComponentsInChildren<TP_Elevator>(true))
    if (e->isEntry) entrance = e;
  ASSERT_NE(entrance, nullptr);
  EXPECT_FALSE(entrance->isConvertedToFloor);
  // A floor cell beside it.
  const Vector3 at = entrance->transform().localPosition();
  Vector3 beside{};
  bool found = false;
  for (Transform* c : entranceFragment.transform().children())
    if (c->gameObject().name() == "TP_MazeFloor(Clone)" && Distance(c->localPosition(), at) == 1.0f) {
      beside = c->localPosition();
      found = true;
    }
  ASSERT_TRUE(found);
  ASSERT_TRUE(WalkTo(static_cast<int>(beside.x), static_cast<int>(beside.z)));
  EXPECT_TRUE(entrance->isConvertedToFloor);
  ASSERT_TRUE(FramesUntil([&] { return entrance->animator->GetCurrentAnimatorStateInfo(0).IsName("FloorIdle"); }, 120));
  // Plain floor from then on: walking back onto it rides nowhere.
  const int fragment = view->currentFragmentID;
  ASSERT_TRUE(WalkTo(static_cast<int>(at.x), static_cast<int>(at.z)));
  Frames(90);
  EXPECT_EQ(view->currentFragmentID, fragment);
  EXPECT_TRUE(Heroine().IsAnimationPlaying("Idle"));
}

TEST_F(TombpathPiecesTest, AnElevatorShowsGoldWhileItsDestinationHoldsTreasureAndBlueOnceItIsEmptied) {
  StartAtLevel(60);
  EnterAndWaitIntro();
  TP_SmartMaze& maze = *view->currentMaze;
  TP_Elevator* elevator = nullptr;
  for (const Ref<GameObject>& f : maze.fragmentsGO)
    for (TP_Elevator* e : f->GetComponentsInChildren<TP_Elevator>(true))
      if (!elevator && !e->isEntry && view->GetTreasureLeft(e->destinationFragment) > 0) elevator = e;
  ASSERT_NE(elevator, nullptr);
  const int home = std::stoi(elevator->transform().parent()->gameObject().name().substr(8));
  view->OnChangeFragment(home);
  Frames(1);
  EXPECT_TRUE(elevator->elevatorGold->activeSelf());
  EXPECT_FALSE(elevator->elevatorBlue->activeSelf());
  // Everything over there collected.
  for (TP_Pickup* p : maze.fragmentsGO[static_cast<size_t>(elevator->destinationFragment)]->GetComponentsInChildren<TP_Pickup>(true))
    p->gold = p->ambers = 0;
  for (TP_ItemPedestal* p :
       maze.fragmentsGO[static_cast<size_t>(elevator->destinationFragment)]->GetComponentsInChildren<TP_ItemPedestal>(true))
    p->ambers = 0;
  EXPECT_TRUE(elevator->elevatorGold->activeSelf()) << "nothing changes while it stays shown";
  view->OnChangeFragment(elevator->destinationFragment);
  view->OnChangeFragment(home);
  Frames(1);
  EXPECT_FALSE(elevator->elevatorGold->activeSelf());
  EXPECT_TRUE(elevator->elevatorBlue->activeSelf());
}

TEST_F(TombpathPiecesTest, TheExitEndsTheLevelOnce) {
  EnterAndWaitIntro();
  TP_FinalExit* exit = PieceAt<TP_FinalExit>(6, -4);
  ASSERT_NE(exit, nullptr);
  Heroine().PlaceAt(Vector3(5, 0, -4), IdentityQuat());
  HoldOn(Cell(6, -4), 30);
  ASSERT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_TRUE(exit->isPickedUp);
  EXPECT_FALSE(PieceAt<TP_FinalExit>(6, -4)->transform().Find("PuzzleChest")->gameObject().activeSelf());
  EXPECT_EQ(view->Level(), 2);
  EXPECT_EQ(view->availableChests, 1);
  // A second step on it during the end screen changes nothing.
  exit->OnTriggerEnter(HerCollider());
  Frames(2);
  EXPECT_EQ(view->Level(), 2);
  EXPECT_EQ(view->availableChests, 1);
}

TEST_F(TombpathPiecesTest, ConsecutiveGoldPickupsPlayTheirClipsInTurn) {
  EnterAndWaitIntro();
  // The pickups remove themselves after their clip: what they played is read as they are taken.
  Ref<TP_Pickup> first = PieceAt<TP_Pickup>(0, -1);
  Ref<TP_Pickup> second = PieceAt<TP_Pickup>(0, -2);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->goldSounds.size(), 3u);
  const int before = Coins();
  int played[2] = {-1, -1};
  InputScript s(world);
  s.MouseDown(s.NextFrame(), 0, ScreenOf(Cell(0, -2)));
  for (int i = 0; i < 200 && (played[0] < 0 || played[1] < 0); ++i) {
    s.Pointer(s.NextFrame(), ScreenOf(Cell(0, -2)));
    s.Step(1);
    if (first && first->playedGoldSound >= 0) played[0] = first->playedGoldSound;
    if (second && second->playedGoldSound >= 0) played[1] = second->playedGoldSound;
  }
  s.MouseUp(s.NextFrame(), 0, ScreenOf(Cell(0, -2)));
  s.Step(1);
  ASSERT_GE(played[0], 0);
  EXPECT_NE(played[0], played[1]);
  EXPECT_EQ(played[1], (played[0] + 1) % 3);
  EXPECT_EQ(Coins() - before, 2 * TP_Rules::TreasureCoins(1, 0, 2.0f));
  EXPECT_EQ(view->totalGoldFoundInGeneratedMaze, 2);
  Frames(60);
  EXPECT_FALSE(first) << "a taken pickup removes itself after its clip";
}

TEST_F(TombpathPiecesTest, PickupsWithAnyNumberOfGoldClipsTakeTheSharedCounterModuloTheirOwn) {
  EnterAndWaitIntro();
  struct Case {
    int clips, played, next;
  };
  for (const Case c : {Case{3, 2, 0}, Case{1, 0, 0}, Case{0, -1, 5}}) {
    TP_Pickup* pickup = PieceAt<TP_Pickup>(0, -1 - c.clips);
    ASSERT_NE(pickup, nullptr);
    pickup->goldSounds.resize(static_cast<size_t>(c.clips), "tp_gold1");
    TP_Pickup::nextGoldSound = 5;
    pickup->OnTriggerEnter(HerCollider());
    EXPECT_EQ(pickup->playedGoldSound, c.played) << c.clips << " clips";
    EXPECT_EQ(TP_Pickup::nextGoldSound, c.next) << c.clips << " clips";
  }
}

TEST_F(TombpathPiecesTest, APedestalPaysItsAmbersOnceAndCountsOnceTowardTheAmberBar) {
  StartAtLevel(3);
  EnterAndWaitIntro();
  TP_ItemPedestal* pedestal = PieceAt<TP_ItemPedestal>(-3, -2);
  ASSERT_NE(pedestal, nullptr);
  const int ambers = pedestal->ambers;
  ASSERT_GE(ambers, 1);
  ASSERT_LE(ambers, 3);
  ASSERT_TRUE(WalkTo(0, -1));
  ASSERT_TRUE(WalkTo(0, -2));
  ASSERT_TRUE(WalkTo(-2, -2));
  const int before = Coins();
  const int amberPickups = view->totalAmbersFoundInGeneratedMaze;
  HoldOn(Cell(-3, -2), 40);  // she pushes against it
  // Its ambers, and the level's amber bar now full (the amber pickup was taken on the way).
  const int bonus = TP_Rules::CollectAllAmberBonus(view->totalAmbersInMaze, 2.0f);
  EXPECT_EQ(Coins() - before, 20 * ambers + bonus);
  EXPECT_EQ(view->totalItemPedestalFoundInGeneratedMaze, 1);
  EXPECT_EQ(view->totalAmbersFoundInGeneratedMaze, amberPickups);
  EXPECT_EQ(pedestal->ambers, 0);
  EXPECT_FALSE(pedestal->enabled());
  EXPECT_FALSE(pedestal->amberModel->activeSelf());
  HoldOn(Cell(-2, -2), 30);
  HoldOn(Cell(-3, -2), 40);
  EXPECT_EQ(Coins() - before, 20 * ambers + bonus) << "once";
  EXPECT_EQ(view->totalItemPedestalFoundInGeneratedMaze, 1);
}

TEST_F(TombpathPiecesTest, TheStatueRefusesWithAPanelThenAHintAndTakesTheStaffEvenWhenHidden) {
  StartAtLevel(3);
  EnterAndWaitIntro();
  TP_AnubisStatue* statue = PieceAt<TP_AnubisStatue>(1, -3);
  ASSERT_NE(statue, nullptr);
  Animator& a = *statue->animator;
  ASSERT_TRUE(WalkTo(0, -1));
  ASSERT_TRUE(WalkTo(1, -2));

  // First refusal: the statue's tutorial panel, its flag cleared, no hint over the statue.
  ASSERT_TRUE(GameBaseView::IsTutorialEnabled("TombpathAnubis"));
  HoldOn(Cell(1, -4), 20);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("DenyEntrance"));
  EXPECT_TRUE(statue->denyedEntrance);
  EXPECT_TRUE(view->guiTutorialAnubis->activeSelf());
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("TombpathAnubis"));
  EXPECT_FALSE(statue->tutorialAnubisStaff);
  EXPECT_GT(HeroinePosition().z, Cell(1, -3).z + 0.5f) << "it blocks the passage";

  // Second: the staff hint over the statue, and the second refusal.
  ASSERT_TRUE(WalkTo(1, -2));
  ASSERT_TRUE(FramesUntil([&] { return a.GetCurrentAnimatorStateInfo(0).IsName("Idle"); }));
  HoldOn(Cell(1, -4), 20);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("DenyEntrance2"));
  EXPECT_TRUE(statue->tutorialAnubisStaff);

  // With the staff: allowed; the hand-over goes on while the level is hidden.
  ASSERT_TRUE(WalkTo(1, -2));
  ASSERT_TRUE(WalkTo(3, -2));
  ASSERT_TRUE(Heroine().HasAnubisStaff());
  ASSERT_TRUE(PieceAt<TP_PickupTile>(3, -2)->isPickedUp);
  ASSERT_TRUE(WalkTo(1, -2));
  ASSERT_TRUE(FramesUntil([&] { return a.GetCurrentAnimatorStateInfo(0).IsName("Idle"); }));
  HoldOn(Cell(1, -4), 2);
  ASSERT_TRUE(FramesUntil([&] { return a.GetCurrentAnimatorStateInfo(0).IsName("AllowEntrance"); }, 60));
  Heroine().StopWalking();
  LevelChild("Fragment0")->SetActive(false);
  Frames(50);
  EXPECT_TRUE(statue->anubisStaff->activeSelf()) << "the view's task handed the staff over";
  EXPECT_FALSE(Heroine().HasAnubisStaff());
  // Shown again it is seated at once and lets her through to the exit.
  LevelChild("Fragment0")->SetActive(true);
  Frames(2);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("IdleSit"));
  for (Collider* c : statue->gameObject().GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
  HoldOn(Cell(1, -4), 80);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
}

TEST_F(TombpathPiecesTest, PedestalAmbersAndWhatTheyPay) {
  struct Case {
    float v;
    int ambers;
  };
  for (const Case c : {Case{0, 1}, Case{0.70f, 1}, Case{0.71f, 2}, Case{0.9128f, 2}, Case{0.9129f, 3}, Case{1, 3}})
    EXPECT_EQ(TP_Rules::PedestalAmbers(c.v), c.ambers) << c.v;
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(TP_Rules::TreasureCoins(0, n, 2.0f), 20 * n);
    EXPECT_EQ(TP_Rules::TreasureCoins(0, n, 2.5f), 25 * n);
  }
}

// A level left half played comes back whole and can be finished: level 2 after its trap has
// dropped her, level 3 after she took the staff.
TEST_F(TombpathPiecesTest, ALevelLeftAfterAFallComesBackArmedAndCanBeFinished) {
  StartAtLevel(2);
  EnterAndWaitIntro();
  int gold = 0, ambers = 0;
  TombpathView::CountHandBuiltTotals(*view->currentLevel, gold, ambers);
  ASSERT_TRUE(WalkTo(-3, 0));
  HoldOn(Cell(-3, -2), 30);
  ASSERT_TRUE(FramesUntil([&] { return view->currentFragmentID == 1; }, 120));
  ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", "Tombpath_OnQuit", {}));
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu; }));

  EnterAndWaitIntro();
  EXPECT_TRUE(LevelChild("Fragment0")->activeSelf());
  EXPECT_FALSE(LevelChild("Fragment1")->activeSelf());
  EXPECT_FALSE(PieceAt<TP_AreaTraps>(-3, -1)->isDisabled) << "the trap is armed again";
  int goldAgain = 0, ambersAgain = 0;
  TombpathView::CountHandBuiltTotals(*view->currentLevel, goldAgain, ambersAgain);
  EXPECT_EQ(goldAgain, gold);
  EXPECT_EQ(view->totalGoldInMaze, gold);
  // Played to its end: the trap again, then up the lower floor to the exit.
  ASSERT_TRUE(WalkTo(-3, 0));
  HoldOn(Cell(-3, -2), 30);
  ASSERT_TRUE(FramesUntil([&] { return view->currentFragmentID == 1 && Heroine().IsAnimationPlaying("Idle"); }, 300));
  ASSERT_TRUE(WalkTo(-3, -3));
  HoldOn(Cell(-3, -4), 40);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(view->Level(), 3);
}

TEST_F(TombpathPiecesTest, ALevelLeftAfterTheStaffWasTakenComesBackWithItsStaffAndCanBeFinished) {
  StartAtLevel(3);
  EnterAndWaitIntro();
  ASSERT_TRUE(WalkTo(0, -1));
  ASSERT_TRUE(WalkTo(0, -2));
  ASSERT_TRUE(WalkTo(3, -2));
  ASSERT_TRUE(Heroine().HasAnubisStaff());
  ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", "Tombpath_OnQuit", {}));
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu; }));

  EnterAndWaitIntro();
  EXPECT_FALSE(Heroine().HasAnubisStaff()) << "her staff is taken at each level start";
  TP_PickupTile* tile = PieceAt<TP_PickupTile>(3, -2);
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->isPickedUp) << "the staff lies on its tile again";
  ASSERT_TRUE(WalkTo(0, -1));
  ASSERT_TRUE(WalkTo(0, -2));
  ASSERT_TRUE(WalkTo(3, -2));
  ASSERT_TRUE(Heroine().HasAnubisStaff());
  ASSERT_TRUE(WalkTo(1, -2));
  HoldOn(Cell(1, -4), 150);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 200)) << "through the seated statue";
  EXPECT_EQ(view->Level(), 4);
}

}  // namespace
}  // namespace tf::tptest
