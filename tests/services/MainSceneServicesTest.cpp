// The services in the real Main scene: the controller holds the consent popup and the
// best-score store, which knows Cauldronpair's leaderboard; a first launch shows the popup.
#include "engine/anim/Animation.h"
#include "engine/ui/Canvas.h"
#include "services/ConsentRegion.h"
#include "services/GameCenterWrapper.h"
#include "shell/menu/MainMenuView.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/shell/controller/ShellTestSupport.h"

namespace tf::servicestest {
namespace {

class MainSceneServicesTest : public shelltest::ShellWorldTest {
 protected:
  void SetUp() override {
    ShellWorldTest::SetUp();
    PlayerPrefs::DeleteKey(GDPR::kAcceptedKey);  // a first launch
    GDPR::ResetForTesting();
    App::SetSetting(ServiceSettings::kConsentUrl, "");
    ServiceSettings::SetFileForTesting("/nonexistent/settings.json");
  }
  void TearDown() override {
    GDPR::ResetForTesting();
    ServiceSettings::SetFileForTesting("");
    ShellWorldTest::TearDown();
  }
  MainController* Launch() {
    EXPECT_NE(scenes->LoadScene("Start"), nullptr) << FormatIssues(scenes->lastErrors());
    Frames(2);
    GameObject* tagged = world.FindWithTag("MainController");
    return tagged ? tagged->GetComponent<MainController>() : nullptr;
  }
};

TEST_F(MainSceneServicesTest, AFirstLaunchShowsTheConsentPopupAndTheStoreKnowsCauldronpair) {
  MainController* controller = Launch();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->GDPR.Get(), nullptr);
  EXPECT_TRUE(controller->GDPR->activeSelf());
  EXPECT_NE(controller->GDPR->GetComponent<GDPR>(), nullptr);

  GameCenterWrapper* store = controller->gameCenterWrapper.Get();
  ASSERT_NE(store, nullptr);
  Log::Clear();
  EXPECT_TRUE(store->ReportScore(12, "grp.Cauldronpair_Highscore_1"));
  EXPECT_FALSE(Log::Contains("Unknown Leaderboard"));
}

// An endpoint that takes the connection and never answers holds no frame: the menu runs while
// the question waits on its worker thread (the query's own time-out is seconds away), and the
// popup comes up, holding the game, once the question has failed.
TEST_F(MainSceneServicesTest, ASilentConsentEndpointHoldsNoFrameAndItsFailureThenShowsThePopup) {
  auto server = std::make_unique<test::LocalHttpServer>();
  ASSERT_TRUE(server->Running());
  server->Hang("/consent", "");
  App::SetSetting(ServiceSettings::kConsentUrl, server->Url("/consent"));
  HttpOptions options = DefaultConsentQueryOptions();
  options.allowPlainHttp = true;  // the loopback server speaks plain HTTP
  GDPR::SetQueryOptionsForTesting(options);

  MainController* controller = Launch();
  ASSERT_NE(controller, nullptr);
  GDPR* popup = controller->GDPR->GetComponent<GDPR>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsAwaitingRegion()) << "the first frames waited for the endpoint";
  EXPECT_FALSE(controller->IsConsentOpen());
  EXPECT_FALSE(controller->GDPR->GetComponent<Canvas>()->enabled()) << "nothing of the popup shows yet";
  // The menu's own update hands its entry clip over to its resting clip.
  Animation* page = controller->mainMenuView->mainMenu->GetComponent<Animation>();
  ASSERT_NE(page, nullptr);
  EXPECT_GE(FramesUntil([&] { return page->IsPlaying(MainMenuView::kIdle); }), 0);
  EXPECT_TRUE(popup->IsAwaitingRegion());

  server.reset();  // the connection closes without an answer
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (popup->IsAwaitingRegion() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  EXPECT_FALSE(popup->IsAwaitingRegion());
  EXPECT_TRUE(controller->IsConsentOpen());
  EXPECT_TRUE(controller->GDPR->GetComponent<Canvas>()->enabled());
  EXPECT_TRUE(Log::Contains(LogLevel::Exception, "Consent region query failed: "));
}

TEST_F(MainSceneServicesTest, ConsentGivenBeforeKeepsThePopupHidden) {
  PlayerPrefs::SetInt("GDPR_Accepted", 1);
  MainController* controller = Launch();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->GDPR.Get(), nullptr);
  EXPECT_FALSE(controller->GDPR->activeSelf());
}

}  // namespace
}  // namespace tf::servicestest
