// The base of every screen (the main menu, each mini-game, the leagues panel): initialised once
// by MainController, then shown and hidden, and driven by the controller's per-frame passes.
// A view sits as a component on its root object in the "Main" scene but takes no engine frame
// passes or application events (TakesFramePasses is false): only the controller (or the scene
// driver that owns the view) calls Update, LateUpdate and OnGUI, which run the internal hooks.
// Rules:
// - Public operations are fixed; derived views override only the protected internal hooks and
//   the two end-screen callbacks.
// - A view whose launch failed (MarkFailed) is never shown and runs no hook again: Update,
//   LateUpdate and OnGUI do nothing, ShowView logs and refuses, and HideView only switches the
//   camera off (so it never draws over another screen) without calling internalHideView.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <string>

namespace tf {

class Camera;
class GameCenterWrapper;
class MainController;

class BaseView : public Component {
 public:
  // --- scene data
  Ref<Camera> mainCamera;                   // may be absent
  Color transitionEffectColor{1, 1, 1, 1};  // tint of the transition towards this view
  bool hideCamera = true;                   // whether HideView switches the camera off

  // Stores the controller and the best-score store, then internalInit.
  void Init(MainController* controller, GameCenterWrapper* bestScores);
  void ShowView();
  void HideView();
  // The controller's passes (these take the place of the engine's hooks of the same names).
  void Update() final;
  void LateUpdate() final;
  void OnGUI() final;
  bool IsEnabled() const { return isEnabled; }

  // End-screen animation callbacks (dispatched by MainController); default: nothing.
  virtual void OnEndGameOutroComplete() {}
  virtual void OnEndGameIntroComplete() {}

  // Marks a view whose data or initialisation failed at launch (see the top of this file).
  void MarkFailed(std::string reason);
  bool IsFailed() const { return failed; }
  const std::string& failureReason() const { return failure; }

  MainController* controller() const;
  GameCenterWrapper* bestScores() const;

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<BaseView>& t);

 protected:
  virtual void internalInit() {}
  virtual void internalShowView() {}
  virtual void internalHideView() {}
  virtual void internalUpdate() {}
  virtual void internalLateUpdate() {}
  virtual void internalOnGUI() {}

  // Plays the controller's button click.
  void PlayGUIClickSound();

  Ref<MainController> mainController;
  Ref<GameCenterWrapper> gameCenterWrapper;
  bool isEnabled = false;

 private:
  bool failed = false;
  std::string failure;
};

}  // namespace tf
