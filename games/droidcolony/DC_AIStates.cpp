/*
 * Passes the entry of an animation state on to the agent that the animator belongs to. Each
 * handler looks its agent up afresh through AgentOf and makes one call on it, keeping no state of
 * its own between entries; healing alone goes on to call the motherbase as well. When no fitting
 * agent is found, the handler does nothing.
 */
#include "games/droidcolony/DC_AIStates.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "games/droidcolony/DC_Droid.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "games/droidcolony/DC_Virus.h"
#include "games/droidcolony/DroidcolonyView.h"

namespace tf {

TF_REGISTER_STATE_BEHAVIOUR(DC_AI_OnTravelToDigsite);
TF_REGISTER_STATE_BEHAVIOUR(DC_AI_OnTravelToHeal);
TF_REGISTER_STATE_BEHAVIOUR(DC_AI_OnHeal);
TF_REGISTER_STATE_BEHAVIOUR(DC_AI_OnDie);
TF_REGISTER_STATE_BEHAVIOUR(DC_AI_OnDead);
TF_REGISTER_STATE_BEHAVIOUR(DC_AI_OnBurrowIn);
TF_REGISTER_STATE_BEHAVIOUR(DC_Droid_Attack);
TF_REGISTER_STATE_BEHAVIOUR(DC_Droid_OnDig);

namespace {

// The search is for the base DC_AI, and the cast then narrows the result to T. An agent of another
// kind, such as a droid asked for as DC_Virus, gives null just like no agent at all, so callers
// must test the result.
template <typename T = DC_AI>
T* AgentOf(Animator& animator) {
  return dynamic_cast<T*>(animator.gameObject().GetComponentInParent<DC_AI>());
}

}  // namespace

void DC_AI_OnTravelToDigsite::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (DC_AI* ai = AgentOf(animator)) ai->OnTravelToDigsiteState();
}

void DC_AI_OnTravelToHeal::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (DC_AI* ai = AgentOf(animator)) ai->TravelToHeal();
}

void DC_AI_OnHeal::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  DC_AI* ai = AgentOf(animator);
  if (!ai) return;
  ai->OnHeal();
  // The agent is healed first and regardless; the flash needs both a view and a live motherbase.
  if (DroidcolonyView* v = ai->View())
    if (DC_Motherbase* base = v->motherbase.Get()) base->OnHealDroid();
}

void DC_AI_OnDie::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (DC_AI* ai = AgentOf(animator)) ai->OnDieState();
}

void DC_AI_OnDead::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (DC_AI* ai = AgentOf(animator)) ai->OnDeadState();
}

void DC_AI_OnBurrowIn::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (DC_Virus* virus = AgentOf<DC_Virus>(animator)) virus->OnBurrowIn();
}

void DC_Droid_Attack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (DC_Droid* droid = AgentOf<DC_Droid>(animator)) droid->LaunchShootFX();
}

void DC_Droid_OnDig::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (DC_Droid* droid = AgentOf<DC_Droid>(animator)) droid->OnDigState();
}

}  // namespace tf
