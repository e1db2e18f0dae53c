/*
 * Keeps a fixed pool of voices and a flat table of groups, and turns them into stereo output. Play
 * moves a slot from the free list to the active list; Stop, StopAll or the end of a one-off clip
 * gives it back through Free. Render and Advance share Mix, which resolves group gains, runs
 * MixVoice for voices that are not paused and then moves the clock. Find, FindParam, Free and
 * MixVoice run with the mutex already held, since it is not recursive.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

namespace tf {

using nlohmann::json;

float DbToGain(float dB) {
  // The negated test also sends NaN to silence. -20 dB gives 0.1, 0 dB gives 1 and 20 dB gives 10.
  if (!(dB > AudioMixer::kSilentDb)) return 0.0f;
  return std::pow(10.0f, std::min(dB, AudioMixer::kMaxDb) / 20.0f);
}

namespace {
float ClampDb(float dB) { return std::clamp(dB, AudioMixer::kSilentDb, AudioMixer::kMaxDb); }
// Zero and negative pitches become 0.01, so mixing only moves positions forward and MixVoice has
// just the clip's end to test.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.01f, 16.0f) : 1.0f; }
float ClampVolume(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }
}  // namespace

AudioMixer::AudioMixer() : voices_(kMaxVoices) {
  groups_.push_back(Group{"Master", "Master", "", -1, 0, 0});
  // Neither list can outgrow the pool, so with this room reserved, Free can push a slot on the
  // device thread without allocating.
  activeSlots_.reserve(kMaxVoices);
  freeSlots_.reserve(kMaxVoices);
  for (uint32_t i = kMaxVoices; i > 0; --i) freeSlots_.push_back(i - 1);
}

// [SECTION] layout and parameters

bool AudioMixer::LoadLayout(const json& layout, std::string* error) {
  // Built aside without the lock; groups_ is replaced only after the whole tree has passed, so an
  // error changes nothing.
  std::vector<Group> groups;
  std::string why;
  std::function<bool(const json&, int, const std::string&)> add = [&](const json& g, int parent,
                                                                      const std::string& parentPath) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
      why = "every group needs a string \"name\"";
      return false;
    }
    const std::string name = g["name"].get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos) {
      why = "group name '" + name + "' is empty or has '/'";
      return false;
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Paths are compared, not names, so Master/A/Hit and Master/B/Hit can coexist.
    for (const Group& other : groups)
      if (other.path == path) {
        why = "duplicate group '" + path + "'";
        return false;
      }
    Group out{name, path, "", parent, 0, 0};
    if (g.contains("param")) {
      if (!g["param"].is_string() || g["param"].get<std::string>().empty()) {
        why = "group '" + path + "': \"param\" must be a non-empty string";
        return false;
      }
      out.param = g["param"].get<std::string>();
      for (const Group& other : groups)
        if (other.param == out.param) {
          why = "parameter '" + out.param + "' exposed twice";
          return false;
        }
    }
    if (g.contains("volume")) {
      if (!g["volume"].is_number()) {
        why = "group '" + path + "': \"volume\" must be a number (dB)";
        return false;
      }
      out.layoutDb = out.db = ClampDb(g["volume"].get<float>());
    }
    // The parent goes in before its children, so its index is lower than theirs, which Mix needs.
    // Children get the index and not a reference, since a push can move the vector's elements.
    const int index = static_cast<int>(groups.size());
    groups.push_back(out);
    if (g.contains("children")) {
      if (!g["children"].is_array()) {
        why = "group '" + path + "': \"children\" must be an array";
        return false;
      }
      for (const json& c : g["children"])
        if (!add(c, index, path)) return false;
    }
    return true;
  };
  bool ok = layout.is_object() && layout.contains("groups") && layout["groups"].is_array() &&
            layout["groups"].size() == 1;
  if (!ok) why = "needs \"groups\" with exactly one root group";
  ok = ok && add(layout["groups"][0], -1, "");
  if (!ok) {
    if (error) *error = "mixer layout: " + why;
    return false;
  }
  std::lock_guard lock(mutex_);
  groups_ = std::move(groups);
  // Voices hold indices into the replaced table, which could now be out of range or mean another
  // group; the root at 0 is there in every layout.
  for (uint32_t slot : activeSlots_) voices_[slot].desc.group = 0;
  if (error) error->clear();
  return true;
}

bool AudioMixer::LoadLayoutFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    LogErrorF("audio: cannot open mixer layout '{}'; keeping the current groups", path);
    return false;
  }
  json layout = json::parse(in, nullptr, false);
  std::string error = "not valid JSON";
  // A syntax error yields a discarded value instead of an exception; LoadLayout is then not called
  // and the default message stands.
  if (layout.is_discarded() || !LoadLayout(layout, &error)) {
    LogErrorF("audio: {} ({}); keeping the current groups", error, path);
    return false;
  }
  return true;
}

int AudioMixer::FindGroup(std::string_view nameOrPath) const {
  std::lock_guard lock(mutex_);
  // Full paths win over bare names. When groups share a bare name, the first in layout order is
  // returned.
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].path == nameOrPath) return static_cast<int>(i);
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == nameOrPath) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> AudioMixer::GroupPaths() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const Group& g : groups_) out.push_back(g.path);
  return out;
}

// The caller holds the mutex. Groups without a parameter are skipped, so an empty name does not
// match them.
int AudioMixer::FindParam(std::string_view param) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (!groups_[i].param.empty() && groups_[i].param == param) return static_cast<int>(i);
  return -1;
}

bool AudioMixer::SetFloat(std::string_view param, float dB) {
  // NaN would pass through the clamp unchanged.
  if (std::isnan(dB)) return false;
  std::lock_guard lock(mutex_);
  const int g = FindParam(param);
  if (g < 0) return false;
  groups_[g].db = ClampDb(dB);
  return true;
}

bool AudioMixer::GetFloat(std::string_view param, float& dB) const {
  std::lock_guard lock(mutex_);
  const int g = FindParam(param);
  if (g < 0) return false;
  dB = groups_[g].db;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view param) {
  std::lock_guard lock(mutex_);
  const int g = FindParam(param);
  if (g < 0) return false;
  groups_[g].db = groups_[g].layoutDb;
  return true;
}

float AudioMixer::GroupGain(int group) const {
  std::lock_guard lock(mutex_);
  if (group < 0 || group >= static_cast<int>(groups_.size())) return 0;
  float gain = 1;
  // Walks up to the root, whose parent is -1: a -20 dB group under a -20 dB root gives 0.1 * 0.1 =
  // 0.01.
  for (int g = group; g >= 0; g = groups_[g].parent) gain *= DbToGain(groups_[g].db);
  return gain;
}

void AudioMixer::SetListenerVolume(float linear) {
  std::lock_guard lock(mutex_);
  listenerVolume_ = ClampVolume(linear);
}
float AudioMixer::listenerVolume() const {
  std::lock_guard lock(mutex_);
  return listenerVolume_;
}
void AudioMixer::SetListenerPaused(bool paused) {
  std::lock_guard lock(mutex_);
  listenerPaused_ = paused;
}
bool AudioMixer::listenerPaused() const {
  std::lock_guard lock(mutex_);
  return listenerPaused_;
}

// [SECTION] voices

AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) {
  // Handles count slots from 1, and Free changes a slot's generation, so the handle of an ended
  // voice finds nothing even after the slot is reused. Use the returned pointer only while the
  // mutex is held.
  if (h.slot == 0 || h.slot > voices_.size()) return nullptr;
  Voice& v = voices_[h.slot - 1];
  return v.active && v.generation == h.generation ? &v : nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) const {
  return const_cast<AudioMixer*>(this)->Find(h);
}

// Leaves activeSlots_ alone: callers take the slot off that list themselves, because StopAll and
// Mix are walking it at the time.
void AudioMixer::Free(uint32_t slot) {
  Voice& v = voices_[slot];
  v.active = false;
  v.desc.clip.reset();  // the last reference may go here; clips are freed on whichever thread
  ++v.generation;
  freeSlots_.push_back(slot);
}

VoiceHandle AudioMixer::Play(const VoiceDesc& desc) {
  // An empty clip has no last frame, and the clamps to samples() - 1 here and in Seek depend on
  // there being one.
  if (!desc.clip || desc.clip->samples() == 0) return {};
  if (prepareOnPlay_) desc.clip->PrepareSamples();  // before the lock: the device thread waits on it
  std::lock_guard lock(mutex_);
  if (freeSlots_.empty()) return {};
  const uint32_t slot = freeSlots_.back();
  freeSlots_.pop_back();
  Voice& v = voices_[slot];
  v.desc = desc;
  v.desc.pitch = ClampPitch(desc.pitch);
  v.desc.volume = ClampVolume(desc.volume);
  v.desc.pan = std::isfinite(desc.pan) ? std::clamp(desc.pan, -1.0f, 1.0f) : 0.0f;
  // A bad index falls back to the root, so Mix can index groupGains_ without a check.
  if (v.desc.group < 0 || v.desc.group >= static_cast<int>(groups_.size())) v.desc.group = 0;
  v.delay = std::max<int64_t>(0, desc.delaySamples);
  v.position = std::clamp(std::isfinite(desc.startFrame) ? desc.startFrame : 0.0, 0.0,
                          static_cast<double>(desc.clip->samples() - 1));
  v.active = true;
  activeSlots_.push_back(slot);
  return VoiceHandle{slot + 1, v.generation};
}

void AudioMixer::Stop(VoiceHandle h) {
  std::lock_guard lock(mutex_);
  if (!Find(h)) return;
  const uint32_t slot = h.slot - 1;
  // Find has shown the voice to be active, and active voices are on this list, so the search
  // succeeds; erasing end() would be undefined.
  activeSlots_.erase(std::find(activeSlots_.begin(), activeSlots_.end(), slot));
  Free(slot);
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (uint32_t slot : activeSlots_) Free(slot);
  activeSlots_.clear();
}

bool AudioMixer::IsActive(VoiceHandle h) const {
  std::lock_guard lock(mutex_);
  return Find(h) != nullptr;
}

bool AudioMixer::IsPlaying(VoiceHandle h) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(h);
  return v && !v->desc.paused && !(listenerPaused_ && !v->desc.ignoreListenerPause);
}

// Locks for the rest of the function and runs the body only if the handle is still live, so
// setters on an ended voice do nothing. A comma in the body must sit inside parentheses, or the
// preprocessor splits it.
#define TF_WITH_VOICE(h, body)          \
  std::lock_guard lock(mutex_);         \
  if (Voice* v = Find(h)) { body; }

void AudioMixer::SetPaused(VoiceHandle h, bool paused) { TF_WITH_VOICE(h, v->desc.paused = paused) }
void AudioMixer::SetVolume(VoiceHandle h, float volume) { TF_WITH_VOICE(h, v->desc.volume = ClampVolume(volume)) }
void AudioMixer::SetPitch(VoiceHandle h, float pitch) { TF_WITH_VOICE(h, v->desc.pitch = ClampPitch(pitch)) }
void AudioMixer::SetPan(VoiceHandle h, float pan) {
  TF_WITH_VOICE(h, v->desc.pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f)
}
void AudioMixer::SetLoop(VoiceHandle h, bool loop) { TF_WITH_VOICE(h, v->desc.loop = loop) }
void AudioMixer::SetMute(VoiceHandle h, bool mute) { TF_WITH_VOICE(h, v->desc.mute = mute) }
void AudioMixer::SetGroup(VoiceHandle h, int group) {
  TF_WITH_VOICE(h, v->desc.group = group >= 0 && group < static_cast<int>(groups_.size()) ? group : 0)
}
void AudioMixer::Seek(VoiceHandle h, double frame) {
  TF_WITH_VOICE(h, v->position = std::clamp(std::isfinite(frame) ? frame : 0.0, 0.0,
                                            static_cast<double>(v->desc.clip->samples() - 1)))
}
#undef TF_WITH_VOICE

bool AudioMixer::Reschedule(VoiceHandle h, int64_t delaySamples) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(h);
  if (!v) return false;
  // Only the delay is replaced. A voice already sounding goes silent for that long, then continues
  // from its position.
  v->delay = std::max<int64_t>(0, delaySamples);
  return true;
}

double AudioMixer::Position(VoiceHandle h) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(h);
  return v ? v->position : 0.0;
}

int AudioMixer::ActiveVoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(activeSlots_.size());
}

int64_t AudioMixer::dspTime() const {
  std::lock_guard lock(mutex_);
  return dspTime_;
}

// [SECTION] rendering

bool AudioMixer::MixVoice(Voice& v, float* out, int frames, float gain) {
  int i = 0;
  if (v.delay > 0) {
    // With a delay of 700 and 512-frame buffers, the first buffer is all wait and leaves 188; the
    // second starts the clip at index 188.
    const int64_t wait = std::min<int64_t>(v.delay, frames);
    v.delay -= wait;
    i = static_cast<int>(wait);
    if (i == frames) return true;
  }
  const AudioClip& clip = *v.desc.clip;
  const int64_t length = clip.samples();
  const double dlength = static_cast<double>(length);
  const double pitch = v.desc.pitch;
  const bool loop = v.desc.loop;
  double pos = v.position;

  // Covers muted and zero-gain voices as well as Advance. It returns before clip.data() is called
  // and takes the whole step at once.
  if (gain == 0.0f || !out) {
    // Silent voices still move on, so they end (or loop) in time.
    pos += pitch * (frames - i);
    if (pos >= dlength) {
      if (!loop) return false;
      pos = std::fmod(pos, dlength);
    }
    v.position = pos;
    return true;
  }

  const float* data = clip.data().data();
  const float pan = v.desc.pan;
  // With unit gain, a pan of 0.5 gives left 0.5 and right 1; a pan of -0.25 gives left 1 and right
  // 0.75.
  const float left = gain * (pan > 0 ? 1 - pan : 1), right = gain * (pan < 0 ? 1 + pan : 1);
  const bool stereo = clip.channels() == 2;
  for (; i < frames; ++i) {
    if (pos >= dlength) {
      if (!loop) return false;
      // The remainder keeps the fraction and copes with a pitch that steps over a very short clip
      // more than once: 101.5 in 100 frames becomes 1.5.
      pos = std::fmod(pos, dlength);
    }
    const int64_t a = static_cast<int64_t>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(a));
    // The neighbour to blend with: the next frame, the first one when a loop wraps, or -1 for
    // silence. At 99.5 in a 100-frame one-off clip the output is half the last sample.
    const int64_t b = a + 1 < length ? a + 1 : (loop ? 0 : -1);
    float l, r;
    if (stereo) {
      const float la = data[a * 2], ra = data[a * 2 + 1];
      const float lb = b >= 0 ? data[b * 2] : 0.0f, rb = b >= 0 ? data[b * 2 + 1] : 0.0f;
      l = la + (lb - la) * t;
      r = ra + (rb - ra) * t;
    } else {
      const float sa = data[a], sb = b >= 0 ? data[b] : 0.0f;
      l = r = sa + (sb - sa) * t;
    }
    out[i * 2] += l * left;
    out[i * 2 + 1] += r * right;
    pos += pitch;
  }
  // Checked again so that a voice reaching its end with the buffer's last frame is freed now, as
  // on the silent path.
  if (pos >= dlength) {
    if (!loop) return false;
    pos = std::fmod(pos, dlength);
  }
  v.position = pos;
  return true;
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  Mix(out, frames);
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(int frames) {
  if (frames > 0) Mix(nullptr, frames);
}

void AudioMixer::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  groupGains_.resize(groups_.size());
  // Parents are listed before their children, so one pass resolves the tree.
  for (size_t g = 0; g < groups_.size(); ++g) {
    const float own = DbToGain(groups_[g].db);
    groupGains_[g] = groups_[g].parent < 0 ? own : own * groupGains_[groups_[g].parent];
  }
  for (size_t k = 0; k < activeSlots_.size();) {
    const uint32_t slot = activeSlots_[k];
    Voice& v = voices_[slot];
    if (v.desc.paused || (listenerPaused_ && !v.desc.ignoreListenerPause)) {
      ++k;
      continue;
    }
    const float gain = v.desc.mute ? 0.0f : v.desc.volume * groupGains_[v.desc.group] * listenerVolume_;
    if (MixVoice(v, out, frames, gain)) {
      ++k;
    } else {
      Free(slot);
      // The last active slot fills the gap and k stays, so the moved voice is still mixed in this
      // buffer.
      activeSlots_[k] = activeSlots_.back();
      activeSlots_.pop_back();
    }
  }
  // The clock runs on even when every voice is paused.
  dspTime_ += frames;
}

}  // namespace tf
