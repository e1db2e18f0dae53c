/*
 * Keeps the tutorial flag and the unlocked toys in one static record in front of PlayerPrefs. The
 * getters and setters load that record on first use, and the setters change both the record and
 * the stored value. The toy list must stay sorted, because lookups use binary search.
 */
#include "games/paperraid/PaperraidSettings.h"

#include "engine/store/PlayerPrefs.h"

#include <algorithm>

namespace tf {

namespace {

struct State {
  bool isSettingsLoaded = false;
  bool isTutorialEnabled = true;
  std::vector<std::string> unlockedToys;  // sorted
};

State& S() {
  static State s;
  return s;
}

std::string ToyKey(std::string_view name) { return "ToyUnlocked_" + std::string(name); }

void EnsureLoaded() {
  if (!S().isSettingsLoaded) PaperraidSettings::LoadSettings();
}

}  // namespace

void PaperraidSettings::LoadSettings() {
  State& s = S();
  s.isSettingsLoaded = true;
  // A missing entry means on; a stored value other than 1 means off.
  s.isTutorialEnabled = PlayerPrefs::GetInt("PR_TutorialEnabled", 1) == 1;
  s.unlockedToys.clear();
  for (std::string_view toy : kToyNames) {
    if (PlayerPrefs::GetInt(ToyKey(toy), 0) == 1) s.unlockedToys.emplace_back(toy);
  }
  // kToyNames is not in alphabetical order, so the list needs sorting before the first lookup.
  std::sort(s.unlockedToys.begin(), s.unlockedToys.end());
}

bool PaperraidSettings::IsTutorialEnabled() {
  EnsureLoaded();
  return S().isTutorialEnabled;
}

void PaperraidSettings::SetTutorialEnabled(bool enabled) {
  EnsureLoaded();
  S().isTutorialEnabled = enabled;
  PlayerPrefs::SetInt("PR_TutorialEnabled", enabled ? 1 : 0);
}

bool PaperraidSettings::IsToyUnlocked(std::string_view name) {
  EnsureLoaded();
  const auto& list = S().unlockedToys;
  return std::binary_search(list.begin(), list.end(), name, std::less<>());
}

void PaperraidSettings::SetToyUnlocked(std::string_view name, bool unlocked) {
  EnsureLoaded();
  auto& list = S().unlockedToys;
  // Points to the toy or to the place it would take: with Chest and Vault stored, Safebox gives
  // Vault and has is false.
  auto it = std::lower_bound(list.begin(), list.end(), name, std::less<>());
  const bool has = it != list.end() && *it == name;
  if (unlocked == has) return;
  PlayerPrefs::SetInt(ToyKey(name), unlocked ? 1 : 0);
  if (unlocked)
    list.emplace_back(name);
  else
    list.erase(it);
  // A new name was added at the end, so the order has to be restored.
  std::sort(list.begin(), list.end());
}

bool PaperraidSettings::IsSettingsLoaded() { return S().isSettingsLoaded; }

// Does not load by itself: the list is empty until a load has happened.
const std::vector<std::string>& PaperraidSettings::UnlockedToys() { return S().unlockedToys; }

// PlayerPrefs keeps its entries, so the next getter loads the stored values again.
void PaperraidSettings::ResetForTest() { S() = State{}; }

}  // namespace tf
