/*
 * Drives the end screen that the games share: it shows the screen for one game, picks a game to
 * suggest next, lays out the button row and turns taps into state changes. Init has to come before
 * the first showing, because it finds the animator whose idle state decides whether taps count.
 * ShowCommon then stores the game and its shop count, which Update and the badge drawing read on
 * later frames. Replay takes two steps: the click triggers the outro, and OnOutroComplete later
 * sends the game to Intro and hides the screen.
 */
#include "shell/views/EndGameGUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "shell/controller/MainController.h"
#include "shell/views/LabelViewSkinned.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/OverlayParts.h"
#include "shell/views/SharedGUI.h"

#include <algorithm>
#include <string>

namespace tf {

namespace {

void SetActive(const Ref<GameObject>& ref, bool active) {
  if (GameObject* o = ref.Get()) o->SetActive(active);
}

void SetRendererObjectActive(const Ref<Renderer>& ref, bool active) {
  if (Renderer* r = ref.Get()) r->gameObject().SetActive(active);
}

bool IsShownInHierarchy(const Ref<GameObject>& ref) {
  const GameObject* o = ref.Get();
  return o && o->activeInHierarchy();
}

}  // namespace

void EndGameGUI::Fields(FieldTable<EndGameGUI>& t) {
  t.Add("endGame", &EndGameGUI::endGame);
  t.Add("replayButton", &EndGameGUI::replayButton);
  t.Add("menuButton", &EndGameGUI::menuButton);
  t.Add("nextGameButton", &EndGameGUI::nextGameButton);
  t.Add("iconNextGame", &EndGameGUI::iconNextGame);
  t.Add("iconShop", &EndGameGUI::iconShop);
  t.Add("shopRoot", &EndGameGUI::shopRoot);
  t.Add("shopItemsAvailable", &EndGameGUI::shopItemsAvailable);
  t.Add("nextGameNotificationRoot", &EndGameGUI::nextGameNotificationRoot);
  t.Add("nextGameNotificationLabel", &EndGameGUI::nextGameNotificationLabel);
  t.Add("shopItemsAvailableLabel", &EndGameGUI::shopItemsAvailableLabel);
  t.Add("defaultShopMaterial", &EndGameGUI::defaultShopMaterial);
}

void EndGameGUI::Init(Camera* overlayCamera) {
  guiCamera = overlayCamera;
  GameObject* root = endGame.Get();
  endGameAnimator = root ? root->GetComponent<Animator>() : nullptr;
}

bool EndGameGUI::IsActive() const {
  const GameObject* root = endGame.Get();
  return root && root->activeSelf();
}

// Prefers the shown game's controller; with no game stored yet, or one without a controller, it
// falls back to overlay::FindController.
MainController* EndGameGUI::Controller() const {
  if (GameBaseView* game = gameView.Get())
    if (MainController* c = game->controller()) return c;
  return overlay::FindController(gameObject());
}

void EndGameGUI::SavePurse() {
  if (MainController* c = Controller()) c->SaveData();
}

bool EndGameGUI::IsRewardPopupShown() const {
  MainController* c = Controller();
  SharedGUI* gui = c ? c->sharedGUI.Get() : nullptr;
  LeaguesInfoGUI* popup = gui ? gui->leaguesInfo.Get() : nullptr;
  return popup && popup->IsActive();
}

// Without an animator this is false, so no tap is taken; Escape in Update still leads to the menu.
bool EndGameGUI::AreButtonsLive() const {
  const Animator* animator = endGameAnimator.Get();
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(kIdleState);
}

// ---------------------------------------------------------------- showing

void EndGameGUI::ShowCommon(GameBaseView& game, std::optional<int> shopItems, std::shared_ptr<Material> shopIcon) {
  gameView = &game;
  numberOfShopItems = shopItems;
  if (Renderer* icon = iconShop.Get()) {
    std::shared_ptr<Material> material = shopIcon ? std::move(shopIcon) : defaultShopMaterial;
    if (material) icon->SetSharedMaterial(material);
  }
  SetActive(endGame, true);

  // ChangeState records the previous state before it runs the game's enter hook, so this is
  // already Shop when the game shows the screen from that hook.
  comingBackFromShop = game.GetPreviousState() == GameBaseView::State::Shop;
  Animator* animator = endGameAnimator.Get();
  if (comingBackFromShop) {
    if (animator) animator->SetTrigger(kIdleTrigger);
    // The Intro trigger is not set on this path, so the follow-up to the intro is called directly.
    OnIntroComplete();
  } else {
    // The suggestion is asked for before OnFinishGame counts this game, so swapping the two could
    // change which game is offered.
    ChooseNextGame(game);
    if (animator) animator->SetTrigger(kIntroTrigger);
    if (MainController* c = Controller()) c->gamesInformation.OnFinishGame(game.GameName);
    SetActive(shopRoot, numberOfShopItems.has_value());
  }
  SetActive(shopItemsAvailable, numberOfShopItems.has_value() && *numberOfShopItems > 0);
  CentreButtonRow();
}

void EndGameGUI::CentreButtonRow() {
  GameObject* shop = shopRoot.Get();
  Transform* row = shop ? shop->transform().parent() : nullptr;
  if (!row) return;
  // A button's place in the row: its ancestor (or itself) directly below the row.
  auto slotOf = [row](const Renderer* button) -> Transform* {
    for (Transform* t = button ? &button->transform() : nullptr; t; t = t->parent())
      if (t->parent() == row) return t;
    return nullptr;
  };
  std::vector<Transform*> slots;
  // Hidden buttons are collected too, so the slots match the measured row whichever of them are
  // shown; buttons that share a slot count once.
  for (Transform* t : {slotOf(replayButton.Get()), slotOf(menuButton.Get()), &shop->transform(),
                       slotOf(nextGameButton.Get())})
    if (t && std::find(slots.begin(), slots.end(), t) == slots.end()) slots.push_back(t);
  // Measured on the first call only, before anything is moved; a later measurement would take the
  // shifted places for the scene's layout.
  if (rowSlots_.empty())
    for (Transform* t : slots) rowSlots_.push_back(t->localPosition().x);
  // A row that no longer matches the measured one, or has a single slot and so no spacing, stays
  // where it is.
  if (rowSlots_.size() != slots.size() || rowSlots_.size() < 2) return;
  const float spacing = rowSlots_[1] - rowSlots_[0];
  const float middle = (rowSlots_.front() + rowSlots_.back()) * 0.5f;
  std::vector<Transform*> shown;
  for (Transform* t : slots)
    if (t->gameObject().activeSelf()) shown.push_back(t);
  for (size_t i = 0; i < shown.size(); ++i) {
    Vector3 p = shown[i]->localPosition();
    // Slots at -3, -1, 1 and 3 give spacing 2 and middle 0; with three buttons shown they land at
    // -2, 0 and 2. With none shown the loop does not run, so size() - 1 is not taken of zero.
    p.x = middle + (static_cast<float>(i) - static_cast<float>(shown.size() - 1) * 0.5f) * spacing;
    shown[i]->SetLocalPosition(p);
  }
}

void EndGameGUI::ChooseNextGame(GameBaseView& game) {
  MainController* c = Controller();
  const GamesInformation::GameData* next = c ? c->SuggestNextGame(game.GameName) : nullptr;
  if (!next) {
    nextGameInformation.reset();
    nextGameNotificationCount = 0;
    SetRendererObjectActive(nextGameButton, false);
    SetRendererObjectActive(iconNextGame, false);
    SetActive(nextGameNotificationRoot, false);
    return;
  }
  nextGameInformation = *next;
  GameBaseView* nextView = c->GetGameView(next->nextGameState);
  nextGameNotificationCount = nextView ? nextView->GetNumberOfNotifications() : 0;
  SetRendererObjectActive(nextGameButton, true);
  SetRendererObjectActive(iconNextGame, true);
  if (Renderer* icon = iconNextGame.Get(); icon && next->nextGameTexture)
    if (std::shared_ptr<Material> material = icon->material()) material->SetMainTexture(next->nextGameTexture);
  SetActive(nextGameNotificationRoot, nextGameNotificationCount > 0);
}

void EndGameGUI::HideView() { SetActive(endGame, false); }

// ---------------------------------------------------------------- buttons

bool EndGameGUI::Hit(const Renderer* button, const Ray& ray) const {
  return button && button->gameObject().activeInHierarchy() && button->bounds().IntersectRay(ray);
}

void EndGameGUI::Update() {
  // Returning here also leaves Escape unread while the popup is up.
  if (IsRewardPopupShown()) return;
  const bool tapped = AreButtonsLive() && Input::GetMouseButtonDown(0);
  Ray ray;
  if (Camera* camera = guiCamera.Get(); tapped && camera) ray = camera->ScreenPointToRay(Input::mousePosition());
  // Without a camera the ray was never set, so aimed keeps it from being tested against the
  // buttons.
  const bool aimed = tapped && guiCamera.Get();

  if (aimed && Hit(replayButton.Get(), ray)) {
    OnReplayClick();
    return;
  }
  // Escape is not tied to the idle state, so it leaves for the menu even while the intro or outro
  // plays.
  if ((aimed && Hit(menuButton.Get(), ray)) || Input::TakeKeyDown(KeyCode::Escape)) {
    OnMenuClick();
    return;
  }
  // The optional is tested for presence, so a shop with 0 items can still be opened.
  if (aimed && numberOfShopItems && shopRoot.Get() && Hit(shopRoot->GetComponent<Renderer>(), ray)) {
    OnShopClick();
    return;
  }
  if (aimed && nextGameInformation && Hit(nextGameButton.Get(), ray)) OnNextGameClick();
}

void EndGameGUI::OnReplayClick() {
  overlay::PlayGuiClick(Controller());
  if (Animator* animator = endGameAnimator.Get()) animator->SetTrigger(kOutroTrigger);
}

void EndGameGUI::OnMenuClick() {
  MainController* c = Controller();
  overlay::PlayGuiClick(c);
  if (c) c->TransitionToState(MainController::State::MainMenu);
}

void EndGameGUI::OnShopClick() {
  overlay::PlayGuiClick(Controller());
  GameBaseView* game = gameView.Get();
  // Entering Shop makes it the previous state when the game next returns to EndGame, which is what
  // ShowCommon checks.
  if (game && game->GetState() != GameBaseView::State::Shop) game->EnterStateWithoutCounter(GameBaseView::State::Shop);
}

void EndGameGUI::OnNextGameClick() {
  MainController* c = Controller();
  overlay::PlayGuiClick(c);
  if (c && nextGameInformation) c->TransitionToState(nextGameInformation->nextGameState);
}

void EndGameGUI::OnOutroComplete() {
  // Goes past the coin counter; the hide runs even if the game is gone.
  if (GameBaseView* game = gameView.Get()) game->EnterStateWithoutCounter(GameBaseView::State::Intro);
  HideView();
}

// ---------------------------------------------------------------- badges

void EndGameGUI::OnGUI() {
  const Camera* camera = guiCamera.Get();
  // The reward popup covers the screen; numbers drawn after it would float on top of it.
  if (!camera || IsRewardPopupShown()) return;
  // Counts above the cap are drawn as the cap, so 14 shows as 9.
  if (numberOfShopItems && IsShownInHierarchy(shopItemsAvailable))
    if (LabelViewSkinned* label = shopItemsAvailableLabel.Get())
      label->OnGUI(*camera, std::to_string(std::min(kBadgeCap, *numberOfShopItems)));
  // Unlike the shop number, this one waits for the idle state, so it is not drawn during the intro
  // or outro.
  if (IsShownInHierarchy(nextGameNotificationRoot) && AreButtonsLive())
    if (LabelViewSkinned* label = nextGameNotificationLabel.Get())
      label->OnGUI(*camera, std::to_string(std::min(kBadgeCap, nextGameNotificationCount)));
}

}  // namespace tf
