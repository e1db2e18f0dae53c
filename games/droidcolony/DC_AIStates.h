// The state callbacks of the colony's agent graphs: each runs when its state is entered. The AI
// graph (on the agent) carries DC_AI_OnTravelToDigsite, DC_AI_OnTravelToHeal, DC_AI_OnHeal and
// DC_AI_OnDie; the model graphs carry DC_AI_OnDead, DC_AI_OnBurrowIn (viruses), DC_Droid_Attack
// and DC_Droid_OnDig (droids). Each finds its agent on the animator's object or above it.
#pragma once

#include "engine/anim/StateBehaviour.h"

namespace tf {

// No dig site, or one on the motherbase or finished: a new one; otherwise the same one again.
class DC_AI_OnTravelToDigsite : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

class DC_AI_OnTravelToHeal : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// Full health, the repair sound and the motherbase's heal flash.
class DC_AI_OnHeal : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// The explosion at the agent's position.
class DC_AI_OnDie : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// The agent leaves the colony's lists and is destroyed.
class DC_AI_OnDead : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

class DC_AI_OnBurrowIn : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

class DC_Droid_Attack : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

class DC_Droid_OnDig : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf
