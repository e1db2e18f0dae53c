// The shared end screen of a one-player game: the level result (complete or not, the percent
// reached, the level and the gold bonus), the gift to pick up on a completed level, and the
// common buttons of EndGameGUI; it pays the level bonus and opens the leagues panel. The game
// shows it on entering EndGame, after GameBaseView::OnLevelFinish; SharedGUI updates and draws
// it. The screen is modelled large and scaled down: 0.025 in portrait, 0.035 (and moved back
// 0.28) in landscape.
// Rules beyond the plain flow:
// - The level bonus is paid once per completed level, not again on the way back from the
//   shop: round(gold x 100 x reward factor) coins, halves to even; the bonus shown is
//   round(reward factor x gold). The purse is stored after the payment.
// - The percent shown is floor(completion x 100) of the completion capped to 0..1; a slack of
//   1e-4 absorbs float error (0.29 shows 29), so 0.999 still shows 99.
#pragma once

#include "shell/views/EndGameGUI.h"

#include <vector>

namespace tf {

class AudioSource;
class ParticleSystem;

class OnePlayerEndGameGUI : public EndGameGUI {
  TF_COMPONENT(OnePlayerEndGameGUI)

 public:
  static constexpr const char* kWinnerBool = "IsWinner";
  static constexpr const char* kIntroWinnerState = "IntroWinner";
  static constexpr const char* kIdleGiftState = "IdleGift";
  static constexpr const char* kPickupGiftState = "PickupGift";
  static constexpr const char* kLeaguesHiddenState = "BombRechargeHidden";
  static constexpr const char* kLeaguesIdleState = "Idle";
  static constexpr float kPortraitScale = 0.025f;
  static constexpr float kLandscapeScale = 0.035f;
  static constexpr float kLandscapeDepth = -0.28f;

  // --- scene data
  std::vector<Ref<GameObject>> distanceRecord;     // shown for a completed level
  std::vector<Ref<GameObject>> distanceNotRecord;  // shown otherwise
  std::vector<Ref<Renderer>> percentDigits;
  std::vector<Ref<Renderer>> levelsDigits;
  std::vector<Ref<Renderer>> coinBonusDigits9;   // one digit
  std::vector<Ref<Renderer>> coinBonusDigits99;  // two digits
  std::vector<Ref<GameObject>> levels;           // the level display without leagues panel
  Ref<GameObject> gift;
  Ref<AudioSource> giftIdleAudioSource;
  Ref<AudioSource> loserRollInAudioSource;
  Ref<AudioSource> takeGiftAudioSource;
  Ref<AudioSource> winnerRollInAudioSource;
  Ref<ParticleSystem> winnerFX;
  // --- set by ShowView
  bool isLeaguesEnabled = false;
  bool isLevelComplete = false;

  // completion: 1.0 = level complete; goldBonus in whole gold coins.
  void ShowView(GameBaseView& game, std::optional<int> shopItems, int levelBefore, int levelAfter, float completion,
                int goldBonus, bool leaguesEnabled, std::shared_ptr<Material> shopIcon);
  bool IsLevelComplete() const { return isLevelComplete; }

  void OnReplayClick() override;
  void OnMenuClick() override;
  void HideView() override;
  void Update() override;

  // Coins paid and gold shown for a bonus of `goldBonus` gold at the current reward factor.
  static int BonusCoins(int goldBonus);
  static int BonusShown(int goldBonus);
  static int PercentShown(float completion);

  static void Fields(FieldTable<OnePlayerEndGameGUI>& t);

 private:
  void ShowResult(int levelBefore, float completion, int bonusShown);
  void PlayLeaguesOutro();
};

}  // namespace tf
