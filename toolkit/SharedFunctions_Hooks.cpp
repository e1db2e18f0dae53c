/*
 * Gives scene buttons their handlers for click sounds, the sound switch and pausing, and keeps the
 * switch's icon current. The click handlers meet in PlaySound, which plays through SharedFunctions
 * and so obeys the switch. Pausing acts on the global time scale, with no state kept here.
 */
#include "toolkit/SharedFunctions_Hooks.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"
#include "toolkit/ApplicationSettings.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void SharedFunctions_Hooks::PlaySound(const std::string& clipName) {
  // An empty name means no sound, and returning first avoids the missing-source warning for it.
  if (clipName.empty()) return;
  auto* source = GetComponent<AudioSource>();
  if (!source) {
    LogWarning("No AudioSource Attached!");
    return;
  }
  SharedFunctions::PlayOneShot(*source, AudioSystem::Of(gameObject().world()).Clip(clipName), 1.0f);
}

// Whatever argument the button sends is ignored; the configured guiClickSound plays.
void SharedFunctions_Hooks::OnGUIClick(const std::string& /*eventName*/) { PlaySound(guiClickSound); }

void SharedFunctions_Hooks::OnSoundClick() {
  // Flipping before the click decides what is heard: switching on plays the click, switching off
  // is silent.
  ApplicationSettings::SetSoundsEnabled(!ApplicationSettings::IsSoundsEnabled());
  OnGUIClick();
}

void SharedFunctions_Hooks::OnPauseGame() {
  OnGUIClick();
  Time::SetTimeScale(0);
}

void SharedFunctions_Hooks::OnResumeGame() {
  OnGUIClick();
  // Resuming sets the scale to 1, whatever it was before the pause.
  Time::SetTimeScale(1);
}

void SharedFunctions_Hooks::Update() {
  // Read anew each frame, so the icon also follows changes made elsewhere. An unset image is
  // skipped.
  if (Image* image = soundImage.Get()) image->sprite = ApplicationSettings::IsSoundsEnabled() ? soundOn : soundOff;
}

void SharedFunctions_Hooks::Fields(FieldTable<SharedFunctions_Hooks>& t) {
  t.Add("guiClickSound", &SharedFunctions_Hooks::guiClickSound);
  t.Add("soundImage", &SharedFunctions_Hooks::soundImage);
  t.Add("soundOn", &SharedFunctions_Hooks::soundOn);
  t.Add("soundOff", &SharedFunctions_Hooks::soundOff);
}

TF_REGISTER_COMPONENT(SharedFunctions_Hooks);

namespace {
using Hooks = SharedFunctions_Hooks;
// Scene buttons find handlers by these strings, so renaming one breaks the scenes that bind it.
const bool kHandlersRegistered = [] {
  const char* name = "SharedFunctions_Hooks";
  UiMethods::Register<Hooks>(name, "OnSoundClick", [](Hooks& h, const UiArg&) { h.OnSoundClick(); });
  UiMethods::Register<Hooks>(name, "OnGUIClick", [](Hooks& h, const UiArg& a) { h.OnGUIClick(a.AsString()); });
  UiMethods::Register<Hooks>(name, "OnPauseGame", [](Hooks& h, const UiArg&) { h.OnPauseGame(); });
  UiMethods::Register<Hooks>(name, "OnResumeGame", [](Hooks& h, const UiArg&) { h.OnResumeGame(); });
  UiMethods::Register<Hooks>(name, "PlaySound", [](Hooks& h, const UiArg& a) { h.PlaySound(a.AsString()); });
  return true;
}();
}  // namespace

}  // namespace tf
