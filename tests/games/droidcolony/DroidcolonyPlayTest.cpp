// The colony on screen in the real "Main": the stamp and its catch-up occasions, the energy
// buttons, the menu's reads, and the player's input on the map as scripted pointers.
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_Droid.h"
#include "games/droidcolony/DC_Virus.h"
#include "shell/menu/MainMenuView.h"
#include "tests/games/droidcolony/DroidcolonyTestSupport.h"

#include <cmath>

namespace tf {
namespace {

using State = MainController::State;

// The moment the wall clock is fixed at. Stamps are built relative to it, so a moved stamp can be
// compared as an exact string.
const DateTime kNow = *DateTime::FromParts(2026, 12, 1, 12, 0, 0);

// Negative seconds lie in the past. The cast drops fractions of a second, and the text has the
// same format as the stored stamp, so the two compare directly.
std::string StampAt(double secondsFromNow) {
  return FormatCulture(kNow.AddSeconds(static_cast<int64_t>(secondsFromNow)));
}

class DroidcolonyPlayTest : public test::ColonySceneTest {
 protected:
  // The clock is fixed after the base set-up, so each test body starts at kNow and time moves on
  // only through WallClock::Advance.
  void SetUp() override {
    test::ColonySceneTest::SetUp();
    WallClock::SetFixed(kNow);
  }

  // Past the recharge tutorial, so the catch-up runs.
  void PastRechargeTutorial() { GameBaseView::DisableTutorial(DroidcolonyView::kTutorialRecharge); }

  // Runs frames until the state is reached and the transition has ended, since input and checks
  // need the settled screen. A fatal failure only returns from this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void EnterColony() {
    controller->TransitionToState(State::Droidcolony);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == State::Droidcolony && !controller->IsInTransition(); }));
  }

  // Uses the camera as it stands now, so a point must be worked out again after the camera has
  // moved or zoomed.
  Vector2 ScreenOf(const Vector3& world) const {
    const Vector3 s = view->mainCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Tile coordinates are world units on the ground plane, y = 0.
  Vector2 ScreenOfTile(int x, int z) const { return ScreenOf(Vector3(static_cast<float>(x), 0, static_cast<float>(z))); }

  // Press and release fall on consecutive frames, so the press stays far below the hold time that
  // starts the flag. Three frames cover both events and one more.
  void Click(Vector2 at) {
    script->MouseDown(script->NextFrame(), 0, at);
    script->MouseUp(script->NextFrame() + 1, 0, at);
    Frames(3);
  }

  // Null when the colony has no droid, so callers check it before use.
  DC_Droid* FirstDroid() const {
    return view->Droids().empty() ? nullptr : view->Droids()[0]->GetComponent<DC_Droid>();
  }
  // Reads the stored value, not the view's state, so it shows what a relaunch would find.
  std::string Stamp() const { return PlayerPrefs::GetString(DroidcolonyView::kLastTickTimeKey); }
};

// --- the stamp and its catch-up occasions

TEST_F(DroidcolonyPlayTest, ResumeCatchesUpOnlyFiveSecondsAfterTheStampAndNotDuringTheTutorial) {
  PastRechargeTutorial();
  struct Case {
    double away;
    bool tutorial;
    bool menuRead;  // through the menu's coin read instead of a resume
    float energyAfter;
    bool stampMoved;
  };
  // A catch-up costs one energy per second away: 5 s takes 1000 to 995, 300 s takes it to 700.
  // Three seconds is below the threshold and changes nothing. With the tutorial on, 600 s are not
  // charged through either path.
  const Case cases[] = {{3, false, false, 1000, false}, {5, false, false, 995, true}, {600, true, false, 1000, false},
                        {600, true, true, 1000, false}, {300, false, true, 700, true},
                        {-3600, false, true, 1000, true}};  // the clock set back an hour: a span of 0
  for (const Case& c : cases) {
    if (c.tutorial) {
      // The flag is written directly to switch the tutorial back on. It outlives the pass, so the
      // other branch has to clear it each time.
      PlayerPrefs::SetInt("ShowTutorial_DC_Recharge", 1);
    } else {
      PastRechargeTutorial();
    }
    // The cases share one view, so energy and stamp are both set anew in each pass.
    view->availableEnergy = 1000;
    const std::string before = StampAt(-c.away);
    PlayerPrefs::SetString(DroidcolonyView::kLastTickTimeKey, before);
    if (c.menuRead) {
      view->GetCollectibleCoins();
    } else {
      view->OnApplicationPause(false);
    }
    EXPECT_FLOAT_EQ(view->availableEnergy, c.energyAfter) << c.away;
    // Where nothing was charged the old stamp has to stay, or the seconds since it would be lost
    // to the next catch-up.
    EXPECT_EQ(Stamp() != before, c.stampMoved) << c.away;
    if (c.stampMoved) {
      EXPECT_EQ(Stamp(), FormatCulture(kNow)) << c.away;
    }
  }
}

TEST_F(DroidcolonyPlayTest, AStampThatDoesNotReadCountsAsNowAndNeverFailsTheLaunch) {
  PastRechargeTutorial();
  for (const char* bad : {"", "yesterday", "13/45/2026 99:00:00 XM"}) {
    // Stamp and energy are stored before Relaunch because the launch reads them. An unreadable
    // stamp gives a span of 0, so the 500 energy stays whole and the stamp is replaced with the
    // current time.
    PlayerPrefs::SetString(DroidcolonyView::kLastTickTimeKey, bad);
    PlayerPrefs::SetFloat(DroidcolonyView::kAvailableEnergyKey, 500);
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    EXPECT_FLOAT_EQ(view->availableEnergy, 500) << bad;
    EXPECT_EQ(Stamp(), FormatCulture(kNow)) << bad;
  }
}

// The stored stamp marks the moment the stored colony stands at.
TEST_F(DroidcolonyPlayTest, TheStoredStampAlwaysMatchesTheStoredColony) {
  PastRechargeTutorial();
  view->availableEnergy = 1000;
  const std::string lastCatchUp = StampAt(-100);
  PlayerPrefs::SetString(DroidcolonyView::kLastTickTimeKey, lastCatchUp);
  // The menu is current: a save keeps the stamp (the colony was not advanced).
  controller->SaveAllData();
  // Energy is stored still at 1000, so the stamp must stay 100 s back. Stamping now would make
  // those 100 s vanish without being charged.
  EXPECT_EQ(Stamp(), lastCatchUp);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(DroidcolonyView::kAvailableEnergyKey, -1), 1000);
  // The menu's coin read catches up: the stamp moves with the energy it stands for.
  view->GetCollectibleCoins();
  EXPECT_EQ(Stamp(), FormatCulture(kNow));
  EXPECT_FLOAT_EQ(view->availableEnergy, 900);
  // The coin read also writes the energy it has charged, 1000 - 100 = 900. A new stamp beside the
  // old 1000 would be a mismatched pair.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(DroidcolonyView::kAvailableEnergyKey, -1), 900);
  // On screen the colony runs live: a save stamps now.
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  // Moves only the wall clock and runs no frames, so the new stamp can only come from the save
  // that follows.
  WallClock::Advance(30);
  controller->SaveAllData();
  EXPECT_EQ(Stamp(), FormatCulture(WallClock::UtcNow()));
}

TEST_F(DroidcolonyPlayTest, ThirtyDaysAwayCountAsTheCapAndKillUnpoweredDroids) {
  PastRechargeTutorial();
  // Without a droid at the start, the check for an empty list below would prove nothing.
  ASSERT_FALSE(view->Droids().empty());
  // 3600 energy lasts one hour. Thirty days are 2,592,000 s, about ten times the cap, which leaves
  // (260000 - 3600) / 3600 = 71.2 hours without power.
  PlayerPrefs::SetFloat(DroidcolonyView::kAvailableEnergyKey, 3600);
  PlayerPrefs::SetString(DroidcolonyView::kLastTickTimeKey, StampAt(-30.0 * 86400));
  ASSERT_NO_FATAL_FAILURE(Relaunch());
  // 260000 s, one hour of it worked: 71.2 h of blows of 25 kill the one droid.
  EXPECT_TRUE(view->Droids().empty());
  // The default of 1 makes a missing key fail, so the dead droid's health must really have been
  // stored.
  EXPECT_LE(PlayerPrefs::GetFloat("DC_Droid_0_Health", 1), 0);
  EXPECT_FLOAT_EQ(view->availableEnergy, 0);
  EXPECT_EQ(Stamp(), FormatCulture(kNow));
}

// --- energy buttons

TEST_F(DroidcolonyPlayTest, RechargeReleasedPastHalfEndsTheTutorialAndShowsTheNotifications) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  EXPECT_TRUE(view->tutorialRecharge->activeSelf());
  EXPECT_TRUE(view->outOfEnergyFX->activeSelf());
  view->OnRechargeStart();
  Frames(30);  // 0.5 s: a fifth of the capacity
  view->OnRechargeEnd();
  EXPECT_TRUE(view->tutorialRecharge->activeSelf());
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled(DroidcolonyView::kTutorialRecharge));
  // The second press adds to the first: about 2880 + 5760 = 8640 of 14400, past the half at 7200.
  // The second press alone would fall short of it.
  view->OnRechargeStart();
  Frames(60);
  view->OnRechargeEnd();
  EXPECT_GE(view->availableEnergy, 7200);
  EXPECT_FALSE(view->tutorialRecharge->activeSelf());
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled(DroidcolonyView::kTutorialRecharge));
  EXPECT_TRUE(view->tutorialNotifications->activeSelf());
  // The effect is checked only after frames have run, whereas the cards have already switched when
  // the button call returns.
  Frames(2);
  EXPECT_FALSE(view->outOfEnergyFX->activeSelf());
  view->OnNotifyMe();
  EXPECT_FALSE(view->tutorialNotifications->activeSelf());
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled(DroidcolonyView::kTutorialNotifications));
  // The clock and the bar show the energy.
  view->availableEnergy = 3725;
  Frames(1);
  // 3725 s is 1:02:05. The frame just run may use some energy, so the seconds are left out of the
  // comparison.
  EXPECT_EQ(view->availableEnergyLabel->text.substr(0, 5), "1:02:");
}

TEST_F(DroidcolonyPlayTest, UpgradeStoresThePurseWithTheNewCapacity) {
  controller->coinsCollected = 150;
  view->OnBuyUpgradeWithData();
  EXPECT_EQ(controller->coinsCollected, 50);
  // One gold is 100 coins and buys 60 s of capacity, 14400 to 14460. The energy is filled to the
  // new capacity at the same time.
  EXPECT_EQ(view->baseEnergyTime, 14460);
  EXPECT_FLOAT_EQ(view->availableEnergy, 14460);
  // Purse and capacity are both read back from the store with no save call in between, so the
  // purchase itself has to write them together.
  EXPECT_EQ(PlayerPrefs::GetInt(MainController::kPurseKey, -1), 50);
  EXPECT_EQ(PlayerPrefs::GetInt(DroidcolonyView::kBaseEnergyTimeKey, -1), 14460);
  view->OnBuyUpgradeWithData();  // 50 coins: not a gold
  EXPECT_EQ(view->baseEnergyTime, 14460);
  EXPECT_EQ(controller->coinsCollected, 50);
}

// --- the menu

TEST_F(DroidcolonyPlayTest, MenuShowsTheColonysCoinsAndEnergyAndHidesThemWhenItsLaunchFailed) {
  PastRechargeTutorial();
  view->GetChip(20005, 5)->SetCoins(3.6f);
  view->GetChip(20006, 5)->SetCoins(1.2f);
  EXPECT_EQ(view->GetCollectibleCoins(), 8);
  MainMenuView* menu = controller->mainMenuView.Get();
  ASSERT_NE(menu, nullptr);
  GameObject* coins = menu->droidcolonyCollectiblesRoot.Get();
  ASSERT_NE(coins, nullptr);
  menu->ShowView();
  EXPECT_TRUE(coins->activeSelf());
  controller->coinsCollected = 1000;
  EXPECT_EQ(view->GetNumberOfNotifications(), 2);  // the upgrade and a droid
  view->MarkFailed("test");
  // The menu is shown again after the failure, because the check is about what a new showing
  // decides.
  menu->ShowView();
  EXPECT_FALSE(coins->activeSelf());
}

// --- input on the map

TEST_F(DroidcolonyPlayTest, ATapCollectsTheVialBeforeTheCoins) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  DC_Tile* tile = view->GetChip(20002, -2);
  ASSERT_NE(tile, nullptr);
  tile->SetCoins(3);
  tile->SetColorPickupID(5);
  // Both counts are taken as baselines, so the checks hold whatever the store and purse start
  // with.
  const int vials = DroidcolonyView::GetColorCount(5);
  const int coins = controller->coinsCollected;
  Click(ScreenOfTile(20002, -2));
  EXPECT_EQ(DroidcolonyView::GetColorCount(5), vials + 1);
  EXPECT_EQ(tile->GetColorPickupID(), 0);
  // The first tap takes the vial alone: neither the tile's coins nor the purse may change until
  // the second tap.
  EXPECT_FLOAT_EQ(tile->GetCoins(), 3);
  EXPECT_EQ(controller->coinsCollected, coins);
  Click(ScreenOfTile(20002, -2));
  EXPECT_FLOAT_EQ(tile->GetCoins(), 0);
  EXPECT_EQ(controller->coinsCollected, coins + 3);
}

TEST_F(DroidcolonyPlayTest, AgentsAnswerTapsOnlyWithEnergy) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  DC_Droid* droid = FirstDroid();
  ASSERT_NE(droid, nullptr);
  ASSERT_EQ(view->GetSelectedDroid(), nullptr);
  // At 0 energy the droid stands still and ignores the tap.
  Click(ScreenOf(droid->transform().position()));
  EXPECT_EQ(view->GetSelectedDroid(), nullptr);
  view->availableEnergy = 14400;
  // The tap lands about 0.42 units from the droid on the ground (0.3 in both x and z) and must
  // still pick it.
  Click(ScreenOf(droid->transform().position() + Vector3(0.3f, 0, 0.3f)));
  EXPECT_EQ(view->GetSelectedDroid(), droid);
  // Checked for null first, otherwise the next comparison could pass with no digsite and no flag.
  ASSERT_NE(droid->GetDigsiteLocation(), nullptr);
  EXPECT_EQ(view->GetActionFlagTile(), droid->GetDigsiteLocation());
  // A virus tapped: the selected droid is sent after it.
  GameObject* virus = view->DeployVirus(20003, 3, 0);
  ASSERT_NE(virus, nullptr);
  // Gives the new virus a frame before its position is projected for the tap.
  Frames(1);
  Click(ScreenOf(virus->transform().position()));
  EXPECT_EQ(droid->GetEnemy(), virus->GetComponent<DC_AI>());
  Frames(1);
  EXPECT_TRUE(view->virusTarget->activeSelf());
}

TEST_F(DroidcolonyPlayTest, AVirusTappedWithNoDroidSelectedSendsTheNearestIdleDroid) {
  view->availableEnergy = 14400;
  // Placed one tile from where the virus will appear, so this droid and not the colony's first one
  // is the nearest.
  GameObject* second = view->DeployDroid(20006, 6, 0, 0, 1, 2);
  ASSERT_NE(second, nullptr);
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  ASSERT_EQ(view->GetSelectedDroid(), nullptr);
  GameObject* virus = view->DeployVirus(20006, 5, 0);
  Frames(1);
  // Checks the choice of droid on its own first, so a later failure points to the handling of the
  // tap.
  EXPECT_EQ(view->GetClosestIdleDroid(virus->transform().position()), second->GetComponent<DC_Droid>());
  Click(ScreenOf(virus->transform().position()));
  EXPECT_EQ(view->GetSelectedDroid(), second->GetComponent<DC_Droid>());
  EXPECT_EQ(second->GetComponent<DC_Droid>()->GetEnemy(), virus->GetComponent<DC_AI>());
}

TEST_F(DroidcolonyPlayTest, HoldingStillPlantsTheFlagAndAPanCancelsIt) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  DC_Tile* target = view->GetChip(20003, -3);
  ASSERT_NE(target, nullptr);
  target->SetRubble(30, 1, true, false);
  // With no coins on the tile, the press has nothing to collect and can only be about the flag.
  target->SetCoins(0);
  const Vector2 at = ScreenOfTile(20003, -3);
  script->MouseDown(script->NextFrame(), 0, at);
  // Frames are 1/60 s: five make 0.083 s, and the four after them bring the hold to 0.15 s, past
  // the 0.1 s limit.
  Frames(5);  // under 0.1 s
  EXPECT_EQ(view->GetActionFlagProgressTile(), nullptr);
  Frames(4);
  EXPECT_EQ(view->GetActionFlagProgressTile(), target);
  EXPECT_TRUE(view->actionFlagProgress->activeSelf());
  Frames(62);  // one second of bar
  EXPECT_EQ(view->GetActionFlagTile(), target);
  // The progress tile is cleared once the flag is planted, while the button is still down.
  EXPECT_EQ(view->GetActionFlagProgressTile(), nullptr);
  script->MouseUp(script->NextFrame(), 0, at);
  Frames(2);

  // A move of 5 % of the screen height first turns the press into a pan.
  DC_Tile* other = view->GetChip(20004, -5);
  other->SetRubble(30, 1, true, false);
  other->SetCoins(0);
  const Vector2 start = ScreenOfTile(20004, -5);
  const Vector3 cameraBefore = view->mainCamera->transform().localPosition();
  script->MouseDown(script->NextFrame(), 0, start);
  // 0.06 x 540 is 32.4 pixels, over the 27 that make a pan, and it comes two frames after the
  // press, before the hold time is up.
  script->Pointer(script->NextFrame() + 2, start + Vector2(0, 0.06f * 540));
  // Twenty frames are 0.33 s, long enough for the flag's progress to have started if the press
  // still counted as a hold.
  Frames(20);
  EXPECT_TRUE(view->IsDragStarted());
  EXPECT_EQ(view->GetActionFlagProgressTile(), nullptr);
  EXPECT_NE(view->mainCamera->transform().localPosition(), cameraBefore);
  script->MouseUp(script->NextFrame(), 0, start);
  Frames(2);
  // The cancelled press must also leave the flag planted earlier where it was.
  EXPECT_EQ(view->GetActionFlagTile(), target);
}

TEST_F(DroidcolonyPlayTest, PinchAndPanStayWithinTheirClamps) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  Camera& camera = *view->mainCamera;
  // Fingers spread far apart: zoom in to the least size.
  script->TouchDown(script->NextFrame(), 1, {300, 270});
  script->TouchDown(script->NextFrame(), 2, {660, 270});
  // NextFrame does not move while events are only queued, so adding i gives each step its own
  // frame. The gap between the fingers grows from 360 to 960 pixels.
  for (int i = 1; i <= 10; ++i) {
    const int f = script->NextFrame() + i;
    script->TouchMove(f, 1, {300.0f - 30 * i, 270});
    script->TouchMove(f, 2, {660.0f + 30 * i, 270});
  }
  Frames(14);
  EXPECT_FLOAT_EQ(camera.orthographicSize, DroidcolonyView::kOrthoMin);
  // The fingers close again from a gap of 846 to 360 pixels. How far that zooms out is not fixed
  // here, only that the size grows and stays within its limit.
  for (int i = 1; i <= 10; ++i) {
    const int f = script->NextFrame() + i;
    script->TouchMove(f, 1, {30.0f + 27 * i, 270});
    script->TouchMove(f, 2, {930.0f - 27 * i, 270});
  }
  Frames(14);
  EXPECT_GT(camera.orthographicSize, DroidcolonyView::kOrthoMin);
  EXPECT_LE(camera.orthographicSize, DroidcolonyView::kOrthoMax);
  script->TouchUp(script->NextFrame(), 1, {300, 270});
  script->TouchUp(script->NextFrame(), 2, {660, 270});
  Frames(3);
  // Long drags in each direction end on the clamps.
  for (Vector2 dir : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
    for (int k = 0; k < 10; ++k) {
      const Vector2 a(480, 270);
      // Each drag covers 400 pixels, so ten of them push 4000 pixels one way. The nine frames
      // after each let its six-frame move and release play out before the next.
      script->Drag(script->NextFrame(), 1, a - dir * 200.0f, a + dir * 200.0f, 6);
      Frames(9);
    }
    const Vector3 p = camera.transform().localPosition();
    EXPECT_GE(p.x, DroidcolonyView::kPanMinX);
    EXPECT_LE(p.x, DroidcolonyView::kPanMaxX);
    EXPECT_GE(p.z, DroidcolonyView::kPanMinZ);
    EXPECT_LE(p.z, DroidcolonyView::kPanMaxZ);
    // The range checks above would also pass for a camera that hardly moved, so at least one limit
    // has to be reached, within 0.001.
    EXPECT_TRUE(std::fabs(p.x - DroidcolonyView::kPanMinX) < 1e-3f || std::fabs(p.x - DroidcolonyView::kPanMaxX) < 1e-3f ||
                std::fabs(p.z - DroidcolonyView::kPanMinZ) < 1e-3f || std::fabs(p.z - DroidcolonyView::kPanMaxZ) < 1e-3f)
        << "a long pan reaches a clamp: " << p.x << ", " << p.z;
  }
}

// Only the tiles in view keep their markers active; no model the camera could draw is under an
// inactive marker, at either zoom limit, on each pan clamp and in between.
TEST_F(DroidcolonyPlayTest, EveryTileTheCameraCanSeeIsShownAndFewOthersAre) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  Camera& camera = *view->mainCamera;
  const Vector3 home = camera.transform().localPosition();
  using V = DroidcolonyView;
  // The starting pose, the four corners of the pan range and its middle, all at the starting
  // height.
  const Vector3 poses[] = {home,
                           Vector3(V::kPanMinX, home.y, V::kPanMinZ),
                           Vector3(V::kPanMinX, home.y, V::kPanMaxZ),
                           Vector3(V::kPanMaxX, home.y, V::kPanMinZ),
                           Vector3(V::kPanMaxX, home.y, V::kPanMaxZ),
                           Vector3(0.5f * (V::kPanMinX + V::kPanMaxX), home.y, 0.5f * (V::kPanMinZ + V::kPanMaxZ))};
  for (float size : {V::kOrthoMin, V::kOrthoMax})
    for (const Vector3& pose : poses) {
      camera.orthographicSize = size;
      camera.transform().SetLocalPosition(pose);
      // Markers are switched while a frame runs, so the pose must be set before it and the planes
      // taken after it.
      Frames(1);
      const auto planes = GeometryUtility::CalculateFrustumPlanes(camera.renderViewProjectionMatrix());
      size_t shown = 0, seen = 0;
      for (DC_Tile* t : view->Tiles()) {
        GameObject& marker = t->GetRootNode().gameObject();
        shown += marker.activeSelf();
        bool inView = false;
        // The true includes inactive children. Without it, renderers under a switched-off marker
        // would be skipped and a wrongly hidden tile could not be noticed.
        for (Renderer* r : marker.GetComponentsInChildren<Renderer>(true))
          inView = inView || (r->gameObject().activeSelf() && GeometryUtility::TestPlanesAABB(planes, r->bounds()));
        seen += inView;
        if (inView) {
          EXPECT_TRUE(marker.activeSelf()) << "tile " << t->GetPositionX() << "," << t->GetPositionZ() << " in view at size "
                                           << size << ", camera " << pose.x << "," << pose.z;
        }
      }
      // If no tile were in view, the checks inside the loop would never run and the test would
      // pass for nothing.
      EXPECT_GT(seen, 0u);
      // A loose bound: fewer than half of the markers may be on, which fails if hiding stops
      // working.
      EXPECT_LT(shown, view->Tiles().size() / 2) << "size " << size << ", camera " << pose.x << "," << pose.z;
    }
}

// A vial put on a tile out of view makes its model when the tile comes into view, in the colour
// it was given.
TEST_F(DroidcolonyPlayTest, AVialBuiltOutOfViewTakesItsColourWhenItComesIntoView) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  Camera& camera = *view->mainCamera;
  camera.orthographicSize = DroidcolonyView::kOrthoMin;
  camera.transform().SetLocalPosition(Vector3(DroidcolonyView::kPanMinX, camera.transform().localPosition().y,
                                              DroidcolonyView::kPanMinZ));
  Frames(1);
  DC_Tile* far = nullptr;
  // Ends with the last tile that is hidden, has no vial and is not part of the motherbase.
  for (DC_Tile* t : view->Tiles())
    if (!t->IsCentral() && !t->GetRootNode().gameObject().activeSelf() && t->GetColorPickupID() <= 0) far = t;
  ASSERT_NE(far, nullptr);
  far->SetColorPickupID(5);
  // The vial's object exists at once, even under a switched-off marker. Its coloured part is
  // looked up only after the marker has become active.
  ASSERT_NE(far->ColorPickupModel(), nullptr);
  // The camera moved so that the middle of the screen looks at the tile.
  const Vector3 p = far->GetPosition();
  const Ray ray = camera.ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
  // Follows the ray down to y = 0: from a height of 10 with a direction y of -0.5 the factor is
  // 20. The camera has to look downwards, since a level ray would divide by zero.
  const Vector3 ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  // Height and angle stay the same, so moving the camera by the gap on the ground moves the
  // looked-at point by exactly that much.
  camera.transform().SetPosition(camera.transform().position() + Vector3(p.x - ground.x, 0, p.z - ground.z));
  Frames(1);
  ASSERT_TRUE(far->GetRootNode().gameObject().activeSelf());
  Transform* colour = far->ColorPickupModel()->transform().Find(DC_Tile::kVialColor);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->gameObject().GetComponent<Renderer>()->sharedMaterial()->color(), view->TileLook()->colorVariations[5]);
}

TEST_F(DroidcolonyPlayTest, ATapOffTheMapDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  view->availableEnergy = 14400;
  // The camera pushed past the map: the ray meets no tile, or nothing at all.
  view->mainCamera->transform().SetPosition(Vector3(19700, 10, 0));
  // Purse and flag are noted first, as the flag may be null or already planted; the checks are
  // that neither changes.
  const int coins = controller->coinsCollected;
  DC_Tile* flag = view->GetActionFlagTile();
  script->MouseDown(script->NextFrame(), 0, {480, 270});
  // 80 frames are 1.33 s, more than the 0.1 s hold and the one-second bar together, so over a tile
  // the flag would have been planted by now.
  Frames(80);
  script->MouseUp(script->NextFrame(), 0, {480, 270});
  Frames(2);
  EXPECT_EQ(view->GetActionFlagTile(), flag);
  EXPECT_EQ(view->GetActionFlagProgressTile(), nullptr);
  EXPECT_EQ(controller->coinsCollected, coins);
}

TEST_F(DroidcolonyPlayTest, SpawningWaitsForTheBuildTutorialAndRaisesRubble) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  PastRechargeTutorial();
  // Two seconds with the recharge tutorial out of the way, so only the build tutorial is left to
  // hold the viruses back.
  Frames(120);
  EXPECT_TRUE(view->Viruses().empty());  // "DC_Build" still set
  GameBaseView::DisableTutorial(DroidcolonyView::kTutorialBuild);
  Frames(10);
  EXPECT_EQ(view->Viruses().size(), 1u);  // one droid: P = 1
  // Two more seconds must not add a second virus while the colony has one droid.
  Frames(120);
  EXPECT_EQ(view->Viruses().size(), 1u);
}

}  // namespace
}  // namespace tf
