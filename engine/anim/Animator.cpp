// [SECTION] runtime state
// [SECTION] construction, enable, module hookup
// [SECTION] evaluation
// [SECTION] playing requests
// [SECTION] parameters
// [SECTION] queries
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationModule.h"
#include "engine/anim/PoseBuffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>
#include <set>

namespace tf {

// [SECTION] runtime state

namespace {

// One run through a state; state -1 means there is none. The time is not wrapped, so it grows past
// the clip length while looping and falls when the speed is negative.
struct StateRun {
  int state = -1;
  float time = 0;  // clip seconds since the state started (speed applied)
  // Normalized time before the latest Advance; ExitTimeReached compares it with the current one to
  // notice an exit point that a long step jumped over.
  float prevNormalized = 0;
  // Set by Enter and tested by Exit, so a state whose OnStateEnter was not run gets no OnStateExit
  // either.
  bool entered = false;
  bool justEntered = false;
};

// The parameter's type decides which field counts; Bool and Trigger share b.
struct ParamValue {
  float f = 0;
  int i = 0;
  bool b = false;
};

// Playback of one layer: the current state, the one it may be fading from, and at most one stored
// play request.
struct LayerRun {
  StateRun current;
  StateRun source;  // the state fading out
  bool fading = false;
  float fadeElapsed = 0;
  float fadeDuration = 0;
  float weight = 1;

  // The request waits here until the next StepLayer, so a second Play on the same layer before
  // that replaces the first.
  bool hasPending = false;
  int pendingState = -1;
  float pendingNormalized = Animator::kContinue;
  bool pendingCrossFade = false;
  float pendingDuration = 0;

  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
  // Index returned by PoseBuffer::Bind for the state's clip; stays -1 for a state without a clip.
  std::vector<int> bound;                                                // pose clip per state
};

// NaN is tested apart because it compares unequal to everything, itself included. Both forms mean
// that the caller gave no start time.
bool IsContinue(float normalizedTime) { return std::isnan(normalizedTime) || normalizedTime == Animator::kContinue; }

}  // namespace

// Everything that changes while a controller plays. It shares ownership of the graph, so the
// definitions stay alive even if runtimeAnimatorController is reassigned during an evaluation.
struct Animator::Runtime {
  std::shared_ptr<AnimatorController> graph;
  std::vector<ParamValue> params;
  std::vector<LayerRun> layers;
  PoseBuffer pose;
  bool poseBound = false;
  std::set<std::string> warned;

  void WarnOnce(const std::string& text) {
    // After 256 different texts the size test fails first, which ends both logging and growth of
    // the set.
    if (warned.size() < 256 && warned.insert(text).second) LogWarning(text);
  }
};

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  if (name.empty()) return false;
  int h = AnimatorStringToHash(stateName);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return !name.empty() && AnimatorStringToHash(tag) == tagHash;
}

namespace {

using Runtime = Animator::Runtime;

const AnimatorStateDef& StateDef(const Runtime& rt, int layer, int state) {
  return rt.graph->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// A negative index means that the state has no speed parameter, which leaves its speed unchanged.
float Multiplier(const Runtime& rt, const AnimatorStateDef& def) {
  return def.speedParameter >= 0 ? rt.params[static_cast<size_t>(def.speedParameter)].f : 1.0f;
}

// Not wrapped: 5 seconds into a 2 second clip gives 2.5, the third cycle half done. A state of
// zero length reports 0. The run must have a valid state.
float Normalized(const Runtime& rt, int layer, const StateRun& run) {
  float len = StateDef(rt, layer, run.state).ClipLength();
  return len > 0 ? run.time / len : 0;
}

AnimatorStateInfo InfoFor(const Runtime& rt, int layer, const StateRun& run) {
  AnimatorStateInfo info;
  if (run.state < 0) return info;
  const AnimatorStateDef& def = StateDef(rt, layer, run.state);
  info.name = def.name;
  info.shortNameHash = def.nameHash;
  info.fullPathHash = def.fullPathHash;
  info.tagHash = def.tagHash;
  info.speed = def.speed;
  info.speedMultiplier = Multiplier(rt, def);
  info.loop = def.Loops();
  float len = def.ClipLength();
  info.normalizedTime = len > 0 ? run.time / len : 0;
  // The reported length is the real playing time: a 2 second clip at speed 2 with multiplier 2
  // takes 0.5 seconds. At zero speed the plain clip length is given, which avoids dividing by
  // zero. The sign is dropped, as backward play takes just as long.
  float eff = std::abs(info.speed * info.speedMultiplier);
  info.length = eff > 0 ? len / eff : len;
  return info;
}

// Clip time a state samples at: looping states repeat (or bounce for ping-pong clips), the
// others hold their ends.
float SampleTime(const AnimatorStateDef& def, float time) {
  if (!def.clip) return 0;
  const AnimationClip& clip = *def.clip;
  // The state decides whether to loop; the clip's own mode only chooses between bouncing and
  // repeating.
  if (def.Loops()) return clip.WrapTime(time, clip.wrapMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop);
  return clip.WrapTime(time, WrapMode::ClampForever);
}

enum class Hook { Enter, Update, Exit };

void Call(Animator& a, Runtime& rt, int layer, const StateRun& run, Hook hook) {
  if (run.state < 0) return;
  // The reference survives the hooks because neither EnsureBuilt nor OnEnable replaces the runtime
  // while evaluating_ is set.
  auto& list = rt.layers[static_cast<size_t>(layer)].behaviours[static_cast<size_t>(run.state)];
  if (list.empty()) return;
  // Built once before the loop, so all behaviours of the state see the same values. An exception
  // from one is logged and the rest still run.
  AnimatorStateInfo info = InfoFor(rt, layer, run);
  for (auto& b : list) {
    try {
      switch (hook) {
        case Hook::Enter: b->OnStateEnter(a, info, layer); break;
        case Hook::Update: b->OnStateUpdate(a, info, layer); break;
        case Hook::Exit: b->OnStateExit(a, info, layer); break;
      }
    } catch (const std::exception& e) {
      // Indexed by the Hook value, so the order must match the enum.
      static const char* names[] = {"OnStateEnter", "OnStateUpdate", "OnStateExit"};
      LogException(fmt::format("{} of a behaviour on state '{}' of the Animator on {}: {}",
                               names[static_cast<int>(hook)], info.name, a.transform().Path(), e.what()));
    }
  }
}

// Converts the start from a fraction to seconds: 0.25 in a 2 second clip starts at 0.5.
// prevNormalized starts at the same point, so the skipped part does not count as crossed by
// ExitTimeReached.
StateRun NewRun(const Runtime& rt, int layer, int state, float normalizedTime) {
  StateRun run;
  run.state = state;
  run.time = normalizedTime * StateDef(rt, layer, state).ClipLength();
  run.prevNormalized = normalizedTime;
  return run;
}

// Marks the live run before calling the hook; justEntered then keeps StepLayer from sending
// OnStateUpdate in the same step.
void Enter(Animator& a, Runtime& rt, int layer) {
  StateRun& run = rt.layers[static_cast<size_t>(layer)].current;
  run.entered = true;
  run.justEntered = true;
  StateRun copy = run;
  Call(a, rt, layer, copy, Hook::Enter);
}

void Exit(Animator& a, Runtime& rt, int layer, const StateRun& run) {
  if (run.entered) Call(a, rt, layer, run, Hook::Exit);
}

// Moves the layer to `to`: at once when duration is 0 (the old state exits first), else as a
// cross-fade (the target enters now, the source exits when the fade ends). A fade in progress
// is cut: its source exits.
void StartTransition(Animator& a, Runtime& rt, int layer, int to, float duration, float offset) {
  LayerRun& L = rt.layers[static_cast<size_t>(layer)];
  StateRun next = NewRun(rt, layer, to, offset);
  // Stays empty when no fade was running, and Exit ignores it because entered is false.
  StateRun interrupted;
  if (L.fading) {
    interrupted = L.source;
    L.source = {};
    L.fading = false;
  }
  StateRun old = L.current;
  // The new state is in place before any exit hook runs, so a behaviour asking for the current
  // state in OnStateExit already gets the new one.
  L.current = next;
  // With no old state there is nothing to fade from, so the switch is immediate even with a
  // duration. When a fade from A to B is cut by C, B becomes the source and A drops out of the
  // pose at once.
  if (duration > 0 && old.state >= 0) {
    L.source = old;
    L.fading = true;
    L.fadeElapsed = 0;
    L.fadeDuration = duration;
    Exit(a, rt, layer, interrupted);
  } else {
    Exit(a, rt, layer, interrupted);
    Exit(a, rt, layer, old);
  }
  Enter(a, rt, layer);
}

bool ConditionHolds(const Runtime& rt, const AnimatorCondition& c) {
  const ParamValue& v = rt.params[static_cast<size_t>(c.parameter)];
  AnimatorParameterType type = rt.graph->parameters[static_cast<size_t>(c.parameter)].type;
  bool isInt = type == AnimatorParameterType::Int;
  switch (c.mode) {
    case ConditionMode::If: return v.b;
    case ConditionMode::IfNot: return !v.b;
    // Int parameters live in their own field and are converted to float to compare with the
    // threshold.
    case ConditionMode::Greater: return isInt ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold;
    case ConditionMode::Less: return isInt ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold;
    // The threshold is stored as a float and rounded to the nearest integer, halves away from
    // zero: 2.5 compares as 3.
    case ConditionMode::Equals: return v.i == static_cast<int>(std::lround(c.threshold));
    case ConditionMode::NotEqual: return v.i != static_cast<int>(std::lround(c.threshold));
  }
  return false;
}

bool ExitTimeReached(const Runtime& rt, int layer, const StateRun& run, float exitTime) {
  float nt = Normalized(rt, layer, run);
  // Without looping, or with an exit time of 1 or more, total progress counts: 2.5 is reached
  // halfway through the third cycle and stays reached.
  if (!StateDef(rt, layer, run.state).Loops() || exitTime >= 1) return nt >= exitTime;
  if (nt < exitTime) return false;
  // Below 1 the exit point recurs in each cycle. With exit time 0.75, progress 1.8 has fraction
  // 0.8 and passes. A step from 1.7 to 2.1 has fraction 0.1, but floor(1.35) = 1 exceeds
  // floor(0.95) = 0, so the point at 1.75 was crossed. From 1.1 to 1.2 both floors are 0 and it
  // fails.
  if (nt - std::floor(nt) >= exitTime) return true;
  // A long step may have jumped over this cycle's exit point.
  return std::floor(nt - exitTime) > std::floor(run.prevNormalized - exitTime);
}

// Starts the transition if its exit time and all its conditions hold. A transition without
// conditions depends on the exit time alone, or fires at once if it has none.
bool TryTransition(Animator& a, Runtime& rt, int layer, int index) {
  LayerRun& L = rt.layers[static_cast<size_t>(layer)];
  const AnimatorTransition& t = rt.graph->layers[static_cast<size_t>(layer)].transitions[static_cast<size_t>(index)];
  if (t.hasExitTime && !ExitTimeReached(rt, layer, L.current, t.exitTime)) return false;
  for (const AnimatorCondition& c : t.conditions)
    if (!ConditionHolds(rt, c)) return false;
  // Triggers are consumed only after every condition has passed; clearing them in the first loop
  // would lose a trigger when a later condition fails.
  for (const AnimatorCondition& c : t.conditions)
    if (rt.graph->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      rt.params[static_cast<size_t>(c.parameter)].b = false;
  StartTransition(a, rt, layer, t.to, t.duration, t.offset);
  return true;
}

// Starts at most one transition per step, the first in list order that passes, with any-state
// transitions ahead of the state's own.
void CheckTransitions(Animator& a, Runtime& rt, int layer) {
  LayerRun& L = rt.layers[static_cast<size_t>(layer)];
  const AnimatorLayerDef& def = rt.graph->layers[static_cast<size_t>(layer)];
  for (int index : def.anyStateTransitions) {
    const AnimatorTransition& t = def.transitions[static_cast<size_t>(index)];
    // During a fade the current state is already the target, so this also keeps an any-state
    // transition from restarting its own fade on each step while its conditions hold.
    if (t.to == L.current.state && !t.canTransitionToSelf) continue;
    if (TryTransition(a, rt, layer, index)) return;
  }
  // Any-state transitions above may cut a running fade; the state's own ones wait until it has
  // ended.
  if (L.fading || L.current.state < 0) return;
  for (int index : def.states[static_cast<size_t>(L.current.state)].transitions)
    if (TryTransition(a, rt, layer, index)) return;
}

void Advance(const Runtime& rt, int layer, StateRun& run, float dt) {
  if (run.state < 0) return;
  const AnimatorStateDef& def = StateDef(rt, layer, run.state);
  // Must be taken before time moves, or the crossing test in ExitTimeReached would see no
  // movement.
  run.prevNormalized = Normalized(rt, layer, run);
  run.time += dt * def.speed * Multiplier(rt, def);
}

// Runs one layer through a step in fixed order: stored request, first entry, time, end of fade,
// transitions, update hooks. A state started by a request still advances in this step, while one
// started by a transition first advances in the next.
void StepLayer(Animator& a, Runtime& rt, int layer, float dt) {
  LayerRun& L = rt.layers[static_cast<size_t>(layer)];
  if (L.hasPending) {
    // Cleared before the transition runs its hooks, so a Play called from a hook is kept for the
    // next step instead of being wiped.
    L.hasPending = false;
    // Asking for the state already playing without a start time leaves it running; an explicit
    // time such as 0 restarts it.
    bool keep = L.pendingState == L.current.state && IsContinue(L.pendingNormalized);
    if (!keep) {
      float offset = IsContinue(L.pendingNormalized) ? 0 : L.pendingNormalized;
      StartTransition(a, rt, layer, L.pendingState, L.pendingCrossFade ? L.pendingDuration : 0, offset);
    }
  }
  // The default state is prepared by EnsureBuilt but entered here, in the first step. If a request
  // replaced it above, it gets neither enter nor exit hooks.
  if (!L.current.entered) Enter(a, rt, layer);

  Advance(rt, layer, L.current, dt);
  if (L.fading) {
    Advance(rt, layer, L.source, dt);
    // The absolute value lets a fade finish when playing backwards. Since dt includes the
    // Animator's speed, a speed of 0 holds the fade as well.
    L.fadeElapsed += std::abs(dt);
    if (L.fadeElapsed >= L.fadeDuration) {
      // The layer is cleared before the hook, so IsInTransition is already false inside
      // OnStateExit.
      StateRun done = L.source;
      L.source = {};
      L.fading = false;
      Exit(a, rt, layer, done);
    }
  }

  CheckTransitions(a, rt, layer);

  // A state entered in this step gets its first OnStateUpdate in the next one. The state fading
  // out still gets updates below until its fade ends.
  if (L.current.entered && !L.current.justEntered) {
    StateRun copy = L.current;
    Call(a, rt, layer, copy, Hook::Update);
  }
  if (L.fading && L.source.entered) {
    StateRun copy = L.source;
    Call(a, rt, layer, copy, Hook::Update);
  }
  L.current.justEntered = false;
}

}  // namespace

// [SECTION] construction, enable, module hookup

Animator::Animator() = default;

// Copies only the settings. Parameter values, playing states and the module registration stay with
// the source, so a copy starts from its controller's defaults.
Animator::Animator(const Animator& o)
    : Component(o),
      runtimeAnimatorController(o.runtimeAnimatorController),
      speed(o.speed),
      cullingMode(o.cullingMode),
      updateMode(o.updateMode) {}

Animator::~Animator() = default;

// Enabling restarts the controller: states, parameter values and waiting requests are dropped.
// During an evaluation the reset is only noted, because Evaluate still uses the runtime, and its
// Scope carries it out at the end.
void Animator::OnEnable() {
  if (*evaluating_)
    *resetRequested_ = true;
  else
    runtime_->reset();
  // Without an AnimationModule in the world the component stays unregistered and advances only
  // through Update; the next enable tries again.
  if (!*registered_)
    if (auto* m = gameObject().world().GetModule<AnimationModule>()) {
      m->Add(this);
      *registered_ = true;
    }
}

// The runtime is kept, so queries on a disabled Animator still answer from its last state.
void Animator::OnDisable() {
  if (*registered_) {
    if (auto* m = gameObject().world().GetModule<AnimationModule>()) m->Remove(this);
    *registered_ = false;
  }
}

// Returns the runtime for the present controller, building it on first use or after the controller
// changed. The result is not null, but its graph is when no controller is set, so callers check
// that first.
Animator::Runtime* Animator::EnsureBuilt() const {
  Runtime* rt = runtime_->get();
  if (rt && rt->graph == runtimeAnimatorController) return rt;
  // A hook may assign another controller in mid-evaluation; the old runtime stays in use until
  // then, since replacing it would free the layers being stepped.
  if (rt && *evaluating_) return rt;  // rebuilt after this evaluation
  auto fresh = std::make_unique<Runtime>();
  fresh->graph = runtimeAnimatorController;
  if (const AnimatorController* g = fresh->graph.get()) {
    fresh->params.resize(g->parameters.size());
    for (size_t i = 0; i < g->parameters.size(); ++i) {
      const AnimatorParameter& p = g->parameters[i];
      fresh->params[i].f = p.defaultFloat;
      fresh->params[i].i = p.defaultInt;
      // Triggers start unset whatever default the controller gives.
      fresh->params[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
    fresh->layers.resize(g->layers.size());
    for (size_t li = 0; li < g->layers.size(); ++li) {
      const AnimatorLayerDef& ld = g->layers[li];
      LayerRun& L = fresh->layers[li];
      L.weight = li == 0 ? 1.0f : ld.weight;
      // Only prepared, not entered: hooks run from StepLayer, so a mere query does not fire
      // OnStateEnter.
      L.current = NewRun(*fresh, static_cast<int>(li), ld.defaultState, 0);
      L.behaviours.resize(ld.states.size());
      L.bound.assign(ld.states.size(), -1);
      for (size_t si = 0; si < ld.states.size(); ++si)
        for (const std::string& type : ld.states[si].behaviours) {
          if (auto b = StateBehaviourRegistry::Create(type))
            L.behaviours[si].push_back(std::move(b));
          else
            fresh->WarnOnce(fmt::format("Animator on {}: state '{}' names behaviour '{}', which is not registered",
                                        transform().Path(), ld.states[si].name, type));
        }
    }
  }
  *runtime_ = std::move(fresh);
  return runtime_->get();
}

// Only drops the binding; the next Evaluate binds the clips again, while states, times and
// parameters go on unchanged.
void Animator::Rebind() {
  if (Runtime* rt = runtime_->get()) rt->poseBound = false;
}

// [SECTION] evaluation

void Animator::Tick(float dt) { Evaluate(dt); }

void Animator::Update(float deltaTime) {
  // A nested evaluation would step layers whose hooks are still running, and its Scope would clear
  // evaluating_ too early.
  if (*evaluating_) {
    LogWarning("Animator::Update called from inside its own evaluation is ignored");
    return;
  }
  Evaluate(deltaTime);
}

// Works in two phases: first each layer is stepped, which may run hooks and change states, then
// the resulting states are sampled, blended and written.
void Animator::Evaluate(float deltaTime) {
  Runtime* rt = EnsureBuilt();
  if (!rt->graph) return;
  // Being a destructor, the cleanup also runs on the early return and when an exception leaves.
  // The runtime may be gone afterwards, so rt must not be used beyond this scope.
  struct Scope {
    Animator& a;
    explicit Scope(Animator& an) : a(an) { *a.evaluating_ = true; }
    ~Scope() {
      *a.evaluating_ = false;
      if (*a.resetRequested_) {
        *a.resetRequested_ = false;
        a.runtime_->reset();
      }
    }
  } scope(*this);

  const float dt = deltaTime * speed;
  for (size_t li = 0; li < rt->layers.size(); ++li) StepLayer(*this, *rt, static_cast<int>(li), dt);

  // Done on the first evaluation and after Rebind. Clips of all states are bound up front, so a
  // state change needs no new binding.
  if (!rt->poseBound) {
    rt->pose.Reset(&gameObject(), "Animator");
    for (size_t li = 0; li < rt->layers.size(); ++li) {
      const AnimatorLayerDef& ld = rt->graph->layers[li];
      for (size_t si = 0; si < ld.states.size(); ++si)
        if (ld.states[si].clip) rt->layers[li].bound[si] = rt->pose.Bind(*ld.states[si].clip, ld.states[si].clip);
    }
    rt->poseBound = true;
  }
  if (rt->pose.slotCount() == 0) return;

  // Tested only after the layers were stepped, so states, transitions and hooks go on for an
  // unseen object. Without a visibilityTest the object counts as seen.
  bool unseen = cullingMode != AnimatorCullingMode::AlwaysAnimate && visibilityTest && !visibilityTest(gameObject());
  PoseBuffer& pose = rt->pose;
  pose.BeginFrame();
  // Goes from the last layer down to the base: with three layers k takes 2, 1, 0. The test before
  // the decrement is needed because k is unsigned.
  for (size_t k = rt->layers.size(); k-- > 0;) {
    const LayerRun& L = rt->layers[k];
    const AnimatorLayerDef& ld = rt->graph->layers[k];
    pose.BeginLayer();
    // At 0.1 seconds into a 0.25 second fade this is 0.4, so the source gets 0.6 and the current
    // state 0.4 of the layer weight. Without a fade the current state gets the full weight.
    float fade = L.fading && L.fadeDuration > 0 ? Clamp01(L.fadeElapsed / L.fadeDuration) : 1.0f;
    if (L.fading && L.source.state >= 0) {
      const AnimatorStateDef& sd = ld.states[static_cast<size_t>(L.source.state)];
      pose.Add(L.bound[static_cast<size_t>(L.source.state)], SampleTime(sd, L.source.time), (1 - fade) * L.weight);
    }
    if (L.current.state >= 0) {
      const AnimatorStateDef& cd = ld.states[static_cast<size_t>(L.current.state)];
      pose.Add(L.bound[static_cast<size_t>(L.current.state)], SampleTime(cd, L.current.time), fade * L.weight);
    }
    pose.EndLayer();
  }
  pose.Write(unseen);
}

// [SECTION] playing requests

void Animator::RequestPlay(int stateHash, std::string_view stateName, int layer, float normalizedTime,
                           bool crossFade, float duration) {
  // Only stores the request; the state changes in the next StepLayer, so queries made right after
  // Play still report the old state.
  Runtime* rt = EnsureBuilt();
  std::string label = stateName.empty() ? std::to_string(stateHash) : std::string(stateName);
  if (!rt->graph) {
    rt->WarnOnce(fmt::format("Animator on {}: Play('{}') without a controller", transform().Path(), label));
    return;
  }
  int found = -1, state = -1;
  // A negative layer searches the layers in order and takes the first that has the state;
  // otherwise only the given layer is searched.
  if (layer < 0) {
    for (size_t li = 0; li < rt->graph->layers.size() && found < 0; ++li)
      if ((state = rt->graph->layers[li].FindState(stateHash)) >= 0) found = static_cast<int>(li);
  } else if (layer < static_cast<int>(rt->graph->layers.size())) {
    if ((state = rt->graph->layers[static_cast<size_t>(layer)].FindState(stateHash)) >= 0) found = layer;
  }
  if (found < 0) {
    rt->WarnOnce(fmt::format("Animator on {}: no state '{}'{}", transform().Path(), label,
                             layer >= 0 ? fmt::format(" in layer {}", layer) : std::string()));
    return;
  }
  LayerRun& L = rt->layers[static_cast<size_t>(found)];
  L.hasPending = true;
  L.pendingState = state;
  L.pendingNormalized = normalizedTime;
  L.pendingCrossFade = crossFade;
  // A negative duration becomes 0, which StartTransition treats as an immediate switch.
  L.pendingDuration = std::max(0.0f, duration);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  RequestPlay(StringToHash(stateName), stateName, layer, normalizedTime, false, 0);
}

// With no name given, warnings show the hash number instead.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  RequestPlay(stateHash, {}, layer, normalizedTime, false, 0);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
  RequestPlay(StringToHash(stateName), stateName, layer, normalizedTime, true, duration);
}

// [SECTION] parameters

namespace {

// The value slot of a parameter of one of `types`, or null after a warning.
ParamValue* FindParam(const Animator& a, Runtime* rt, int id, std::string_view name,
                      std::initializer_list<AnimatorParameterType> types, const char* what) {
  std::string label = name.empty() ? std::to_string(id) : std::string(name);
  if (!rt->graph) {
    rt->WarnOnce(fmt::format("Animator on {}: {}('{}') without a controller", a.transform().Path(), what, label));
    return nullptr;
  }
  int index = rt->graph->FindParameter(id);
  if (index < 0) {
    rt->WarnOnce(fmt::format("Animator on {}: {}: no parameter '{}'", a.transform().Path(), what, label));
    return nullptr;
  }
  AnimatorParameterType type = rt->graph->parameters[static_cast<size_t>(index)].type;
  // Setters and getters share this check, so a value of the wrong type is neither written nor
  // read; the caller gets null and falls back.
  for (AnimatorParameterType t : types)
    if (t == type) return &rt->params[static_cast<size_t>(index)];
  rt->WarnOnce(fmt::format("Animator on {}: {}: parameter '{}' has another type", a.transform().Path(), what, label));
  return nullptr;
}

using PT = AnimatorParameterType;

}  // namespace

// The trigger stays set until a transition that tests it fires, ResetTrigger clears it or the
// runtime is rebuilt.
void Animator::SetTrigger(int id, std::string_view name) {
  if (auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Trigger}, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int id, std::string_view name) {
  if (auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Trigger}, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(int id, bool value, std::string_view name) {
  if (auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Bool}, "SetBool")) p->b = value;
}
bool Animator::GetBool(int id, std::string_view name) const {
  // Triggers are readable as well, which shows whether one is still waiting to be consumed.
  auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Bool, PT::Trigger}, "GetBool");
  return p && p->b;
}
void Animator::SetFloat(int id, float value, std::string_view name) {
  if (auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Float}, "SetFloat")) p->f = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
  auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Float}, "GetFloat");
  // A missing parameter, one of another type and an absent controller all read as 0.
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
  if (auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Int}, "SetInteger")) p->i = value;
}
int Animator::GetInteger(int id, std::string_view name) const {
  auto* p = FindParam(*this, EnsureBuilt(), id, name, {PT::Int}, "GetInteger");
  return p ? p->i : 0;
}

// Read from the controller itself, so asking does not build a runtime.
int Animator::parameterCount() const {
  return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->parameters.size()) : 0;
}

// [SECTION] queries

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  Runtime* rt = EnsureBuilt();
  // An invalid layer gives an empty info, whose IsName and IsTag match nothing. During a fade the
  // state reported below is the target.
  if (!rt->graph || layer < 0 || layer >= static_cast<int>(rt->layers.size())) return {};
  return InfoFor(*rt, layer, rt->layers[static_cast<size_t>(layer)].current);
}

bool Animator::IsInTransition(int layer) const {
  Runtime* rt = EnsureBuilt();
  if (!rt->graph || layer < 0 || layer >= static_cast<int>(rt->layers.size())) return false;
  return rt->layers[static_cast<size_t>(layer)].fading;
}

bool Animator::HasState(int layer, int stateHash) const {
  const AnimatorController* g = runtimeAnimatorController.get();
  if (!g || layer < 0 || layer >= static_cast<int>(g->layers.size())) return false;
  return g->layers[static_cast<size_t>(layer)].FindState(stateHash) >= 0;
}

// Looks through all layers by hash, like a Play call without a layer, but changes nothing and logs
// no warning.
bool Animator::HasState(std::string_view stateName) const {
  const AnimatorController* g = runtimeAnimatorController.get();
  if (!g) return false;
  int h = StringToHash(stateName);
  for (auto& l : g->layers)
    if (l.FindState(h) >= 0) return true;
  return false;
}

int Animator::layerCount() const {
  return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
  const AnimatorController* g = runtimeAnimatorController.get();
  if (!g || layer < 0 || layer >= static_cast<int>(g->layers.size())) return {};
  return g->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  const AnimatorController* g = runtimeAnimatorController.get();
  if (!g) return -1;
  // Names are compared exactly, including case; if two layers share a name, the first wins.
  for (size_t i = 0; i < g->layers.size(); ++i)
    if (g->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  Runtime* rt = EnsureBuilt();
  if (!rt->graph || layer < 0 || layer >= static_cast<int>(rt->layers.size())) return 0;
  return rt->layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Runtime* rt = EnsureBuilt();
  // The first layer always counts fully: it is the base every other layer blends over.
  if (!rt->graph || layer <= 0 || layer >= static_cast<int>(rt->layers.size())) return;
  // Kept in the runtime, so re-enabling the component or changing the controller restores the
  // controller's weight. Set from a hook, it already counts in the pose of the same evaluation.
  rt->layers[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

// Listed by layer, then state, then order of creation. The runtime owns the behaviours, so the
// pointers are valid only until it is rebuilt or reset.
std::vector<StateBehaviour*> Animator::GetBehaviours() const {
  std::vector<StateBehaviour*> out;
  Runtime* rt = EnsureBuilt();
  for (auto& L : rt->layers)
    for (auto& list : L.behaviours)
      for (auto& b : list) out.push_back(b.get());
  return out;
}

}  // namespace tf
