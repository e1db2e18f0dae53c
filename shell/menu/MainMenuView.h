// The view of the top-level state MainMenu: the coin purse, two pages of game tiles (two-player
// and one-player) with a daily-game tile each, the games' status and badge displays, the
// gold-rush button and its popups, the sound switch and the page captions. MainController
// initialises, shows, hides and drives it; the end screens read isTwoPlayer to pick the list
// of the next-game choice.
// The menu root's clip animation is the page state machine: "rollin" -> "idle" (two-player
// page) and "rollinOnePlayer" -> "OnePlayerIdle" (one-player page) on entry, "idle" ->
// "SwitchToOnePlayer" -> "OnePlayerIdle" and back through "SwitchToTwoPlayer". Tile taps count
// only while a resting clip ("idle", "OnePlayerIdle") plays.
// Rules beyond the plain algorithm:
// - The entry and switch clips must hold their end (clamp-forever): a clip chains on when it
//   still plays with normalized time >= 1.
// - A tap hits a collider or renderer whose object is active in the hierarchy and whose world
//   bounds the ray from the menu camera through the pointer meets; inactive tap areas (the
//   page switch before it is revealed) are never hit.
// - A game counts as built when MainController::IsPlayable says so (its own view, not the
//   stand-in PendingGameView, that did not fail at launch; the robot duel: when its scene file
//   exists). The tile of a game not built does nothing when tapped (no click, no transition),
//   and its badge and status displays stay hidden; the displays that need a game's own view
//   (the egg, the colony, Cauldronpair's stars and reveal sound, Bubbleburst's colours,
//   Paperraid's toy shop) stay hidden until that game's view implements its interface of
//   shell/menu/MenuReads.h.
// - The daily tiles use the 12-hour window (kDailyGameWindowSeconds); the one-player tile's
//   icon colour is the entry of singleDailyGameIconColors at its stored index (reduced into the
//   list), none when the list is empty.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "shell/controller/MainController.h"
#include "shell/views/BaseView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class Animation;
class Collider;
class GameBaseView;
class GameObject;
class MainMenuDailyGame;
class LabelViewSkinned;
class ParticleSystem;
class Renderer;
class Text;
class Texture;

class MainMenuView : public BaseView {
  TF_COMPONENT(MainMenuView)

 public:
  using MenuState = MainController::State;

  // Clip names of the page state machine.
  static constexpr const char* kRollIn = "rollin";
  static constexpr const char* kIdle = "idle";
  static constexpr const char* kRollInOnePlayer = "rollinOnePlayer";
  static constexpr const char* kOnePlayerIdle = "OnePlayerIdle";
  static constexpr const char* kSwitchToOnePlayer = "SwitchToOnePlayer";
  static constexpr const char* kSwitchToTwoPlayer = "SwitchToTwoPlayer";
  static constexpr float kDailyGameWindowSeconds = 43200.0f;
  static constexpr const char* kOnePlayerCaption = "1 Player Games";
  static constexpr const char* kTwoPlayerCaption = "2 Player Games";

  // --- root and pages
  Ref<GameObject> mainMenu;  // holds the clip animation with the six clips
  bool isTwoPlayer = true;
  bool isGameModeSwitchEnabled = false;

  // --- page switch
  std::vector<Ref<GameObject>> gameModeSwitch;
  Ref<GameObject> gameModeCollider;  // its child colliders are the switch
  Ref<ParticleSystem> onePlayerGamesRevealFX;

  // --- tap areas (the daily collider serves both pages' daily tiles)
  Ref<Collider> dailyGameCollider;
  Ref<Collider> hopchordsCollider;
  Ref<Collider> goalbrawlCollider;
  Ref<Collider> duoblasterCollider;
  Ref<Collider> webcrawlCollider;
  Ref<Collider> spearkeepCollider;
  Ref<Collider> gearduelCollider;
  Ref<Collider> tilehopCollider;
  Ref<Collider> paperraidCollider;
  Ref<Collider> quicksumCollider;
  Ref<Collider> droidcolonyCollider;
  Ref<Collider> tombpathCollider;
  Ref<Collider> hatchlingCollider;

  // --- daily tiles and the one-player tile's level and badge display
  Ref<MainMenuDailyGame> multiDailyGame;
  Ref<MainMenuDailyGame> singleDailyGame;
  std::vector<Color> singleDailyGameIconColors;
  Ref<GameObject> singleDailyGameHighscoreRoot;
  Ref<Renderer> singleDailyGameProgressBar;
  Ref<Renderer> singleDailyGameCup;
  Ref<GameObject> singleDailyGameNotificationRoot;
  std::vector<Ref<Renderer>> singleDailyGameNotificationDigits;

  // --- purse
  std::vector<Ref<Renderer>> goldDigits;
  Ref<Renderer> goldProgressBar;

  // --- sound switch
  Ref<Renderer> soundButton;
  std::shared_ptr<Texture> soundOnTexture;
  std::shared_ptr<Texture> soundOffTexture;

  // --- logos of the five games the player discovers
  std::shared_ptr<Texture> unknownGameTexture;
  Ref<Renderer> tombpathLogo;
  std::shared_ptr<Texture> tombpathLogoTexture;
  Ref<Renderer> hatchlingLogo;
  std::shared_ptr<Texture> hatchlingLogoTexture;
  Ref<Renderer> tilehopLogo;
  std::shared_ptr<Texture> tilehopLogoTexture;
  Ref<Renderer> quicksumLogo;
  std::shared_ptr<Texture> quicksumLogoTexture;
  Ref<Renderer> droidcolonyLogo;
  std::shared_ptr<Texture> droidcolonyLogoTexture;

  // --- game status: level displays
  Ref<GameObject> tombpathHighscoreRoot;
  Ref<GameObject> tilehopHighscoreRoot;
  Ref<GameObject> paperraidHighscoreRoot;
  Ref<GameObject> quicksumHighscoreRoot;
  Ref<GameObject> duoblasterHighscoreRoot;
  std::vector<Ref<Renderer>> tombpathLevelDigits;
  Ref<Renderer> tombpathProgressBar;
  Ref<Renderer> tilehopCup;
  Ref<Renderer> tilehopProgressBar;
  Ref<Renderer> paperraidCup;
  Ref<Renderer> paperraidProgressBar;
  Ref<Renderer> quicksumCup;
  Ref<Renderer> quicksumProgressBar;
  Ref<Renderer> duoblasterCup;
  Ref<Renderer> duoblasterProgressBar;

  // --- game status: badges
  Ref<GameObject> paperraidNotificationRoot;
  std::vector<Ref<Renderer>> paperraidNotificationDigits;
  Ref<GameObject> quicksumNotificationRoot;
  std::vector<Ref<Renderer>> quicksumNotificationDigits;
  Ref<GameObject> droidcolonyNotificationRoot;
  std::vector<Ref<Renderer>> droidcolonyNotificationDigits;
  Ref<GameObject> tilehopNotificationRoot;
  std::vector<Ref<Renderer>> tilehopNotificationDigits;
  Ref<GameObject> duoblasterNotificationRoot;
  std::vector<Ref<Renderer>> duoblasterNotificationDigits;
  Ref<GameObject> webcrawlNotificationRoot;
  std::vector<Ref<Renderer>> webcrawlNotificationDigits;
  Ref<GameObject> hopchordsNotificationRoot;
  std::vector<Ref<Renderer>> hopchordsNotificationDigits;

  // --- game status: Cauldronpair, Bubbleburst, the egg and the colony
  std::vector<Ref<GameObject>> cauldronpairStars;
  std::vector<Ref<Renderer>> bubbleburstColors;
  Ref<GameObject> bubbleburstBlob;
  Ref<GameObject> hatchlingTimer;
  std::vector<Ref<Renderer>> hatchlingTimerDigits;
  Ref<Renderer> hatchlingProgressBar;
  Ref<GameObject> hatchlingFrozenNotification;
  Ref<GameObject> hatchlingCalendarIcon;
  Ref<GameObject> hatchlingCoinsIcon;
  std::vector<Ref<Renderer>> droidcolonyChangeColorObjects;
  std::vector<Ref<GameObject>> droidcolonyOutOfEnergyObjects;
  Ref<GameObject> droidcolonyCollectiblesRoot;
  std::vector<Ref<Renderer>> droidcolonyCollectiblesDigits;

  // --- gold rush
  Ref<Renderer> goldRushButton;
  Ref<Renderer> goldRushIcon;
  std::vector<Ref<GameObject>> goldRushCoins;
  Ref<ParticleSystem> goldRushCoinsFX;
  Ref<GameObject> popupGoldRushGO;
  Ref<GameObject> popupNotGoldRushGO;
  Ref<Text> popupGoldRushTitle;
  std::shared_ptr<Texture> goldRushActiveTexture;
  std::shared_ptr<Texture> goldRushInactiveTexture;
  std::shared_ptr<Texture> saturdayRushActiveTexture;
  std::shared_ptr<Texture> saturdayRushInactiveTexture;
  std::shared_ptr<Texture> valentinesRushTexture;
  std::shared_ptr<Texture> christmasRushTexture;
  std::shared_ptr<Texture> halloweenRushTexture;
  std::shared_ptr<Texture> newYearRushTexture;

  // --- other
  Ref<GameObject> directionalLight;
  Ref<LabelViewSkinned> subtitleOne;
  Ref<LabelViewSkinned> subtitleTwo;

  // --- operations
  bool IsTwoPlayerSection() const { return isTwoPlayer; }
  // At least one of the nine two-player and two-finger tutorials has been completed.
  static bool IsGameModeSwitchEnabled();
  // The gold-rush popup's title for today (local date); empty on a day without gold rush.
  static std::string GoldRushTitle();

  // Reveal flags of the five games the player discovers, as last computed on show.
  bool IsTombpathRevealed() const { return tombpathRevealed; }
  bool IsHatchlingRevealed() const { return hatchlingRevealed; }
  bool IsTilehopRevealed() const { return tilehopRevealed; }
  bool IsQuicksumRevealed() const { return quicksumRevealed; }
  bool IsDroidcolonyRevealed() const { return droidcolonyRevealed; }

  static void Fields(FieldTable<MainMenuView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalOnGUI() override;

 private:
  // What the menu reads from the egg and the colony; none until those games are built.
  struct EggStatus {
    float age = 0;
    float heatDuration = 0;
    int currentDay = 0;
    float dayProgress = 0;
    bool hatched = false;
    int coinsAccumulated = 0;
  };
  struct ColonyStatus {
    int collectibleCoins = 0;
    float availableEnergy = 0;
  };
  std::optional<EggStatus> ReadEgg() const;
  std::optional<ColonyStatus> ReadColony() const;
  // Paperraid's toy-shop badge count; none until its toy shop is built.
  std::optional<int> ReadToyShopBadge() const;
  // Cauldronpair's best stars; none while its view is not built or failed at launch.
  std::optional<int> ReadCauldronpairStars() const;
  // Bubbleburst's colour table and which colours are unlocked; none until it is built.
  struct BlobColors {
    std::vector<Color> colors;
    std::vector<bool> unlocked;
  };
  std::optional<BlobColors> ReadBubbleburstColors() const;

  Animation* MenuAnimation() const;
  bool IsPlaying(const char* clip) const;
  void PlayFromStart(const char* clip);
  // The view of a built game (see the top of this file), else null.
  GameBaseView* BuiltGame(MenuState s) const;
  // A built game's view as one of the interfaces of MenuReads.h, else null.
  template <typename Reads>
  Reads* ReadsOf(MenuState s) const;
  bool IsBuilt(MenuState s) const;
  int LevelOf(MenuState s) const;

  void ComputeRevealFlags();
  void ShowPurse();
  void ShowCauldronpairStars();
  void ShowEgg();
  void ShowLevels();
  // A league cup and rank bar for a level, from the leagues panel.
  void ShowLeague(int level, Renderer* cup, Renderer* bar) const;
  void ShowBadges();
  void ShowLogos();
  void ShowColony();
  void ShowGoldRushButton();
  void ShowGameModeSwitch();
  void ShowDailyTiles();
  void UpdateOnePlayerDailyDisplay();
  void TintOnePlayerDailyIcon();
  void ApplySoundTexture();

  bool Hit(const Collider* collider, const Ray& ray) const;
  bool Hit(const Renderer* renderer, const Ray& ray) const;
  // Click and transition when the game is built; true when the collider was hit.
  bool TapGame(const Collider* collider, MenuState target, const Ray& ray);
  // The taps of each page; true when a tap ended the frame.
  bool TapTwoPlayerPage(const Ray& ray);
  bool TapOnePlayerPage(const Ray& ray);
  bool TapPageSwitch(const Ray& ray, const char* clip, bool toTwoPlayer);
  void TapSoundOrGoldRush(const Ray& ray);
  // The daily collider's taps on a page; true when the collider was hit (the frame ends).
  bool TapDailyGame(const Ray& ray, bool twoPlayerTile);
  void PlayDailyRevealSound();
  bool IsPopupShown() const;

  bool tombpathRevealed = false;
  bool hatchlingRevealed = false;
  bool tilehopRevealed = false;
  bool quicksumRevealed = false;
  bool droidcolonyRevealed = false;
};

}  // namespace tf
