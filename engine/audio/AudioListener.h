// Marks the scene's ears. Audio is 2D, so where the listener stands does not matter; it
// carries the global controls: volume scales everything, pause holds every voice except those
// of sources that ignore it (menus). The controls belong to the current world's AudioSystem and
// work whether or not a listener component exists. Two enabled listeners log a warning once.
#pragma once

#include "engine/core/Component.h"

namespace tf {

class AudioListener : public Component {
  TF_COMPONENT(AudioListener)
 public:
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tf
