// A game's own end view with the buttons of the shared end screens (replay, menu, shop, next
// game), the next-game suggestion with its badge and the shop badge; Cauldronpair's end screen
// derives from it. The game calls ShowView on entering EndGame (and on coming back from its
// shop), Update each frame with the ray its camera casts through the pointer, OnGUI from its
// GUI pass, and forwards its end-animation callbacks to OnEndGameIntroComplete and
// OnEndGameOutroComplete.
// Rules beyond the plain flow:
// - One tap acts on one button: replay, then menu, then shop, then next game; the first hit
//   wins. Replay, shop and next game wait for IsButtonsInteractable (the end animator in
//   "idle"); the menu button and the back key work in any animator state.
// - When the next-game choice finds no game, there is no suggestion: no badge, and the
//   next-game button takes no tap.
// - A button is hit when its object is active in the hierarchy and the ray meets its
//   renderer's bounds. The badges are drawn only while endGame is shown.
#pragma once

#include "shell/controller/MainController.h"  // completes GamesInformation::GameData
#include "shell/views/GameStateBaseView.h"

#include <optional>

namespace tf {

class Animator;
class AudioSource;
class Camera;
class GameObject;
class LabelViewSkinned;
class Renderer;
struct Ray;

class GameEndGameBaseView : public GameStateBaseView {
  TF_COMPONENT(GameEndGameBaseView)

 public:
  static constexpr int kBadgeCap = 9;

  // --- scene data
  Ref<GameObject> endGame;  // shown = active; carries the end animator
  Ref<Animator> endGameAnimator;  // set by Init from endGame
  Ref<Renderer> replayButton;
  Ref<Renderer> menuButton;
  Ref<Renderer> nextGameButton;
  Ref<Renderer> iconNextGame;
  Ref<GameObject> shopRoot;  // may be absent; its renderer is the tap area
  Ref<GameObject> shopItemsAvailable;
  Ref<GameObject> nextGameNotificationRoot;  // may be absent
  Ref<LabelViewSkinned> nextGameNotificationLabel;
  Ref<LabelViewSkinned> shopItemsAvailableLabel;
  Ref<AudioSource> endGameAudioSource;  // may be absent
  bool hasShop = false;
  // --- run time
  std::optional<GamesInformation::GameData> nextGameInformation;
  std::optional<int> numberOfShopItems;

  // Keeps the game view and the animator of endGame.
  void Init(GameBaseView* view) override;
  virtual void ShowView();
  virtual void HideView();
  using Component::Update;
  virtual void Update(const Ray& cameraRay);
  void OnGUI() override;
  void OnEndGameIntroComplete();
  void OnEndGameOutroComplete();

  virtual Camera* GetGUICamera();
  virtual bool IsButtonsInteractable();
  virtual bool IsLevelComplete() { return true; }
  virtual void OnReplayClick();
  virtual void OnMenuClick();
  virtual void OnFadeInComplete() {}
  virtual int GetNumberOfShopItems() { return 0; }
  virtual void OnEnterShop() {}
  virtual void OnNextGameClick();

  bool IsShown() const;

  static void Fields(FieldTable<GameEndGameBaseView>& t);

 private:
  // The suggested game's badge count (0 without a suggestion or a built view).
  int NextGameBadgeCount() const;
  void RefreshNextGameBadge();
  bool ShopBadgeShown();
};

}  // namespace tf
