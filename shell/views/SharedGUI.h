// The owner of the shared overlays every game uses: the two-player intro countdown, the winner
// cups, the two end screens, the score bar, the coin counter and the league reward popup, and
// the orthographic overlay camera they are drawn with. It drives them on its own frame and GUI
// passes, apart from the controller's; games show the overlays through their ShowView, the
// per-game state machine reaches the coin counter through CoinCounter, and MainController
// hides everything at launch and on every completed transition (HideAll) and forwards the end
// animations' callbacks (OnEndGameIntroComplete / OnEndGameOutroComplete).
// Rules: the camera's size is 1.3 in landscape and 1.9 in portrait, set every frame; its object
// is on while the intro, the cups or the two-player end screen is shown, else exactly while
// the one-player end screen is; missing overlays are skipped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Camera;
class GameCoinCounter;
class GoldCounterGUI;
class LeaguesInfoGUI;
class OnePlayerEndGameGUI;
class ScoreCounterGUI;
class TwoPlayerEndGameGUI;
class TwoPlayerIntroGUI;
class TwoPlayerWinnerGUI;

class SharedGUI : public Component {
  TF_COMPONENT(SharedGUI)

 public:
  static constexpr float kLandscapeCameraSize = 1.3f;
  static constexpr float kPortraitCameraSize = 1.9f;

  // --- scene data
  Ref<Camera> mainCamera;  // the overlay camera
  Ref<TwoPlayerIntroGUI> twoPlayerIntro;
  Ref<TwoPlayerWinnerGUI> twoPlayerWinner;
  Ref<TwoPlayerEndGameGUI> twoPlayerEndGame;
  Ref<OnePlayerEndGameGUI> onePlayerEndGame;
  Ref<ScoreCounterGUI> scoreCounter;
  Ref<GoldCounterGUI> goldCounter;
  Ref<LeaguesInfoGUI> leaguesInfo;

  // Hides the intro, the cups, both end screens, the score bar, the coin counter and the
  // reward popup, in that order.
  void HideAll();
  // The coin counter the per-game state machine tells about play: the one handed in with
  // SetCoinCounter (tests), else goldCounter.
  GameCoinCounter* CoinCounter() const;
  void SetCoinCounter(GameCoinCounter* counter) { coinCounterOverride_ = counter; }

  // The end animations' callbacks, for whichever end screen is shown (two-player first).
  void OnEndGameIntroComplete();
  void OnEndGameOutroComplete();
  // The reward popup's claim button (bound in the scene as "SharedGUI" "LeaguesInfoView_ClaimReward").
  void LeaguesInfoView_ClaimReward();

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  static void Fields(FieldTable<SharedGUI>& t);

 private:
  GameCoinCounter* coinCounterOverride_ = nullptr;
};

}  // namespace tf
