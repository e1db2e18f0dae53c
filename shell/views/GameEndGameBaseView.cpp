/*
 * Runs an end screen tied to one game view, whose main camera also draws the badge numbers.
 * ShowView chooses between a fresh end, which picks a suggestion, counts the game and triggers the
 * intro, and a return from the shop, which goes straight to idle. Update then takes a ray from its
 * caller and performs at most one button action per frame, calling the click hooks on the way;
 * replay ends in OnEndGameOutroComplete, which sends the game back to Intro. Init has to run
 * first, since ShowView and Update do nothing without a game view.
 */
#include "shell/views/GameEndGameBaseView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LabelViewSkinned.h"

#include <algorithm>
#include <string>

namespace tf {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

bool Hit(const Renderer* button, const Ray& ray) {
  return button && button->gameObject().activeInHierarchy() && button->bounds().IntersectRay(ray);
}

}  // namespace

void GameEndGameBaseView::Fields(FieldTable<GameEndGameBaseView>& t) {
  t.Base<GameStateBaseView>();
  t.Add("endGame", &GameEndGameBaseView::endGame);
  t.Add("replayButton", &GameEndGameBaseView::replayButton);
  t.Add("menuButton", &GameEndGameBaseView::menuButton);
  t.Add("nextGameButton", &GameEndGameBaseView::nextGameButton);
  t.Add("iconNextGame", &GameEndGameBaseView::iconNextGame);
  t.Add("shopRoot", &GameEndGameBaseView::shopRoot);
  t.Add("shopItemsAvailable", &GameEndGameBaseView::shopItemsAvailable);
  t.Add("nextGameNotificationRoot", &GameEndGameBaseView::nextGameNotificationRoot);
  t.Add("nextGameNotificationLabel", &GameEndGameBaseView::nextGameNotificationLabel);
  t.Add("shopItemsAvailableLabel", &GameEndGameBaseView::shopItemsAvailableLabel);
  t.Add("endGameAudioSource", &GameEndGameBaseView::endGameAudioSource);
  t.Add("hasShop", &GameEndGameBaseView::hasShop);
}

TF_REGISTER_COMPONENT(GameEndGameBaseView);

void GameEndGameBaseView::Init(GameBaseView* view) {
  GameStateBaseView::Init(view);
  // Without a root or animator the replay, shop and next-game buttons never react, because
  // IsButtonsInteractable stays false.
  GameObject* root = endGame.Get();
  endGameAnimator = root ? root->GetComponent<Animator>() : nullptr;
}

bool GameEndGameBaseView::IsShown() const {
  GameObject* root = endGame.Get();
  return root && root->activeSelf();
}

Camera* GameEndGameBaseView::GetGUICamera() {
  GameBaseView* view = gameBaseView.Get();
  return view ? view->mainCamera.Get() : nullptr;
}

bool GameEndGameBaseView::IsButtonsInteractable() {
  Animator* animator = endGameAnimator.Get();
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName("idle");
}

// The outro is triggered by Update after this hook, so an override need not start it.
void GameEndGameBaseView::OnReplayClick() { PlayGUIClickSound(); }

void GameEndGameBaseView::OnMenuClick() {
  PlayGUIClickSound();
  if (MainController* c = Controller()) c->TransitionToState(MainController::State::MainMenu);
}

void GameEndGameBaseView::OnNextGameClick() { PlayGUIClickSound(); }

// --- showing

void GameEndGameBaseView::ShowView() {
  GameBaseView* game = gameBaseView.Get();
  if (!game) return;
  MainController* c = Controller();
  SetShown(endGame, true);
  if (c) c->SaveData();
  Animator* animator = endGameAnimator.Get();
  const bool fromShop = game->GetPreviousState() == GameBaseView::State::Shop;

  if (fromShop) {
    if (animator) animator->SetTrigger("Idle");
    // The intro is not triggered on this path, so its completion step is called by hand.
    OnFadeInComplete();
    game->SaveData();
  } else {
    // Cleared first, so a suggestion from an earlier end does not survive when none is found now.
    nextGameInformation.reset();
    if (c)
      if (const GamesInformation::GameData* next = c->SuggestNextGame(game->GameName)) nextGameInformation = *next;
    if (animator) animator->SetTrigger("Intro");
    // Counted after the suggestion was chosen, the same order as in EndGameGUI::ShowCommon.
    if (c) c->gamesInformation.OnFinishGame(game->GameName);
    Renderer* icon = iconNextGame.Get();
    // The icon's own active flag is only read here, not set, so a scene can switch the next-game
    // icon off.
    if (icon && icon->gameObject().activeSelf() && nextGameInformation && nextGameInformation->nextGameTexture)
      if (std::shared_ptr<Material> material = icon->material()) material->SetMainTexture(nextGameInformation->nextGameTexture);
  }
  // Needs the suggestion settled above, since the badge count comes from the suggested game's
  // view.
  RefreshNextGameBadge();
  if (GameObject* shop = shopRoot.Get()) shop->SetActive(hasShop);
  SetShown(shopItemsAvailable, ShopBadgeShown());
  if (!fromShop)
    if (AudioSource* sound = endGameAudioSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
}

void GameEndGameBaseView::HideView() { SetShown(endGame, false); }

int GameEndGameBaseView::NextGameBadgeCount() const {
  MainController* c = Controller();
  if (!c || !nextGameInformation) return 0;
  GameBaseView* view = c->GetGameView(nextGameInformation->nextGameState);
  // A view that failed is not asked for its notifications and counts as 0.
  return view && !view->IsFailed() ? view->GetNumberOfNotifications() : 0;
}

void GameEndGameBaseView::RefreshNextGameBadge() {
  GameObject* root = nextGameNotificationRoot.Get();
  Renderer* icon = iconNextGame.Get();
  if (!root || !icon || !icon->gameObject().activeSelf() || !nextGameInformation) return;
  root->SetActive(NextGameBadgeCount() > 0);
}

// numberOfShopItems is tested for presence, not value; when it is set, OnGUI draws it instead of
// GetNumberOfShopItems.
bool GameEndGameBaseView::ShopBadgeShown() { return hasShop && (GetNumberOfShopItems() > 0 || numberOfShopItems); }

// --- each frame

void GameEndGameBaseView::Update(const Ray& cameraRay) {
  GameBaseView* game = gameBaseView.Get();
  if (!game) return;
  const bool live = IsButtonsInteractable();
  // Repeated each frame so the badge follows a count that changes while the screen is up.
  RefreshNextGameBadge();
  const bool tapped = Input::GetMouseButtonDown(0);

  if (tapped && live && Hit(replayButton.Get(), cameraRay)) {
    OnReplayClick();
    PlayGUIClickSound();
    if (Animator* animator = endGameAnimator.Get()) animator->SetTrigger("Outro");
    return;
  }
  // The menu does not wait for idle, unlike the other buttons, so the player can leave during the
  // intro.
  if ((tapped && Hit(menuButton.Get(), cameraRay)) || Input::TakeKeyDown(KeyCode::Escape)) {
    OnMenuClick();
    return;
  }
  GameObject* shop = shopRoot.Get();
  if (tapped && live && hasShop && shop && shop->activeSelf() && Hit(shop->GetComponent<Renderer>(), cameraRay)) {
    PlayGUIClickSound();
    // The hook runs while the game is still in its old state; the next line changes it.
    OnEnterShop();
    game->EnterStateWithoutCounter(GameBaseView::State::Shop);
    return;
  }
  if (tapped && live && nextGameInformation && Hit(nextGameButton.Get(), cameraRay)) {
    PlayGUIClickSound();
    OnNextGameClick();
    if (MainController* c = Controller()) c->TransitionToState(nextGameInformation->nextGameState);
  }
}

void GameEndGameBaseView::OnGUI() {
  if (!IsShown()) return;
  Camera* camera = GetGUICamera();
  if (!camera) return;
  if (ShopBadgeShown())
    if (LabelViewSkinned* label = shopItemsAvailableLabel.Get())
      label->OnGUI(*camera, std::to_string(std::min(kBadgeCap, numberOfShopItems.value_or(GetNumberOfShopItems()))));
  if (nextGameInformation && IsButtonsInteractable() && nextGameNotificationRoot.Get()) {
    // Counted again for drawing rather than kept from RefreshNextGameBadge, so the number is
    // current.
    const int count = NextGameBadgeCount();
    if (count > 0)
      if (LabelViewSkinned* label = nextGameNotificationLabel.Get())
        label->OnGUI(*camera, std::to_string(std::min(kBadgeCap, count)));
  }
}

// --- end-animation callbacks

void GameEndGameBaseView::OnEndGameIntroComplete() { OnFadeInComplete(); }

void GameEndGameBaseView::OnEndGameOutroComplete() {
  // The game enters Intro before the screen is hidden; the coin counter is not told.
  if (GameBaseView* game = gameBaseView.Get()) game->EnterStateWithoutCounter(GameBaseView::State::Intro);
  HideView();
}

}  // namespace tf
