// The world every scene test of the games and the shell starts from: the process-wide state
// reset (log quiet and cleared, stored values wiped, consent given, system clock, a 540x960
// screen), the registered modules, and helpers to run the real first scene into "Main", step
// frames and, on a hidden GL window, write pictures. Each area's fixture derives from it and
// adds only its own lookups and moves.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/controller/MainController.h"
#include "tests/engine/render/GLFixture.h"
#include "tests/engine/render/ImageCompare.h"
#include "tests/support/ScenePicture.h"
#include "toolkit/ApplicationSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tf::test {

constexpr float kFrame = 1.0f / 60.0f;

class MainSceneWorld : public ::testing::Test {
 protected:
  // Resets the shared state and registers the modules (drawing into `window` when one was
  // opened first). With a window whose renderer cannot draw, the test is skipped: a fixture
  // that goes on after this checks IsSkipped().
  void SetUp() override;
  void TearDown() override;

  // Opens the hidden GL window the modules will draw into; call before SetUp registers them.
  // False where no GL context can be made (the caller skips).
  bool OpenWindow(int width, int height);

  // Loads the first scene, steps the two frames it takes to stand "Main" up and finds the
  // controller. Failures are fatal: callers wrap it in ASSERT_NO_FATAL_FAILURE to stop there.
  void LoadMain();
  // Switches the consent popup off should this machine still ask for it (it would hold every
  // update pass back).
  void HideConsentPopup();

  void Frames(int n) { input->StepFrames(n, kFrame); }
  // Steps until `done` holds, at most `limit` frames; returns the frames taken, or -1 when it
  // never held.
  int FramesUntil(const std::function<bool()>& done, int limit = 600);

  // Writes the frame last drawn as `name` in the picture folder (`sub` below it) and reads it
  // back; the caller checks `written` and `read`.
  Picture TakePicture(const std::string& name, const std::string& sub = "");
  // Draws one more frame and writes it; returns the distinct colours on a 16-pixel grid, 0
  // when nothing could be read.
  int DrawPicture(const std::string& name);
  // The world as it stands, pictured as screens/<name>.png and held against
  // tests/golden/screens/<name>.png (rewritten with TF_UPDATE_GOLDEN=1); the picture it took.
  Picture TakeGoldenPicture(const std::string& name);

  bool acceptConsent = true;  // set before SetUp: false leaves "GDPR_Accepted" unset
  ModuleContext context{};    // headless unless OpenWindow ran first
  std::unique_ptr<Window> window;  // declared before the world: it must outlive the world's GL objects
  World world;
  InputModule* input = nullptr;
  SceneManager* scenes = nullptr;
  RenderModule* render = nullptr;
  std::optional<InputScript> script;
  MainController* controller = nullptr;
};

// The world a game's own tests run in: the settings read afresh, random numbers from a fixed
// seed and "Main" loaded. A game's waits are long, so FramesUntil allows 20 seconds and says
// only whether the wait ended.
class GameSceneWorld : public MainSceneWorld {
 protected:
  explicit GameSceneWorld(uint32_t seed) : seed_(seed) {}
  // A fixture that goes on after this checks IsSkipped() and HasFatalFailure().
  void SetUp() override {
    ApplicationSettings::Unload();
    Random::InitState(seed_);
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    LoadMain();
  }

  // Steps until `done` holds, at most `limit` frames; false when it never did.
  bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
    return MainSceneWorld::FramesUntil(done, limit) >= 0;
  }

 private:
  uint32_t seed_;
};

inline void MainSceneWorld::SetUp() {
  Log::SetEchoToStderr(false);
  Log::Clear();
  PlayerPrefs::DeleteAll();
  // No consent address is configured in tests: without this the popup holds the update passes.
  if (acceptConsent) PlayerPrefs::SetInt("GDPR_Accepted", 1);
  WallClock::UseSystem();
  if (window)
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  else
    Screen::SetSize(540, 960);
  AddRegisteredModules(world, context);
  input = world.GetModule<InputModule>();
  scenes = world.GetModule<SceneManager>();
  render = world.GetModule<RenderModule>();
  ASSERT_NE(input, nullptr);
  script.emplace(world);
  if (window && (!render || render->headless())) GTEST_SKIP() << "no GL backend here";
  // Software GL spends most of a picture test drawing frames nobody looks at: frames are drawn
  // only when a picture is taken.
  if (window) render->SetDrawOnRequest(true);
}

inline void MainSceneWorld::TearDown() {
  WallClock::UseSystem();
  Screen::SetSize(540, 960);
  Log::SetEchoToStderr(true);
}

inline bool MainSceneWorld::OpenWindow(int width, int height) {
  window = MakeTestWindow(width, height);
  if (!window) return false;
  context = ModuleContext{false, window.get()};
  return true;
}

inline void MainSceneWorld::LoadMain() {
  ASSERT_NE(scenes, nullptr);
  ASSERT_NE(scenes->LoadScene("Start"), nullptr) << FormatIssues(scenes->lastErrors());
  Frames(2);
  GameObject* tagged = world.FindWithTag("MainController");
  ASSERT_NE(tagged, nullptr) << "Main did not load: " << FormatIssues(scenes->lastErrors());
  controller = tagged->GetComponent<MainController>();
  ASSERT_NE(controller, nullptr);
}

inline void MainSceneWorld::HideConsentPopup() {
  if (GameObject* consent = controller->GDPR.Get()) consent->SetActive(false);
}

inline int MainSceneWorld::FramesUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return i;
    input->StepFrame(kFrame);
  }
  return done() ? limit : -1;
}

inline Picture MainSceneWorld::TakePicture(const std::string& name, const std::string& sub) {
  if (!render) {
    ADD_FAILURE() << "no renderer to take " << name << " with";
    return Picture{};
  }
  if (render->drawOnRequest()) render->DrawRequestedFrame(world);
  return WritePicture(*render, (PictureDir(sub) / name).string());
}

inline int MainSceneWorld::DrawPicture(const std::string& name) {
  Frames(1);
  EXPECT_NE(render, nullptr);
  if (!render) return 0;
  const Picture picture = TakePicture(name);
  EXPECT_TRUE(picture.written) << picture.path;
  return picture.read ? picture.GridColours() : 0;
}

inline Picture MainSceneWorld::TakeGoldenPicture(const std::string& name) {
  const Picture picture = TakePicture(name + ".png", "screens");
  EXPECT_TRUE(picture.read) << name;
  if (!picture.read) return picture;
  auto actual = Texture::FromPixels(picture.width, picture.height, picture.pixels, name);
  const std::string failure = CheckGolden(*actual, "tests/golden/screens/" + name + ".png", name);
  EXPECT_TRUE(failure.empty()) << failure;
  return picture;
}

}  // namespace tf::test
