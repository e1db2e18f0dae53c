// Named on the "ShopIntro" state of the runner's animator graph: when a shop preview enters it,
// the preview plays its note of height row 0 and lights the glow of a shop platform (element 0
// of the view's guiShopPlatformGlow for a Top runner, 1 for a Bottom runner).
#pragma once

#include "engine/anim/StateBehaviour.h"

namespace tf {

class HC_CharacterOnShopIntroComplete : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf
