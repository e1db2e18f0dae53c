// Handlers that user-interface buttons bind to in the scenes (component name
// "SharedFunctions_Hooks"): the sound toggle, the click sound, pause and resume (global time
// scale 0 / 1) and a plain one-shot. Sounds play on the audio source of the same object
// through SharedFunctions::PlayOneShot, so they respect the sound switch; an object without an
// audio source logs "No AudioSource Attached!". Clips are named as in the clip library
// (assets/sounds); an empty name is skipped. Each frame, while soundImage is set, the image
// shows soundOn or soundOff for the switch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <string>

namespace tf {

class Image;
class Texture;

class SharedFunctions_Hooks : public Component {
  TF_COMPONENT(SharedFunctions_Hooks)

 public:
  std::string guiClickSound;
  Ref<Image> soundImage;
  std::shared_ptr<Texture> soundOn;
  std::shared_ptr<Texture> soundOff;

  // Flips the sound switch, then clicks (heard only when sound has just been turned on).
  void OnSoundClick();
  // The event name is ignored.
  void OnGUIClick(const std::string& eventName = {});
  void OnPauseGame();
  void OnResumeGame();
  void PlaySound(const std::string& clipName);

  void Update() override;

  static void Fields(FieldTable<SharedFunctions_Hooks>& t);
};

}  // namespace tf
