// The properties one animated object's clips drive and this frame's weighted blend of their
// samples. Animator and Animation each own one: a clip's curves are resolved to components and
// bindings once (Bind), then every frame adds weighted samples layer by layer and writes each
// property once.
// Blending rules:
// - Layers are added from the top one down. Within a layer, states' samples of a property are
//   averaged by weight; the layer takes min(sum of weights, 1) of what the layers above left.
// - Whatever weight no layer took goes to the property's current value, so a property only
//   some blended clips animate eases from (or holds) where it was rather than snapping to 0.
// - Targets are kept as checked handles: a destroyed target is skipped. Objects added below the
//   animated one after binding are picked up by Reset (Animator::Rebind, re-activation).
#pragma once

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class GameObject;

class PoseBuffer {
 public:
  struct BoundClip {
    const AnimationClip* clip = nullptr;
    std::shared_ptr<const AnimationClip> keepAlive;  // so a freed clip's address is never reused here
    std::vector<int> curveSlot;                      // slot per curve; -1 when it drives nothing
  };

  // Forgets every binding; the next Bind resolves against `root`'s current hierarchy.
  // `owner` names the animating component in warnings.
  void Reset(GameObject* root, std::string owner);
  // Resolves a clip's curves (once per clip until Reset) and returns its index for Add.
  int Bind(const AnimationClip& clip, std::shared_ptr<const AnimationClip> keepAlive = nullptr);
  const BoundClip& bound(int index) const { return clips_[static_cast<size_t>(index)]; }
  int boundCount() const { return static_cast<int>(clips_.size()); }

  void BeginFrame();
  void BeginLayer();
  // Samples bound clip `index` at clip time `clipTime` (already wrapped) with `weight`.
  // `curveMask`, when given, holds one flag per curve: 0 leaves the curve out.
  void Add(int index, float clipTime, float weight, const std::vector<uint8_t>* curveMask = nullptr);
  void EndLayer();
  // Writes every property some layer took weight for. `skipTransforms` leaves out the
  // properties that move transforms (culling).
  void Write(bool skipTransforms);

  int slotCount() const { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    ObjectId target;
    const PropertyBinding* binding = nullptr;
    int group = -1;
    float layerSum = 0, layerAcc = 0;
    float acc = 0, remaining = 1;
    bool inLayer = false, inFrame = false;
  };
  struct Group {
    ObjectId target;
    const VectorProperty* vector = nullptr;
    int slots[4] = {-1, -1, -1, -1};
    bool transformWrite = false;
    bool inFrame = false;
    // Euler rotation: the angles last written and the rotation they made.
    bool hasMemo = false;
    Vector4 memoAngles{0};
    Quaternion memoRotation{1, 0, 0, 0};
  };
  int SlotFor(Component& target, const PropertyBinding& binding);

  GameObject* root_ = nullptr;
  std::string owner_;
  std::vector<BoundClip> clips_;
  std::vector<Slot> slots_;
  std::vector<Group> groups_;
  std::vector<int> layerTouched_;
  std::vector<int> frameTouched_;
  std::vector<int> groupsTouched_;
};

}  // namespace tf
