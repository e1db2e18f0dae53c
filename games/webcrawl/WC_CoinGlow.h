// The glow around a coin node the spider to move can reach: a glowing ring (the model this
// attacher copies) that fades in and drifts in the mover's colour, with sparkles while it is a
// destination. Each WC_Node has one, a copy of the view's coinGlowTemplate; the strands' glows
// fade the same way (AnimateGlow).
// Rules:
// - Alpha moves toward 1 (destination) or 0 by linear interpolation with factor 7 x frame time;
//   the renderer is drawn only while its alpha is above 0.
// - While drawn, the texture drifts by 0.5 x frame time along u (kept within [0, 1), the
//   texture repeats) and takes the glow colour's red, green and blue.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "toolkit/InstantiateModel.h"

namespace tf {

class ParticleSystem;
class Renderer;

class WC_CoinGlow : public InstantiateModel {
  TF_COMPONENT(WC_CoinGlow)

 public:
  static constexpr float kFadeRate = 7.0f;
  static constexpr float kDriftRate = 0.5f;
  static constexpr int kParticleQueue = 3001;

  Ref<Renderer> modelRenderer;
  Ref<ParticleSystem> particleSystem;

  void UpdateGlow(bool isDestination, const Color& glowColor);
  // Alpha 0 and the glow object shown.
  void Reset();

  // One frame of a glow's fade and drift (a coin's ring or a strand's glow).
  static void AnimateGlow(Renderer& renderer, bool isDestination, const Color& glowColor);

  static void Fields(FieldTable<WC_CoinGlow>& t);

 protected:
  void baseAwake() override;
};

}  // namespace tf
