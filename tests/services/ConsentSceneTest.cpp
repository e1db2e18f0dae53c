// The consent popup as the Main scene lays it out (main/consent.json): the real box and button
// taken with the pointer, in portrait and landscape.
#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "tests/services/ServicesTestSupport.h"

namespace tf::servicestest {
namespace {

class ConsentSceneTest : public ServicesTest {
 protected:
  void Load() {
    std::vector<SceneIssue> errors;
    auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "consent_test.json",
                                         R"({"format": 1, "includes": ["main/consent.json"], "objects": []})", errors);
    ASSERT_TRUE(parsed) << FormatIssues(errors);
    SceneLoadResult result = SceneLoader::Build(world, *parsed);
    ASSERT_TRUE(result.errors.empty()) << FormatIssues(result.errors);
    root = result.objects.at("Consent");
    Frames(1);
  }
  // Screen pixels, origin bottom-left, at the centre of an element.
  Vector2 CentreOf(const char* path) {
    Rect r = world.Find(path)->GetComponent<RectTransform>()->ComputeScreenRect();
    return {r.center().x, Screen::height() - r.center().y};
  }
  void Tap(const char* path) {
    InputScript input(world);
    input.Tap(input.NextFrame(), 0, CentreOf(path));
    input.Step(3);
  }

  GameObject* root = nullptr;
};

TEST_F(ConsentSceneTest, TickingTheBoxThenAcceptingStoresConsentInBothOrientations) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{960, 540}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    PlayerPrefs::DeleteAll();
    Screen::SetSize(w, h);
    Load();
    ASSERT_TRUE(root->activeSelf());  // no endpoint configured: consent is needed
    auto* gdpr = root->GetComponent<GDPR>();
    EXPECT_FALSE(gdpr->acceptButton->interactable);

    Tap("Consent/Panel/Accept");  // not usable before the box is ticked
    EXPECT_TRUE(root->activeSelf());

    Tap("Consent/Panel/Agree/Label");  // the whole row is the toggle
    EXPECT_TRUE(gdpr->acceptToggle->isOn);
    EXPECT_TRUE(gdpr->acceptButton->interactable);
    EXPECT_FALSE(GDPR::IsAccepted());

    Tap("Consent/Panel/Accept");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(GDPR::IsAccepted());
    world.Destroy(root);
    Frames(1);
  }
}

TEST_F(ConsentSceneTest, TheLinksAskForTheirPages) {
  WriteSettings(R"({"privacy-url": "https://example.org/privacy", "data-page-url": "https://example.org/me"})");
  Load();
  Tap("Consent/Panel/PrivacyPolicy");
  EXPECT_TRUE(Log::Contains("OpenURL: https://example.org/privacy"));
  Tap("Consent/Panel/MyData");
  EXPECT_TRUE(Log::Contains("OpenURL: https://example.org/me"));
}

}  // namespace
}  // namespace tf::servicestest
