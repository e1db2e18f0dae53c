/*
 * Exercises AudioSource components in a World whose AudioSystem uses the null device, so playback
 * moves only when a test renders the mixer or steps the world. The fixture adds the system before
 * any source exists, MakeSource builds configured sources, and Level renders one frame and returns
 * its left sample, which also moves playback on by that frame. The log is static and cleared
 * before each fixture test, so warning counts belong to one test. The last two tests build their
 * own worlds to see how an AudioSystem gets there without the fixture.
 */
#include "AudioTestUtil.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace tf::test {
namespace {

class SourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    AudioSystem::Options o;
    o.output = AudioOutput::Null;
    audio = world.AddModule<AudioSystem>(o);
  }
  AudioMixer& mixer() { return audio->mixer(); }
  // A source on an object that was inactive while its fields were set, so playOnAwake sees them.
  AudioSource* MakeSource(AudioClipPtr clip, bool playOnAwake = false) {
    GameObject* g = world.CreateObject("speaker");
    g->SetActive(false);
    auto* s = g->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    s->SetPlayOnAwake(playOnAwake);
    g->SetActive(true);
    return s;
  }
  float Level() { return RenderFrames(mixer(), 1)[0]; }

  World world;
  AudioSystem* audio = nullptr;
};

TEST_F(SourceTest, PlayOnAwakePlaysOnEveryEnableAndDisableStops) {
  AudioSource* s = MakeSource(ConstantClip(44100, 0.5f), true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(Level(), 0.5f);
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Disabling gives the voice up instead of pausing it, which is why enabling again starts from
  // sample 0.
  EXPECT_EQ(mixer().ActiveVoiceCount(), 0);
  s->gameObject().SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);  // started over
}

TEST_F(SourceTest, ScheduledPlayLandsOnTheSampleAndALaterCallReschedules) {
  AudioSource* s = MakeSource(ConstantClip(100, 0.25f));
  s->PlayScheduledSamples(1000);
  EXPECT_TRUE(s->isPlaying());  // waiting counts as playing
  RenderFrames(mixer(), 100);
  s->PlayScheduledSamples(300);
  std::vector<float> out = RenderFrames(mixer(), 1024);
  // After 100 frames the first schedule had 900 left, which falls inside this render too. Sound at
  // 300 and just 100 sounding frames prove that the second call moved the waiting voice and did
  // not add another.
  EXPECT_EQ(FirstSound(out), 300);
  EXPECT_EQ(CountSoundingFrames(out), 100);
  EXPECT_EQ(mixer().ActiveVoiceCount(), 0);

  s->PlayDelayed(0.01f);
  // 0.01 seconds at 44100 samples per second is 441 frames.
  EXPECT_EQ(FirstSound(RenderFrames(mixer(), 1024)), 441);
}

TEST_F(SourceTest, OneShotsOverlapTheMainClipAndOutliveStop) {
  AudioSource* s = MakeSource(ConstantClip(1000, 0.25f));
  s->Play();
  s->PlayOneShot(ConstantClip(1000, 0.25f));
  s->PlayOneShot(ConstantClip(1000, 0.25f), 0.5f);
  EXPECT_FLOAT_EQ(Level(), 0.25f + 0.25f + 0.125f);
  EXPECT_EQ(s->oneShotCount(), 2);
  // Stop ends the main voice only; the one-shots have voices of their own and play on.
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(Level(), 0.25f + 0.125f);
  s->SetVolume(0.5f);  // one-shots follow the source's volume, times their own scale
  EXPECT_FLOAT_EQ(Level(), 0.125f + 0.0625f);
  s->Pause();  // no main voice: one-shots are not paused
  EXPECT_FLOAT_EQ(Level(), 0.125f + 0.0625f);
  // Disabling the source, unlike Stop, ends its one-shots as well.
  s->SetEnabled(false);
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(SourceTest, PauseHoldsTimeAndUnPauseGoesOn) {
  AudioSource* s = MakeSource(ConstantClip(44100));
  s->SetTime(0.5f);  // before Play: where Play starts
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->Play();
  // With no voice yet, SetTime stored the start position: 0.5 * 44100 = 22050 samples.
  EXPECT_EQ(s->timeSamples(), 22050);
  RenderFrames(mixer(), 441);
  EXPECT_NEAR(s->time(), 0.51f, 1e-6);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // These 4410 frames would add 0.1 seconds if a paused voice kept moving.
  RenderFrames(mixer(), 4410);
  EXPECT_NEAR(s->time(), 0.51f, 1e-6);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  RenderFrames(mixer(), 441);
  EXPECT_NEAR(s->time(), 0.52f, 1e-6);
  // On a playing source SetTime moves the voice at once, here to 0.1 * 44100 = 4410.
  s->SetTime(0.1f);
  EXPECT_EQ(s->timeSamples(), 4410);
  s->Stop();
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(SourceTest, OutputGroupRoutesThroughItsParameter) {
  AudioSource* s = MakeSource(ConstantClip(44100, 0.5f));
  s->SetOutputGroup("Sound");
  s->Play();
  // Music is a child of Sound, so muting it leaves a voice routed to Sound itself at full level.
  mixer().SetFloat("MusicVolume", -80);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
  mixer().SetFloat("SoundVolume", -80);
  EXPECT_EQ(Level(), 0.0f);
  mixer().SetFloat("SoundVolume", 0);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
  s->SetOutputGroup("Master/Sound/Music");  // moves the playing voice
  // MusicVolume has been at -80 since the start of the test, so the voice falls silent as soon as
  // it is moved.
  EXPECT_EQ(Level(), 0.0f);

  s->SetOutputGroup("Ambience");
  s->Play();
  s->Play();
  // The missing group is reported once although Play ran twice. The level of 0.5 also shows that
  // the second Play replaced the first voice, since two voices would sum to 1.
  EXPECT_EQ(Log::Count("no mixer group 'Ambience'"), 1);
  EXPECT_FLOAT_EQ(Level(), 0.5f);  // the root group
}

TEST_F(SourceTest, MuteSilencesButKeepsTime) {
  AudioSource* s = MakeSource(ConstantClip(1000, 0.5f));
  s->SetLoop(true);
  s->Play();
  s->SetMute(true);
  EXPECT_EQ(CountSoundingFrames(RenderFrames(mixer(), 1500)), 0);
  // 1500 muted frames of a looping 1000-sample clip leave it at 1500 - 1000 = 500.
  EXPECT_EQ(s->timeSamples(), 500);
  EXPECT_TRUE(s->isPlaying());
  s->SetMute(false);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
}

TEST_F(SourceTest, PitchShortensPlayback) {
  AudioSource* s = MakeSource(ConstantClip(1000));
  s->SetPitch(2);
  s->Play();
  EXPECT_EQ(CountSoundingFrames(RenderFrames(mixer(), 2000)), 500);
}

TEST_F(SourceTest, FramesOfTheWorldAdvanceTheNullDeviceEvenAtTimeScaleZero) {
  AudioSource* s = MakeSource(ConstantClip(AudioClip::kSampleRate / 4));  // a quarter second
  world.time().timeScale = 0;
  s->Play();
  // The clip is 11025 frames and each step is worth 735, so 14 steps reach 10290 and 16 reach
  // 11760. A device fed with scaled time would never finish it at timeScale 0.
  world.StepFrames(14, 1.0f / 60);
  EXPECT_TRUE(s->isPlaying());
  world.StepFrames(2, 1.0f / 60);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, PlayingADisabledSourceOrWithoutAClipWarnsAndDoesNothing) {
  AudioSource* s = MakeSource(ConstantClip(100));
  s->SetEnabled(false);
  s->Play();
  s->PlayOneShot(ConstantClip(10));
  EXPECT_EQ(mixer().ActiveVoiceCount(), 0);
  EXPECT_EQ(Log::Count("disabled AudioSource"), 2);
  s->SetEnabled(true);
  // SetClip also takes a name, so the typed empty pointer selects the form that takes a clip.
  s->SetClip(AudioClipPtr{});
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_EQ(mixer().ActiveVoiceCount(), 0);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "has no clip"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "given no clip"));
}

TEST_F(SourceTest, CopiesKeepSettingsButNotTheVoice) {
  AudioSource* s = MakeSource(ConstantClip(44100, 0.5f));
  s->SetVolume(0.5f);
  s->SetLoop(true);
  s->SetOutputGroup("Sound");
  s->Play();
  GameObject* copy = world.Instantiate(s->gameObject());
  auto* c = copy->GetComponent<AudioSource>();
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->clip(), s->clip());
  EXPECT_EQ(c->volume(), 0.5f);
  EXPECT_TRUE(c->loop());
  EXPECT_EQ(c->outputGroup(), "Sound");
  // If the copy had taken over the original's voice handle, this Stop would silence the original.
  c->Stop();
  EXPECT_TRUE(s->isPlaying());
  world.Destroy(&s->gameObject());
  // Destruction is carried out by the flush. The copy is silent, so a count of zero means the
  // original's voice went with its object.
  world.FlushDestroyed();
  EXPECT_EQ(mixer().ActiveVoiceCount(), 0);
}

TEST_F(SourceTest, ClipsAreFoundByNameInTheSoundFolder) {
  AudioSource* s = MakeSource(nullptr);
  s->SetClip("pop");
  ASSERT_TRUE(s->clip());
  EXPECT_EQ(s->clip()->name(), "pop");
  s->SetClip("no_such_sound");
  // A failed lookup clears the clip; "pop" from the call above does not stay in place.
  EXPECT_FALSE(s->clip());
}

TEST_F(SourceTest, ListenerVolumeAndPauseApplyToEverySource) {
  world.CreateObject("ears")->AddComponent<AudioListener>();
  AudioSource* music = MakeSource(ConstantClip(44100, 0.5f));
  AudioSource* menu = MakeSource(ConstantClip(44100, 0.25f));
  menu->SetIgnoreListenerPause(true);
  music->Play();
  menu->Play();
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  // Both sources sum to 0.75 and the listener volume halves that to 0.375. Under the pause below,
  // the exempt source alone gives 0.25 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(Level(), 0.375f);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(menu->isPlaying());
  EXPECT_FLOAT_EQ(Level(), 0.125f);
  AudioListener::SetPause(false);
  EXPECT_TRUE(music->isPlaying());

  EXPECT_EQ(audio->listenerCount(), 1);
  world.CreateObject("more ears")->AddComponent<AudioListener>();
  world.CreateObject("even more")->AddComponent<AudioListener>();
  // One listener gives no warning, and going on to three gives one in total, not one for each
  // extra listener.
  EXPECT_EQ(Log::Count("audio listeners are enabled"), 1);
}

TEST(AudioSystemTest, AWorldWithoutOneGetsASilentSystemOnDemand) {
  Log::SetEchoToStderr(false);
  Log::Clear();
  World world;
  GameObject* g = world.CreateObject("speaker");
  auto* s = g->AddComponent<AudioSource>();
  s->SetClip(ConstantClip(441));
  s->Play();
  AudioSystem* audio = world.GetModule<AudioSystem>();
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->device().Name(), "null");
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "adding a silent one"));
  EXPECT_TRUE(s->isPlaying());
  // The clip lasts 441 frames, or 0.01 seconds, so one step of 0.02 outlasts it and shows that the
  // system added on demand is advanced by the world.
  world.Step(0.02f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(audio->PlayOneShot(audio->Clip("click")).valid());
}

TEST(AudioSystemTest, RegisteredModuleIsSilentInHeadlessWorlds) {
  Log::SetEchoToStderr(false);
  World world;
  // A default ModuleContext stands for a headless world here, and the registered AudioSystem then
  // picks the null device.
  AddRegisteredModules(world, ModuleContext{});
  AudioSystem* audio = world.GetModule<AudioSystem>();
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->device().Name(), "null");
  EXPECT_GE(audio->mixer().FindGroup("Master/Sound/Music"), 0);  // the layout file was loaded
}

}  // namespace
}  // namespace tf::test
