/*
 * Drives a mixer with no device attached: the tests start voices, render an exact number of frames
 * and compare samples, so time moves only when RenderFrames is called. The fixture loads the
 * layout file first and keeps the index of Master/Sound. Its Play helper sends voices to that
 * group, while tests that fill a VoiceDesc themselves get the default group unless they set one.
 * Output is interleaved stereo, so the left sample of frame i is out[i * 2]. A finished voice
 * gives up its slot, and its handle then reads as inactive.
 */
#include "AudioTestUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace tf::test {
namespace {

using nlohmann::json;

class MixerTest : public ::testing::Test {
 protected:
  // The layout path is relative, so the tests must run from the directory that holds assets. The
  // root has index 0 and a missing group gives -1, so an index above 0 proves that a real child
  // group was found.
  void SetUp() override {
    Log::SetEchoToStderr(false);
    ASSERT_TRUE(mixer.LoadLayoutFile("assets/audio/mixer.json"));
    sound = mixer.FindGroup("Master/Sound");
    ASSERT_GT(sound, 0);
  }
  VoiceHandle Play(AudioClipPtr clip, float volume = 1) {
    VoiceDesc d;
    d.clip = std::move(clip);
    d.volume = volume;
    d.group = sound;
    return mixer.Play(d);
  }
  AudioMixer mixer;
  int sound = -1;
};

TEST_F(MixerTest, PlaysAClipOnceAtFullLevelOnBothChannels) {
  VoiceHandle h = Play(MonoClip({0.1f, 0.2f, 0.3f}));
  ASSERT_TRUE(h.valid());
  EXPECT_TRUE(mixer.IsPlaying(h));
  std::vector<float> out = RenderFrames(mixer, 5);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0, 0, 0, 0}));
  // The voice is retired within the same render that passes the end of its clip; no further call
  // is needed.
  EXPECT_FALSE(mixer.IsActive(h));
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST_F(MixerTest, PitchResamplesTheClipLinearly) {
  // Pitch 2 plays a clip in half the frames; pitch 0.5 in twice as many, interpolating.
  VoiceDesc d;
  d.clip = ConstantClip(1000);
  d.pitch = 2;
  VoiceHandle fast = mixer.Play(d);
  std::vector<float> out = RenderFrames(mixer, 2048);
  EXPECT_EQ(CountSoundingFrames(out), 500);
  EXPECT_FALSE(mixer.IsActive(fast));

  d.clip = MonoClip({0.0f, 1.0f, 0.0f});
  d.pitch = 0.5f;
  mixer.Play(d);
  out = RenderFrames(mixer, 8);
  // The read position advances by 0.5 per frame: 0, 0.5, 1, 1.5, 2, 2.5. Positions 0.5 and 1.5
  // fall halfway between 0 and 1 and give 0.5, and the three samples last six frames.
  const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i * 2], expected[i]) << i;
}

TEST_F(MixerTest, DelayedStartLandsOnTheExactSample) {
  struct Case {
    int64_t delay;
    int buffer;
  };
  // The delays sit around buffer edges: 511 is the last frame of the first buffer and 512 the
  // first frame of the second, while 44100 lands 3140 frames into the eleventh buffer of 4096.
  for (Case c : {Case{0, 512}, Case{1, 512}, Case{300, 512}, Case{511, 512}, Case{512, 512}, Case{1500, 1024},
                 Case{44100, 4096}}) {
    SCOPED_TRACE(c.delay);
    VoiceDesc d;
    d.clip = ConstantClip(64, 0.25f);
    d.delaySamples = c.delay;
    VoiceHandle h = mixer.Play(d);
    int64_t rendered = 0;
    int64_t first = -1;
    // The limit of two buffers past the delay ends the loop when a voice never sounds; first then
    // stays -1 and the comparison below fails.
    while (first < 0 && rendered < c.delay + 2 * c.buffer) {
      EXPECT_TRUE(mixer.IsPlaying(h));  // waiting counts as playing
      std::vector<float> out = RenderFrames(mixer, c.buffer);
      // FirstSound counts from the start of this buffer, so the frames already rendered are added
      // to get the position since Play.
      if (int i = FirstSound(out); i >= 0) first = rendered + i;
      rendered += c.buffer;
    }
    EXPECT_EQ(first, c.delay);
    // A clip that starts late in a buffer is still sounding here; left alone, it would be heard at
    // frame 0 of the next case.
    mixer.StopAll();
  }
}

TEST_F(MixerTest, RescheduleRestartsTheWaitFromNow) {
  VoiceDesc d;
  d.clip = ConstantClip(10);
  d.delaySamples = 100;
  VoiceHandle h = mixer.Play(d);
  RenderFrames(mixer, 50);
  ASSERT_TRUE(mixer.Reschedule(h, 20));
  std::vector<float> out = RenderFrames(mixer, 64);
  // 50 of the 100 frames had passed, but the new delay replaces the rest of the wait, so sound
  // comes 20 frames after the call.
  EXPECT_EQ(FirstSound(out), 20);
  EXPECT_FALSE(mixer.Reschedule(VoiceHandle{}, 5));
}

TEST_F(MixerTest, MinusEightyDecibelsMutesExactlyAndZeroRestores) {
  VoiceHandle h = Play(ConstantClip(44100, 0.5f));
  ASSERT_TRUE(mixer.SetFloat("SoundVolume", -80));
  std::vector<float> out = RenderFrames(mixer, 256);
  // The count takes any nonzero sample as sound, so a gain that is merely tiny, such as the 0.0001
  // that -80 dB works out to, would fail here.
  EXPECT_EQ(CountSoundingFrames(out), 0);
  float db = 0;
  ASSERT_TRUE(mixer.GetFloat("SoundVolume", db));
  EXPECT_EQ(db, -80);

  ASSERT_TRUE(mixer.SetFloat("SoundVolume", -200));  // below the floor: clamped, still silent
  EXPECT_EQ(CountSoundingFrames(RenderFrames(mixer, 64)), 0);
  ASSERT_TRUE(mixer.GetFloat("SoundVolume", db));
  EXPECT_EQ(db, -80);

  ASSERT_TRUE(mixer.SetFloat("SoundVolume", 0));
  out = RenderFrames(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  // The voice kept time while muted: 256 + 64 frames of the clip have gone by.
  EXPECT_EQ(mixer.Position(h), 256 + 64 + 4);

  // -6.0206 dB is a gain of 10^(-6.0206/20), about 0.5, which turns the clip's 0.5 into 0.25.
  ASSERT_TRUE(mixer.SetFloat("SoundVolume", -6.0206f));
  EXPECT_NEAR(RenderFrames(mixer, 1)[0], 0.25f, 1e-4);
  ASSERT_TRUE(mixer.ClearFloat("SoundVolume"));
  ASSERT_TRUE(mixer.GetFloat("SoundVolume", db));
  EXPECT_EQ(db, 0);
}

TEST_F(MixerTest, GroupGainsMultiplyDownTheTree) {
  // A group can be found by its own name as well as by its full path, here Master/Sound/Music.
  int music = mixer.FindGroup("Music");
  ASSERT_GT(music, 0);
  mixer.SetFloat("MasterVolume", -6.0206f);
  mixer.SetFloat("MusicVolume", -6.0206f);
  // Sound stays at 0 dB, so Music gets 0.5 * 1 * 0.5 = 0.25 and Sound gets just the master's 0.5.
  EXPECT_NEAR(mixer.GroupGain(music), 0.25f, 1e-4);
  EXPECT_NEAR(mixer.GroupGain(sound), 0.5f, 1e-4);
  mixer.SetFloat("MasterVolume", -80);
  EXPECT_EQ(mixer.GroupGain(sound), 0.0f);

  VoiceDesc d;
  d.clip = ConstantClip(100, 1.0f);
  d.group = music;
  mixer.SetFloat("MasterVolume", 0);
  mixer.Play(d);
  EXPECT_NEAR(RenderFrames(mixer, 1)[0], 0.5f, 1e-4);
}

TEST_F(MixerTest, UnknownParametersAndGroupsAreReported) {
  float db = 123;
  EXPECT_FALSE(mixer.SetFloat("Nope", 0));
  EXPECT_FALSE(mixer.GetFloat("Nope", db));
  // A failed GetFloat leaves the output argument untouched.
  EXPECT_EQ(db, 123);
  EXPECT_FALSE(mixer.SetFloat("SoundVolume", NAN));
  EXPECT_EQ(mixer.FindGroup("Master/Nope"), -1);
  EXPECT_EQ(mixer.FindGroup("Master"), 0);
  // Paths are listed with parents before their children. They come from the layout file, so
  // adding, renaming or moving a group there means changing this list too.
  EXPECT_EQ(mixer.GroupPaths(),
            (std::vector<std::string>{"Master", "Master/Sound", "Master/Sound/Music", "Master/Sound/Mechlings",
                                      "Master/Sound/TilehopWind0", "Master/Sound/TilehopWind1",
                                      "Master/Sound/TilehopWind2"}));
  // A voice given a group index that does not exist plays through the root.
  VoiceDesc d;
  d.clip = ConstantClip(10, 0.5f);
  d.group = 42;
  mixer.Play(d);
  mixer.SetFloat("MasterVolume", -80);
  EXPECT_EQ(RenderFrames(mixer, 1)[0], 0.0f);
}

TEST_F(MixerTest, OverlappingVoicesSum) {
  Play(ConstantClip(100, 0.25f));
  RenderFrames(mixer, 10);
  Play(ConstantClip(100, 0.25f), 0.5f);
  std::vector<float> out = RenderFrames(mixer, 100);
  // The first voice has 90 frames left and gives 0.25; the second gives 0.25 * 0.5 = 0.125. They
  // sum to 0.375 through frame 89, after which 0.125 remains.
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[89 * 2], 0.375f);  // both still going
  EXPECT_FLOAT_EQ(out[90 * 2], 0.125f);  // the first ended after its 100 frames
  // The sum is clipped to the output range.
  for (int i = 0; i < 8; ++i) Play(ConstantClip(10, 0.5f));
  // Both earlier voices have ended by now, so the eight new ones alone sum to 8 * 0.5 = 4, which
  // is cut to 1.
  EXPECT_EQ(RenderFrames(mixer, 1)[0], 1.0f);
}

TEST_F(MixerTest, LoopWrapsSeamlessly) {
  std::vector<float> ramp(100);
  // The ramp makes each sample of the clip different, so a frame dropped or repeated at the wrap
  // shows up as a wrong value.
  std::iota(ramp.begin(), ramp.end(), 0.0f);
  for (float& v : ramp) v /= 200;
  VoiceDesc d;
  d.clip = MonoClip(ramp);
  d.loop = true;
  VoiceHandle h = mixer.Play(d);
  std::vector<float> out = RenderFrames(mixer, 333);
  for (int i = 0; i < 333; ++i) ASSERT_FLOAT_EQ(out[i * 2], ramp[i % 100]) << i;
  EXPECT_TRUE(mixer.IsPlaying(h));
  EXPECT_DOUBLE_EQ(mixer.Position(h), 33);
  // Ending the loop lets the current pass finish.
  mixer.SetLoop(h, false);
  // The voice stood at 33, so 66 frames bring it to 99 with one sample still to play; the single
  // frame after that finishes it.
  RenderFrames(mixer, 66);
  EXPECT_TRUE(mixer.IsActive(h));
  RenderFrames(mixer, 1);
  EXPECT_FALSE(mixer.IsActive(h));
}

TEST_F(MixerTest, LoopingAtAPitchInterpolatesAcrossTheSeam) {
  VoiceDesc d;
  d.clip = MonoClip({0.0f, 1.0f});
  d.loop = true;
  d.pitch = 0.5f;
  mixer.Play(d);
  std::vector<float> out = RenderFrames(mixer, 6);
  // Position 1.5 lies between the last sample, 1, and the first sample of the next pass, 0, so the
  // fourth frame is 0.5.
  const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i * 2], expected[i]) << i;
}

TEST_F(MixerTest, PausedVoicesHoldTheirPlaceAndDelay) {
  VoiceDesc d;
  d.clip = ConstantClip(100);
  d.delaySamples = 10;
  VoiceHandle h = mixer.Play(d);
  RenderFrames(mixer, 5);
  mixer.SetPaused(h, true);
  EXPECT_FALSE(mixer.IsPlaying(h));
  EXPECT_TRUE(mixer.IsActive(h));
  EXPECT_EQ(CountSoundingFrames(RenderFrames(mixer, 500)), 0);
  mixer.SetPaused(h, false);
  // Five of the ten delay frames passed before the pause, and the 500 paused frames count for
  // nothing, so five remain.
  EXPECT_EQ(FirstSound(RenderFrames(mixer, 20)), 5);

  mixer.SetListenerPaused(true);
  EXPECT_FALSE(mixer.IsPlaying(h));
  VoiceDesc ui;
  ui.clip = ConstantClip(10, 0.125f);
  ui.ignoreListenerPause = true;
  mixer.Play(ui);
  // The listener pause holds the first voice, so this level comes from the exempt voice alone.
  EXPECT_FLOAT_EQ(RenderFrames(mixer, 1)[0], 0.125f);
  mixer.SetListenerPaused(false);
  mixer.SetListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(RenderFrames(mixer, 1)[0], (0.5f + 0.125f) * 0.5f);
}

TEST_F(MixerTest, PanAndStereoClipsKeepTheirSides) {
  VoiceDesc d;
  d.clip = std::make_shared<AudioClip>("st", 2, std::vector<float>{0.5f, -0.25f});
  mixer.Play(d);
  d.clip = ConstantClip(1, 0.5f);
  // Panning halfway right scales the left side to 0.5 * 0.5 = 0.25 and leaves the right at 0.5.
  // The two-sample stereo clip is one frame, whose sides are added unchanged.
  d.pan = 0.5f;
  mixer.Play(d);
  std::vector<float> out = RenderFrames(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f + 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.25f + 0.5f);
}

TEST_F(MixerTest, StaleHandlesDoNothingAndTheVoiceLimitHolds) {
  VoiceHandle h = Play(ConstantClip(1));
  RenderFrames(mixer, 2);
  VoiceHandle reused = Play(ConstantClip(100));
  EXPECT_EQ(reused.slot, h.slot);  // same slot, new generation
  // The old handle names the same slot, but its generation no longer matches, so this Stop must
  // not reach the voice that now lives there.
  mixer.Stop(h);
  EXPECT_TRUE(mixer.IsActive(reused));
  EXPECT_FALSE(mixer.Play(VoiceDesc{}).valid());  // no clip
  mixer.StopAll();
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_TRUE(Play(ConstantClip(10)).valid());
  // With every slot taken, Play returns an invalid handle and does not push out an older voice.
  // Rendering ten frames ends them all and frees the slots again.
  EXPECT_FALSE(Play(ConstantClip(10)).valid());
  RenderFrames(mixer, 10);
  EXPECT_TRUE(Play(ConstantClip(10)).valid());
}

TEST_F(MixerTest, BadLayoutsKeepTheCurrentGroups) {
  // nlohmann::json reads a brace list as an object when each element is a pair starting with a
  // string, and as an array otherwise, so the number of braces decides the shape of each layout.
  const std::pair<json, const char*> cases[] = {
      {json::object(), "exactly one root"},
      {{{"groups", {{{"name", "A"}}, {{"name", "B"}}}}}, "exactly one root"},
      {{{"groups", {{{"volume", 0}}}}}, "string \"name\""},
      {{{"groups", {{{"name", "A/B"}}}}}, "has '/'"},
      {{{"groups", {{{"name", "A"}, {"children", {{{"name", "B"}}, {{"name", "B"}}}}}}}}, "duplicate group 'A/B'"},
      {{{"groups", {{{"name", "A"}, {"param", "V"}, {"children", {{{"name", "B"}, {"param", "V"}}}}}}}}, "exposed twice"},
      {{{"groups", {{{"name", "A"}, {"volume", "loud"}}}}}, "must be a number"},
  };
  for (const auto& [layout, reason] : cases) {
    SCOPED_TRACE(layout.dump());
    std::string error;
    EXPECT_FALSE(mixer.LoadLayout(layout, &error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  // The index taken in SetUp is still right after all the failed loads, so a rejected layout has
  // not replaced or renumbered the groups.
  EXPECT_EQ(mixer.FindGroup("Master/Sound"), sound);
  Log::Clear();
  EXPECT_FALSE(mixer.LoadLayoutFile("assets/audio/missing.json"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "keeping the current groups"));
}

}  // namespace
}  // namespace tf::test
