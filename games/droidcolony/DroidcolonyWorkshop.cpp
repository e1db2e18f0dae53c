// DroidcolonyView, the workshop: the panel where droids are built (a skin, three palette
// colours, a price in gold) and the selected droid is repainted. While it is open the colony
// stands still (time scale 0, its sound muted); closing it catches up the frame-clock time it
// was open.
// Rules beyond the plain algorithm:
// - Every purchase (a skin, a droid with its record and vial counts, a repaint) stores the
//   purse with what it bought and flushes the store.
// - A repaint whose droid is gone meanwhile (a resume's catch-up can destroy it) reads no
//   missing droid: its apply charges nothing and closes the panel.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_CatchUp.h"
#include "games/droidcolony/DC_Droid.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "shell/controller/MainController.h"

namespace tf {

namespace {

// The initialiser runs during static initialisation, so the handlers are known by name before a
// panel can call them. The returned value has no use beyond giving the lambda something to
// initialise. The strings are the lookup keys: renaming a method leaves them as they are, and a
// changed string breaks whatever still uses the old one.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = DroidcolonyView;
  const char* c = "DroidcolonyView";
  UiMethods::Register<V>(c, "OnRecolour", [](V& v, const UiArg&) { v.OnRecolour(); });
  UiMethods::Register<V>(c, "OnBuildDroidClose", [](V& v, const UiArg&) { v.OnBuildDroidClose(); });
  UiMethods::Register<V>(c, "OnBuildDroidNextSkin", [](V& v, const UiArg&) { v.OnBuildDroidNextSkin(); });
  UiMethods::Register<V>(c, "OnBuildDroidPreviousSkin", [](V& v, const UiArg&) { v.OnBuildDroidPreviousSkin(); });
  UiMethods::Register<V>(c, "OnBuildDroidUnlockSkin", [](V& v, const UiArg&) { v.OnBuildDroidUnlockSkin(); });
  UiMethods::Register<V>(c, "OnBuildDroidBuy", [](V& v, const UiArg&) { v.OnBuildDroidBuy(); });
  UiMethods::Register<V>(c, "OnBuildDroidSetColorSelectID", [](V& v, const UiArg& a) { v.OnBuildDroidSetColorSelectID(a.AsInt()); });
  UiMethods::Register<V>(c, "OnBuildDroidSetCurrentColor", [](V& v, const UiArg& a) { v.OnBuildDroidSetCurrentColor(a.AsInt()); });
  UiMethods::Register<V>(c, "OnRecolour_Apply", [](V& v, const UiArg&) { v.OnRecolour_Apply(); });
  return true;
}();

// An empty reference is ignored, and an object already in the wanted state is left alone, so a
// redraw can call this for each part of the panel without toggling anything needlessly.
void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

bool IsOn(const Ref<GameObject>& o) {
  GameObject* g = o.Get();
  return g && g->activeSelf();
}

// An index past the end and an empty reference both give null, so lists filled shorter than the
// palette or the three colour slots merely leave those widgets undrawn.
template <typename T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

constexpr Color kRefusedColor{1, 0.2f, 0.2f, 1};

}  // namespace

GameObject* DroidcolonyView::BuildDroidGUIModel() const {
  GameObject* holder = buildDroidGUIDroid.Get();
  if (!holder || holder->transform().childCount() == 0) return nullptr;
  return &holder->transform().children()[0]->gameObject();
}

// Callers ask again each time instead of keeping the pointer, because the droid can die or vanish
// between opening the panel and applying.
DC_Droid* DroidcolonyView::LivingSelectedDroid() const {
  DC_Droid* d = GetSelectedDroid();
  return d && d->IsAlive() ? d : nullptr;
}

// Compares slot by slot, so the same colours in another order count as a change: 4, 1, 2 differs
// from 1, 4, 2.
bool DroidcolonyView::ChosenColoursDiffer(const DC_Droid& droid) const {
  return buildDroidGUIColorID1 != droid.GetColor1ID() || buildDroidGUIColorID2 != droid.GetColor2ID() ||
         buildDroidGUIColorID3 != droid.GetColor3ID();
}

// Colours 0, 1 and 2 are the ones offered whatever their count and never deducted, so the default
// choice uses up no vials.
void DroidcolonyView::ResetChoices() {
  buildDroidGUISkinID = 0;
  buildDroidGUIColorID1 = 0;
  buildDroidGUIColorID2 = 1;
  buildDroidGUIColorID3 = 2;
}

// Also the answer when there is no controller or the colony is full, not just when gold is short.
void DroidcolonyView::RefuseForGold() {
  PlayOnce(notEnoughCoinsSound);
  if (Text* gold = availableDataLabel.Get()) gold->color = kRefusedColor;
}

// Callers must have changed the purse, the counts and the droid's record before this call, since
// the flush comes last and should take them all together.
void DroidcolonyView::StorePurchase() {
  if (MainController* c = Controller()) c->SaveData();
  PlayerPrefs::Save();
}

// isRecolour and, for a repaint, the droid's choices must be set before this runs, because the
// redraw inside reads them. The enter time is what closing subtracts to find how long the panel
// was open. Slot 0 means no slot is being edited, so the palette starts hidden.
void DroidcolonyView::OpenBuildDroidGUI() {
  buildDroidGUIEnterTime = Time::time();
  SetOn(buildDroidGUICamera, true);
  SetOn(buildDroidGUI, true);
  SetOn(tutorialRecharge, false);
  SetOn(tutorialNotifications, false);
  buildDroidGUIColorSelectID = 0;
  UpdateBuildDroidGUI();
  PlayOnce(clickSoundSource);
  SetColonyVolume(-80);
  Time::SetTimeScale(0);
}

void DroidcolonyView::OnBuildDroid() {
  if (static_cast<int>(droids->size()) >= DC_CatchUp::kMaxDroids) return;
  isRecolour = false;
  OpenBuildDroidGUI();
}

// Copying the droid's own skin and colours makes the choice equal to the droid at first, so the
// apply button stays hidden until a colour is changed.
void DroidcolonyView::OnRecolour() {
  DC_Droid* d = LivingSelectedDroid();
  if (!d) return;
  isRecolour = true;
  buildDroidGUISkinID = d->GetSkinID();
  buildDroidGUIColorID1 = d->GetColor1ID();
  buildDroidGUIColorID2 = d->GetColor2ID();
  buildDroidGUIColorID3 = d->GetColor3ID();
  OpenBuildDroidGUI();
}

// Redraws the whole panel from the current choices, so handlers change a choice and then call
// this. The order inside matters: the unlock button is set first, because whether building is
// possible is read back from it.
void DroidcolonyView::UpdateBuildDroidGUI() {
  const bool choosing = buildDroidGUIColorSelectID >= 1 && buildDroidGUIColorSelectID <= 3;
  SetOn(buildDroidGUIColorSelection, choosing);
  const bool locked = !IsSkinUnlocked(buildDroidGUISkinID);
  SetOn(buildDroidGUISkinLock, locked);
  SetOn(buildDroidGUIUnlockButton, locked && !isRecolour);
  // The clamp protects the list lookups below; a skin without a name or description shows an empty
  // text.
  const int skin = std::clamp(buildDroidGUISkinID, 0, kSkinCount - 1);
  if (Text* t = buildDroidGUIName.Get())
    t->SetText(isRecolour ? kRepaintTitle : skin < static_cast<int>(skinNames.size()) ? skinNames[static_cast<size_t>(skin)] : "");
  if (Text* t = buildDroidGUIDescription.Get())
    t->SetText(skin < static_cast<int>(skinDescriptions.size()) ? skinDescriptions[static_cast<size_t>(skin)] : "");
  const bool building = !IsOn(buildDroidGUIUnlockButton) && !isRecolour;
  SetOn(buildDroidGUIBuildButton, building);
  // Looked up only for a repaint. If the droid has died meanwhile this is null and the apply
  // button goes off.
  DC_Droid* repainted = isRecolour ? LivingSelectedDroid() : nullptr;
  SetOn(buildDroidGUIApplyButton, repainted && ChosenColoursDiffer(*repainted));
  if (Text* t = buildDroidGUIBuildButtonPrice.Get()) t->SetText(std::to_string(GetDroidPrice()));
  SetOn(buildDroidGUILeftButton, !isRecolour);
  SetOn(buildDroidGUIRightButton, !isRecolour);
  const std::array<int, 3> chosen = BuildDroidGUIColorIDs();
  // An id outside the palette is drawn white instead of reading past the list.
  auto palette = [this](int id) {
    return id >= 0 && id < static_cast<int>(colorVariations.size()) ? colorVariations[static_cast<size_t>(id)] : Color(1, 1, 1, 1);
  };
  for (size_t i = 0; i < 3; ++i) {
    SetOn(i < buildDroidGUIColorSelectButton.size() ? buildDroidGUIColorSelectButton[i] : Ref<GameObject>(),
          building || isRecolour);
    if (Image* swatch = At(buildDroidGUIColorSelectButtonColor, i)) swatch->color = palette(chosen[i]);
  }
  if (GameObject* model = BuildDroidGUIModel()) {
    DC_Droid::ShowSkin(*model, skin, palette(chosen[0]), palette(chosen[1]), palette(chosen[2]));
    // These parts are effects and selection marks of a droid in play; they are switched off after
    // each ShowSkin so the preview shows just the body in its colours.
    for (const char* part : {DC_Droid::kSkin10Pulse, DC_Droid::kOvercharge, DC_Droid::kSelectionBody, DC_Droid::kSelectionHead})
      if (Transform* t = model->transform().Find(part)) t->gameObject().SetActive(false);
  }
  for (size_t id = 0; id < buildDroidGUIColorSelectionButton.size(); ++id) {
    const int count = GetColorCount(static_cast<int>(id));
    // Ids 0 to 2 are free and always offered. Others need stock: id 5 with a count of 0 is hidden,
    // with a count of 1 it is shown.
    const bool shown = id < 3 || count > 0;
    SetOn(buildDroidGUIColorSelectionButton[id], shown);
    if (choosing && shown) {
      if (Image* swatch = At(buildDroidGUIColorSelectionButtonColor, id)) swatch->color = palette(static_cast<int>(id));
      // Subtracting 1 stays within the three chosen colours, because choosing holds only for slots
      // 1 to 3. The outline marks the colour the edited slot has now.
      if (GameObject* b = buildDroidGUIColorSelectionButton[id].Get())
        if (Image* outline = b->GetComponent<Image>())
          outline->color = chosen[static_cast<size_t>(buildDroidGUIColorSelectID - 1)] == static_cast<int>(id)
                               ? buildDroidGUIOutlineActiveColor
                               : buildDroidGUIOutlineInactiveColor;
    }
    if (Text* t = At(buildDroidGUIColorSelectionButtonColorCount, id)) t->SetText(std::to_string(count));
  }
  // Slots count from 1 and the list from 0, so slot 2 highlights entry 1, and slot 0 highlights
  // none.
  for (size_t i = 0; i < buildDroidGUIColorSelectButton.size() && i < 3; ++i)
    if (GameObject* b = buildDroidGUIColorSelectButton[i].Get())
      if (Image* outline = b->GetComponent<Image>())
        outline->color = static_cast<int>(i) + 1 == buildDroidGUIColorSelectID ? buildDroidGUIOutlineActiveColor
                                                                            : buildDroidGUIOutlineInactiveColor;
}

// Wraps from the last skin to the first. Locked skins are not skipped, since they must be on show
// to be unlocked.
void DroidcolonyView::OnBuildDroidNextSkin() {
  PlayOnce(clickSoundSource);
  buildDroidGUISkinID = buildDroidGUISkinID >= kSkinCount - 1 ? 0 : buildDroidGUISkinID + 1;
  UpdateBuildDroidGUI();
}

void DroidcolonyView::OnBuildDroidPreviousSkin() {
  PlayOnce(clickSoundSource);
  buildDroidGUISkinID = buildDroidGUISkinID <= 0 ? kSkinCount - 1 : buildDroidGUISkinID - 1;
  UpdateBuildDroidGUI();
}

void DroidcolonyView::OnBuildDroidSetColorSelectID(int id) {
  if (id < 1 || id > 3) return;
  buildDroidGUIColorSelectID = id;
  PlayOnce(clickSoundSource);
  UpdateBuildDroidGUI();
}

// The colour goes to the slot being edited. With slot 0 no choice changes. Nothing is paid or
// deducted here; that waits for the purchase.
void DroidcolonyView::OnBuildDroidSetCurrentColor(int id) {
  if (id >= 0 && id < static_cast<int>(colorVariations.size())) {
    if (buildDroidGUIColorSelectID == 1) buildDroidGUIColorID1 = id;
    if (buildDroidGUIColorSelectID == 2) buildDroidGUIColorID2 = id;
    if (buildDroidGUIColorSelectID == 3) buildDroidGUIColorID3 = id;
  }
  PlayOnce(clickSoundSource);
  UpdateBuildDroidGUI();
}

// An already unlocked skin returns at once, so it can't be paid for twice.
void DroidcolonyView::OnBuildDroidUnlockSkin() {
  if (IsSkinUnlocked(buildDroidGUISkinID)) return;
  const int price = GetSkinUnlockPrice(buildDroidGUISkinID);
  MainController* c = Controller();
  if (!c || Gold() < price) {
    RefuseForGold();
  } else {
    // Prices are in gold while GiveCoins takes hundredths: a price of 5 passes -500. The unlock is
    // set before StorePurchase so that payment and skin are stored together.
    c->GiveCoins(-price * 100);
    SetIsSkinUnlocked(buildDroidGUISkinID, true);
    StorePurchase();
    if (c->purchaseSoundSource) PlayOnce(c->purchaseSoundSource);
  }
  // Runs after a refusal as well as a purchase; after a purchase it swaps the unlock button for
  // the build button.
  UpdateBuildDroidGUI();
}

// Checks everything before taking any gold, then pays, deploys, deducts vials, and saves the
// droid's record ahead of the common flush.
void DroidcolonyView::OnBuildDroidBuy() {
  if (!IsSkinUnlocked(buildDroidGUISkinID)) return;
  MainController* c = Controller();
  const int price = GetDroidPrice();
  // The limit is tested again here, although OnBuildDroid tested it on opening.
  if (!c || Gold() < price || static_cast<int>(droids->size()) >= DC_CatchUp::kMaxDroids) {
    RefuseForGold();
    return;
  }
  c->GiveCoins(-price * 100);
  const std::array<int, 3> chosen = BuildDroidGUIColorIDs();
  GameObject* built = DeployDroid(DC_ColonyRules::kCentreX, DC_ColonyRules::kCentreZ, buildDroidGUISkinID, chosen[0],
                                  chosen[1], chosen[2]);
  DC_Droid* droid = built ? built->GetComponent<DC_Droid>() : nullptr;
  SetSelectedDroid(droid);
  PlayOnce(droidSpawnSoundSource);
  if (DC_Motherbase* base = motherbase.Get()) base->OnBuildDroid();
  // One vial goes per slot, not per colour: choosing 5, 5 and 1 takes two of colour 5 and none of
  // colour 1.
  for (int id : chosen)
    if (id > 2) SetColorCount(id, GetColorCount(id) - 1);
  if (droid) droid->SaveData();
  StorePurchase();
  ResetChoices();
  locateObjectTransform = built;
  OnBuildDroidClose();
}

void DroidcolonyView::OnRecolour_Apply() {
  if (!IsSkinUnlocked(buildDroidGUISkinID) || !isRecolour) return;
  DC_Droid* droid = LivingSelectedDroid();
  if (!droid) {  // gone while the panel was open: nothing to paint, nothing to pay
    ResetChoices();
    OnBuildDroidClose();
    return;
  }
  // Nothing changed means nothing charged, and the panel stays open.
  if (!ChosenColoursDiffer(*droid)) return;
  MainController* c = Controller();
  if (!c || Gold() < 1) {
    RefuseForGold();
    return;
  }
  // A repaint costs one gold, written in the same hundredths as the other prices.
  c->GiveCoins(-100);
  const std::array<int, 3> chosen = BuildDroidGUIColorIDs();
  // The old colours must be read before the setters below overwrite them.
  const std::array<int, 3> had = {droid->GetColor1ID(), droid->GetColor2ID(), droid->GetColor3ID()};
  // Only slots that change use a vial. From 4, 1, 2 to 4, 5, 2 takes one of colour 5 and none of
  // colour 4. Moving colour 4 to another slot takes a new one, and the replaced colour is not
  // given back.
  for (size_t i = 0; i < 3; ++i)
    if (chosen[i] > 2 && chosen[i] != had[i]) SetColorCount(chosen[i], GetColorCount(chosen[i]) - 1);
  droid->SetColor1ID(chosen[0]);
  droid->SetColor2ID(chosen[1]);
  droid->SetColor3ID(chosen[2]);
  droid->UpdateSkin();
  droid->SaveData();
  StorePurchase();
  ResetChoices();
  if (c->purchaseSoundSource) PlayOnce(c->purchaseSoundSource);
  OnBuildDroidClose();
}

// Shared by the close button and the finished purchases. It stores and resets nothing itself, so
// closing without buying keeps the choices made.
void DroidcolonyView::OnBuildDroidClose() {
  SetOn(buildDroidGUI, false);
  SetOn(buildDroidGUICamera, false);
  FastForwardTime(Time::time() - buildDroidGUIEnterTime, true);
  PlayOnce(clickSoundSource);
  DisableTutorial(kTutorialBuild);
}

}  // namespace tf
