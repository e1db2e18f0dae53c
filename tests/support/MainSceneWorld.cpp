/*
 * Builds a fresh world per test, brings the real scenes up in it and steps it by hand. A fixture
 * that wants pixels opens its window first, because SetUp registers the modules against `context`
 * and fetches the pointers that the stepping and picture calls go through. LoadMain then sets
 * `controller`, which HideConsentPopup dereferences unchecked, so that call comes after it.
 */
#include "tests/support/MainSceneWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/SceneError.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/engine/render/GLFixture.h"

namespace tf::test {

void MainSceneWorld::SetUp() {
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
  // Without a window a null renderer is accepted, and only the picture calls then fail.
  if (window && (!render || render->headless())) GTEST_SKIP() << "no GL backend here";
}

void MainSceneWorld::TearDown() {
  // These settings are process-wide and would outlive the fixture.
  WallClock::UseSystem();
  Screen::SetSize(540, 960);
  Log::SetEchoToStderr(true);
}

bool MainSceneWorld::OpenWindow(int width, int height) {
  window = MakeTestWindow(width, height);
  if (!window) return false;
  context = ModuleContext{false, window.get()};
  return true;
}

void MainSceneWorld::LoadMain() {
  ASSERT_NE(scenes, nullptr);
  ASSERT_NE(scenes->LoadScene("Start"), nullptr) << FormatIssues(scenes->lastErrors());
  // A non-null "Start" does not prove that "Main" followed, hence the tag lookup after these
  // frames.
  Frames(2);
  GameObject* tagged = world.FindWithTag("MainController");
  ASSERT_NE(tagged, nullptr) << "Main did not load: " << FormatIssues(scenes->lastErrors());
  controller = tagged->GetComponent<MainController>();
  ASSERT_NE(controller, nullptr);
}

void MainSceneWorld::HideConsentPopup() {
  if (GameObject* consent = controller->GDPR.Get()) consent->SetActive(false);
}

// `done` is tested before each step and once after the last: with limit 3, holding only after the
// third step returns 3, and holding at once returns 0.
int MainSceneWorld::FramesUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return i;
    input->StepFrame(kFrame);
  }
  return done() ? limit : -1;
}

Picture MainSceneWorld::TakePicture(const std::string& name, const std::string& sub) {
  if (!render) {
    ADD_FAILURE() << "no renderer to take " << name << " with";
    return Picture{};
  }
  return WritePicture(*render, (PictureDir(sub) / name).string());
}

int MainSceneWorld::DrawPicture(const std::string& name) {
  Frames(1);
  EXPECT_NE(render, nullptr);
  if (!render) return 0;
  const Picture picture = TakePicture(name);
  EXPECT_TRUE(picture.written) << picture.path;
  // A blank frame still counts one colour.
  return picture.read ? picture.GridColours() : 0;
}

}  // namespace tf::test
