/*
 * Turns two stored values per tile, an index and a reveal time, into what a daily tile shows. The
 * MainController helpers read and write those slots in PlayerPrefs; the tile receives the elapsed
 * seconds and a window length from its caller and derives from them its open state, its countdown
 * and one entry of its list. Showing the view paints all of that, while the per-frame call
 * refreshes only the open state and the digits, so a reveal has to paint its new entry itself. The
 * tile runs no timer: a reveal only writes the slots, and opening follows from the next elapsed
 * time passed in.
 */
#include "shell/menu/MainMenuDailyGame.h"

#include "engine/core/GameObject.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

// ---------------------------------------------------------------- the controller's stored slots

namespace {

// Each tile has its own pair of keys, so a reveal on one leaves the other's index and time alone.
const char* IndexKey(bool twoPlayer) {
  return twoPlayer ? MainMenuDailyGame::kTwoPlayerIndexKey : MainMenuDailyGame::kOnePlayerIndexKey;
}

const char* TimeKey(bool twoPlayer) {
  return twoPlayer ? MainMenuDailyGame::kTwoPlayerTimeKey : MainMenuDailyGame::kOnePlayerTimeKey;
}

}  // namespace

int MainController::GetDailyGame(bool isTwoPlayerTile) { return PlayerPrefs::GetInt(IndexKey(isTwoPlayerTile), 0); }

// Stores the index as given, without a range check; the reduction into the list happens on
// reading.
void MainController::SetDailyGame(bool isTwoPlayerTile, int index) {
  PlayerPrefs::SetInt(IndexKey(isTwoPlayerTile), index);
}

void MainController::UpdateDailyGameSelectionTime(bool isTwoPlayerTile) {
  PlayerPrefs::SetString(TimeKey(isTwoPlayerTile), FormatCulture(WallClock::UtcNow()));
}

float MainController::GetTimeSinceDailyGameSelection(bool isTwoPlayerTile) {
  // A missing key yields the earliest date in the same text format, so a tile that was never
  // revealed takes the same parse path as a stored time.
  const std::string text = PlayerPrefs::GetString(TimeKey(isTwoPlayerTile), FormatCulture(DateTime::MinValue()));
  // Unreadable text counts as never revealed; a reveal "in the future" (the clock was set back)
  // counts as just now, so the tile stays open for a full window rather than forever.
  const DateTime revealed = ParseCulture(text, DateTimeKind::Utc).value_or(DateTime::MinValue());
  const int64_t seconds = WallClock::UtcNow().SecondsSince(revealed);
  // The seconds are whole, and a float holds whole numbers exactly up to 16777216, far beyond the
  // 43200 of twelve hours.
  return seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

// ---------------------------------------------------------------- the tile

void MainMenuDailyGame::Fields(FieldTable<MainMenuDailyGame>& t) {
  // Pairs the name of every state with its value so that dailyGames can be described by state
  // names. The loop relies on the states running from 0 to kStateCount - 1 without gaps.
  std::vector<std::pair<std::string, MainController::State>> states;
  for (int i = 0; i < MainController::kStateCount; ++i) {
    const auto s = static_cast<MainController::State>(i);
    states.emplace_back(MainController::StateName(s), s);
  }
  t.Add("dailyGameActiveRoot", &MainMenuDailyGame::dailyGameActiveRoot);
  t.Add("dailyGameHiddenRoot", &MainMenuDailyGame::dailyGameHiddenRoot);
  t.Add("dailyGameColor", &MainMenuDailyGame::dailyGameColor);
  t.Add("dailyGameIcon", &MainMenuDailyGame::dailyGameIcon);
  t.Add("dailyGameColors", &MainMenuDailyGame::dailyGameColors);
  t.Add("dailyGameIcons", &MainMenuDailyGame::dailyGameIcons);
  t.AddEnum("dailyGames", &MainMenuDailyGame::dailyGames, states);
  t.Add("dailyGameRevealFX", &MainMenuDailyGame::dailyGameRevealFX);
  t.Add("dailyGameTimeDigitsSeconds", &MainMenuDailyGame::dailyGameTimeDigitsSeconds);
  t.Add("dailyGameTimeDigitsMinutes", &MainMenuDailyGame::dailyGameTimeDigitsMinutes);
  t.Add("dailyGameTimeDigitsHours", &MainMenuDailyGame::dailyGameTimeDigitsHours);
}

TF_REGISTER_COMPONENT(MainMenuDailyGame);

int MainMenuDailyGame::WrapIndex(int index, int count) {
  if (count <= 0) return 0;
  // The remainder takes the sign of the index: with count 5, 7 gives 2, while -1 gives -1 and is
  // lifted to 4.
  const int r = index % count;
  return r < 0 ? r + count : r;
}

MainMenuDailyGame::Countdown MainMenuDailyGame::ComputeCountdown(float secondsSinceReveal, float window) {
  Countdown c;
  const float remaining = window - secondsSinceReveal;
  // Written as a negated comparison so that a NaN also ends here with all zeros instead of
  // reaching the integer casts.
  if (!(remaining > 0)) return c;
  // With a window of 43200 and 3725 seconds elapsed, 39475 remain: 10 hours, then 3475 / 60 gives
  // 57 minutes, then 55 seconds.
  c.hours = static_cast<int>(std::floor(remaining / 3600.0f));
  c.minutes = static_cast<int>(std::floor((remaining - 3600.0f * static_cast<float>(c.hours)) / 60.0f));
  c.seconds = static_cast<int>(
      std::floor(remaining - 3600.0f * static_cast<float>(c.hours) - 60.0f * static_cast<float>(c.minutes)));
  return c;
}

int MainMenuDailyGame::ReadIndex(bool isTwoPlayerTile) const {
  return WrapIndex(MainController::GetDailyGame(isTwoPlayerTile), static_cast<int>(dailyGames.size()));
}

std::optional<MainController::State> MainMenuDailyGame::GetCurrentGame(bool isTwoPlayerTile) const {
  // This test has to come first: ReadIndex answers 0 for an empty list, and entry 0 would not
  // exist.
  if (dailyGames.empty()) return std::nullopt;
  return dailyGames[static_cast<size_t>(ReadIndex(isTwoPlayerTile))];
}

// Answers from the scene object, not from the clock, so it reflects the last ApplyOpen. A missing
// root counts as closed.
bool MainMenuDailyGame::IsOpen() const {
  const GameObject* root = dailyGameActiveRoot.Get();
  return root && root->activeSelf();
}

bool MainMenuDailyGame::ApplyOpen(float secondsSinceReveal, float window) {
  // The comparison is strict: at exactly the window length the tile is closed, which is also when
  // the countdown has nothing left.
  const bool open = secondsSinceReveal < window;
  if (GameObject* root = dailyGameActiveRoot.Get()) root->SetActive(open);
  if (GameObject* root = dailyGameHiddenRoot.Get()) root->SetActive(!open);
  return open;
}

void MainMenuDailyGame::ShowCountdown(float secondsSinceReveal, float window) {
  // Once the window has passed the digits keep their last values rather than being redrawn.
  if (!(window - secondsSinceReveal > 0)) return;
  const Countdown c = ComputeCountdown(secondsSinceReveal, window);
  SharedFunctions::SplitDigit(c.hours, dailyGameTimeDigitsHours, true, false);
  SharedFunctions::SplitDigit(c.minutes, dailyGameTimeDigitsMinutes, true, false);
  SharedFunctions::SplitDigit(c.seconds, dailyGameTimeDigitsSeconds, true, false);
}

void MainMenuDailyGame::ShowEntry(int index) {
  // An empty list gives 0 here. The size checks below let the colour and icon lists be shorter
  // than the game list; an entry without a partner leaves the previous look in place.
  const size_t i = static_cast<size_t>(WrapIndex(index, static_cast<int>(dailyGames.size())));
  if (Renderer* tint = dailyGameColor.Get(); tint && i < dailyGameColors.size())
    if (std::shared_ptr<Material> m = tint->material()) m->SetColor(dailyGameColors[i]);
  if (Renderer* icon = dailyGameIcon.Get(); icon && i < dailyGameIcons.size())
    if (std::shared_ptr<Material> m = icon->material()) m->SetMainTexture(dailyGameIcons[i]);
}

void MainMenuDailyGame::OnShowView(int index, float secondsSinceReveal, float window) {
  if (!ApplyOpen(secondsSinceReveal, window)) return;
  ShowCountdown(secondsSinceReveal, window);
  ShowEntry(index);
}

void MainMenuDailyGame::OnUpdate(float secondsSinceReveal, float window) {
  if (ApplyOpen(secondsSinceReveal, window)) ShowCountdown(secondsSinceReveal, window);
}

void MainMenuDailyGame::OnRevealDailyGame(bool isTwoPlayerTile) {
  MainController::UpdateDailyGameSelectionTime(isTwoPlayerTile);
  // ReadIndex reduces a stale value before the step, which also keeps the addition from
  // overflowing: in a list of 7, a stored 9 reads as 2 and moves to 3, and 6 wraps to 0.
  const int index = WrapIndex(ReadIndex(isTwoPlayerTile) + 1, static_cast<int>(dailyGames.size()));
  MainController::SetDailyGame(isTwoPlayerTile, index);
  // Painted here because OnUpdate will open the tile without touching its colour or icon.
  ShowEntry(index);
  if (ParticleSystem* fx = dailyGameRevealFX.Get()) fx->Play();
}

}  // namespace tf
