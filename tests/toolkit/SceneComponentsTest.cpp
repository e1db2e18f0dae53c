// The stored user switches and the small scene components: the mixer gate silencing a playing
// source the moment sound is switched off, the button hooks (sound toggle, click, pause and
// resume), the model attachers and their creation order, the tall-screen fitters, the
// per-camera fog switch and the draw-order sort by height.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "toolkit/ApplicationSettings.h"
#include "toolkit/InstantiateModel.h"
#include "toolkit/InstantiateRiggedModel.h"
#include "toolkit/MasterAudioMixer.h"
#include "toolkit/NoFogOnCamera.h"
#include "toolkit/RenderQueue.h"
#include "toolkit/ScreenFitters.h"
#include "toolkit/SharedFunctions_Hooks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace tf;

namespace {

// Every test starts from an empty store and unloaded switches.
class SettingsFixture : public ::testing::Test {
 protected:
  // The store and the switches are static and outlive a test. Emptying the store does not touch
  // values already loaded, so the switches are unloaded as well and the next query reads the empty
  // store.
  void SetUp() override {
    Log::SetEchoToStderr(false);
    PlayerPrefs::DeleteAll();
    ApplicationSettings::Unload();
  }
  // Clears both again so that a switch turned off here cannot mute a later test in the same
  // program.
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    ApplicationSettings::Unload();
    Log::SetEchoToStderr(true);
  }
};

// ---------------------------------------------------------------- switches

using SwitchesTest = SettingsFixture;

TEST_F(SwitchesTest, FirstRunHasEverythingOnAndChangesAreStoredAtOnce) {
  EXPECT_FALSE(ApplicationSettings::isSettingsLoaded());
  EXPECT_TRUE(ApplicationSettings::IsSoundsEnabled());
  // The query above did the loading; no explicit LoadSettings call is needed.
  EXPECT_TRUE(ApplicationSettings::isSettingsLoaded());
  EXPECT_TRUE(ApplicationSettings::IsMusicEnabled());
  EXPECT_TRUE(ApplicationSettings::IsVibrationEnabled());
  // Loading falls back to on without writing that default, so the key stays absent until a setter
  // runs.
  EXPECT_FALSE(PlayerPrefs::HasKey("OptionsSound"));
  ApplicationSettings::SetSoundsEnabled(false);
  // The fallback -7 is neither 0 nor 1, so a key that was never written cannot pass for a stored
  // switch.
  EXPECT_EQ(PlayerPrefs::GetInt("OptionsSound", -7), 0);
  EXPECT_FALSE(ApplicationSettings::IsSoundsEnabled());
  ApplicationSettings::SetSoundsEnabled(true);
  EXPECT_EQ(PlayerPrefs::GetInt("OptionsSound", -7), 1);
  ApplicationSettings::SetVibrationEnabled(false);
  EXPECT_EQ(PlayerPrefs::GetInt("OptionsVibration", -7), 0);
  EXPECT_TRUE(ApplicationSettings::IsMusicEnabled());
}

TEST_F(SwitchesTest, OnlyAStoredOneCountsAsOn) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // A missing key means on, but a stored value has to be exactly 1: 2 and -1 read as off, so this
  // is not a test for nonzero.
  const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const char* key : {"OptionsSound", "OptionsMusic", "OptionsVibration"}) {
    for (const Case& c : cases) {
      PlayerPrefs::DeleteAll();
      if (c.stored) PlayerPrefs::SetInt(key, *c.stored);
      // Drops the values kept from the previous case, so that the load reads the key just written.
      ApplicationSettings::Unload();
      ApplicationSettings::LoadSettings();
      // Picks the getter that belongs to the key. Vibration is the fallback branch, so a key added
      // to the loop needs a branch of its own here.
      bool value = std::string(key) == "OptionsSound"   ? ApplicationSettings::IsSoundsEnabled()
                   : std::string(key) == "OptionsMusic" ? ApplicationSettings::IsMusicEnabled()
                                                        : ApplicationSettings::IsVibrationEnabled();
      EXPECT_EQ(value, c.on) << key << " stored " << (c.stored ? std::to_string(*c.stored) : "nothing");
    }
  }
}

TEST_F(SwitchesTest, LoadedOncePerRun) {
  EXPECT_TRUE(ApplicationSettings::IsSoundsEnabled());
  PlayerPrefs::SetInt("OptionsSound", 0);  // written behind the switches' back
  // The value loaded by the first query wins over the direct write; it would take an Unload to see
  // the stored 0.
  EXPECT_TRUE(ApplicationSettings::IsSoundsEnabled());
}

// ---------------------------------------------------------------- mixer gate

class MixerGateTest : public SettingsFixture {
 protected:
  // The base SetUp runs first so that the switches are at their defaults before a gate can read
  // them. The null output needs no sound device; tests pull samples from the mixer themselves.
  void SetUp() override {
    SettingsFixture::SetUp();
    AudioSystem::Options o;
    o.output = AudioOutput::Null;
    audio = world.AddModule<AudioSystem>(o);
  }
  // The gate applies the stored switch when it starts, so callers step the world once before they
  // check the volume.
  MasterAudioMixer* AddGate() { return world.CreateObject("Mixer")->AddComponent<MasterAudioMixer>(); }
  AudioSource* PlayingSource() {
    auto* s = world.CreateObject("Music box")->AddComponent<AudioSource>();
    // The samples are a constant 0.5 and the clip loops, so a rendered block is loud wherever
    // playback stands. A wave could give a low peak by chance.
    s->SetClip(std::make_shared<AudioClip>("hum", 1, std::vector<float>(4410, 0.5f)));
    s->SetLoop(true);
    s->SetOutputGroup("Sound");
    s->Play();
    return s;
  }
  // Renders 256 stereo frames, hence 2 * 256 floats, and returns the largest absolute sample. It
  // works without a world step, so a test can hear a change made in the middle of a frame.
  float Peak() {
    std::vector<float> out(2 * 256);
    audio->mixer().Render(out.data(), 256);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }
  float Db() {
    // 99 is neither of the gate's levels, 0 and -80, so a failed lookup cannot look like a valid
    // volume.
    float dB = 99;
    EXPECT_TRUE(audio->mixer().GetFloat("SoundVolume", dB));
    return dB;
  }
  World world;
  AudioSystem* audio = nullptr;
};

TEST_F(MixerGateTest, SwitchingSoundOffSilencesAPlayingSourceAtOnce) {
  AddGate();
  AudioSource* source = PlayingSource();
  world.Step(1.0f / 60);
  EXPECT_EQ(Db(), 0);
  EXPECT_GT(Peak(), 0.1f);
  // Mid-frame, as a button handler would: no frame passes before the mute.
  ApplicationSettings::SetSoundsEnabled(false);
  EXPECT_EQ(Db(), -80);
  // The mute acts on the mixer group and leaves the source running, which is why sound returns
  // below without another Play.
  EXPECT_TRUE(source->isPlaying());
  // Exact zero is stricter than the decibel value suggests: -80 dB is a gain of 0.0001, which
  // would leave 0.00005 of a 0.5 sample. The mixer has to treat this level as silence.
  EXPECT_EQ(Peak(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("OptionsSound", -7), 0);
  ApplicationSettings::SetSoundsEnabled(true);
  EXPECT_EQ(Db(), 0);
  EXPECT_GT(Peak(), 0.1f);
}

// The games' own output groups sit under Sound, so the sound switch silences them too, while
// Droidcolony's mechling parameter turns down only its own group.
TEST_F(MixerGateTest, TheGamesGroupsUnderSoundFallSilentWithTheSwitch) {
  AddGate();
  world.Step(1.0f / 60);
  AudioSource* source = PlayingSource();
  for (const char* group : {"Mechlings", "TilehopWind0", "TilehopWind1", "TilehopWind2"}) {
    SCOPED_TRACE(group);
    // Looks the group up by its full path, so moving it out from under Sound fails here with a
    // clear cause.
    EXPECT_GT(audio->mixer().FindGroup(std::string("Master/Sound/") + group), 0);
    // The same looping source is rerouted while it plays, so each group is heard with the same
    // signal.
    source->SetOutputGroup(group);
    EXPECT_GT(Peak(), 0.1f);
    ApplicationSettings::SetSoundsEnabled(false);
    EXPECT_EQ(Peak(), 0);
    ApplicationSettings::SetSoundsEnabled(true);
    EXPECT_GT(Peak(), 0.1f);
  }
  source->SetOutputGroup("Mechlings");
  // Sets the group's own parameter while the sound switch is on. The source falls silent in this
  // group and is audible again once it is routed to a sibling.
  ASSERT_TRUE(audio->mixer().SetFloat("MechlingsSoundMixer", -80));
  EXPECT_EQ(Peak(), 0);
  source->SetOutputGroup("TilehopWind0");
  EXPECT_GT(Peak(), 0.1f);
}

TEST_F(MixerGateTest, StoredOffSwitchIsAppliedWhenTheGateStarts) {
  // Written while the switches are still unloaded, so the gate's first query finds the 0. No
  // setter runs in this test: the mute can only come from the gate's start.
  PlayerPrefs::SetInt("OptionsSound", 0);
  AddGate();
  world.Step(1.0f / 60);
  EXPECT_EQ(Db(), -80);
}

TEST_F(MixerGateTest, DisabledGateStopsListening) {
  MasterAudioMixer* gate = AddGate();
  world.Step(1.0f / 60);
  gate->SetEnabled(false);
  ApplicationSettings::SetSoundsEnabled(false);
  // The change was missed, so the mixer keeps the level from before.
  EXPECT_EQ(Db(), 0);
  gate->SetEnabled(true);
  world.Step(1.0f / 60);
  // Enabling the gate again catches up with the switch as it now stands, although no new change
  // was made.
  EXPECT_EQ(Db(), -80);
  world.Destroy(gate->gameObject().GetComponent<MasterAudioMixer>());
  world.Step(1.0f / 60);
  ApplicationSettings::SetSoundsEnabled(true);  // no gate left to call
  // Removing the gate does not restore the volume: the mixer keeps the last level it was given.
  EXPECT_EQ(Db(), -80);
}

// ---------------------------------------------------------------- button hooks

class HooksTest : public MixerGateTest {
 protected:
  // The button carries its audio source beside the hooks, because the hooks play through a source
  // on their own object.
  void SetUp() override {
    MixerGateTest::SetUp();
    button = world.CreateObject("Pause");
    source = button->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    hooks = button->AddComponent<SharedFunctions_Hooks>();
    hooks->guiClickSound = "click";
    // Checks that the clip can be found at all; otherwise the one-shot counts below would fail for
    // an unrelated reason. A fatal failure here also skips the test body.
    ASSERT_NE(audio->Clip("click"), nullptr);
  }
  GameObject* button = nullptr;
  AudioSource* source = nullptr;
  SharedFunctions_Hooks* hooks = nullptr;
};

TEST_F(HooksTest, PauseAndResumeClickAndSetTheTimeScale) {
  // Goes through the lookup by component and method name that a button binding uses, so renaming
  // the method breaks this test as well as the scenes.
  ASSERT_TRUE(UiMethods::Call(*button, "SharedFunctions_Hooks", "OnPauseGame", {}));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(source->oneShotCount(), 1);
  const double before = world.time().time;
  world.Step(1.0f / 60);
  EXPECT_EQ(world.time().time, before);  // paused: scaled time stands still
  // Also puts the global time scale back to 1 for the tests that follow.
  ASSERT_TRUE(UiMethods::Call(*button, "SharedFunctions_Hooks", "OnResumeGame", {}));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(source->oneShotCount(), 2);
  world.Step(1.0f / 60);
  EXPECT_GT(world.time().time, before);
}

// The click depends on the state after the toggle: switching off leaves the count at 0, switching
// on raises it to 1.
TEST_F(HooksTest, SoundToggleClicksOnlyWhenSoundComesOn) {
  hooks->OnSoundClick();  // on -> off: the click is not heard
  EXPECT_FALSE(ApplicationSettings::IsSoundsEnabled());
  EXPECT_EQ(PlayerPrefs::GetInt("OptionsSound", -7), 0);
  EXPECT_EQ(source->oneShotCount(), 0);
  ASSERT_TRUE(UiMethods::Call(*button, "SharedFunctions_Hooks", "OnSoundClick", {}));  // off -> on
  EXPECT_TRUE(ApplicationSettings::IsSoundsEnabled());
  EXPECT_EQ(source->oneShotCount(), 1);
}

TEST_F(HooksTest, ClickAndPlaySoundSkipMissingPartsAndRespectTheSwitch) {
  ASSERT_TRUE(UiMethods::Call(*button, "SharedFunctions_Hooks", "PlaySound", UiArg::String("pop")));
  EXPECT_EQ(source->oneShotCount(), 1);
  hooks->PlaySound("");
  hooks->guiClickSound.clear();
  // With no click sound set, the argument is not taken as a clip name, and the count stays at 1.
  hooks->OnGUIClick("anything");
  EXPECT_EQ(source->oneShotCount(), 1);
  ApplicationSettings::SetSoundsEnabled(false);
  hooks->PlaySound("pop");
  EXPECT_EQ(source->oneShotCount(), 1);
  ApplicationSettings::SetSoundsEnabled(true);
  // Without an audio source.
  auto* bare = world.CreateObject("Bare")->AddComponent<SharedFunctions_Hooks>();
  // Emptied first, so that the message found below must come from the call in between.
  Log::Clear();
  bare->PlaySound("pop");
  EXPECT_TRUE(Log::Contains("No AudioSource Attached!"));
}

TEST_F(HooksTest, SoundImageFollowsTheSwitchEachFrame) {
  auto* image = world.CreateObject("Icon")->AddComponent<Image>();
  hooks->soundImage = image;
  hooks->soundOn = std::make_shared<Texture>(4, 4, Colors::green);
  hooks->soundOff = std::make_shared<Texture>(4, 4, Colors::red);
  world.Step(1.0f / 60);
  // Compares pointers, not colours: the image has to hold the very texture assigned to the hooks.
  EXPECT_EQ(image->sprite, hooks->soundOn);
  ApplicationSettings::SetSoundsEnabled(false);
  // The image is updated during a frame, not by the setter, so a step is needed before the new
  // sprite shows.
  world.Step(1.0f / 60);
  EXPECT_EQ(image->sprite, hooks->soundOff);
}

// ---------------------------------------------------------------- model attachers

std::vector<std::string>& Events() {
  // A single list shared by the pieces and the tests, since pieces are created by the world and
  // cannot be handed a test's own list. The fixture clears it before each test.
  static std::vector<std::string> events;
  return events;
}

// A piece that needs its model at creation, as the games' tiles and coins do.
class ProbePiece : public InstantiateModel {
  TF_COMPONENT(ProbePiece)
 protected:
  // Records what it finds instead of asserting, so a test can compare both the order and whether
  // the call came at all. A piece with a model leaves three entries, one without leaves a single
  // entry.
  void baseAwake() override {
    GameObject* m = model.Get();
    Events().push_back(m ? "baseAwake with " + m->name() : "baseAwake without model");
    if (m) {
      auto* anim = m->GetComponent<Animation>();
      // A model without an Animation counts as not playing and is not dereferenced.
      Events().push_back(anim && anim->IsPlaying("spin") ? "spin playing" : "spin not playing");
      Events().push_back(m->transform().parent() == &transform() ? "under piece" : "elsewhere");
    }
  }
};

class AttacherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Events().clear();
    world.AddModule<AnimationModule>();
    modelTemplate = world.CreateObject("CoinModel");
    modelTemplate->transform().SetPosition({0, 0.25f, 0});
    auto* anim = modelTemplate->AddComponent<Animation>();
    // Leaves starting the clip to the piece's startAnimation; otherwise the test with an empty
    // name would find it playing.
    anim->playAutomatically = false;
    // One full turn about y, from 0 to 360 degrees in one second, looped. The empty path aims the
    // curve at the object that holds the Animation.
    nlohmann::json j = {{"length", 1.0},
                        {"wrapMode", "loop"},
                        {"curves", {{{"path", ""},
                                     {"type", "Transform"},
                                     {"property", "localEulerAngles.y"},
                                     {"keys", {{{"t", 0}, {"v", 0}}, {{"t", 1}, {"v", 360}}}}}}}};
    std::string error;
    auto clip = AnimationClip::FromJson(j, "spin", &error);
    ASSERT_TRUE(clip) << error;
    anim->AddClip(clip, "spin");
    modelTemplate->SetTemplate(true);
  }
  void TearDown() override { Log::SetEchoToStderr(true); }
  // Fields are set before the object wakes, as the scene loader does.
  ProbePiece* MakePiece(GameObject* templ, const std::string& startAnimation) {
    // Holds back the wake-up that AddComponent would otherwise trigger, when modelTemplate is
    // still null.
    world.BeginActivationBatch();
    GameObject* go = world.CreateObject("Coin");
    go->transform().SetPosition({4, 0, 0});
    auto* piece = go->AddComponent<ProbePiece>();
    piece->modelTemplate = templ;
    piece->startAnimation = startAnimation;
    // The piece wakes here, so its model and its entries in Events() are ready on return without a
    // world step.
    world.EndActivationBatch();
    return piece;
  }
  World world;
  GameObject* modelTemplate = nullptr;
};

TEST_F(AttacherTest, ModelExistsAndPlaysBeforeBaseAwake) {
  ProbePiece* piece = MakePiece(modelTemplate, "spin");
  EXPECT_EQ(Events(), (std::vector<std::string>{"baseAwake with CoinModel(Clone)", "spin playing", "under piece"}));
  GameObject* m = piece->model.Get();
  ASSERT_NE(m, nullptr);
  // The template's world placement is the model's local placement.
  EXPECT_NEAR(Distance(m->transform().localPosition(), {0, 0.25f, 0}), 0, 1e-5f);
  // The piece stands at 4, 0, 0 and the model keeps its local 0, 0.25, 0, which adds up to 4,
  // 0.25, 0.
  EXPECT_NEAR(Distance(m->transform().position(), {4, 0.25f, 0}), 0, 1e-5f);
}

TEST_F(AttacherTest, EmptyStartAnimationPlaysNothing) {
  MakePiece(modelTemplate, "");
  // The model is still made and parented; an empty name just skips starting a clip.
  EXPECT_EQ(Events(), (std::vector<std::string>{"baseAwake with CoinModel(Clone)", "spin not playing", "under piece"}));
}

TEST_F(AttacherTest, CopyOfALivePieceKeepsItsCopiedModel) {
  ProbePiece* piece = MakePiece(modelTemplate, "");
  // Drops the original's entries, so the first one read below belongs to the copy.
  Events().clear();
  GameObject* copy = world.Instantiate(piece->gameObject());
  auto* copied = copy->GetComponent<ProbePiece>();
  ASSERT_NE(copied->model.Get(), nullptr);
  // The copy already brings the model along as a child. Making another from the template when it
  // wakes would leave two children.
  EXPECT_EQ(copy->transform().childCount(), 1);
  // The copied reference has to point at the copy's own child and not at the model of the
  // original.
  EXPECT_EQ(copied->model->transform().parent(), &copy->transform());
  EXPECT_EQ(Events().front(), "baseAwake with CoinModel(Clone)");
}

TEST_F(AttacherTest, MissingTemplateLogsAndSkipsBaseAwake) {
  Log::Clear();
  MakePiece(nullptr, "spin");
  // Not even an entry for a missing model: baseAwake is not called at all, so a derived piece may
  // use its model there without a check.
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no modelTemplate"));
}

TEST_F(AttacherTest, RiggedModelGetsTheGraphWhenItStarts) {
  GameObject* rig = world.CreateObject("DroidRig");
  rig->AddComponent<Animator>();
  rig->SetTemplate(true);
  auto controller = Assets::Get<AnimatorController>("door");
  // Makes sure the controller was loaded, or the comparison further down could pass with null on
  // both sides.
  ASSERT_NE(controller, nullptr);
  world.BeginActivationBatch();
  GameObject* go = world.CreateObject("Droid");
  auto* attacher = go->AddComponent<InstantiateRiggedModel>();
  attacher->modelTemplate = rig;
  attacher->modelAnimationController = controller;
  world.EndActivationBatch();
  EXPECT_EQ(attacher->model.Get(), nullptr);  // not before it starts
  // Unlike InstantiateModel, which makes its model as it wakes, this attacher waits for its start,
  // which the step brings.
  world.Step(1.0f / 60);
  ASSERT_NE(attacher->model.Get(), nullptr);
  EXPECT_EQ(attacher->model->transform().parent(), &go->transform());
  ASSERT_NE(attacher->animator.Get(), nullptr);
  EXPECT_EQ(attacher->animator->runtimeAnimatorController, controller);
  // The animator must be the one on the new model, not the one on the template rig.
  EXPECT_EQ(&attacher->animator->gameObject(), attacher->model.Get());
}

// ---------------------------------------------------------------- fitters

TEST(FittersTest, TallScreenOverridesApplyWhenTheyStart) {
  World world;
  GameObject* camObject = world.CreateObject("Camera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  // The adjusters write to the component beside them on the same object, so each camera is added
  // together with its own.
  camObject->AddComponent<XOrthoCameraAdjust>()->orthographicSize = 7.5f;
  GameObject* perspObject = world.CreateObject("Camera2");
  auto* persp = perspObject->AddComponent<Camera>();
  perspObject->AddComponent<XPerspectiveCameraAdjust>()->fieldOfView = 72;
  GameObject* panel = world.CreateObject("Panel");
  auto* rect = panel->AddComponent<RectTransform>();
  auto* rectAdjust = panel->AddComponent<XRectTransformAdjust>();
  rectAdjust->position = {12, -40, 5};
  rectAdjust->scale = {0.9f, 0.9f, 1};
  GameObject* prop = world.CreateObject("Prop");
  prop->AddComponent<XTransformAdjust>()->position = {1, 2, 3};

  // The camera's default size is still in place although the override is already set.
  EXPECT_EQ(cam->orthographicSize, 5);  // not before they start
  world.Step(1.0f / 60);
  EXPECT_EQ(cam->orthographicSize, 7.5f);
  EXPECT_EQ(persp->fieldOfView, 72);
  EXPECT_EQ(rect->anchoredPosition, Vector2(12, -40));
  EXPECT_EQ(panel->transform().localScale(), Vector3(0.9f, 0.9f, 1));
  EXPECT_EQ(prop->transform().localPosition(), Vector3(1, 2, 3));
}

TEST(FittersTest, TransformFixTakesTheTallPhoneRecordWhenCreated) {
  World world;
  world.BeginActivationBatch();
  GameObject* go = world.CreateObject("Board");
  auto* fix = go->AddComponent<ObjectTransformFix>();
  // The three records differ in every value, so the result tells which of them was used.
  fix->iPadTransform = {{9, 9, 9}, {3, 3, 3}};
  fix->iPhone4Transform = {{8, 8, 8}, {2, 2, 2}};
  fix->iPhone5Transform = {{1, 0, -1}, {1.2f, 1.2f, 1}};
  world.EndActivationBatch();
  // Checked without a step: the record is applied when the batch ends and the object wakes,
  // earlier than the adjusters above.
  EXPECT_EQ(go->transform().localPosition(), Vector3(1, 0, -1));
  EXPECT_EQ(go->transform().localScale(), Vector3(1.2f, 1.2f, 1));
  // A default record has scale 1, so leaving the scale out does not shrink the object to nothing.
  ObjectTransformFix::TransformData defaults;
  EXPECT_EQ(defaults.scale, Vector3(1, 1, 1));
}

// ---------------------------------------------------------------- fog per camera

class RecordingBackend : public RenderBackend {
 public:
  // Points at the test's list, because the backend itself is moved into the render module. It has
  // to be set before the first frame: DrawCamera uses it without a null check.
  std::vector<std::pair<std::string, bool>>* drawn = nullptr;
  bool isNull() const override { return true; }
  int targetWidth() const override { return 0; }
  int targetHeight() const override { return 0; }
  // Keeps the camera's name and the fog flag that reached the draw, in call order; the draw items
  // do not matter here.
  void DrawCamera(const Camera& camera, const FrameLighting& lighting, const std::vector<DrawItem>&,
                  RenderStats&) override {
    drawn->push_back({camera.gameObject().name(), lighting.fog});
  }
  void DrawGui(const Draw2D&, RenderStats&) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

TEST(NoFogOnCameraTest, OnlyThatCameraDrawsWithoutFog) {
  World world;
  std::vector<std::pair<std::string, bool>> drawn;
  auto backend = std::make_unique<RecordingBackend>();
  backend->drawn = &drawn;
  world.AddModule<RenderModule>(std::move(backend));
  world.ActiveScene().settings.fogEnabled = true;
  GameObject* game = world.CreateObject("Game");
  // The depths 0, 1 and 2 fix the drawing order. Menu sits in the middle so that Late shows
  // whether fog comes back after it.
  game->AddComponent<Camera>()->depth = 0;
  GameObject* menu = world.CreateObject("Menu");
  menu->AddComponent<Camera>()->depth = 1;
  menu->AddComponent<NoFogOnCamera>();
  GameObject* late = world.CreateObject("Late");
  late->AddComponent<Camera>()->depth = 2;

  world.Step(1.0f / 60);
  EXPECT_EQ(drawn, (std::vector<std::pair<std::string, bool>>{{"Game", true}, {"Menu", false}, {"Late", true}}));
  EXPECT_TRUE(world.ActiveScene().settings.fogEnabled);
  // A scene without fog stays without it.
  world.ActiveScene().settings.fogEnabled = false;
  drawn.clear();
  world.Step(1.0f / 60);
  EXPECT_EQ(drawn, (std::vector<std::pair<std::string, bool>>{{"Game", false}, {"Menu", false}, {"Late", false}}));
  // The camera has to put back the value it found. Turning fog on again unconditionally would show
  // here and in Late's entry.
  EXPECT_FALSE(world.ActiveScene().settings.fogEnabled);
  // Switched off, the camera draws with the scene's fog.
  world.ActiveScene().settings.fogEnabled = true;
  menu->GetComponent<NoFogOnCamera>()->SetEnabled(false);
  drawn.clear();
  world.Step(1.0f / 60);
  // Index 1 is Menu, the second camera by depth.
  EXPECT_EQ(drawn[1], (std::pair<std::string, bool>{"Menu", true}));
}

// ---------------------------------------------------------------- draw order

TEST(RenderQueueTest, QueueByHeightIsClampedIntoTheTransparentBand) {
  struct Case {
    float y, from, to;
    int queue;
  };
  // The values fit 3099 + 900 * t, with t = (y - from) / (to - from) clamped to 0..1: height 5 in
  // 0..10 gives 3099 + 450 = 3549. In a reversed band 12 gives t = -0.2, clamped to 3099. Equal
  // ends would divide by zero, so heights up to the end get 3099 and those above it 3999.
  const Case cases[] = {
      {0, 0, 10, 3099},   {10, 0, 10, 3999},  {5, 0, 10, 3549},  {2.5f, 0, 10, 3324},
      {-5, 0, 10, 3099},  {15, 0, 10, 3999},  // outside the band: clamped
      {10, 10, 0, 3099},  {0, 10, 0, 3999},   {12, 10, 0, 3099},  // reversed band
      {2, 2, 2, 3099},    {1, 2, 2, 3099},    {3, 2, 2, 3999},   // no height: a step at it
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderQueue::QueueForHeight(c.y, c.from, c.to), c.queue) << c.y << " in " << c.from << ".." << c.to;
  static_assert(RenderQueue::kGeometry == 2000 && RenderQueue::kTransparent == 3000);
}

TEST(RenderQueueTest, SortByYSetsOwnMaterialsOverActiveDescendants) {
  World world;
  auto shared = std::make_shared<Material>("Transparent/Unlit");
  // The objects all start with the same shared material, so a queue written to it would show up on
  // each of them.
  auto add = [&](const char* name, float y, Transform* parent) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().SetPosition({0, y, 0});
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    return g;
  };
  GameObject* root = add("Path", 0, nullptr);
  GameObject* high = add("High", 4, &root->transform());
  // Nested two levels down and above the band, so it covers both the walk through grandchildren
  // and the clamp to 3999.
  GameObject* above = add("Above", 9, &high->transform());
  GameObject* hidden = add("Hidden", 2, &root->transform());
  // At height 2 in the band 0..4 it would get 3549 if it were sorted, so an unchanged queue proves
  // it was skipped.
  hidden->SetActive(false);
  RenderQueue::SortByY(*root, 0, 4);
  auto queue = [](GameObject* g) { return g->GetComponent<MeshRenderer>()->material()->renderQueue(); };
  EXPECT_EQ(queue(root), 3099);
  EXPECT_EQ(queue(high), 3999);
  EXPECT_EQ(queue(above), 3999);
  EXPECT_EQ(queue(hidden), shared->renderQueue());
  // Sorting has to write to each renderer's own material. Writing to the shared one would move
  // other objects that use it.
  EXPECT_EQ(shared->renderQueue(), kTransparentQueue);
}

}  // namespace

namespace {

TEST(ToolkitSceneDataTest, ComponentsLoadFromSceneFiles) {
  Log::SetEchoToStderr(false);
  World world;
  world.AddModule<AnimationModule>();
  SceneLoadResult r = SceneLoader::Load(world, "tests/fixtures/toolkit", "components.json");
  // Stops here if loading failed, because the lookups below dereference their results directly.
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0].message);
  auto* hooks = r.Find("SoundButton")->GetComponent<SharedFunctions_Hooks>();
  EXPECT_EQ(hooks->guiClickSound, "click");
  EXPECT_NE(hooks->soundOn, nullptr);
  // A button bound to the helper's instance form, by clip name.
  PlayerPrefs::DeleteAll();
  // Back to the defaults, sound on: a switch left off by an earlier test could suppress the
  // one-shot below.
  ApplicationSettings::Unload();
  ASSERT_TRUE(UiMethods::Call(*r.Find("SoundButton"), "SharedFunctions", "PlayOneShot", UiArg::String("click")));
  // The sound has to go through the button's own source; the count rises although this world has
  // no audio module.
  EXPECT_EQ(r.Find("SoundButton")->GetComponent<AudioSource>()->oneShotCount(), 1);
  auto* coin = r.Find("Coin")->GetComponent<InstantiateModel>();
  ASSERT_NE(coin->model.Get(), nullptr);  // made when the scene created the object
  EXPECT_NEAR(coin->model->transform().position().y, 0.5f, 1e-5f);
  auto* fix = r.Find("Board")->GetComponent<ObjectTransformFix>();
  EXPECT_EQ(fix->iPadTransform.scale, Vector3(1, 1, 1));
  // The applied scale of 2 differs from the iPad record's 1, so another record was used.
  EXPECT_EQ(r.Find("Board")->transform().localScale(), Vector3(2, 2, 2));
  // Up to here loading alone was enough. The fitters and the rigged attacher do their work when
  // they start, which takes this step.
  world.Step(1.0f / 60);
  EXPECT_EQ(r.Find("Camera")->GetComponent<Camera>()->orthographicSize, 6.5f);
  EXPECT_EQ(r.Find("Prop")->transform().localPosition(), Vector3(0, 0, 3));
  auto* droid = r.Find("Droid")->GetComponent<InstantiateRiggedModel>();
  ASSERT_NE(droid->animator.Get(), nullptr);
  EXPECT_EQ(droid->animator->runtimeAnimatorController, Assets::Get<AnimatorController>("door"));
  // The prop has no camera: its perspective fitter says so.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "XPerspectiveCameraAdjust"));
  Log::SetEchoToStderr(true);
}

}  // namespace
