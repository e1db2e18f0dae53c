// Scene-file fields of the audio components. A clip is named as in the world's clip library.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

// Each property reads through a getter and writes through a setter, so values from a scene file
// take the same path as values set by game code. The key strings are the file format: after a
// rename, existing scenes would no longer match.
void AudioSource::Fields(FieldTable<AudioSource>& t) {
  // Written as the clip's name, or as an empty string when the source has no clip.
  t.AddProperty<std::string>(
      "clip", [](const AudioSource& s) { return s.clip() ? s.clip()->name() : std::string(); },
      [](AudioSource& s, const std::string& name) {
        // An empty name clears the clip through the AudioClipPtr overload instead of being looked
        // up, so a source saved without a clip loads back without one.
        if (name.empty())
          s.SetClip(AudioClipPtr{});
        else
          s.SetClip(name);
      });
  t.AddProperty<float>("volume", [](const AudioSource& s) { return s.volume(); },
                       [](AudioSource& s, const float& v) { s.SetVolume(v); });
  t.AddProperty<float>("pitch", [](const AudioSource& s) { return s.pitch(); },
                       [](AudioSource& s, const float& v) { s.SetPitch(v); });
  t.AddProperty<float>("panStereo", [](const AudioSource& s) { return s.panStereo(); },
                       [](AudioSource& s, const float& v) { s.SetPanStereo(v); });
  t.AddProperty<bool>("loop", [](const AudioSource& s) { return s.loop(); },
                      [](AudioSource& s, const bool& v) { s.SetLoop(v); });
  t.AddProperty<bool>("mute", [](const AudioSource& s) { return s.mute(); },
                      [](AudioSource& s, const bool& v) { s.SetMute(v); });
  t.AddProperty<bool>("playOnAwake", [](const AudioSource& s) { return s.playOnAwake(); },
                      [](AudioSource& s, const bool& v) { s.SetPlayOnAwake(v); });
  t.AddProperty<bool>("ignoreListenerPause", [](const AudioSource& s) { return s.ignoreListenerPause(); },
                      [](AudioSource& s, const bool& v) { s.SetIgnoreListenerPause(v); });
  // Stored as a name because group indices depend on the loaded layout.
  t.AddProperty<std::string>("outputGroup", [](const AudioSource& s) { return s.outputGroup(); },
                             [](AudioSource& s, const std::string& v) { s.SetOutputGroup(v); });
}

TF_REGISTER_COMPONENT(AudioSource);
TF_REGISTER_COMPONENT(AudioListener);

}  // namespace tf
