// The clip Animation component: play and stop by layer, wrap modes at the clip's end,
// cross-fades, blends, queued clips, sampling without advancing, mixing transforms.
#include "AnimTestUtil.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"

namespace tf::test {
namespace {

// One key gives the same x at any clip time, so results of fades and blends depend on the weights
// alone.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float x, const std::string& path = "") {
  return ClipFromJson(name, R"({"wrapMode":"loop","length":1,"curves":[{"path":")" + path +
                                R"(","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":)" +
                                std::to_string(x) + "}]}]}");
}

class AnimationTest : public AnimWorldTest {
 protected:
  // Automatic play is switched off before the first frame, so a state starts only when a test asks
  // for it. The default clip stays unset, which is why Play without a name fails on these objects.
  Animation* MakeAnimation(std::vector<std::shared_ptr<AnimationClip>> clips, const std::string& name = "obj") {
    GameObject* g = world.CreateObject(name);
    auto* a = g->AddComponent<Animation>();
    a->playAutomatically = false;
    a->clips = std::move(clips);
    return a;
  }
};

TEST_F(AnimationTest, PlayStopsTheOthersOnItsLayerOnlyAndKeepsTheTimeOfAPlayingState) {
  Animation* a = MakeAnimation({RampClip("walk", 0, 10, 1, "loop"), RampClip("run", 0, 20, 1, "loop"),
                                RampClip("wave", 0, 1, 1, "loop", "", "localPosition.y")});
  (*a)["wave"]->layer = 1;
  EXPECT_TRUE(a->Play("walk"));
  // "wave" sits on layer 1, so starting it leaves "walk" running on layer 0.
  EXPECT_TRUE(a->Play("wave"));
  Frames(3);
  EXPECT_TRUE(a->IsPlaying("walk"));
  // Playing a state that already runs must not rewind it: three frames before and one after give
  // 0.4 s, where a restart would give 0.1.
  a->Play("walk");
  Frames(1);
  EXPECT_NEAR((*a)["walk"]->time, 0.4f, 1e-4f);
  a->Play("run");
  EXPECT_FALSE(a->IsPlaying("walk"));
  EXPECT_FLOAT_EQ((*a)["walk"]->time, 0);  // stopping rewinds
  EXPECT_TRUE(a->IsPlaying("wave"));
  // Stopping by name ends that state alone; "run" still plays, so the check without a name stays
  // true until Stop is called without one.
  a->Stop("wave");
  EXPECT_FALSE(a->IsPlaying("wave"));
  EXPECT_TRUE(a->IsPlaying());
  a->Stop();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(a->Play("sprint"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Play('sprint'): no such clip"));
  EXPECT_FALSE(a->Play());  // no default clip
  EXPECT_EQ(a->GetState("sprint"), nullptr);
  EXPECT_EQ(a->GetClipCount(), 3);
}

// What a one-second clip moving x from 0 to 10 should show after 1.25 s under one wrap mode. The
// mode's name also serves as clip and object name.
struct WrapCase {
  const char* wrap;
  bool playing;
  float x;
  float normalized;
};

TEST_F(AnimationTest, WrapModesAtTheEndOfTheClip) {
  const WrapCase cases[] = {
      {"once", false, 10, 0},  // stopped on its end pose and rewound
      {"clampForever", true, 10, 1.25f},
      {"loop", true, 2.5f, 1.25f},
      {"pingPong", true, 7.5f, 1.25f},
  };
  std::vector<Animation*> anims;
  for (const WrapCase& c : cases) {
    Animation* a = MakeAnimation({RampClip(c.wrap, 0, 10, 1, c.wrap)}, c.wrap);
    a->Play(c.wrap);
    anims.push_back(a);
  }
  // Five steps of 0.25 s reach 1.25. A loop wraps to 0.25 and x 2.5, a ping-pong is on its way
  // back at 0.75 and x 7.5, and a clamped clip stays at 10 while its time runs on.
  Frames(5, 0.25f);
  for (size_t i = 0; i < anims.size(); ++i) {
    const WrapCase& c = cases[i];
    EXPECT_EQ(anims[i]->IsPlaying(c.wrap), c.playing) << c.wrap;
    EXPECT_NEAR(X(anims[i]), c.x, 1e-4f) << c.wrap;
    EXPECT_NEAR((*anims[i])[c.wrap]->normalizedTime(), c.normalized, 1e-4f) << c.wrap;
  }
}

TEST_F(AnimationTest, AOnceClipStopsOnTheFrameItReachesItsEnd) {
  Animation* a = MakeAnimation({RampClip("pop", 0, 10, 0.5f)});
  a->Play("pop");
  // Steps of 0.125 are exact in binary, so the fourth lands on 0.5 without rounding. Three steps
  // give 0.375, still short of the end.
  Frames(3, 0.125f);
  EXPECT_TRUE(a->IsPlaying("pop"));
  Frames(1, 0.125f);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_NEAR(X(a), 10, 1e-4f);
  AnimationState* s = (*a)["pop"];
  s->speed = -1;  // backwards from the end stops at the start
  // Stopping has rewound the state to 0, so it is moved to its end before playing backwards;
  // otherwise there would be nothing left to play.
  s->SetNormalizedTime(1);
  a->Play("pop");
  // Six frames cover 0.6 s, more than the clip's 0.5 s.
  Frames(6);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_NEAR(X(a), 0, 1e-4f);
}

TEST_F(AnimationTest, CrossFadeFadesTheOthersOutAndStopsThem) {
  Animation* a = MakeAnimation({Hold("idle", 0), Hold("jump", 10)});
  a->Play("idle");
  Frames(1);
  a->CrossFade("jump", 1);
  EXPECT_TRUE(a->IsPlaying("jump"));
  // Five frames are half of the one-second fade: weights 0.5 and 0.5 over poses 0 and 10 give x 5.
  Frames(5);
  EXPECT_NEAR((*a)["jump"]->weight, 0.5f, 1e-4f);
  EXPECT_NEAR((*a)["idle"]->weight, 0.5f, 1e-4f);
  EXPECT_NEAR(X(a), 5, 1e-3f);
  // The fade is now 1.1 s old. The faded-out state has been stopped, not just left playing with no
  // weight.
  Frames(6);
  EXPECT_FALSE(a->IsPlaying("idle"));
  EXPECT_FLOAT_EQ((*a)["jump"]->weight, 1);
  EXPECT_NEAR(X(a), 10, 1e-4f);
}

TEST_F(AnimationTest, BlendAddsWeightWithoutStoppingAnything) {
  Animation* a = MakeAnimation({Hold("base", 0), Hold("lean", 10), Hold("same", 20)});
  (*a)["lean"]->layer = 1;
  a->Play("base");
  // A fade length of 0 sets the weight at once, so a single frame is enough to see it.
  a->Blend("lean", 0.5f, 0);
  Frames(1);
  EXPECT_NEAR(X(a), 5, 1e-4f);  // the upper layer takes half, the base the rest
  // The weight falls to 0 over five frames, yet "lean" goes on playing: Blend stops no state, even
  // one that no longer shows.
  a->Blend("lean", 0, 0.5f);
  Frames(5);
  EXPECT_TRUE(a->IsPlaying("lean"));
  EXPECT_NEAR(X(a), 0, 1e-4f);
  // Poses 0 and 20 share layer 0 with weight 1 each, giving 10. "lean" has weight 0 by now and
  // adds nothing.
  a->Blend("same", 1, 0);  // same layer, both full weight: averaged
  Frames(1);
  EXPECT_TRUE(a->IsPlaying("base"));
  EXPECT_NEAR(X(a), 10, 1e-4f);
}

TEST_F(AnimationTest, SampleWritesThePoseAtTheCurrentTimesWithoutAdvancing) {
  Animation* a = MakeAnimation({RampClip("slide", 0, 10, 1)});
  a->Sample();  // nothing playing: nothing written
  EXPECT_FLOAT_EQ(X(a), 0);
  a->Play("slide");
  (*a)["slide"]->time = 0.6f;
  // The time was set to 0.6 by hand, so x becomes 6. Sampling twice must leave the time there.
  a->Sample();
  EXPECT_NEAR(X(a), 6, 1e-4f);
  EXPECT_FLOAT_EQ((*a)["slide"]->time, 0.6f);
  a->Sample();
  EXPECT_FLOAT_EQ((*a)["slide"]->time, 0.6f);
}

TEST_F(AnimationTest, PlayQueuedStartsWhenTheLayerIsFree) {
  Animation* a = MakeAnimation({RampClip("first", 0, 5, 0.5f), RampClip("second", 0, 1, 0.5f, "once", "", "localPosition.y")});
  EXPECT_TRUE(a->PlayQueued("first"));  // nothing playing: at once
  EXPECT_TRUE(a->IsPlaying("first"));
  // "first" holds the layer, so the returned state is only waiting and is not enabled yet.
  AnimationState* second = a->PlayQueued("second");
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->enabled);
  // Four steps of 0.125 s end "first" exactly at 0.5. The queue is not served on that same frame,
  // so for a moment neither clip plays.
  Frames(4, 0.125f);
  EXPECT_FALSE(a->IsPlaying("first"));
  EXPECT_FALSE(a->IsPlaying("second"));
  Frames(1, 0.125f);
  EXPECT_TRUE(a->IsPlaying("second"));
  // The starting frame also advances the state, so it reads one step and not 0.
  EXPECT_NEAR(second->time, 0.125f, 1e-4f);
  // "second" moves only y, so x keeps the end pose of "first".
  EXPECT_NEAR(X(a), 5, 1e-4f);
}

TEST_F(AnimationTest, MixingTransformsLimitAStateToAPartOfTheHierarchy) {
  auto pose = ClipFromJson("pose", R"({"wrapMode":"loop","length":1,"curves":[
      {"path":"","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":10}]},
      {"path":"Arm","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":10}]},
      {"path":"Arm/Hand","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":10}]}]})");
  // The base layer writes 0 to the same three transforms, so a 10 can only come from the upper
  // layer.
  auto rest = ClipFromJson("rest", R"({"wrapMode":"loop","length":1,"curves":[
      {"path":"","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":0}]},
      {"path":"Arm","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":0}]},
      {"path":"Arm/Hand","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":0}]}]})");
  for (bool recursive : {true, false}) {
    Animation* a = MakeAnimation({rest}, recursive ? "recursive" : "single");
    // Curve paths are relative to the animated object, so these children must carry the names
    // "Arm" and "Hand".
    GameObject* arm = world.CreateObject("Arm", &a->transform());
    GameObject* hand = world.CreateObject("Hand", &arm->transform());
    // The clip itself is called "pose"; the state is found under the name given here.
    a->AddClip(pose, "wave");
    AnimationState* wave = (*a)["wave"];
    ASSERT_TRUE(wave);
    wave->layer = 1;
    // Recursive mixing takes in "Hand" below "Arm"; otherwise "Hand" keeps the base layer's 0. The
    // root is outside the mix in both cases.
    wave->AddMixingTransform("Arm", recursive);
    a->Play("rest");
    a->Play("wave");
    Frames(1);
    EXPECT_NEAR(X(a), 0, 1e-4f);
    EXPECT_NEAR(arm->transform().localPosition().x, 10, 1e-4f);
    EXPECT_NEAR(hand->transform().localPosition().x, recursive ? 10 : 0, 1e-4f) << recursive;
    // With its last mixing transform removed, the state applies to the whole hierarchy again, so
    // the root reaches 10 too.
    wave->RemoveMixingTransform("Arm");
    Frames(1);
    EXPECT_NEAR(X(a), 10, 1e-4f);
  }
}

TEST_F(AnimationTest, PlayAutomaticallyPlaysTheDefaultClipOnTheFirstFrame) {
  GameObject* g = world.CreateObject("auto");
  auto* a = g->AddComponent<Animation>();
  // Only the default clip is set, not the clip list; it is still found by its name and counted as
  // a clip.
  a->clip = RampClip("spin", 0, 10, 1, "loop");
  GameObject* h = world.CreateObject("manual");
  auto* b = h->AddComponent<Animation>();
  b->clip = RampClip("spin2", 0, 10, 1, "loop");
  b->playAutomatically = false;
  // The first frame both starts the clip and advances it, so two frames give 0.2 s and x 2.
  Frames(2);
  EXPECT_TRUE(a->IsPlaying("spin"));
  EXPECT_NEAR(X(a), 2, 1e-4f);
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_TRUE(b->Play());
  EXPECT_EQ(b->GetClipCount(), 1);
}

TEST_F(AnimationTest, TimeScaleZeroAndCullingHoldTheWrites) {
  Animation* a = MakeAnimation({RampClip("slide", 0, 10, 1, "loop")}, "paused");
  a->Play("slide");
  Animation* c = MakeAnimation({RampClip("slide", 0, 10, 1, "loop")}, "culled");
  c->cullingMode = AnimatorCullingMode::CullCompletely;
  c->Play("slide");
  // The test reports all objects as unseen, but only the one set to CullCompletely holds back its
  // writes; the other keeps its default mode and moves on.
  Animator::visibilityTest = [](const GameObject&) { return false; };
  Frames(2);
  EXPECT_NEAR(X(a), 2, 1e-4f);
  EXPECT_FLOAT_EQ(X(c), 0);
  // Culling skips the pose, not the clock: the clip has run its two frames.
  EXPECT_NEAR((*c)["slide"]->time, 0.2f, 1e-4f);
  Time::SetTimeScale(0);
  Frames(3);
  EXPECT_NEAR(X(a), 2, 1e-4f);
  // The time scale is shared by the whole process, so it goes back to 1 for the tests that follow.
  Time::SetTimeScale(1);
}

// A workshop panel slides while the game stands still: unscaled clips and particles advance by
// the unscaled frame time whatever the scale; normal ones by the scaled time, so not at all at 0.
TEST_F(AnimationTest, UnscaledClipsAndParticlesRunOnAtTimeScaleZero) {
  world.AddModule<RenderModule>();
  struct Pair {
    Animation* clip;
    ParticleSystem* particles;
  };
  auto make = [&](const std::string& name, bool unscaled) {
    // Ten units in ten seconds make x equal to the seconds played. The test runs about one second,
    // so the loop does not wrap and differences stay plain.
    Animation* a = MakeAnimation({RampClip("slide", 0, 10, 10, "loop")}, name);
    if (unscaled) a->updateMode = AnimatorUpdateMode::UnscaledTime;
    a->Play("slide");
    // The particle settings are made inside the activation batch, so they are in place when it
    // ends.
    world.BeginActivationBatch();
    auto* ps = world.CreateObject(name + "Sparks")->AddComponent<ParticleSystem>();
    ps->playOnAwake = true;
    ps->duration = 100;
    ps->useUnscaledTime = unscaled;
    world.EndActivationBatch();
    return Pair{a, ps};
  };
  Pair normal = make("normal", false), unscaled = make("unscaled", true);
  Frames(1);  // both start
  for (float scale : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(scale);
    Time::SetTimeScale(scale);
    // Changes are measured from the start of each scale, with index 0 for the normal pair and 1
    // for the unscaled one, so earlier rounds do not matter.
    float clip0[2] = {X(normal.clip), X(unscaled.clip)};
    float time0[2] = {normal.particles->time(), unscaled.particles->time()};
    // At scale 0.5 the normal pair gains 0.15 and the unscaled pair 0.3.
    Frames(3);  // 0.3 s of unscaled time
    EXPECT_NEAR(X(normal.clip) - clip0[0], 0.3f * scale, 1e-4f);  // 1 unit a second
    EXPECT_NEAR(X(unscaled.clip) - clip0[1], 0.3f, 1e-4f);
    EXPECT_NEAR(normal.particles->time() - time0[0], 0.3f * scale, 1e-4f);
    EXPECT_NEAR(unscaled.particles->time() - time0[1], 0.3f, 1e-4f);
  }
  Time::SetTimeScale(1);
  // Scale 0 held back 0.3 and scale 0.5 another 0.15, together 0.45; scale 1 held back nothing.
  EXPECT_NEAR(X(normal.clip) + 0.45f, X(unscaled.clip), 1e-4f) << "apart only by what the slower scales held back";
}

}  // namespace
}  // namespace tf::test
