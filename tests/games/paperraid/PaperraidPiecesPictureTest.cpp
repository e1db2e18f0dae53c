// A showcase of Paperraid's pieces for a person to look at, drawn at 960x540 (the game's
// landscape screen) through a hidden GL window from behind and above, as the game sees its
// world: every building, the sixteen toys, the plane with its target marker and an explosion.
// Written as paperraid_pieces*.png in the picture folder; the checks pin only that the pictures
// are drawn and not flat. Skipped without a GL context.
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "shell/views/LeaguesView.h"
#include "tests/games/paperraid/PaperraidTestSupport.h"

namespace tf::prtest {
namespace {

class PaperraidPiecesPictureTest : public PaperraidSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(960, 540)) GTEST_SKIP() << "no GL context here";
    LeaguesView::DisableInfoTutorial();
    PaperraidSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    // Only the showcase: no menu behind it and no menu labels drawn over it.
    if (GameObject* menu = world.Find("MainMenu")) menu->SetActive(false);
    controller->SetEnabled(false);
    const int mask = (1 << world.NameToLayer("Paperraid")) | (1 << world.NameToLayer("Buildings"));
    GameObject* eye = world.CreateObject("ShowcaseCamera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->depth = 100;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.78f, 0.92f, 1);
    camera->cullingMask = mask;
    camera->fieldOfView = 40;
    cameraObject = eye;
    GameObject* sun = world.CreateObject("ShowcaseSun");
    Light* light = sun->AddComponent<Light>();
    light->cullingMask = mask;
    light->intensity = 0.9f;
    sun->transform().SetRotation(Euler(50, 30, 0));
  }
  void LookFrom(const Vector3& eye, const Vector3& at) {
    cameraObject->transform().SetPosition(eye);
    cameraObject->transform().LookAt(at);
  }
  void Save(const char* name) {
    Frames(1);
    const test::Picture picture = TakePicture(name, "pictures");
    ASSERT_TRUE(picture.written) << picture.path;
    ASSERT_TRUE(picture.read);
    EXPECT_GT(picture.SampledColours(97), 8u) << name;
  }
  void Row(const std::vector<std::string>& names, float z, float spacing) {
    const float x0 = -spacing * static_cast<float>(names.size() - 1) / 2;
    for (size_t i = 0; i < names.size(); ++i) Spawn(names[i], Vector3(x0 + spacing * static_cast<float>(i), 0, z));
  }
  GameObject* cameraObject = nullptr;
};

TEST_F(PaperraidPiecesPictureTest, BuildingsToysPlaneAndAnExplosion) {
  const Vector3 o(0, 0, 20000);
  Spawn("GroundDefault", o + Vector3(0, 0, -40));
  Row({"House1", "House2", "House3", "Tower1", "Tower2", "Tree1"}, o.z + 30, 16);
  Row({"Tree2", "Shed", "Cannon", "Workshop", "Factory"}, o.z + 70, 19);
  PR_Player* plane = Plane();
  ASSERT_NE(plane, nullptr);
  Frames(2);
  plane->Reset();
  plane->Enable();
  plane->transform().SetPosition(o + Vector3(0, 50, -30));
  Spawn("Explosion", o + Vector3(-45, 2, 70));
  LookFrom(o + Vector3(0, 72, -85), o + Vector3(0, 4, 40));
  Frames(8);
  Save("paperraid_pieces.png");
}

TEST_F(PaperraidPiecesPictureTest, TheSixteenToys) {
  const Vector3 o(0, 0, 30000);
  Spawn("GroundTown", o + Vector3(0, 0, -40));
  Row({"Mushroom", "Pumpkin", "Strawberry", "CactusBandit", "ChiliHouse", "PiggyBank", "Safebox", "Chest"}, o.z + 10, 18);
  Row({"Vault", "MoneyBank", "CoinDoubler", "PyroCart", "PyroKiosk", "PyroShop", "PyroWorkshop", "PyroFactory"},
      o.z + 45, 21);
  LookFrom(o + Vector3(0, 75, -105), o + Vector3(0, 2, 30));
  Frames(4);
  Save("paperraid_toys.png");
}

}  // namespace
}  // namespace tf::prtest
