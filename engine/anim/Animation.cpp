/*
 * Plays named clips on an object's hierarchy, blending by weight within numbered layers. The play,
 * fade and queue calls mostly just set flags, weights and rates on the states; Tick then starts
 * queued states, moves fades and times on, writes the pose and stops what has ended. States are
 * built from the clip fields by SyncStates, which most entry points call first so that edits to
 * those fields are picked up. The queue holds plain pointers into the state list, so a state must
 * leave the queue before it is destroyed.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationModule.h"
#include "engine/anim/PoseBuffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace tf {

// --- AnimationState

float AnimationState::normalizedTime() const {
  // The time of a looping state is not wrapped, so this can pass 1: time 3 on a clip of length 2
  // gives 1.5. An empty clip gives 0 instead of a division by zero.
  float len = length();
  return len > 0 ? time / len : 0;
}

void AnimationState::SetNormalizedTime(float t) { time = t * length(); }

// A path is kept once: adding it again only replaces its recursive flag. The mask itself is
// rebuilt later, in WritePose.
void AnimationState::AddMixingTransform(std::string path, bool recursive) {
  for (auto& m : mixing_)
    if (m.path == path) {
      m.recursive = recursive;
      maskDirty_ = true;
      return;
    }
  mixing_.push_back({std::move(path), recursive});
  maskDirty_ = true;
}

void AnimationState::RemoveMixingTransform(std::string_view path) {
  auto it = std::remove_if(mixing_.begin(), mixing_.end(), [&](const Mix& m) { return m.path == path; });
  if (it == mixing_.end()) return;
  mixing_.erase(it, mixing_.end());
  maskDirty_ = true;
}

// --- Animation: construction and module hookup

Animation::Animation() = default;

// Copies the authored fields only. Play times, weights, the queue and clips added under another
// name stay behind; the copy builds its own states from its clips.
Animation::Animation(const Animation& o)
    : Component(o),
      clips(o.clips),
      clip(o.clip),
      playAutomatically(o.playAutomatically),
      cullingMode(o.cullingMode),
      updateMode(o.updateMode) {}

Animation::~Animation() = default;

void Animation::OnEnable() {
  // Automatic play waits for the next Tick, so a Play made in between takes precedence over it.
  rt_->autoPlayPending = true;
  if (!rt_->registered)
    if (auto* m = gameObject().world().GetModule<AnimationModule>()) {
      m->Add(this);
      rt_->registered = true;
    }
}

void Animation::OnDisable() {
  if (rt_->registered) {
    if (auto* m = gameObject().world().GetModule<AnimationModule>()) m->Remove(this);
    rt_->registered = false;
  }
}

// --- states

void Animation::SyncStates() {
  // The wanted clips in order: the list without its empty slots, then the default clip if it is
  // not among them. Comparing this with the last synced list makes the usual call, where nothing
  // changed, cheap.
  std::vector<const AnimationClip*> list;
  list.reserve(clips.size() + 1);
  for (auto& c : clips)
    if (c) list.push_back(c.get());
  if (clip && std::find(list.begin(), list.end(), clip.get()) == list.end()) list.push_back(clip.get());
  if (list == rt_->synced) return;

  auto& states = rt_->states;
  auto listed = [&](const AnimationClip* c) { return std::find(list.begin(), list.end(), c) != list.end(); };
  // Unlisted states go before new ones are added, so a replacement clip can take over the name of
  // the one it replaces. States added under another name are not in the clip fields and are left
  // alone.
  for (auto& s : states)
    if (s->fromClipsList_ && !listed(s->clip_.get())) {
      auto& q = rt_->queue;
      q.erase(std::remove(q.begin(), q.end(), s.get()), q.end());
      s.reset();
    }
  states.erase(std::remove(states.begin(), states.end(), nullptr), states.end());

  auto add = [&](const std::shared_ptr<AnimationClip>& c) {
    if (!c) return;
    for (auto& s : states)
      if (s->fromClipsList_ && s->clip_ == c) return;
    // Names are the lookup key, so the first state with a name keeps it.
    for (auto& s : states)
      if (s->name_ == c->name) {
        LogWarningF("Animation on {}: two clips are named '{}'; the second is left out", transform().Path(), c->name);
        return;
      }
    auto s = std::make_unique<AnimationState>();
    s->name_ = c->name;
    s->clip_ = c;
    s->wrapMode = c->wrapMode;
    states.push_back(std::move(s));
  };
  for (auto& c : clips) add(c);
  add(clip);
  rt_->synced = std::move(list);
}

AnimationState* Animation::GetState(std::string_view name) {
  SyncStates();
  for (auto& s : rt_->states)
    if (s->name_ == name) return s.get();
  return nullptr;
}

AnimationState* Animation::Find(std::string_view name, const char* what) {
  AnimationState* s = GetState(name);
  if (!s) LogWarningF("Animation on {}: {}('{}'): no such clip", transform().Path(), what, name);
  return s;
}

std::vector<AnimationState*> Animation::States() {
  SyncStates();
  std::vector<AnimationState*> out;
  for (auto& s : rt_->states) out.push_back(s.get());
  return out;
}

int Animation::GetClipCount() {
  SyncStates();
  return static_cast<int>(rt_->states.size());
}

// Without a name of its own the clip joins the clips list. With a different name it gets a state
// marked as not from the list, which keeps SyncStates from dropping it.
void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
  if (!newClip) return;
  if (name.empty() || name == newClip->name) {
    if (std::find(clips.begin(), clips.end(), newClip) == clips.end()) clips.push_back(std::move(newClip));
    SyncStates();
    return;
  }
  SyncStates();
  if (GetState(name)) {
    LogWarningF("Animation on {}: AddClip: a clip named '{}' is already there", transform().Path(), name);
    return;
  }
  auto s = std::make_unique<AnimationState>();
  s->name_ = std::move(name);
  s->wrapMode = newClip->wrapMode;
  s->clip_ = std::move(newClip);
  s->fromClipsList_ = false;
  rt_->states.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
  clips.erase(std::remove_if(clips.begin(), clips.end(), [&](const auto& c) { return c && c->name == name; }),
              clips.end());
  if (clip && clip->name == name) clip = nullptr;
  auto& states = rt_->states;
  auto& q = rt_->queue;
  // Matches by state name, so this also removes states that AddClip made under another name.
  for (auto& s : states)
    if (s->name_ == name) {
      q.erase(std::remove(q.begin(), q.end(), s.get()), q.end());
      s.reset();
    }
  states.erase(std::remove(states.begin(), states.end(), nullptr), states.end());
  SyncStates();
}

// Binding indices belong to one pose buffer, so both are dropped together; the next WritePose
// binds again.
void Animation::Rebind() {
  rt_->pose.reset();
  for (auto& s : rt_->states) s->bound_ = -1;
}

// --- playing

void Animation::StopState(AnimationState& s) {
  s.enabled = false;
  s.time = 0;
  s.fading_ = false;
  s.stopWhenFaded_ = false;
  s.stopAfterSample_ = false;
}

// Stops the other states of the same layer only. The time is left as it is, so playing a state
// that already runs does not restart it.
void Animation::PlayState(AnimationState& s) {
  for (auto& o : rt_->states)
    if (o.get() != &s && o->layer == s.layer && o->enabled) StopState(*o);
  s.enabled = true;
  s.weight = 1;
  s.fading_ = false;
  s.stopWhenFaded_ = false;
  s.stopAfterSample_ = false;
}

bool Animation::Play() {
  if (!clip) {
    LogWarningF("Animation on {}: Play() without a default clip", transform().Path());
    return false;
  }
  return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
  AnimationState* s = Find(name, "Play");
  if (!s) return false;
  PlayState(*s);
  return true;
}

void Animation::Stop() {
  SyncStates();
  for (auto& s : rt_->states) StopState(*s);
  rt_->queue.clear();
}

// The queue is untouched here, unlike in Stop(), so a queued entry can still start on a later
// Tick.
void Animation::Stop(std::string_view name) {
  if (AnimationState* s = Find(name, "Stop")) StopState(*s);
}

bool Animation::IsPlaying() const {
  for (auto& s : rt_->states)
    if (s->enabled) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (auto& s : rt_->states)
    if (s->name_ == name) return s->enabled;
  return false;
}

void Animation::Rewind() {
  for (auto& s : rt_->states) s->time = 0;
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = Find(name, "Rewind")) s->time = 0;
}

void Animation::FadeTo(AnimationState& s, float target, float fadeLength, bool stopAtZero) {
  s.fadeTarget_ = target;
  s.stopWhenFaded_ = stopAtZero;
  float distance = std::abs(target - s.weight);
  if (fadeLength <= 0 || distance <= 0) {
    s.weight = target;
    s.fading_ = false;
    return;
  }
  s.fading_ = true;
  s.fadeRate_ = distance / fadeLength;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* s = Find(name, "CrossFade");
  if (!s) return;
  if (fadeLength <= 0) {
    PlayState(*s);
    return;
  }
  if (!s->enabled) {
    s->enabled = true;
    s->weight = 0;
  }
  s->stopAfterSample_ = false;
  FadeTo(*s, 1, fadeLength, false);
  for (auto& o : rt_->states) {
    if (o.get() == s || o->layer != s->layer || !o->enabled) continue;
    FadeTo(*o, 0, fadeLength, true);
    // A state already at weight 0 has no fade for Tick to finish, so it is stopped here.
    if (!o->fading_ && o->weight <= 0) StopState(*o);
  }
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
  AnimationState* s = Find(name, "Blend");
  if (!s) return;
  if (!s->enabled) {
    s->enabled = true;
    s->weight = 0;
  }
  s->stopAfterSample_ = false;
  // Other states keep their weights. A state blended to 0 stays enabled, so it still counts as
  // playing and keeps its layer busy for PlayQueued.
  FadeTo(*s, std::max(0.0f, targetWeight), fadeLength, false);
}

AnimationState* Animation::PlayQueued(std::string_view name) {
  AnimationState* s = Find(name, "PlayQueued");
  if (!s) return nullptr;
  bool busy = false;
  for (auto& o : rt_->states)
    if (o->layer == s->layer && o->enabled) busy = true;
  if (busy)
    rt_->queue.push_back(s);
  else
    PlayState(*s);
  return s;
}

// --- evaluation

void Animation::Tick(float dt) {
  SyncStates();
  Runtime& rt = *rt_;
  if (rt.autoPlayPending) {
    rt.autoPlayPending = false;
    if (playAutomatically && clip && !IsPlaying()) Play(clip->name);
  }
  // An entry starts once its layer has no enabled state. Starting one makes the layer busy again,
  // so later entries for that layer wait their turn.
  for (size_t i = 0; i < rt.queue.size();) {
    AnimationState* q = rt.queue[i];
    bool busy = false;
    for (auto& o : rt.states)
      if (o->layer == q->layer && o->enabled) busy = true;
    if (busy) {
      ++i;
      continue;
    }
    rt.queue.erase(rt.queue.begin() + static_cast<long>(i));
    q->time = 0;
    PlayState(*q);
  }

  for (auto& sp : rt.states) {
    AnimationState& s = *sp;
    if (!s.enabled) continue;
    if (s.fading_) {
      // The absolute value lets fades progress even when dt is negative.
      s.weight = MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * std::abs(dt));
      if (s.weight == s.fadeTarget_) {
        s.fading_ = false;
        if (s.stopWhenFaded_ && s.weight <= 0) {
          StopState(s);
          continue;
        }
      }
    }
    s.time += dt * s.speed;
    // Time is clamped to the end and the stop put off until after WritePose, so the last frame is
    // shown: at length 2, time 1.99 plus 0.05 becomes 2, is posed, then stopped. Playing backwards
    // ends at 0 in the same way.
    if (s.wrapMode == WrapMode::Once) {
      float len = s.length();
      if (s.speed >= 0 && s.time >= len) {
        s.time = len;
        s.stopAfterSample_ = true;
      } else if (s.speed < 0 && s.time <= 0) {
        s.time = 0;
        s.stopAfterSample_ = true;
      }
    }
  }
  WritePose();
  for (auto& s : rt.states)
    if (s->stopAfterSample_) StopState(*s);
}

void Animation::Sample() {
  SyncStates();
  WritePose();
}

void Animation::WritePose() {
  Runtime& rt = *rt_;
  std::vector<int>& layers = rt.layerScratch;
  layers.clear();
  for (auto& s : rt.states)
    if (s->enabled && s->weight > 0 && s->clip_ && std::find(layers.begin(), layers.end(), s->layer) == layers.end())
      layers.push_back(s->layer);
  // With nothing to play no pose is written at all.
  if (layers.empty()) return;
  // Layers go to the pose buffer from the highest number down.
  std::sort(layers.begin(), layers.end(), std::greater<>());

  if (!rt.pose) {
    rt.pose = std::make_unique<PoseBuffer>();
    rt.pose->Reset(&gameObject(), "Animation");
    for (auto& s : rt.states) s->bound_ = -1;
  }
  PoseBuffer& pose = *rt.pose;
  bool unseen = cullingMode != AnimatorCullingMode::AlwaysAnimate && Animator::visibilityTest &&
                !Animator::visibilityTest(gameObject());
  pose.BeginFrame();
  for (int layer : layers) {
    pose.BeginLayer();
    for (auto& sp : rt.states) {
      AnimationState& s = *sp;
      if (!s.enabled || s.weight <= 0 || !s.clip_ || s.layer != layer) continue;
      if (s.bound_ < 0) {
        s.bound_ = pose.Bind(*s.clip_, s.clip_);
        s.maskDirty_ = true;
      }
      if (s.maskDirty_) {
        s.maskDirty_ = false;
        // One entry per curve, set when its path is a mixing path or lies below a recursive one.
        // The '/' check keeps "Spine" from matching "Spine2" while "Spine/Arm" passes; an empty
        // recursive path matches every curve.
        s.mask_.assign(s.clip_->curves.size(), 0);
        for (size_t i = 0; i < s.clip_->curves.size(); ++i) {
          const std::string& p = s.clip_->curves[i].path;
          for (auto& m : s.mixing_) {
            bool below = m.recursive && (m.path.empty() || (p.size() > m.path.size() && p.compare(0, m.path.size(), m.path) == 0 &&
                                                             p[m.path.size()] == '/'));
            if (p == m.path || below) s.mask_[i] = 1;
          }
        }
      }
      // Wrapping happens only here, on the sampled time. Without mixing paths no mask is passed.
      pose.Add(s.bound_, s.clip_->WrapTime(s.time, s.wrapMode), s.weight, s.mixing_.empty() ? nullptr : &s.mask_);
    }
    pose.EndLayer();
  }
  pose.Write(unseen);
}

}  // namespace tf
