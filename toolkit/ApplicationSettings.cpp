/*
 * Keeps three on/off switches in static fields backed by PlayerPrefs. The first getter or setter
 * call runs LoadSettings, and later getters answer from memory. A setter updates the field and
 * then the store. Only the sound switch goes on to notify listeners, which are held in a list
 * keyed by id.
 */
#include "toolkit/ApplicationSettings.h"

#include "engine/store/PlayerPrefs.h"

namespace tf {

void ApplicationSettings::LoadSettings() {
  isSettingsLoaded_ = true;
  isSoundsEnabled_ = PlayerPrefs::GetInt(kSoundKey, 1) == 1;
  isMusicEnabled_ = PlayerPrefs::GetInt(kMusicKey, 1) == 1;
  isVibrationEnabled_ = PlayerPrefs::GetInt(kVibrationKey, 1) == 1;
}

bool ApplicationSettings::isSettingsLoaded() { return isSettingsLoaded_; }

// Clears only the cached switches: stored values and registered sound listeners stay. The true
// values set here are not seen through the getters, which load again first.
void ApplicationSettings::Unload() {
  isSettingsLoaded_ = false;
  isSoundsEnabled_ = true;
  isMusicEnabled_ = true;
  isVibrationEnabled_ = true;
}

bool ApplicationSettings::IsSoundsEnabled() {
  if (!isSettingsLoaded_) LoadSettings();
  return isSoundsEnabled_;
}

bool ApplicationSettings::IsMusicEnabled() {
  if (!isSettingsLoaded_) LoadSettings();
  return isMusicEnabled_;
}

bool ApplicationSettings::IsVibrationEnabled() {
  if (!isSettingsLoaded_) LoadSettings();
  return isVibrationEnabled_;
}

// Loading first keeps the other two switches from being reset by a later first read.
void ApplicationSettings::SetSoundsEnabled(bool enabled) {
  if (!isSettingsLoaded_) LoadSettings();
  isSoundsEnabled_ = enabled;
  PlayerPrefs::SetInt(kSoundKey, enabled ? 1 : 0);
  // A copy: a listener may remove itself while it is called.
  std::vector<Listener> listeners = soundListeners_;
  // Field and store already hold the new value here, so a listener that calls IsSoundsEnabled
  // reads it. One added during this loop is first called on the next change.
  for (const Listener& l : listeners) l.fn(enabled);
}

int ApplicationSettings::AddSoundListener(std::function<void(bool)> listener) {
  // Ids count up and are not reused, so removing an id twice cannot hit a newer listener.
  const int id = nextListenerId_++;
  soundListeners_.push_back({id, std::move(listener)});
  return id;
}

void ApplicationSettings::RemoveSoundListener(int id) {
  std::erase_if(soundListeners_, [id](const Listener& l) { return l.id == id; });
}

void ApplicationSettings::SetMusicEnabled(bool enabled) {
  if (!isSettingsLoaded_) LoadSettings();
  isMusicEnabled_ = enabled;
  PlayerPrefs::SetInt(kMusicKey, enabled ? 1 : 0);
}

void ApplicationSettings::SetVibrationEnabled(bool enabled) {
  if (!isSettingsLoaded_) LoadSettings();
  isVibrationEnabled_ = enabled;
  PlayerPrefs::SetInt(kVibrationKey, enabled ? 1 : 0);
}

}  // namespace tf
