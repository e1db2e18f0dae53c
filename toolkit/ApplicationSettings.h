// The user's stored sound, music and vibration switches (class-level, one set per run).
// The one-shot sounds, the mixer gate, the button hooks and the menu's sound button read them.
// Stored under "OptionsSound", "OptionsMusic", "OptionsVibration" (default 1); a switch is on
// exactly when its stored integer is 1 (so a stored 2 is off). Setting a switch writes the
// store at once; the shell's saves flush it.
#pragma once

namespace tf {

class ApplicationSettings {
 public:
  static constexpr const char* kSoundKey = "OptionsSound";
  static constexpr const char* kMusicKey = "OptionsMusic";
  static constexpr const char* kVibrationKey = "OptionsVibration";

  static bool IsSoundsEnabled();
  static void SetSoundsEnabled(bool enabled);
  static bool IsMusicEnabled();
  static void SetMusicEnabled(bool enabled);
  static bool IsVibrationEnabled();
  static void SetVibrationEnabled(bool enabled);

  // Reads the three switches once per run (the getters call it on first use).
  static void LoadSettings();
  static bool isSettingsLoaded();
  // Forgets the loaded values so the next read loads again (tests, a store swapped at launch).
  static void Unload();

 private:
  static inline bool isSettingsLoaded_ = false;
  static inline bool isSoundsEnabled_ = true;
  static inline bool isMusicEnabled_ = true;
  static inline bool isVibrationEnabled_ = true;
};

}  // namespace tf
