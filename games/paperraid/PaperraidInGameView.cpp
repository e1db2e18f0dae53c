/*
 * Drives the bomb and repair buttons of a round and checks on each update whether the round is
 * won. ShowView resets stock, price and buttons; Update then recharges the bombs, refreshes the
 * display and may end the round before it looks at the mouse. The stock is kept here as a float,
 * while its rules sit in PR_BombStock, a short-lived value built from availableBombs and maxBombs
 * whose result is copied back. Plane and controller are looked up at each use and may be missing,
 * so callers test for null.
 */
#include "games/paperraid/PaperraidInGameView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/paperraid/PR_Bomb.h"
#include "games/paperraid/PR_CannonBallExplosion.h"
#include "games/paperraid/PR_Explosion.h"
#include "games/paperraid/PR_Model.h"
#include "games/paperraid/PR_Player.h"
#include "games/paperraid/PR_PyroRocket.h"
#include "games/paperraid/PaperraidSettings.h"
#include "games/paperraid/PaperraidView.h"
#include "shell/controller/MainController.h"

#include <string>

namespace tf {

TF_REGISTER_COMPONENT(PaperraidInGameView);

namespace {

// The lambda runs during static initialisation for its side effect, the registration of OnRepair
// by name. Nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = PaperraidInGameView;
  UiMethods::Register<V>("PaperraidInGameView", "OnRepair", [](V& v, const UiArg&) { v.OnRepair(); });
  return true;
}();

// Calls SetActive only on a real change, so Update can call this every frame. An empty reference
// is ignored.
void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

// Live pieces only: the templates they are made from sit switched off under the world's root.
template <typename T>
void DestroyAll(World& world) {
  for (T* c : world.FindObjectsOfType<T>(false))
    if (c->gameObject().activeInHierarchy()) world.Destroy(&c->gameObject());
}

}  // namespace

void PaperraidInGameView::Fields(FieldTable<PaperraidInGameView>& t) {
  t.Base<OnePlayerGameInGameView>();
  t.Add("propelerAudio", &PaperraidInGameView::propelerAudio);
  t.Add("tutorialGUI", &PaperraidInGameView::tutorialGUI);
  t.Add("bombGUI", &PaperraidInGameView::bombGUI);
  t.Add("buttonBombActive", &PaperraidInGameView::buttonBombActive);
  t.Add("buttonBombSlots", &PaperraidInGameView::buttonBombSlots);
  t.Add("repairButtonGUI", &PaperraidInGameView::repairButtonGUI);
  t.Add("repairButtonProgress", &PaperraidInGameView::repairButtonProgress);
  t.Add("repairButtonCost", &PaperraidInGameView::repairButtonCost);
}

// Null both when no view is set and when the view is of another type.
PaperraidView* PaperraidInGameView::View() const { return dynamic_cast<PaperraidView*>(gameBaseView.Get()); }

PR_Player* PaperraidInGameView::Plane() const {
  PaperraidView* v = View();
  return v ? v->player.Get() : nullptr;
}

int PaperraidInGameView::Gold() const {
  MainController* c = Controller();
  return c ? PR_PlayRules::GoldOf(c->coinsCollected) : 0;
}

void PaperraidInGameView::ShowBombSlots(float stock) {
  PR_BombStock s{stock, maxBombs};
  for (size_t i = 0; i < buttonBombSlots.size(); ++i) SetOn(buttonBombSlots[i], s.IsSlotShown(static_cast<int>(i)));
}

void PaperraidInGameView::ShowView() {
  OnePlayerGameInGameView::ShowView();
  if (AudioSource* a = propelerAudio.Get()) a->Play();
  // Each round starts with a full stock and the first price, whatever the last round left behind.
  availableBombs = PR_PlayRules::kMaxBombs;
  repairCost = PR_PlayRules::kFirstRepairCost;
  const bool tutorial = PaperraidSettings::IsTutorialEnabled();
  SetOn(tutorialGUI, tutorial);
  // The clip has to be running before the first Update, which switches off a hint whose clip is
  // not playing. A clip that already plays is not restarted.
  if (tutorial)
    if (Animation* a = PR_Model::AnimationOf(tutorialGUI.Get()); a && !a->IsPlaying()) a->Play();
  SetOn(bombGUI, true);
  if (Image* fill = buttonBombActive.Get()) fill->fillAmount = 0;
  for (size_t i = 0; i < buttonBombSlots.size(); ++i) SetOn(buttonBombSlots[i], static_cast<float>(i) < maxBombs);
  SetOn(repairButtonGUI, false);
}

void PaperraidInGameView::Update() {
  // 1. the coin ticker
  OnePlayerGameInGameView::Update();
  // 2. bomb recharge
  PR_BombStock stock{availableBombs, maxBombs};
  stock.Recharge(Time::deltaTime());
  // Recharge works on the local copy, so the result must be written back before ShowBombSlots
  // reads availableBombs.
  availableBombs = stock.availableBombs;
  if (Image* fill = buttonBombActive.Get()) fill->fillAmount = stock.ChargeFill();
  ShowBombSlots(availableBombs);
  PR_Player* plane = Plane();
  // 3. the round's first update starts the plane
  if (plane && !plane->IsEnabled()) plane->Enable();
  // 4. the hint goes once its clip has played
  if (PaperraidSettings::IsTutorialEnabled())
    if (GameObject* hint = tutorialGUI.Get(); hint && hint->activeSelf())
      if (Animation* a = PR_Model::AnimationOf(hint); !a || !a->IsPlaying()) hint->SetActive(false);
  // 5. the repair button
  const bool offered = plane && PR_PlayRules::IsRepairOffered(plane->IsAlive(), Gold(), repairCost);
  // Called with false as well, so the button goes as soon as the offer no longer holds.
  SetOn(repairButtonGUI, offered);
  // offered is true only with a plane, which is why plane is used below without another test.
  if (offered) {
    if (Text* cost = repairButtonCost.Get()) cost->SetText(std::to_string(repairCost));
    if (Image* progress = repairButtonProgress.Get()) progress->fillAmount = plane->GetLeftTimeToRepairNormalized();
  }
  // 6. the win, also while the plane is down
  PaperraidView* view = View();
  if (plane && view && plane->GetScore() >= view->RequiredLevelScore()) {
    // The plane is told before the state changes, since entering EndGame hides this display. The
    // return then keeps a click in the winning frame from dropping a bomb.
    plane->OnWin();
    view->EnterState(GameBaseView::State::EndGame);
    return;
  }
  // 7. a press of either button drops a bomb (a press on the repair button too, not one on the
  //    hold-to-quit button)
  if (!quitButtonHeld && (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))) DropBomb();
}

void PaperraidInGameView::DropBomb() {
  // TryDrop spends from a copy, and the copy is stored only after the plane has dropped its bomb.
  // Without a plane the stock stays as it was.
  PR_BombStock stock{availableBombs, maxBombs};
  if (!stock.TryDrop()) return;
  PR_Player* plane = Plane();
  if (!plane) return;
  plane->DropBomb();
  availableBombs = stock.availableBombs;
}

void PaperraidInGameView::OnRepair() {
  PaperraidView* view = View();
  PR_Player* plane = Plane();
  MainController* c = Controller();
  if (!view || !plane || !c) return;
  const bool inGame = view->GetState() == GameBaseView::State::InGame;
  if (!PR_PlayRules::CanRepair(inGame, plane->IsAlive(), Gold(), repairCost)) return;
  // The charge comes before NextRepairCost raises the price, so the player pays the amount the
  // button showed. The price is negated because GiveCoins adds to the purse.
  c->GiveCoins(static_cast<std::int32_t>(-PR_PlayRules::RepairPriceInCoins(repairCost)));
  repairCost = PR_PlayRules::NextRepairCost(repairCost);
  plane->OnRepair();
  // The shown coins drop at once instead of counting down.
  lastCoinCollected = c->coinsCollected;
}

void PaperraidInGameView::RemoveRoundPieces(World& world) {
  // Cannon balls are found by tag, the other pieces by their component. Inactive ones are passed
  // over, as DestroyAll does.
  for (GameObject* ball : world.FindGameObjectsWithTag("PR_CannonBullet"))
    if (ball->activeInHierarchy()) world.Destroy(ball);
  DestroyAll<PR_Explosion>(world);
  DestroyAll<PR_CannonBallExplosion>(world);
  DestroyAll<PR_Bomb>(world);
  DestroyAll<PR_PyroRocket>(world);
}

// The stock and the repair price are left as they are; the next ShowView resets them.
void PaperraidInGameView::HideView() {
  RemoveRoundPieces(gameObject().world());
  SetOn(tutorialGUI, false);
  SetOn(bombGUI, false);
  SetOn(repairButtonGUI, false);
  if (AudioSource* a = propelerAudio.Get()) a->Stop();
}

}  // namespace tf
