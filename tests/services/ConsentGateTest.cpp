// Play waits for consent: while the popup stands the controller runs no update pass of the
// current game; after the accept button it does.
#include "tests/services/ServicesTestSupport.h"
#include "tests/shell/controller/ShellTestSupport.h"

namespace tf::servicestest {
namespace {

class ConsentGateTest : public shelltest::BuiltControllerTest {
 protected:
  void SetUp() override {
    BuiltControllerTest::SetUp();
    PlayerPrefs::DeleteKey(GDPR::kAcceptedKey);  // a first launch: consent not given yet
    GDPR::ResetForTesting();
    App::SetSetting(ServiceSettings::kConsentUrl, "");  // unset: consent counts as needed
    ServiceSettings::SetFileForTesting("/nonexistent/settings.json");
  }
  void TearDown() override {
    GDPR::ResetForTesting();
    ServiceSettings::SetFileForTesting("");
    BuiltControllerTest::TearDown();
  }
};

TEST_F(ConsentGateTest, PlayIsHeldUntilTheAcceptButton) {
  ConsentPopup popup;
  Build([&](MainController& c) {
    popup = ConsentPopup::Build(world);
    c.GDPR = popup.root;
    popup.root->SetActive(true);
  });
  ASSERT_TRUE(popup.shown());
  shelltest::RecordingView* game = View(shelltest::State::Goalbrawl);
  controller->state = shelltest::State::Goalbrawl;
  Frames(3);
  EXPECT_EQ(game->updates, 0);

  popup.toggle->SetIsOn(true);  // turning the toggle on is not consent yet
  Frames(2);
  EXPECT_EQ(game->updates, 0);
  EXPECT_FALSE(GDPR::IsAccepted());

  popup.button->Press();
  Frames(2);
  EXPECT_EQ(game->updates, 2);
  EXPECT_TRUE(GDPR::IsAccepted());
}

}  // namespace
}  // namespace tf::servicestest
