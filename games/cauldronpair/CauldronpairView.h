// Cauldronpair, the path-drag game both sides play together on one portrait screen: two fingers
// (of one player or of two) drag the red and the blue eyeball from their cauldrons along a pair
// of paths (CP_Boiler), and when both reach their ends in the same frame the pair is complete:
// it pays score and coins scaled by a star multiplier and the next pair is laid. Pairs come
// from tiers of growing difficulty, three pairs a tier, the last tier going on for ever. The
// match runs against a clock that starts from the stored match time; when it reaches 0 the end
// screen comes. The view keeps the name "Potiondrag": its stored keys and counters use it.
// MainController shows, hides and drives it (its cauldronpairView field).
// Rules beyond the plain game:
// - The stored match time "CP_InitialMatchTime" is read within 20..90 s (CP_Rules.h), so a
//   stored value outside never makes a negative price or a moon of infinite speed.
// - A pair finished in the frame the clock reaches 0 is not scored.
// - The best score and "CP_MaxStarsEarned" are written at every EndGame entry.
// - The pairs are checked at Init: a pair whose path meshes do not load is left out of its
//   tier (logged with the tier and pair); Init throws, naming the field, when a boiler, the
//   background or every tier is missing, so the launch marks the game failed.
// - Shop: a second costs trunc(time) - 19 gold; a purchase that brings the time to 90 closes
//   the shop (the end screen then shows no shop entry). The back key closes it too.
// - A pair is turned half round (and moved 0.2 up the screen) only in InGame, with chance 0.5:
//   the first pair of a match and the tutorial's pairs keep their designed orientation.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/menu/MenuReads.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class CP_Boiler;
class CauldronpairEndGameView;
class CauldronpairTutorialView;
class Text;
class GameInGameBaseView;
class ParticleSystem;
class Renderer;

class CauldronpairView : public GameBaseView, public CauldronpairMenuReads {
  TF_COMPONENT(CauldronpairView)

 public:
  struct TierData {
    std::vector<Ref<GameObject>> paths;  // path-pair templates
    float tierBaseScore = 0;
    std::int32_t tierBaseCoins = 0;
    static void Fields(FieldTable<TierData>& t);
  };

  static constexpr const char* kInitialMatchTimeKey = "CP_InitialMatchTime";
  static constexpr const char* kMaxStarsEarnedKey = "CP_MaxStarsEarned";
  static constexpr const char* kLeaderboardID = "grp.Cauldronpair_Highscore_1";
  static inline const Color kIntroModelColor{185 / 255.0f, 204 / 255.0f, 223 / 255.0f, 1};
  static inline const Color kAmbientColor{0.2f, 0.2f, 0.2f, 1};

  CauldronpairView() : GameBaseView("Potiondrag", "CP") {}

  // --- scene data
  std::vector<TierData> tiers;
  Ref<GameObject> tutorialPath1;
  Ref<GameObject> tutorialPath2;
  Ref<CP_Boiler> redBoiler;
  Ref<CP_Boiler> blueBoiler;
  Ref<GameObject> background;  // the pairs are laid under its parent
  Ref<ParticleSystem> backgroundParticles;
  Ref<GameObject> moon;         // one clip over the match
  Ref<GameObject> hat;          // clips "idle", "score", "end"
  Ref<GameObject> hatLight;
  Ref<GameObject> timer;        // the tick clip
  std::vector<Ref<Renderer>> timerDigits;
  Ref<GameObject> inGameScore;  // clips "multiplierGet", "multiplierLoss", "score"
  std::vector<Ref<Renderer>> inGameScoreDigits;
  std::vector<Ref<Renderer>> multiplierDigits;
  Ref<Renderer> multiplierIcon;
  Ref<GameObject> levelTransitionFX;
  std::vector<Ref<ParticleSystem>> levelTransitionFXParticles;
  Ref<AudioSource> backgroundSoundSource;
  Ref<AudioSource> timerSoundSource;
  Ref<AudioSource> levelCompleteSoundSource;
  Ref<AudioSource> purchaseSound;
  Ref<AudioSource> notEnoughCoinsSound;
  Ref<GameInGameBaseView> gameInGameView;
  Ref<CauldronpairEndGameView> gameEndGameView;
  Ref<CauldronpairTutorialView> gameTutorialView;
  Ref<GameObject> shopGUI;
  Ref<Text> shopGUIBuySelectButtonLabel;
  std::vector<Ref<ParticleSystem>> shopGUIBuyParticles;

  // --- the match
  float leftTime = 0;
  float prievousLeftTime = 0;
  std::int32_t currentTier = 0;
  std::int32_t currentTierLevel = 0;
  float score = 0;
  std::int32_t coinsEarned = 0;
  std::int32_t coinsBefore = 0;
  std::int32_t starsEarned = 1;
  bool isStarLost = false;
  std::int32_t lastPathID = -1;
  Ref<GameObject> path;  // the laid pair

  void OnFailure();
  void OnLevelComplete();
  std::int32_t GetNewPathID() const;
  void InitializePaths(const GameObject& pairTemplate);
  void InstantiatePaths();
  void DestroyPaths();
  void UpdateTimer();
  void UpdateScoreCounter();
  void UpdateStars();
  void SortObjects();
  static float GetInitialMatchTime();
  static void SetInitialMatchTime(float seconds);
  // The time shop's buttons (through MainController's Cauldronpair_Shop_Buy / _Close).
  void OnShop_OnBuy();
  void OnShop_Close();
  void UpdateShop();
  // The shop badge: 1 while the purse's gold pays for the next second, else 0.
  int GetNumberOfNotifications() override;
  static int GetStoredMaxStars();

  // --- what the menu reads
  int GetMaxStarsEarned() override { return GetStoredMaxStars(); }
  AudioSource* GetLevelCompleteSoundSource() override;

  void OnEndGameOutroComplete() override;
  void OnEndGameIntroComplete() override;

  static CauldronpairView* Of(const MainController* controller);
  static void Fields(FieldTable<CauldronpairView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalOnGUI() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  bool BothFinished() const;
  void SetMusicVolume(float volume);
  float RewardFactor() const;
};

}  // namespace tf
