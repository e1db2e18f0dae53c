// Animator graphs: transitions and their conditions, exit times, Play and CrossFade, state
// behaviour calls in frame order, re-activation, graphs assigned while running, culling, time.
#include "AnimTestUtil.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Asset.h"

#include <functional>
#include <stdexcept>

namespace tf::test {
namespace {

// Writes state calls to the shared log, so a test can compare their exact order with other events
// of the frame.
class LogStates : public StateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { Events().push_back("enter " + s.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { Events().push_back("update " + s.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { Events().push_back("exit " + s.name); }
};
// Graphs name their behaviours as strings, so the class has to be registered before a graph in
// this file can use it.
TF_REGISTER_STATE_BEHAVIOUR(LogStates);

// Brackets the animator's work in the log: state calls are expected between these two marks of the
// same frame.
class FrameMarks : public Component {
  TF_COMPONENT(FrameMarks)
 public:
  void Update() override { Events().push_back("Update"); }
  void LateUpdate() override { Events().push_back("LateUpdate"); }
};

using Strings = std::vector<std::string>;

// --- conditions

const char* kHub = R"({
  "parameters": [ {"name":"go","type":"trigger"}, {"name":"flag","type":"bool"},
                  {"name":"heat","type":"float"}, {"name":"count","type":"int"} ],
  "layers": [ { "states": [ {"name":"idle"}, {"name":"trig"}, {"name":"both"}, {"name":"flagOn"}, {"name":"hot"},
                            {"name":"cold"}, {"name":"three"}, {"name":"notThree"}, {"name":"many"}, {"name":"negative"} ],
    "transitions": [
      {"from":"idle","to":"trig","conditions":[{"parameter":"go"}]},
      {"from":"idle","to":"both","conditions":[{"parameter":"flag"},{"parameter":"heat","mode":"greater","threshold":0.5}]},
      {"from":"idle","to":"flagOn","conditions":[{"parameter":"flag","mode":"if"}]},
      {"from":"flagOn","to":"idle","conditions":[{"parameter":"flag","mode":"ifNot"}]},
      {"from":"idle","to":"hot","conditions":[{"parameter":"heat","mode":"greater","threshold":0.5}]},
      {"from":"idle","to":"cold","conditions":[{"parameter":"heat","mode":"less","threshold":-0.5}]},
      {"from":"idle","to":"three","conditions":[{"parameter":"count","mode":"equals","threshold":3}]},
      {"from":"three","to":"notThree","conditions":[{"parameter":"count","mode":"notEqual","threshold":3}]},
      {"from":"idle","to":"many","conditions":[{"parameter":"count","mode":"greater","threshold":5}]},
      {"from":"idle","to":"negative","conditions":[{"parameter":"count","mode":"less","threshold":0}]} ] } ] })";

// One row of the condition table: what is done to a new animator and the state it should be in
// after one more evaluation.
struct ConditionCase {
  const char* label;
  std::function<void(Animator&)> act;
  const char* expected;
};

class AnimatorTest : public AnimWorldTest {};

TEST_F(AnimatorTest, TransitionsFireOnTheirConditionsInOrder) {
  // All cases share this graph. Parameter values and the current state belong to the animator, so
  // one case cannot affect the next.
  auto graph = GraphFromJson(kHub);
  const ConditionCase cases[] = {
      {"nothing set", [](Animator&) {}, "idle"},
      {"trigger", [](Animator& a) { a.SetTrigger("go"); }, "trig"},
      {"bool", [](Animator& a) { a.SetBool("flag", true); }, "flagOn"},
      {"all conditions of the earlier transition",
       [](Animator& a) {
         // With both set, the transitions to "flagOn" and "hot" would also match. The one to
         // "both" stands earlier in the graph and wins.
         a.SetBool("flag", true);
         a.SetFloat("heat", 1);
       },
       "both"},
      {"bool back to false",
       [](Animator& a) {
         a.SetBool("flag", true);
         // Enters "flagOn" first. Without this evaluation the flag would be false again before it
         // was read, and "idle" would prove nothing.
         a.Update(0);
         a.SetBool("flag", false);
       },
       "idle"},
      {"float greater", [](Animator& a) { a.SetFloat("heat", 0.6f); }, "hot"},
      {"float equal to threshold is not greater", [](Animator& a) { a.SetFloat("heat", 0.5f); }, "idle"},
      {"float less", [](Animator& a) { a.SetFloat("heat", -0.6f); }, "cold"},
      {"int equals", [](Animator& a) { a.SetInteger("count", 3); }, "three"},
      {"int not equal",
       [](Animator& a) {
         a.SetInteger("count", 3);
         // "notThree" can be reached only from "three", so that state has to be entered before the
         // count changes.
         a.Update(0);
         a.SetInteger("count", 4);
       },
       "notThree"},
      {"int between thresholds", [](Animator& a) { a.SetInteger("count", 4); }, "idle"},
      {"int greater", [](Animator& a) { a.SetInteger("count", 6); }, "many"},
      {"int less", [](Animator& a) { a.SetInteger("count", -1); }, "negative"},
  };
  for (const ConditionCase& c : cases) {
    Animator* a = MakeAnimator(graph, c.label);
    c.act(*a);
    // No time passes, so the outcome depends on the conditions alone.
    a->Update(0);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.expected))
        << c.label << ": in " << a->GetCurrentAnimatorStateInfo(0).name;
  }
}

// The trigger is set in "a", where no transition uses it, and must survive until "b" can consume
// it.
TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"go","type":"trigger"}],
    "layers":[{"states":[{"name":"a"},{"name":"b"},{"name":"c"}],"transitions":[
      {"from":"a","to":"b","hasExitTime":true,"exitTime":1},
      {"from":"b","to":"c","conditions":[{"parameter":"go"}]}]}]})");
  Animator* a = MakeAnimator(graph, "kept");
  a->SetTrigger("go");
  // "a" has no clip and lasts one second, so 0.5 is short of its exit time of 1.
  a->Update(0.5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
  EXPECT_TRUE(a->IsTriggerSet("go"));
  // At 1.1 s the exit time has passed. The trigger would already allow "b" to "c", but that waits
  // for the next evaluation.
  a->Update(0.6f);  // exit time: a -> b; one transition per evaluation
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
  a->Update(0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("c"));
  EXPECT_FALSE(a->IsTriggerSet("go"));

  Animator* r = MakeAnimator(graph, "reset");
  r->SetTrigger("go");
  r->Update(1.1f);
  // The trigger is still set after entering "b"; clearing it here is what keeps the animator from
  // going on to "c".
  r->ResetTrigger("go");
  r->Update(0);
  EXPECT_TRUE(r->GetCurrentAnimatorStateInfo(0).IsName("b"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalizedTimeAndRepeatsPerCycleOnLoops) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"flag","type":"bool"}],
    "layers":[{"states":[{"name":"intro"},{"name":"body"},{"name":"act"}],"transitions":[
      {"from":"intro","to":"body","hasExitTime":true,"exitTime":1},
      {"from":"body","to":"act","hasExitTime":true,"exitTime":0.75,"conditions":[{"parameter":"flag"}]}]}]})");
  // The override is set on the loaded graph before an animator uses it. Index 1 is the second
  // state listed, "body".
  graph->layers[0].states[1].loopOverride = 1;  // body loops (a state without a clip lasts 1 s)

  Animator* a = MakeAnimator(graph, "a");
  a->Update(0.9f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("intro"));
  // "intro" stands at 1.1 now. "body" starts from 0, without the extra 0.1, as the times below
  // count on.
  a->Update(0.2f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("body"));
  a->Update(1.2f);  // body at 1.2: past this cycle's start, before its exit point
  a->SetBool("flag", true);
  // "body" is at 1.3. The flag is set, but the first cycle's exit point at 0.75 is past and the
  // second comes at 1.75, so the state has to wait.
  a->Update(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("body"));
  a->Update(0.5f);  // 1.8: this cycle's exit point passed
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("act"));

  Animator* b = MakeAnimator(graph, "b");
  // Starts at 0.5 with the flag set, so only the exit point at 0.75 holds the transition back.
  b->Play("body", 0, 0.5f);
  b->SetBool("flag", true);
  b->Update(0);
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("body"));
  // The end time 1.4 is only 0.4 into its cycle. The transition must therefore look at the span
  // from 0.5 to 1.4 and not just at where the step ends.
  b->Update(0.9f);  // 1.4 jumps over 0.75
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("act"));
}

TEST_F(AnimatorTest, AnyStateTransitionsSkipTheCurrentStateUnlessAllowedAndInterruptFades) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"hit","type":"trigger"},{"name":"again","type":"trigger"},
                                                {"name":"walk","type":"trigger"}],
    "layers":[{"states":[{"name":"idle"},{"name":"walk"},{"name":"hurt"}],"transitions":[
      {"from":"idle","to":"walk","conditions":[{"parameter":"walk"}],"duration":1},
      {"from":"any","to":"hurt","conditions":[{"parameter":"hit"}]},
      {"from":"any","to":"hurt","conditions":[{"parameter":"again"}],"canTransitionToSelf":true}]}]})");
  Animator* a = MakeAnimator(graph);
  a->SetTrigger("walk");
  // Starts the one-second fade to "walk", so the hit below arrives in the middle of it.
  a->Update(0.2f);
  EXPECT_TRUE(a->IsInTransition(0));
  a->SetTrigger("hit");
  a->Update(0.1f);
  // The any-state transition cuts the fade short. It gives no duration, so "hurt" takes over at
  // once and no transition is left running.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("hurt"));
  EXPECT_FALSE(a->IsInTransition(0));
  a->Update(0.5f);
  a->SetTrigger("hit");
  // The state has run 0.5 and now 0.1 more; a restart would have set it back to 0.
  a->Update(0.1f);  // not into itself: keeps its time, the trigger waits
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
  EXPECT_TRUE(a->IsTriggerSet("hit"));
  // Clears the waiting trigger, so the restart that follows can come only from "again".
  a->ResetTrigger("hit");
  a->SetTrigger("again");
  a->Update(0.1f);  // allowed into itself: restarts
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-4f);
}

// --- Play, CrossFade and state info

const char* kTwoClips = R"({"layers":[{"states":[
    {"name":"a","clip":{"wrapMode":"loop","length":1,"curves":[{"type":"Transform","property":"localPosition.x",
       "keys":[{"t":0,"v":0},{"t":1,"v":10}]}]}},
    {"name":"b","clip":{"length":2,"curves":[{"type":"Transform","property":"localPosition.x",
       "keys":[{"t":0,"v":100},{"t":2,"v":120}]}]}}]}]})";

// The same call does two things: without a time it leaves a running state alone, and with a time,
// even 0, it jumps there.
TEST_F(AnimatorTest, PlayOnTheCurrentStateContinuesAndWithATimeRestarts) {
  Animator* a = MakeAnimator(GraphFromJson(kTwoClips));
  a->Update(0.4f);
  a->Play("a");
  // 0.4 and 0.1 add up to 0.5; a restart would read 0.1.
  a->Update(0.1f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  a->Play("a", 0, 0);
  // The jump to 0 is made before the step is added, so the state ends at 0.1 and x at 1.
  a->Update(0.1f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
  EXPECT_NEAR(X(a), 1, 1e-4f);
  a->Play("a", 0, 0.75f);
  // A step of 0 applies the request and writes the pose: 0.75 of the way from 0 to 10 is 7.5.
  a->Update(0);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
  EXPECT_NEAR(X(a), 7.5f, 1e-4f);
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextEvaluationAndUpdateZeroEvaluatesAtOnce) {
  Animator* a = MakeAnimator(GraphFromJson(kTwoClips));
  a->Update(0.3f);
  // The first layer has no name in the graph and is called "Base Layer", so a full path can
  // address its states.
  a->Play("Base Layer.b");
  // The request is only stored so far; reading the state still gives the old one.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
  a->Update(0);
  // A state answers to its short name and to its full path, and has a hash for each.
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("b"));
  EXPECT_TRUE(info.IsName("Base Layer.b"));
  EXPECT_FALSE(info.IsName("a"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("b"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.b"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0);
  EXPECT_FLOAT_EQ(info.length, 2);
  // The clip of "b" gives no wrap mode, and the state then does not loop.
  EXPECT_FALSE(info.loop);
  EXPECT_NEAR(X(a), 100, 1e-4f);

  // An unknown name logs a warning and leaves the current state playing.
  a->Play("nowhere");
  a->Update(0.5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no state 'nowhere'"));
}

TEST_F(AnimatorTest, NormalizedTimeGrowsPastOneWhileAOnceClipHoldsItsLastPose) {
  Animator* a = MakeAnimator(GraphFromJson(kTwoClips));
  a->Play("b", 0, 0);
  // Three seconds of a two-second clip give 1.5. The time is not clamped, while the pose stays at
  // the last key, 120.
  a->Update(3);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
  EXPECT_NEAR(X(a), 120, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeReadsAsTheTargetFromItsStartAndBlendsThePose) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"go","type":"trigger"}],"layers":[{"states":[
      {"name":"a","clip":{"wrapMode":"loop","length":1,"curves":[{"type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":0}]}]}},
      {"name":"b","clip":{"wrapMode":"loop","length":1,"curves":[{"type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":10}]}]}}],
    "transitions":[{"from":"a","to":"b","conditions":[{"parameter":"go"}],"duration":1}]}]})");
  Animator* a = MakeAnimator(graph);
  a->Update(0.1f);
  a->SetTrigger("go");
  // The step of 0 starts the fade without moving it: "b" is already reported as current, but the
  // pose is still all "a", so x is 0.
  a->Update(0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_NEAR(X(a), 0, 1e-4f);
  // Half of the one-second fade has passed, so poses 0 and 10 mix to 5.
  a->Update(0.5f);
  EXPECT_NEAR(X(a), 5, 1e-3f);
  a->Play("b");  // the state being faded into is current: the fade goes on
  // The fade stands at 0.75 and x at 7.5. Had Play cut it short, x would be 10 already.
  a->Update(0.25f);
  EXPECT_NEAR(X(a), 7.5f, 1e-3f);
  EXPECT_TRUE(a->IsInTransition(0));
  // The fade is now 1.05 s old and over, so only the pose of "b" remains.
  a->Update(0.3f);
  EXPECT_NEAR(X(a), 10, 1e-4f);
  EXPECT_FALSE(a->IsInTransition(0));

  a->CrossFade("a", 0.5f);
  // The request and the first step of the fade happen in the same call: 0.25 of 0.5 is half way
  // from 10 back to 0.
  a->Update(0.25f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
  EXPECT_NEAR(X(a), 5, 1e-3f);
}

TEST_F(AnimatorTest, SpeedsMultiplyAndStateLengthFollowsThem) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"mult","type":"float","default":1}],
    "layers":[{"states":[{"name":"run","speed":2,"speedParameter":"mult"}]}]})");
  Animator* a = MakeAnimator(graph);
  a->SetFloat("mult", 1.5f);
  // State speed 2 times parameter 1.5 gives 3, so a step of 0.1 moves the one-second state by 0.3.
  a->Update(0.1f);
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_NEAR(info.normalizedTime, 0.3f, 1e-4f);
  // The fixed speed and the parameter's factor are reported apart, while the length has both
  // applied: one second at triple speed lasts a third.
  EXPECT_FLOAT_EQ(info.speed, 2);
  EXPECT_FLOAT_EQ(info.speedMultiplier, 1.5f);
  EXPECT_NEAR(info.length, 1.0f / 3, 1e-5f);
  a->speed = 0.5f;
  // The animator's own speed comes on top: 0.1 times 3 times 0.5 adds 0.15 to the 0.3 already
  // played.
  a->Update(0.1f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.45f, 1e-4f);
}

TEST_F(AnimatorTest, LoopOverrideWinsOverTheClipsWrapMode) {
  auto graph = GraphFromJson(R"({"layers":[{"states":[
      {"name":"held","loop":false,"clip":{"wrapMode":"loop","length":1,"curves":[{"type":"Transform",
         "property":"localPosition.x","keys":[{"t":0,"v":0},{"t":1,"v":10}]}]}},
      {"name":"looped","loop":true,"clip":{"wrapMode":"once","length":1,"curves":[{"type":"Transform",
         "property":"localPosition.x","keys":[{"t":0,"v":0},{"t":1,"v":10}]}]}}]}]})");
  Animator* held = MakeAnimator(graph, "held");
  // The clip alone would wrap to x 5 at 1.5 s; with looping turned off it holds its end at 10.
  held->Update(1.5f);
  EXPECT_NEAR(X(held), 10, 1e-4f);
  EXPECT_FALSE(held->GetCurrentAnimatorStateInfo(0).loop);
  Animator* looped = MakeAnimator(graph, "looped");
  // "held" is listed first and is the default state, so "looped" has to be asked for.
  looped->Play("looped");
  // The clip alone would hold 10 after its end; looping wraps 1.25 to 0.25 and x 2.5.
  looped->Update(1.25f);
  EXPECT_NEAR(X(looped), 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, UpperLayersBlendOverTheBaseByWeight) {
  auto graph = GraphFromJson(R"({"layers":[
      {"states":[{"name":"base","clip":{"length":1,"curves":[
          {"type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":0}]},
          {"type":"Transform","property":"localPosition.y","keys":[{"t":0,"v":4}]}]}}]},
      {"name":"Arms","weight":0.5,"states":[{"name":"wave","clip":{"length":1,"curves":[
          {"type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":10}]}]}}]}]})");
  Animator* a = MakeAnimator(graph);
  a->Update(0);
  // Half of the upper layer's 10 over the base's 0 gives 5. The upper layer has no curve for y, so
  // the base's 4 comes through in full and is not halved.
  EXPECT_NEAR(X(a), 5, 1e-4f);
  EXPECT_NEAR(a->transform().localPosition().y, 4, 1e-4f);
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Arms"), 1);
  EXPECT_EQ(a->GetLayerName(0), "Base Layer");
  // At weight 1 the upper layer replaces the base's x and gives 10.
  a->SetLayerWeight(1, 1);
  a->Update(0);
  EXPECT_NEAR(X(a), 10, 1e-4f);
  // Full paths start with the name of the state's own layer.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Arms.wave"));
}

// --- behaviours, frames and activation

TEST_F(AnimatorTest, StateCallbacksFireOncePerEntryInFrameOrder) {
  auto graph = GraphFromJson(R"({"layers":[{"states":[
      {"name":"a","behaviours":["LogStates"]},{"name":"b","behaviours":["LogStates"]},{"name":"c","behaviours":["LogStates"]}],
    "transitions":[{"from":"a","to":"b","hasExitTime":true,"exitTime":0.5},
                   {"from":"b","to":"c","hasExitTime":true,"exitTime":0.5,"duration":0.3}]}]})");
  Animator* a = MakeAnimator(graph);
  a->gameObject().AddComponent<FrameMarks>();
  // Steps of 0.2 put "a" at 0.2, 0.4 and 0.6, so it leaves on frame 3. "b" starts at 0 there and
  // passes 0.5 on frame 6. The 0.3 s fade is at 0.2 on frame 7 and done on frame 8.
  Frames(8, 0.2f);
  const Strings expected = {
      "Update", "enter a", "LateUpdate",                         // first evaluation enters the default
      "Update", "update a", "LateUpdate",                        //
      "Update", "exit a", "enter b", "LateUpdate",               // instant: old exits first
      "Update", "update b", "LateUpdate",                        //
      "Update", "update b", "LateUpdate",                        //
      "Update", "enter c", "update b", "LateUpdate",             // fade starts: target enters
      "Update", "update c", "update b", "LateUpdate",            //
      "Update", "exit b", "update c", "LateUpdate",              // fade ends: source exits
  };
  EXPECT_EQ(Events(), expected);
}

// Asks for another state while the animator is in the middle of entering one, and counts its calls
// to show which instance received them.
class ReplayOnEnter : public StateBehaviour {
 public:
  int entered = 0;
  void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int) override {
    ++entered;
    // Requests made inside a callback wait for the next evaluation.
    if (s.IsName("a")) a.Play("b");
  }
};
TF_REGISTER_STATE_BEHAVIOUR(ReplayOnEnter);

TEST_F(AnimatorTest, BehavioursAreMadePerAnimatorAndMayPlayFromCallbacks) {
  // A behaviour name that is not registered costs a warning; the graph still loads and the other
  // behaviour works.
  auto graph = GraphFromJson(R"({"layers":[{"states":[{"name":"a","behaviours":["ReplayOnEnter","NoSuchBehaviour"]},
      {"name":"b"}]}]})");
  Animator* one = MakeAnimator(graph, "one");
  Animator* two = MakeAnimator(graph, "two");
  // Entering "a" asks for "b", but this evaluation still ends in "a". The next one carries the
  // request out.
  one->Update(0);
  EXPECT_TRUE(one->GetCurrentAnimatorStateInfo(0).IsName("a"));
  one->Update(0);
  EXPECT_TRUE(one->GetCurrentAnimatorStateInfo(0).IsName("b"));
  ASSERT_TRUE(one->GetBehaviour<ReplayOnEnter>());
  // Only "a" carries the behaviour, so going on to "b" adds no call.
  EXPECT_EQ(one->GetBehaviour<ReplayOnEnter>()->entered, 1);
  // The second animator was not evaluated, so its own instance still counts 0 although both share
  // a graph.
  EXPECT_EQ(two->GetBehaviour<ReplayOnEnter>()->entered, 0);
  EXPECT_NE(one->GetBehaviour<ReplayOnEnter>(), two->GetBehaviour<ReplayOnEnter>());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'NoSuchBehaviour', which is not registered"));
}

// Misbehaves on entry in one of two ways, chosen by the state's name, so one graph can cover both
// cases.
class Troublemaker : public StateBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int) override {
    if (s.IsName("throws")) throw std::runtime_error("boom");
    if (s.IsName("cycles")) {
      // Off and on again from inside the animator's own evaluation.
      a.gameObject().SetActive(false);
      a.gameObject().SetActive(true);
    }
  }
};
TF_REGISTER_STATE_BEHAVIOUR(Troublemaker);

TEST_F(AnimatorTest, CallbacksThatThrowOrReactivateTheirObjectLeaveTheAnimatorWorking) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"go","type":"trigger"}],"layers":[{"states":[
      {"name":"idle"},{"name":"throws","behaviours":["Troublemaker"]},{"name":"cycles","behaviours":["Troublemaker"]}],
    "transitions":[{"from":"idle","to":"throws","conditions":[{"parameter":"go"}]},
                   {"from":"throws","to":"cycles","conditions":[{"parameter":"go"}]}]}]})");
  Animator* a = MakeAnimator(graph);
  a->SetTrigger("go");
  // The exception is caught and logged with the name of the callback, and the animator stays in
  // the state it was entering.
  a->Update(0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("throws"));
  EXPECT_TRUE(Log::Contains(LogLevel::Exception, "OnStateEnter"));
  EXPECT_TRUE(Log::Contains(LogLevel::Exception, "boom"));
  a->SetTrigger("go");
  // "cycles" switches its object off and on, which restarts the graph. The result is "idle" with
  // cleared parameters, not "cycles".
  a->Update(0);  // the restart waits for the end of the evaluation
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_FALSE(a->IsTriggerSet("go"));
  // Further frames change nothing: the restart left no trigger behind that could start the chain
  // again.
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  // Going off and on inside the evaluation must leave the animator registered exactly once.
  EXPECT_EQ(module->animatorCount(), 1u);
}

TEST_F(AnimatorTest, WrongParameterNamesAndTypesAreLoggedOnceAndIgnored) {
  Animator* a = MakeAnimator(GraphFromJson(kHub));
  a->SetFloat("flag", 1);
  // The repeated call is there for the count below: the same mistake logs one line, not two.
  a->SetFloat("flag", 1);
  a->SetTrigger("flag");
  a->SetInteger("nothing", 2);
  a->Update(0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  // The mismatched calls must not have written to the bool, or converted 1 to true.
  EXPECT_FALSE(a->GetBool("flag"));
  EXPECT_EQ(Log::Count("SetFloat: parameter 'flag' has another type"), 1);
  EXPECT_EQ(Log::Count("SetTrigger: parameter 'flag' has another type"), 1);
  EXPECT_EQ(Log::Count("SetInteger: no parameter 'nothing'"), 1);
  // Parameters can also be set by hash. The animator still works normally after the rejected
  // calls.
  a->SetInteger(Animator::StringToHash("count"), 6);
  a->Update(0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("many"));
}

TEST_F(AnimatorTest, ReactivationRestartsInTheDefaultStateWithParametersCleared) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"lit","type":"bool"},{"name":"level","type":"float","default":0.25}],
    "layers":[{"states":[{"name":"dark","behaviours":["LogStates"]},{"name":"lit","behaviours":["LogStates"]}],
      "transitions":[{"from":"dark","to":"lit","conditions":[{"parameter":"lit"}]}]}]})");
  Animator* a = MakeAnimator(graph);
  a->SetBool("lit", true);
  a->SetFloat("level", 3);
  // Two frames with the flag set carry the animator from "dark" to "lit", so the restart has
  // something to undo.
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("lit"));
  a->gameObject().SetActive(false);
  Frames(1);
  a->gameObject().SetActive(true);
  // Read before another frame has run: activation alone already puts the default state in place.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("dark"));
  EXPECT_FALSE(a->GetBool("lit"));
  // Clearing returns a parameter to the default from its graph, 0.25, and not to 0.
  EXPECT_FLOAT_EQ(a->GetFloat("level"), 0.25f);
  // Drops the events of the first run, so the list below shows only what follows the restart. The
  // enter call comes with the first evaluation after it.
  Events().clear();
  Frames(2);
  EXPECT_EQ(Events(), (Strings{"enter dark", "update dark"}));
}

TEST_F(AnimatorTest, AGraphAssignedWhileRunningStartsFromItsDefaults) {
  // An animator without a graph runs through frames quietly and answers queries with empty values:
  // no layers, no matching state, false.
  Animator* a = MakeAnimator(nullptr);
  Frames(2);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName("x"));
  EXPECT_EQ(a->layerCount(), 0);
  EXPECT_FALSE(a->GetBool("anything"));

  a->runtimeAnimatorController = GraphFromJson(R"({"parameters":[{"name":"p","type":"float","default":2}],
      "layers":[{"states":[{"name":"x"},{"name":"y"}]}]})");
  // No frame has run since the assignment, so reading the state is enough to take up the new
  // graph.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("x"));
  EXPECT_FLOAT_EQ(a->GetFloat("p"), 2);
  a->Play("y");
  a->Update(0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("y"));

  // Replaces a graph that is in use and has left its default state. Neither "y" nor the old
  // parameters may carry over.
  a->runtimeAnimatorController = GraphFromJson(R"({"parameters":[{"name":"q","type":"int","default":7}],
      "layers":[{"states":[{"name":"m","clip":{"length":1,"curves":[{"type":"Transform","property":"localPosition.x",
        "keys":[{"t":0,"v":0},{"t":1,"v":10}]}]}}]}]})");
  // Three frames of 0.1 s from the start of "m" give x 3, so the new graph began at time 0.
  Frames(3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("m"));
  EXPECT_EQ(a->GetInteger("q"), 7);
  EXPECT_NEAR(X(a), 3, 1e-4f);
  // "p" belonged to the old graph; asking for it now gives 0 and a warning, not the former 2.
  EXPECT_FLOAT_EQ(a->GetFloat("p"), 0);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no parameter 'p'"));
}

TEST_F(AnimatorTest, CullingSkipsTransformWritesWhileStatesKeepAdvancing) {
  auto graph = GraphFromJson(R"({"layers":[{"states":[
      {"name":"a","clip":{"length":1,"curves":[
          {"type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":0},{"t":1,"v":10}]},
          {"path":"Glow","type":"GameObject","property":"m_IsActive","interpolation":"constant","keys":[{"t":0,"v":1},{"t":0.5,"v":0}]}]}},
      {"name":"b"}],
    "transitions":[{"from":"a","to":"b","hasExitTime":true,"exitTime":1}]}]})");
  Animator* culled = MakeAnimator(graph, "culled");
  // The second curve looks for a child called "Glow", so the object has to exist under that name.
  GameObject* glow = world.CreateObject("Glow", &culled->transform());
  culled->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
  Animator* always = MakeAnimator(graph, "always");
  bool seen = false;
  // The lambda refers to the local flag, so changing the flag later switches visibility without
  // installing a new test.
  Animator::visibilityTest = [&](const GameObject&) { return seen; };

  // At 0.6 s the glow curve has passed its switch at 0.5, while the unseen object's x is still
  // untouched.
  Frames(6);
  EXPECT_FLOAT_EQ(X(culled), 0);
  EXPECT_FALSE(glow->activeSelf());  // not a transform: still written
  EXPECT_NEAR(X(always), 6, 1e-4f);
  seen = true;
  // Once seen again, the object shows the pose for 0.7 s at once. The hidden frames have counted,
  // and it does not resume from 0.
  Frames(1);
  EXPECT_NEAR(X(culled), 7, 1e-4f);
  seen = false;
  // At 1.1 s the exit time has passed while unseen, so the transition fires all the same.
  Frames(4);
  EXPECT_TRUE(culled->GetCurrentAnimatorStateInfo(0).IsName("b"));
}

TEST_F(AnimatorTest, TimeScaleZeroStopsNormalAnimatorsButNotUnscaledOnes) {
  auto graph = GraphFromJson(R"({"parameters":[{"name":"go","type":"trigger"}],
    "layers":[{"states":[{"name":"a"},{"name":"b"}],"transitions":[{"from":"a","to":"b","conditions":[{"parameter":"go"}]}]}]})");
  Animator* normal = MakeAnimator(graph, "normal");
  Animator* unscaled = MakeAnimator(graph, "unscaled");
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  Frames(1);
  Time::SetTimeScale(0);
  normal->SetTrigger("go");
  unscaled->SetTrigger("go");
  // The normal animator is not evaluated at scale 0 and keeps its trigger waiting. The other
  // enters "b" on the first of these frames and then gains 0.1 on each of the remaining two.
  Frames(3);
  EXPECT_TRUE(normal->GetCurrentAnimatorStateInfo(0).IsName("a"));
  EXPECT_NEAR(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
  EXPECT_TRUE(normal->IsTriggerSet("go"));
  EXPECT_TRUE(unscaled->GetCurrentAnimatorStateInfo(0).IsName("b"));
  Time::SetTimeScale(0.5f);
  // Any scale above 0 lets the waiting trigger fire. The unscaled animator adds the full 0.1 to
  // its 0.2, not half of it.
  Frames(1);
  EXPECT_TRUE(normal->GetCurrentAnimatorStateInfo(0).IsName("b"));
  EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
  // Puts back the process-wide scale, which the fixture does not reset.
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ADisabledAnimatorIsNotEvaluatedAndCopiesStartFresh) {
  Animator* a = MakeAnimator(GraphFromJson(kTwoClips));
  Frames(2);
  a->SetEnabled(false);
  // Disabled frames change nothing: x keeps the 2 reached after 0.2 s.
  Frames(2);
  EXPECT_NEAR(X(a), 2, 1e-4f);
  a->SetEnabled(true);
  // The copy is made from an object whose x is still 2, yet it plays from the start of the default
  // state like the original.
  GameObject* copy = world.Instantiate(a->gameObject());
  Frames(1);
  EXPECT_NEAR(X(a), 1, 1e-4f);  // enabling restarted it
  EXPECT_NEAR(copy->transform().localPosition().x, 1, 1e-4f);
  // Disabling and enabling must not register the first animator twice; with the copy there are
  // two.
  EXPECT_EQ(module->animatorCount(), 2u);
}

TEST_F(AnimatorTest, TheDoorGraphLoadsFromAssetsAndPlaysThroughItsStates) {
  auto graph = Assets::Get<AnimatorController>("door");
  ASSERT_TRUE(graph);
  Animator* door = MakeAnimator(graph, "Door");
  // The door's clips move a child called "Hinge", so it is added before the first frame.
  GameObject* hinge = world.CreateObject("Hinge", &door->transform());
  Frames(1);
  EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsTag("shut"));
  door->SetTrigger("open");
  // Checks the door partly open with a loose bound, so small changes to the curve in the asset do
  // not break the test.
  Frames(6);
  EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsName("opening"));
  EXPECT_GT(hinge->transform().localEulerAngles().y, 30);
  // The trigger was set once; after twelve frames the graph has moved from "opening" to "open" by
  // itself.
  Frames(6);
  EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsName("open"));
  EXPECT_NEAR(hinge->transform().localEulerAngles().y, 90, 1e-3f);
  door->SetTrigger("close");
  Frames(10);
  EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsName("closed"));
  // Compares the whole rotation with none at all, so a turn left on another axis would show as
  // well.
  EXPECT_LT(Angle(hinge->transform().localRotation(), IdentityQuat()), 1e-2f);
}

// --- graph files

TEST(AnimatorGraphErrorTest, BadGraphsFailWithMessagesNamingTheEntry) {
  struct Case {
    const char* json;
    // Matched as a part of the full message, so the loader may put the place of the error around
    // it.
    const char* message;
  };
  const Case cases[] = {
      {R"({"layers":[]})", "needs at least one layer"},
      {R"({"layers":[{"states":[]}]})", "needs at least one state"},
      {R"({"layers":[{"states":[{"name":"a"},{"name":"a"}]}]})", "state 'a': a state by that name already exists"},
      {R"({"layers":[{"defaultState":"z","states":[{"name":"a"}]}]})", "no state 'z'"},
      {R"({"layers":[{"states":[{"name":"a"}],"transitions":[{"from":"a","to":"q"}]}]})", "no state 'q'"},
      {R"({"layers":[{"states":[{"name":"a"}],"transitions":[{"from":"a","to":"a","conditions":[{"parameter":"x"}]}]}]})",
       "no parameter 'x'"},
      {R"({"parameters":[{"name":"f","type":"float"}],"layers":[{"states":[{"name":"a"}],
          "transitions":[{"from":"a","to":"a","conditions":[{"parameter":"f"}]}]}]})",
       "give a mode"},
      {R"({"parameters":[{"name":"f","type":"float"}],"layers":[{"states":[{"name":"a"}],
          "transitions":[{"from":"a","to":"a","conditions":[{"parameter":"f","mode":"equals"}]}]}]})",
       "does not fit parameter 'f'"},
      {R"({"parameters":[{"name":"t","type":"trigger"}],"layers":[{"states":[{"name":"a"}],
          "transitions":[{"from":"a","to":"a","conditions":[{"parameter":"t","mode":"ifNot"}]}]}]})",
       "does not fit parameter 't'"},
      {R"({"parameters":[{"name":"p","type":"colour"}],"layers":[{"states":[{"name":"a"}]}]})",
       "unknown parameter type 'colour'"},
      {R"({"parameters":[{"name":"p","type":"int"},{"name":"p","type":"bool"}],"layers":[{"states":[{"name":"a"}]}]})",
       "a parameter by that name already exists"},
      {R"({"layers":[{"states":[{"name":"a","speedParameter":"s"}]}]})", "no parameter 's'"},
      {R"({"layers":[{"states":[{"name":"a"}],"transitions":[{"from":"any","to":"a"}]}]})",
       "any-state transition needs a condition"},
      {R"({"layers":[{"states":[{"name":"a","clip":{"wrapMode":"sideways"}}]}]})", "unknown wrapMode 'sideways'"},
      {R"({"layers":[{"states":[{"name":"a","clip":7}]}]})", "'clip' must be a clip name or a clip object"},
  };
  // Failed checks do not end the loop, so one run lists all the rows that went wrong. The second
  // check makes sure the message also names the graph.
  for (const Case& c : cases) {
    std::string error = GraphError(c.json);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    EXPECT_NE(error.find("animator 'bad'"), std::string::npos) << error;
  }
}

TEST(AnimatorGraphErrorTest, AMissingClipLeavesTheStateEmpty) {
  // This test does not use the fixture, so it quiets and clears the log itself; an older entry
  // could otherwise satisfy the check at the end.
  Log::SetEchoToStderr(false);
  Log::Clear();
  // The clip is given by name here. A name that cannot be found costs an error in the log but not
  // the graph, unlike a clip entry that is malformed.
  auto graph = GraphFromJson(R"({"layers":[{"states":[{"name":"a","clip":"no_such_clip_for_graph"}]}]})");
  ASSERT_TRUE(graph);
  EXPECT_FALSE(graph->layers[0].states[0].clip);
  // Without a clip the state counts as one second long, so exit times measured against it still
  // work.
  EXPECT_FLOAT_EQ(graph->layers[0].states[0].ClipLength(), 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no_such_clip_for_graph"));
}

}  // namespace
}  // namespace tf::test
