// The leagues panel of the one-player end screens: a game's level (1 to 100) shown as a league
// (every 20 levels) and a rank within it, counted one step at a time from the level before to
// the level after, with sounds; it records each league reached and shows a gift box while
// league rewards wait. MainController initialises and hides it at launch and runs its update
// pass while its panel is up; the one-player end screen shows it; Henrun's skin shop reads
// its league names and pictures.
// Rules beyond the plain algorithm:
// - Stored counts are read clamped (a damaged or hand-edited store cannot pay twice):
//   -1 <= rewards earned <= kMaxLeagueReward (5, the league of level 100), and
//   0 <= rewards taken <= max(earned, 0). Writes store the clamped value, unflushed.
// - GetLeague never leaves 0 .. (number of league names - 1); with no names it is 0. Drawing
//   skips a missing sprite or name instead of failing.
// - The reward popup is SharedGUI's leaguesInfo; the panel takes it once at Init unless
//   infoGUI is set, and without a SharedGUI finds the scene's LeaguesInfoGUI (inactive too).
// - Show without a game view logs and shows nothing; Update without one moves nothing.
#pragma once

#include "engine/core/Ref.h"
#include "shell/views/BaseView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AudioSource;
class GameBaseView;
class GameObject;
class Image;
class LeaguesInfoGUI;
class Text;
class Texture;

class LeaguesView : public BaseView {
  TF_COMPONENT(LeaguesView)

 public:
  static constexpr int kLevelsPerLeague = 20;
  static constexpr int kRankSlots = 20;
  static constexpr int kMaxLeagueReward = 5;  // floor(100 / 20)
  static constexpr float kStepSeconds = 0.2f;
  static constexpr const char* kTutorialKey = "Leagues_Tutorial";
  static constexpr const char* kEffectState = "BombRechargePlay";

  // --- scene data
  Ref<GameObject> leaguesGUI;  // the panel, with an animator; shown means active
  Ref<GameObject> ranksRoot;   // holds "Rank1Empty" .. "Rank20Empty"
  Ref<Text> leagueName;
  Ref<Image> leagueImage;
  Ref<Animator> gainLeagueFX;
  Ref<GameObject> giftBox;
  Ref<Animator> giftBoxFX;
  std::vector<std::shared_ptr<Texture>> leaguesSprites;
  std::vector<std::shared_ptr<Texture>> leaguesTextures;
  std::vector<std::string> leaguesNames;
  // --- set by Init: the first child of each rank slot
  std::vector<Ref<GameObject>> ranks;
  // --- scene data
  Ref<AudioSource> gainLeagueAudioSource;  // also the claim sound of the reward popup
  Ref<AudioSource> lossLeagueAudioSource;
  Ref<AudioSource> gainRankSoundSource;
  Ref<AudioSource> lossRankSoundSource;
  // --- run time
  std::int32_t levelToDisplay = 0;
  float timeToNextLevel = 0;
  std::int32_t targetLevel = 0;
  bool showInfoTutorial = false;
  Ref<GameBaseView> gameView;
  Ref<LeaguesInfoGUI> infoGUI;

  void Show(GameBaseView* game, int levelBefore, int levelAfter);
  void Hide();
  // Whether leaguesGUI is up.
  bool IsActive() const;
  // The panel is hidden or the shown level has reached the target (the coin counter waits).
  bool IsComplete() const;
  void OnGiftBox();

  int GetLeague(int level) const;
  int GetRanks(int level) const;

  static int GetRewardTaken(const std::string& shortGameName);
  static void SetRewardTaken(const std::string& shortGameName, int value);
  static int GetRewardEarned(const std::string& shortGameName);
  static void SetRewardEarned(const std::string& shortGameName, int value);
  static bool IsInfoTutorialEnabled();
  static void DisableInfoTutorial();
  // Coins before the reward factor: 0, 1000, 2500, 5000, 10000, then 25000 (also negatives).
  static int CoinsForLeague(int league);

  // The panel's animator (on leaguesGUI), or null.
  Animator* PanelAnimator() const;
  LeaguesInfoGUI* InfoGUI() const;

  static void Fields(FieldTable<LeaguesView>& t);

 protected:
  void internalInit() override;
  void internalUpdate() override;

 private:
  void DrawLevel(int level);
  static void PlaySound(const Ref<AudioSource>& source);
  static void PlayEffect(const Ref<Animator>& effect);
};

}  // namespace tf
