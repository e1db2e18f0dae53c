// The user's stored sound, music and vibration switches (class-level, one set per run).
// The one-shot sounds, the mixer gate, the button hooks and the menu's sound button read them.
// Stored under "OptionsSound", "OptionsMusic", "OptionsVibration" (default 1); a switch is on
// exactly when its stored integer is 1 (so a stored 2 is off). Setting a switch writes the
// store at once; the shell's saves flush it. Sound listeners (the mixer gate) hear every
// SetSoundsEnabled at once, so a change is heard in the same frame.
#pragma once

#include <functional>
#include <vector>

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
  // Called with the new sound switch on every SetSoundsEnabled; returns an id for removal.
  static int AddSoundListener(std::function<void(bool)> listener);
  static void RemoveSoundListener(int id);

  // Forgets the loaded values so the next read loads again (tests, a store swapped at launch).
  static void Unload();

 private:
  static inline bool isSettingsLoaded_ = false;
  static inline bool isSoundsEnabled_ = true;
  static inline bool isMusicEnabled_ = true;
  static inline bool isVibrationEnabled_ = true;
  struct Listener {
    int id;
    std::function<void(bool)> fn;
  };
  static inline std::vector<Listener> soundListeners_;
  static inline int nextListenerId_ = 1;
};

}  // namespace tf
