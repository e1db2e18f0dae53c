// The common base of the two shared end screens (TwoPlayerEndGameGUI, OnePlayerEndGameGUI),
// owned and driven by SharedGUI: the replay, menu, shop and next-game buttons, the next-game
// suggestion with its badge, the shop badge and the counting of finished games. A game shows
// its end screen on entering EndGame; the screen's animator plays its intro, rests in "idle"
// (the buttons are live only there) and plays "Outro" after replay. The end animations call
// back through MainController (OnIntroComplete, OnOutroComplete).
// Rules beyond the plain flow:
// - Coming back from the game's shop (its previous state is Shop) counts nothing and keeps the
//   suggestion; every other showing counts the game once (GamesInformation::OnFinishGame).
// - When the next-game choice finds no game, the next-game button, its icon and its badge are
//   hidden and the button takes no tap.
// - The purse is stored by each screen after everything it pays (MainController::SaveData, no
//   flush), so the stored purse holds the level bonus too.
// - A tap hits a button whose object is active in the hierarchy and whose renderer bounds the
//   ray from the overlay camera through the pointer meets.
// - While the league reward popup is shown the badge numbers are not drawn either (the GUI pass
//   draws after the popup's canvas, so they would show on top of it).
// - The row of buttons shows what it holds centred, at the spacing the scene lays out: a game
//   without a shop, or a screen without a next game, leaves no gap in the row.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "shell/controller/MainController.h"
#include "shell/menu/GamesInformation.h"
#include "shell/views/GameBaseView.h"

#include <memory>
#include <optional>
#include <vector>

namespace tf {

class Animator;
class Camera;
class GameObject;
class LabelViewSkinned;
class MainController;
class Material;
class Renderer;
struct Ray;

class EndGameGUI : public Component {
 public:
  // Animator names the code relies on.
  static constexpr const char* kIdleState = "idle";
  static constexpr const char* kIntroTrigger = "Intro";
  static constexpr const char* kIdleTrigger = "Idle";
  static constexpr const char* kOutroTrigger = "Outro";
  static constexpr int kBadgeCap = 9;

  // --- scene data
  Ref<GameObject> endGame;  // the screen's root with its animator; shown = active
  Ref<Renderer> replayButton;
  Ref<Renderer> menuButton;
  Ref<Renderer> nextGameButton;
  Ref<Renderer> iconNextGame;
  Ref<Renderer> iconShop;
  Ref<GameObject> shopRoot;  // the shop button (its renderer is the tap area)
  Ref<GameObject> shopItemsAvailable;
  Ref<GameObject> nextGameNotificationRoot;
  Ref<LabelViewSkinned> nextGameNotificationLabel;
  Ref<LabelViewSkinned> shopItemsAvailableLabel;
  std::shared_ptr<Material> defaultShopMaterial;
  // --- set by the code
  Ref<GameBaseView> gameView;
  Ref<Animator> endGameAnimator;
  Ref<Camera> guiCamera;
  std::optional<int> numberOfShopItems;  // none: the game has no shop
  std::optional<GamesInformation::GameData> nextGameInformation;
  int nextGameNotificationCount = 0;

  // Keeps the overlay camera and the animator of endGame (SharedGUI, when it is created).
  void Init(Camera* overlayCamera);
  bool IsActive() const;
  // The badge numbers, from SharedGUI's GUI pass.
  void OnGUI() override;

  virtual void OnReplayClick();
  virtual void OnMenuClick();
  virtual void OnShopClick();
  virtual void OnNextGameClick();
  virtual void OnIntroComplete() {}
  virtual void OnOutroComplete();
  virtual void HideView();
  // The buttons, each frame while shown (SharedGUI).
  void Update() override;

  // Whether the last showing came back from the game's shop.
  bool IsComingBackFromShop() const { return comingBackFromShop; }
  // Whether the buttons take taps now (the animator rests in "idle").
  bool AreButtonsLive() const;

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<EndGameGUI>& t);

 protected:
  // The part of showing both screens share (run first by each screen's ShowView).
  void ShowCommon(GameBaseView& game, std::optional<int> shopItems, std::shared_ptr<Material> shopIcon);
  MainController* Controller() const;
  void SavePurse();
  // Whether the league reward popup is up (the screens then take no input).
  bool IsRewardPopupShown() const;

  bool comingBackFromShop = false;

 private:
  void ChooseNextGame(GameBaseView& game);
  // Places the shown buttons of the row side by side around the row's middle.
  void CentreButtonRow();
  bool Hit(const Renderer* button, const Ray& ray) const;

  std::vector<float> rowSlots_;  // the row's x places as the scene lays them out, left to right
};

}  // namespace tf
