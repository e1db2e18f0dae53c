// Paperraid's small class-wide store: the tutorial flag ("PR_TutorialEnabled", 1 = on, the
// default) and the toys bought in the toy shop ("ToyUnlocked_" + name, 1 = unlocked). Loaded by
// the first call that needs it; the setters write only when the state changes. Only the sixteen
// toys of kToyNames are read back at launch: a toy of another name is unlocked for the run only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class PaperraidSettings {
 public:
  static constexpr std::array<std::string_view, 16> kToyNames = {
      "Mushroom", "Pumpkin",     "Strawberry", "CactusBandit", "ChiliHouse", "PiggyBank",
      "Safebox",  "Chest",       "Vault",      "MoneyBank",    "CoinDoubler", "PyroCart",
      "PyroKiosk", "PyroShop",   "PyroWorkshop", "PyroFactory"};

  static bool IsTutorialEnabled();
  static void SetTutorialEnabled(bool enabled);
  static bool IsToyUnlocked(std::string_view name);
  static void SetToyUnlocked(std::string_view name, bool unlocked);
  static void LoadSettings();

  static bool IsSettingsLoaded();
  static const std::vector<std::string>& UnlockedToys();
  // Test support: back to the launch state (not loaded, tutorial on, nothing unlocked).
  static void ResetForTest();
};

}  // namespace tf
