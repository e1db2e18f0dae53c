// A world with the registered modules, a clean store, log and settings for the services'
// tests; the consent popup built in code the way its scene file lays it out.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/OpenUrl.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "services/GDPR.h"
#include "services/ServiceSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tf::servicestest {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    PlayerPrefs::DeleteAll();
    GDPR::ResetForTesting();
    App::SetSetting(ServiceSettings::kConsentUrl, "");
    App::SetSetting(ServiceSettings::kPrivacyUrl, "");
    dir = std::filesystem::temp_directory_path() /
          ("tf_services_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ServiceSettings::SetFileForTesting((dir / "settings.json").string());
    SetOpenUrlHeadless(true);
    AddRegisteredModules(world, ModuleContext{});
  }
  void TearDown() override {
    GDPR::ResetForTesting();
    ServiceSettings::SetFileForTesting("");
    App::SetSetting(ServiceSettings::kConsentUrl, "");
    App::SetSetting(ServiceSettings::kPrivacyUrl, "");
    std::filesystem::remove_all(dir);
    Log::SetEchoToStderr(true);
  }

  void WriteSettings(const std::string& text) {
    std::ofstream((dir / "settings.json").string()) << text;
    ServiceSettings::Reload();
  }
  void Frames(int n) { world.StepFrames(n); }

  World world;
  std::filesystem::path dir;
};

// The popup as consent.json lays it out: root "Consent" (GDPR) with a toggle and a button
// whose events call the popup's methods by name.
struct ConsentPopup {
  GameObject* root = nullptr;
  GDPR* gdpr = nullptr;
  Toggle* toggle = nullptr;
  Button* button = nullptr;

  static UiCall Call(GameObject* target, const char* method, UiCallMode mode) {
    UiCall call;
    call.target = target;
    call.component = "GDPR";
    call.method = method;
    call.mode = mode;
    return call;
  }

  static ConsentPopup Build(World& world) {
    ConsentPopup p;
    p.root = world.CreateObject("Consent");
    p.root->SetActive(false);
    GameObject* toggleObject = world.CreateObject("AcceptToggle", &p.root->transform());
    p.toggle = toggleObject->AddComponent<Toggle>();
    p.toggle->isOn = false;
    p.toggle->onValueChanged.calls.push_back(Call(p.root, "OnAcceptChange", UiCallMode::Dynamic));
    GameObject* buttonObject = world.CreateObject("AcceptButton", &p.root->transform());
    p.button = buttonObject->AddComponent<Button>();
    p.button->onClick.calls.push_back(Call(p.root, "OnAccept", UiCallMode::Void));
    p.gdpr = p.root->AddComponent<GDPR>();
    p.gdpr->acceptToggle = p.toggle;
    p.gdpr->acceptButton = p.button;
    return p;
  }
  // Creation (the query starts here), one frame (the start) and the frames until the region
  // answer has come (at once without an address or with a kept answer).
  void Create(World& world) {
    root->SetActive(true);
    world.StepFrames(1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gdpr->IsAwaitingRegion() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      world.StepFrames(1);
    }
  }
  bool shown() const { return root->activeSelf(); }
};

}  // namespace tf::servicestest
