// One daily-game tile of the main menu (the menu holds the two-player tile in multiDailyGame and
// the one-player tile in singleDailyGame): it opens one game of its list for twelve hours after
// a reveal; once they have passed the tile closes, and a tap on the closed tile reveals the next
// game of the list. The menu calls OnShowView when it is shown, OnUpdate each frame and
// OnRevealDailyGame on a tap on a closed tile; the stored slots are MainController's static
// daily-slot helpers (defined with this tile).
// Rules where stored values could be bad:
// - The stored index is reduced into the range of the list on every read (ReadIndex, and the
//   index OnShowView is given), so a negative, too large or stale index names an entry of the
//   list; an empty list has no current game.
// - A stored reveal time that does not parse reads as the earliest date (the tile is closed and
//   one tap reveals a game); a time in the future reads as now. The text is the UTC time in the
//   engine's culture format (FormatCulture / ParseCulture).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "shell/controller/MainController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class GameObject;
class ParticleSystem;
class Renderer;
class Texture;

class MainMenuDailyGame : public Component {
  TF_COMPONENT(MainMenuDailyGame)

 public:
  // Stored keys (two-player tile / one-player tile).
  static constexpr const char* kTwoPlayerIndexKey = "MainMenu_DailyGame";
  static constexpr const char* kOnePlayerIndexKey = "MainMenu_SingleDailyGame";
  static constexpr const char* kTwoPlayerTimeKey = "MainMenu_LastDailyGameTime";
  static constexpr const char* kOnePlayerTimeKey = "MainMenu_SingleLastDailyGameTime";

  // --- scene data
  Ref<GameObject> dailyGameActiveRoot;  // shown while open
  Ref<GameObject> dailyGameHiddenRoot;  // shown while closed
  Ref<Renderer> dailyGameColor;         // tinted with the current game's colour
  Ref<Renderer> dailyGameIcon;          // shows the current game's icon
  std::vector<Color> dailyGameColors;   // one per entry of dailyGames
  std::vector<std::shared_ptr<Texture>> dailyGameIcons;
  std::vector<MainController::State> dailyGames;  // reveal order
  Ref<ParticleSystem> dailyGameRevealFX;
  std::vector<Ref<Renderer>> dailyGameTimeDigitsSeconds;
  std::vector<Ref<Renderer>> dailyGameTimeDigitsMinutes;
  std::vector<Ref<Renderer>> dailyGameTimeDigitsHours;

  // Opens or closes the tile; when open, the countdown and the colour and icon of the entry.
  void OnShowView(int index, float secondsSinceReveal, float window);
  // Opens or closes the tile; when open, the countdown.
  void OnUpdate(float secondsSinceReveal, float window);
  // Stores now as the reveal time, moves the stored index on by one (wrapping), shows the new
  // entry and plays the reveal effect. The tile opens when the next OnUpdate sees the time.
  void OnRevealDailyGame(bool isTwoPlayerTile);

  // The stored index of that tile reduced into this tile's list (0 for an empty list).
  int ReadIndex(bool isTwoPlayerTile) const;
  // The game the tile holds now; none for an empty list.
  std::optional<MainController::State> GetCurrentGame(bool isTwoPlayerTile) const;
  // Whether the tile is open (its active root is shown).
  bool IsOpen() const;

  // Index reduced into [0, count); 0 when count <= 0.
  static int WrapIndex(int index, int count);
  // Hours, minutes and seconds left in the window (all 0 once it has passed).
  struct Countdown {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
  };
  static Countdown ComputeCountdown(float secondsSinceReveal, float window);

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<MainMenuDailyGame>& t);

 private:
  // Open or closed; returns whether open.
  bool ApplyOpen(float secondsSinceReveal, float window);
  void ShowCountdown(float secondsSinceReveal, float window);
  void ShowEntry(int index);
};

}  // namespace tf
