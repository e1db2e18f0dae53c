// The droid workshop in the real "Main": opening and closing, the redraw, browsing, unlocking,
// building and repainting, what each purchase stores, and the colony standing still while the
// panel is open.
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_Droid.h"
#include "tests/games/droidcolony/DroidcolonyTestSupport.h"

#include <cmath>

namespace tf {
namespace {

using State = MainController::State;

// Drives the workshop panel through the view's own handlers and checks the result in the panel's
// objects, the purse and the stored values. Apart from the check of the scene's bindings, each
// test first enters the colony, then opens the panel with OnBuildDroid or OnRecolour, picks a skin
// or colours, and buys, applies or closes. The purse lives in the controller, while vial counts
// and unlocked skins are static values of the view kept in the store, so a test sets both before
// it opens the panel. Handlers redraw at once, but what the colony's own pass does needs frames to
// run first.
class DroidcolonyWorkshopTest : public test::ColonySceneTest {
 protected:
  // Waits for the state and for the end of the transition, since the state may match while the
  // transition still runs. A failed ASSERT returns from this helper only, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void EnterColony() {
    controller->TransitionToState(State::Droidcolony);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == State::Droidcolony && !controller->IsInTransition(); }));
  }
  // The purse holds coins, a hundred to one gold: SetGold(3) stores 300, and Gold() converts back.
  void SetGold(int gold) { controller->coinsCollected = gold * 100; }
  int Gold() const { return MainController::GetGoldCollected(controller->coinsCollected); }
  bool Shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
  // Reads whether the sound is playing at this moment, so ask right after the refusal, before
  // frames let it run out.
  bool NotEnoughPlayed() const { return view->notEnoughCoinsSound && view->notEnoughCoinsSound->isPlaying(); }
  // Flushed with the purchase: at most the build tutorial's flag, which the closing panel
  // writes after the flush, is pending.
  bool Flushed() const { return KeyValueStore::Current().PendingChanges() <= 1; }
  // The index follows the view's list: the seeded droid is 0 and new ones are added at the end.
  // There is no range check, so the size must be known first.
  DC_Droid* Droid(size_t i) const { return view->Droids()[i]->GetComponent<DC_Droid>(); }
};

TEST_F(DroidcolonyWorkshopTest, TheSceneBindsTheNotEnoughSoundOfTheSumsGame) {
  ASSERT_NE(view->notEnoughCoinsSound.Get(), nullptr);
  EXPECT_EQ(view->notEnoughCoinsSound->gameObject().transform().Path(), "Quicksum/Sounds/NotEnoughCoins");
  // Skin IDs run from 0 to 10 and index both lists.
  EXPECT_EQ(view->skinNames.size(), 11u);
  EXPECT_EQ(view->skinDescriptions.size(), 11u);
  // Palette buttons are found by colour ID, so their number has to match the palette's.
  EXPECT_EQ(view->buildDroidGUIColorSelectionButton.size(), view->colorVariations.size());
}

// With two droids the price is 3 gold: a purse of 2 falls one short, and 3 pays exactly. The
// refusal leaves the panel open, so the second purchase needs no reopening.
TEST_F(DroidcolonyWorkshopTest, BuildingPaysTheDroidPriceOrRefuses) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  view->DeployDroid(20003, 3, 0, 0, 1, 2);  // two droids
  SetGold(2);
  view->OnBuildDroid();
  ASSERT_TRUE(view->IsBuildDroidGUIOpen());
  EXPECT_EQ(view->buildDroidGUIBuildButtonPrice->text, "3");
  // No frame has run since the panel opened, so the handler itself stops the clock.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  view->OnBuildDroidBuy();
  EXPECT_TRUE(NotEnoughPlayed());
  EXPECT_EQ(view->availableDataLabel->color, Color(1, 0.2f, 0.2f, 1));
  EXPECT_EQ(view->Droids().size(), 2u);
  SetGold(3);
  view->OnBuildDroidBuy();
  EXPECT_EQ(Gold(), 0);
  ASSERT_EQ(view->Droids().size(), 3u);
  // The purchase also selects the new droid and makes it the object to locate.
  EXPECT_EQ(view->GetSelectedDroid(), Droid(2));
  EXPECT_EQ(view->GetLocateObject(), &Droid(2)->gameObject());
  EXPECT_FALSE(view->IsBuildDroidGUIOpen());
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled(DroidcolonyView::kTutorialBuild));
  // The purse and the new droid's record reach the disk together.
  EXPECT_TRUE(Flushed());
  // The default of -1 tells a missing key from a stored purse of 0.
  EXPECT_EQ(PlayerPrefs::GetInt(MainController::kPurseKey, -1), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey(DC_AI::RecordKey("Droid", Droid(2)->GetID(), "_SkinID")));
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);  // the next colony pass restores the clock
}

TEST_F(DroidcolonyWorkshopTest, NineDroidsHideTheBuildButtonAndKeepThePanelShut) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  while (view->Droids().size() < 9) view->DeployDroid(20003, 3, 0, 0, 1, 2);
  // Plenty of gold, so only the number of droids can be the reason for a refusal.
  SetGold(50);
  Frames(2);
  EXPECT_FALSE(view->buildDroidButton->gameObject().activeSelf());
  // The handler is called directly, past the hidden button, to show that it checks the limit
  // itself.
  view->OnBuildDroid();
  EXPECT_FALSE(view->IsBuildDroidGUIOpen());
}

TEST_F(DroidcolonyWorkshopTest, UnlockingASkinPaysAHundredGoldAndSurvivesARestart) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  SetGold(150);
  view->OnBuildDroid();
  // Four steps from skin 0 end on skin 4, which is still locked.
  for (int i = 0; i < 4; ++i) view->OnBuildDroidNextSkin();
  EXPECT_EQ(view->BuildDroidGUISkinID(), 4);
  EXPECT_TRUE(Shown(view->buildDroidGUISkinLock));
  view->OnBuildDroidBuy();  // a locked skin is not built
  EXPECT_EQ(view->Droids().size(), 1u);
  view->OnBuildDroidUnlockSkin();
  EXPECT_EQ(Gold(), 50);
  EXPECT_TRUE(DroidcolonyView::IsSkinUnlocked(4));
  // The panel stays open after an unlock, and its lock gives way to the build button without a
  // frame between.
  EXPECT_FALSE(Shown(view->buildDroidGUISkinLock));
  EXPECT_TRUE(Shown(view->buildDroidGUIBuildButton));
  EXPECT_TRUE(Flushed());
  view->OnBuildDroidUnlockSkin();  // unlocked already: nothing
  EXPECT_EQ(Gold(), 50);
  // Skin 5 is locked as well, and the 50 gold left from 150 is less than the hundred it costs.
  view->OnBuildDroidNextSkin();
  view->OnBuildDroidUnlockSkin();  // 50 gold: refused
  EXPECT_TRUE(NotEnoughPlayed());
  EXPECT_FALSE(DroidcolonyView::IsSkinUnlocked(5));
  EXPECT_TRUE(DroidcolonyView::IsSkinUnlocked(0));
  view->OnBuildDroidClose();
  controller->SaveAllData();
  // The relaunch reads only what is stored, and it replaces the view pointer with that of the
  // newly loaded scene.
  ASSERT_NO_FATAL_FAILURE(Relaunch());
  EXPECT_TRUE(DroidcolonyView::IsSkinUnlocked(4));
  EXPECT_EQ(MainController::GetGoldCollected(controller->coinsCollected), 50);
}

TEST_F(DroidcolonyWorkshopTest, AVialColourChosenTwiceIsSpentTwiceAndItsButtonHides) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  // One vial for two slots: the purchase takes one for each slot that uses the colour, so the
  // count goes from 1 to -1.
  DroidcolonyView::SetColorCount(5, 1);
  SetGold(5);
  view->OnBuildDroid();
  view->OnBuildDroidSetColorSelectID(1);
  EXPECT_TRUE(Shown(view->buildDroidGUIColorSelection));
  EXPECT_TRUE(Shown(view->buildDroidGUIColorSelectionButton[5]));
  // Colour 4 has no vials on a fresh install, so its button stays hidden.
  EXPECT_FALSE(Shown(view->buildDroidGUIColorSelectionButton[4]));
  view->OnBuildDroidSetCurrentColor(5);
  view->OnBuildDroidSetColorSelectID(2);
  view->OnBuildDroidSetCurrentColor(5);
  // Slots are numbered from 1 in the handlers but from 0 in this array; slot 3 keeps its default
  // colour 2.
  EXPECT_EQ(view->BuildDroidGUIColorIDs(), (std::array<int, 3>{5, 5, 2}));
  view->OnBuildDroidBuy();
  EXPECT_EQ(DroidcolonyView::GetColorCount(5), -1);
  // The purchase puts the panel's choice back to the defaults, while the new droid keeps the
  // colours it was built with.
  EXPECT_EQ(view->BuildDroidGUIColorIDs(), (std::array<int, 3>{0, 1, 2}));
  EXPECT_EQ(Droid(1)->GetColor1ID(), 5);
  view->OnBuildDroid();
  view->OnBuildDroidSetColorSelectID(1);
  EXPECT_FALSE(Shown(view->buildDroidGUIColorSelectionButton[5]));
}

TEST_F(DroidcolonyWorkshopTest, RepaintingChargesOneGoldForChangedColoursOnly) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  DC_Droid* droid = Droid(0);
  // The repaint works on the selected droid, so the selection comes before OnRecolour.
  view->SetSelectedDroid(droid);
  DroidcolonyView::SetColorCount(6, 2);
  SetGold(3);
  view->OnRecolour();
  ASSERT_TRUE(view->IsRecolour());
  EXPECT_EQ(view->buildDroidGUIName->text, "REPAINT");
  EXPECT_FALSE(Shown(view->buildDroidGUIApplyButton));  // nothing changed yet
  EXPECT_FALSE(Shown(view->buildDroidGUILeftButton));
  // Applying without a change costs nothing and leaves the panel open for the picks that follow.
  view->OnRecolour_Apply();
  EXPECT_EQ(Gold(), 3);
  view->OnBuildDroidSetColorSelectID(3);
  view->OnBuildDroidSetCurrentColor(6);
  EXPECT_TRUE(Shown(view->buildDroidGUIApplyButton));
  view->OnRecolour_Apply();
  EXPECT_EQ(Gold(), 2);
  EXPECT_EQ(droid->GetColor3ID(), 6);
  // One changed slot takes one of the two vials, and the price is one gold: 3 becomes 2.
  EXPECT_EQ(DroidcolonyView::GetColorCount(6), 1);
  EXPECT_FALSE(view->IsBuildDroidGUIOpen());
  EXPECT_TRUE(Flushed());
  EXPECT_EQ(PlayerPrefs::GetInt(DC_AI::RecordKey("Droid", droid->GetID(), "_Color3ID"), -1), 6);
  // Slot 3 keeps colour 6 and slot 1 takes it: only the changed slot spends a vial.
  view->OnRecolour();
  view->OnBuildDroidSetColorSelectID(1);
  view->OnBuildDroidSetCurrentColor(6);
  view->OnRecolour_Apply();
  EXPECT_EQ(DroidcolonyView::GetColorCount(6), 0);
}

TEST_F(DroidcolonyWorkshopTest, BrowsingWrapsBothWays) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  view->OnBuildDroid();
  // With 11 skins, a step back from 0 lands on 10, and a step on from there returns to 0.
  view->OnBuildDroidPreviousSkin();
  EXPECT_EQ(view->BuildDroidGUISkinID(), 10);
  EXPECT_EQ(view->buildDroidGUIName->text, view->skinNames[10]);
  view->OnBuildDroidNextSkin();
  EXPECT_EQ(view->BuildDroidGUISkinID(), 0);
  view->OnBuildDroidSetColorSelectID(4);  // slots are 1 to 3
  EXPECT_EQ(view->BuildDroidGUIColorSelectID(), 0);
  view->OnBuildDroidSetCurrentColor(7);  // no slot chosen: nothing changes
  EXPECT_EQ(view->BuildDroidGUIColorIDs(), (std::array<int, 3>{0, 1, 2}));
}

// The redraw over its cases: what is shown for building or repainting, a locked or unlocked
// skin, a slot chosen or not.
TEST_F(DroidcolonyWorkshopTest, RedrawShowsTheButtonsOfEachCase) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  view->SetSelectedDroid(Droid(0));
  // The first three flags set the case up; the other six say which parts of the panel must show.
  struct Case {
    bool repaint, locked, slot;
    bool lock, unlock, build, arrows, slots, palette;
  };
  const Case cases[] = {
      {false, false, false, false, false, true, true, true, false},
      {false, true, false, true, true, false, true, false, false},
      {false, false, true, false, false, true, true, true, true},
      {true, false, false, false, false, false, false, true, false},
      {true, false, true, false, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    if (c.repaint) {
      view->OnRecolour();
    } else {
      view->OnBuildDroid();
      // One step from skin 0 reaches skin 1, which is locked on a fresh install.
      if (c.locked) view->OnBuildDroidNextSkin();
    }
    if (c.slot) view->OnBuildDroidSetColorSelectID(2);
    const std::string at = std::string(c.repaint ? "repaint" : "build") + (c.locked ? " locked" : "") + (c.slot ? " slot" : "");
    EXPECT_EQ(Shown(view->buildDroidGUISkinLock), c.lock) << at;
    EXPECT_EQ(Shown(view->buildDroidGUIUnlockButton), c.unlock) << at;
    EXPECT_EQ(Shown(view->buildDroidGUIBuildButton), c.build) << at;
    EXPECT_EQ(Shown(view->buildDroidGUILeftButton), c.arrows) << at;
    EXPECT_EQ(Shown(view->buildDroidGUIColorSelectButton[0]), c.slots) << at;
    EXPECT_EQ(Shown(view->buildDroidGUIColorSelection), c.palette) << at;
    if (c.slot) {
      // Slot 2 is index 1, so that outline takes the active colour while index 0 stays inactive.
      EXPECT_EQ(view->buildDroidGUIColorSelectButton[1]->GetComponent<Image>()->color, view->buildDroidGUIOutlineActiveColor) << at;
      EXPECT_EQ(view->buildDroidGUIColorSelectButton[0]->GetComponent<Image>()->color, view->buildDroidGUIOutlineInactiveColor) << at;
    }
    GameObject* model = view->BuildDroidGUIModel();
    ASSERT_NE(model, nullptr);
    // The preview model carries these effect nodes too, and they must be off in every case.
    for (const char* part : {DC_Droid::kSkin10Pulse, DC_Droid::kOvercharge, DC_Droid::kSelectionBody, DC_Droid::kSelectionHead})
      EXPECT_FALSE(model->transform().Find(part)->gameObject().activeSelf()) << part << " " << at;
    view->OnBuildDroidClose();
    view->OnBuildDroidPreviousSkin();  // back to skin 0 for the next case
    // From skin 1 the step back has already reached 0; from skin 0 it wrapped to 10, and this step
    // brings it to 0 again.
    if (view->BuildDroidGUISkinID() != 0) view->OnBuildDroidNextSkin();
  }
}

TEST_F(DroidcolonyWorkshopTest, WhileOpenTheColonyStandsStillAndTheTurntableTurns) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  GameBaseView::DisableTutorial(DroidcolonyView::kTutorialRecharge);
  // A stock of energy that can drain, so a standing value shows that the colony is stopped and not
  // merely empty.
  view->availableEnergy = 5000;
  Frames(30);
  view->OnBuildDroid();
  const float energy = view->availableEnergy;
  const Vector3 droidAt = Droid(0)->transform().position();
  const Quaternion turned = view->buildDroidGUIDroidNode->transform().localRotation();
  const size_t viruses = view->Viruses().size();
  Frames(600);  // ten seconds of unscaled time
  EXPECT_FLOAT_EQ(view->availableEnergy, energy);
  EXPECT_EQ(view->Viruses().size(), viruses);
  EXPECT_EQ(Droid(0)->transform().position(), droidAt);
  // The turntable has to run on unscaled time, as the time scale is 0 while the panel is open.
  EXPECT_NE(view->buildDroidGUIDroidNode->transform().localRotation(), turned);
  view->OnBuildDroidClose();
  EXPECT_NEAR(view->availableEnergy, energy, 0.1f);  // the frame clock stood still: about 0 s caught up
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled(DroidcolonyView::kTutorialBuild));
  // Once the colony's passes run again, the drain resumes.
  Frames(2);
  EXPECT_LT(view->availableEnergy, energy);
}

// Repaints leave one set of skin effects; a droid gone while its repaint is open is not paid for.
TEST_F(DroidcolonyWorkshopTest, RepaintsKeepOneSetOfEffectsAndAGoneDroidCostsNothing) {
  ASSERT_NO_FATAL_FAILURE(EnterColony());
  GameObject* jet = view->DeployDroid(20002, 2, 5, 0, 1, 2);
  DC_Droid* droid = jet->GetComponent<DC_Droid>();
  view->SetSelectedDroid(droid);
  DroidcolonyView::SetIsSkinUnlocked(5, true);
  SetGold(10);
  // Each pass picks a colour that slot 1 does not have yet, with one vial for it, so each apply
  // counts as a change: 10 gold less three repaints leaves 7.
  for (int colour : {3, 4, 5}) {
    DroidcolonyView::SetColorCount(colour, 1);
    view->OnRecolour();
    view->OnBuildDroidSetColorSelectID(1);
    view->OnBuildDroidSetCurrentColor(colour);
    view->OnRecolour_Apply();
  }
  EXPECT_EQ(Gold(), 7);
  int turbines = 0;
  // Counts only references that still hold an effect.
  for (auto& fx : droid->speedSkinTurbineFX) turbines += fx ? 1 : 0;
  EXPECT_EQ(turbines, 4);
  // Four turbine effects under the model, not four per repaint.
  size_t effects = 0;
  for (const char* node : DC_Droid::kTurbineNodes)
    effects += droid->GetModel()->transform().Find(node)->childCount();
  EXPECT_EQ(effects, 4u);

  view->OnRecolour();
  view->OnBuildDroidSetColorSelectID(2);
  // Slot 2 held colour 1, so this is a real change that would be charged if the droid were alive.
  view->OnBuildDroidSetCurrentColor(2);
  droid->SetHealth(0);  // a resume's catch-up destroyed it meanwhile
  // Redraws by hand, since no frame runs between the droid's end and the check.
  view->UpdateBuildDroidGUI();
  EXPECT_FALSE(Shown(view->buildDroidGUIApplyButton));
  // Applying for a droid that is gone closes the panel and leaves the purse alone.
  view->OnRecolour_Apply();
  EXPECT_EQ(Gold(), 7);
  EXPECT_FALSE(view->IsBuildDroidGUIOpen());
}

}  // namespace
}  // namespace tf
