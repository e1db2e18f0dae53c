// The services in the real Main scene: the controller holds the consent popup and the
// best-score store, which knows Cauldronpair's leaderboard; a first launch shows the popup.
#include "services/GameCenterWrapper.h"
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

TEST_F(MainSceneServicesTest, ConsentGivenBeforeKeepsThePopupHidden) {
  PlayerPrefs::SetInt("GDPR_Accepted", 1);
  MainController* controller = Launch();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->GDPR.Get(), nullptr);
  EXPECT_FALSE(controller->GDPR->activeSelf());
}

}  // namespace
}  // namespace tf::servicestest
