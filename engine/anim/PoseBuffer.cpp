/*
 * Turns curve samples into one write per property, by way of slots (one per component and binding)
 * and groups (slots that are channels of one vector). Bind maps each curve to a slot. In a frame,
 * Add sums samples in the slots, EndLayer folds that sum into the frame's total, and Write blends
 * the total with the live value. The touched lists name the slots and groups in use, so clearing
 * costs only what was used. The order is BeginFrame, then BeginLayer, Add and EndLayer per layer,
 * then Write.
 */
#include "engine/anim/PoseBuffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <set>

namespace tf {
namespace {

// A clip instanced on many objects would repeat the same complaint on every bind.
void WarnOnce(const std::string& text) {
  // The cap bounds the set's memory; once 4096 texts are held, new ones are dropped without being
  // logged.
  static std::set<std::string> said;
  if (said.size() < 4096 && said.insert(text).second) LogWarning(text);
}

}  // namespace

// Indices from earlier Bind calls are invalid after this. With a null root, clips still bind, but
// their curves drive nothing.
void PoseBuffer::Reset(GameObject* root, std::string owner) {
  root_ = root;
  owner_ = std::move(owner);
  clips_.clear();
  slots_.clear();
  groups_.clear();
  layerTouched_.clear();
  frameTouched_.clear();
  groupsTouched_.clear();
}

int PoseBuffer::SlotFor(Component& target, const PropertyBinding& binding) {
  ObjectId id = target.Id();
  // Two clips that drive the same property must get the same slot, or their samples would not be
  // averaged together.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].target == id && slots_[i].binding == &binding) return static_cast<int>(i);
  Slot s;
  s.target = id;
  s.binding = &binding;
  int index = static_cast<int>(slots_.size());
  // Channels of one vector share a group, so that Write reads and sets the vector once instead of
  // once per channel.
  if (binding.vector) {
    int g = -1;
    for (size_t i = 0; i < groups_.size(); ++i)
      if (groups_[i].target == id && groups_[i].vector == binding.vector) g = static_cast<int>(i);
    if (g < 0) {
      Group group;
      group.target = id;
      group.vector = binding.vector;
      group.transformWrite = binding.options.transformWrite;
      g = static_cast<int>(groups_.size());
      groups_.push_back(group);
    }
    groups_[static_cast<size_t>(g)].slots[binding.channel] = index;
    s.group = g;
  }
  slots_.push_back(s);
  return index;
}

int PoseBuffer::Bind(const AnimationClip& clip, std::shared_ptr<const AnimationClip> keepAlive) {
  // Clips are matched by address, so binding the same one again returns its first index and
  // resolves nothing.
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].clip == &clip) return static_cast<int>(i);
  BoundClip b;
  b.clip = &clip;
  b.keepAlive = std::move(keepAlive);
  // A curve that fails to resolve keeps -1 and is skipped by Add; the rest of the clip still
  // plays.
  b.curveSlot.assign(clip.curves.size(), -1);
  if (root_) {
    for (size_t i = 0; i < clip.curves.size(); ++i) {
      const ClipCurve& c = clip.curves[i];
      if (c.curve.empty()) continue;
      GameObject* target = root_;
      if (!c.path.empty()) {
        Transform* t = root_->transform().Find(c.path);
        if (!t) {
          WarnOnce(fmt::format("{} on '{}': clip '{}' animates '{}', which is not below it", owner_, root_->name(),
                               clip.name, c.path));
          continue;
        }
        target = &t->gameObject();
      }
      auto r = AnimationBindings::Resolve(*target, c.type, c.property);
      if (!r.component) {
        WarnOnce(fmt::format("{} on '{}': clip '{}' curve {}.{} at '{}' drives nothing: {}", owner_, root_->name(),
                             clip.name, c.type, c.property, c.path, r.problem));
        continue;
      }
      b.curveSlot[i] = SlotFor(*r.component, *r.binding);
    }
  }
  clips_.push_back(std::move(b));
  return static_cast<int>(clips_.size()) - 1;
}

void PoseBuffer::BeginFrame() {
  // Nothing is left over from a frame that was abandoned half way (an exception in a setter).
  for (int s : frameTouched_) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    slot.acc = 0;
    slot.remaining = 1;
    slot.inFrame = false;
  }
  frameTouched_.clear();
  for (int g : groupsTouched_) groups_[static_cast<size_t>(g)].inFrame = false;
  groupsTouched_.clear();
}

void PoseBuffer::BeginLayer() {
  // Drops sums left by a layer that never reached EndLayer.
  for (int s : layerTouched_) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    slot.layerSum = slot.layerAcc = 0;
    slot.inLayer = false;
  }
  layerTouched_.clear();
}

void PoseBuffer::Add(int index, float clipTime, float weight, const std::vector<uint8_t>* curveMask) {
  if (weight <= 0 || index < 0 || index >= static_cast<int>(clips_.size())) return;
  const BoundClip& b = clips_[static_cast<size_t>(index)];
  const auto& curves = b.clip->curves;
  for (size_t i = 0; i < b.curveSlot.size(); ++i) {
    int s = b.curveSlot[i];
    if (s < 0) continue;
    // A mask shorter than the curve list leaves out the curves past its end.
    if (curveMask && (i >= curveMask->size() || !(*curveMask)[i])) continue;
    Slot& slot = slots_[static_cast<size_t>(s)];
    float v = curves[i].curve.Evaluate(clipTime);
    slot.layerSum += weight;
    slot.layerAcc += weight * v;
    if (!slot.inLayer) {
      slot.inLayer = true;
      layerTouched_.push_back(s);
    }
  }
}

// Example: a layer with weight 0.5 and average 10 adds 5 and leaves 0.5. A lower layer with weight
// 2 and average 4 is capped at 1, takes that 0.5 and adds 2, so the total is 7 and nothing
// remains.
void PoseBuffer::EndLayer() {
  for (int s : layerTouched_) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    if (slot.layerSum > 0 && slot.remaining > 0) {
      float take = slot.remaining * std::min(slot.layerSum, 1.0f);
      slot.acc += slot.layerAcc / slot.layerSum * take;
      slot.remaining -= take;
      // Rounding crumbs count as fully taken, so Write need not read the current value for them.
      if (slot.remaining < 1e-6f) slot.remaining = 0;
      if (!slot.inFrame) {
        slot.inFrame = true;
        frameTouched_.push_back(s);
      }
    }
    slot.layerSum = slot.layerAcc = 0;
    slot.inLayer = false;
  }
  layerTouched_.clear();
}

void PoseBuffer::Write(bool skipTransforms) {
  for (int s : frameTouched_) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    // Vector channels only mark their group here; the second loop writes them together.
    if (slot.group >= 0) {
      Group& g = groups_[static_cast<size_t>(slot.group)];
      if (!g.inFrame) {
        g.inFrame = true;
        groupsTouched_.push_back(slot.group);
      }
      continue;
    }
    const PropertyBinding& b = *slot.binding;
    if (skipTransforms && b.options.transformWrite) continue;
    auto* c = static_cast<Component*>(Object::Resolve(slot.target));
    if (!c) continue;
    float v = slot.acc;
    if (slot.remaining > 0) v += slot.remaining * b.get(*c);
    // On/off properties blend as numbers and then snap: 0.6 of an "on" sample over a current 0
    // gives 1, while 0.4 gives 0.
    if (b.options.discrete) v = v >= 0.5f ? 1.0f : 0.0f;
    b.set(*c, v);
  }

  for (int gi : groupsTouched_) {
    Group& g = groups_[static_cast<size_t>(gi)];
    if (skipTransforms && g.transformWrite) continue;
    auto* c = static_cast<Component*>(Object::Resolve(g.target));
    if (!c) continue;
    Vector4 value;
    auto* t = g.vector->eulerRotation ? static_cast<Transform*>(c) : nullptr;
    // One rotation can be spelled by several sets of angles, so angles read back may differ from
    // those written. While nobody else has turned the transform, blending continues from the
    // remembered angles.
    if (t && g.hasMemo && t->localRotation() == g.memoRotation)
      value = g.memoAngles;
    else
      value = g.vector->get(*c);
    // Channels without a slot, or untouched this frame, keep the value just read.
    for (int ch = 0; ch < g.vector->size; ++ch) {
      int s = g.slots[ch];
      if (s < 0) continue;
      const Slot& slot = slots_[static_cast<size_t>(s)];
      if (!slot.inFrame) continue;
      value[ch] = slot.acc + slot.remaining * value[ch];
    }
    g.vector->set(*c, value);
    if (t) {
      g.hasMemo = true;
      g.memoAngles = value;
      // Read back after the set, so the next comparison is against what the transform really
      // stores.
      g.memoRotation = t->localRotation();
    }
  }
  // Also clears what was skipped, so culled transform samples don't leak into the next frame.
  BeginFrame();
}

}  // namespace tf
