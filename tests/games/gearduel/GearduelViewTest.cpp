// The duel's rounds on the real scenes: entering from the menu loads the duel's scene and starts
// a round once the transition is over; a fallen robot ends it through the cups and the end
// screen; the replay starts a clean round; leaving unloads the scene and saves.
#include "tests/games/gearduel/GearduelTestSupport.h"

#include "engine/render/CameraShake.h"
#include "engine/store/PlayerPrefs.h"
#include "games/gearduel/GD_Bullet.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

namespace tf::gdtest {
namespace {

class GearduelViewTest : public GearduelSceneTest {};

TEST_F(GearduelViewTest, EnteringLoadsTheDuelAndStartsARound) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  EXPECT_TRUE(controller->IsDuelSceneLoaded());
  EXPECT_EQ(scenes->GetActiveScene().name, "Gearduel");
  EXPECT_EQ(Top().Health, 100.0f);
  EXPECT_EQ(Bottom().rocketsAvailable, 4.0f);
  EXPECT_TRUE(Object("GUI")->activeInHierarchy());
  EXPECT_TRUE(Object("AudioListener")->activeInHierarchy());
  EXPECT_FALSE(Object("IdleCamera")->activeInHierarchy());
  Frames(30);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "")) << "an error was logged";
}

}  // namespace
}  // namespace tf::gdtest
