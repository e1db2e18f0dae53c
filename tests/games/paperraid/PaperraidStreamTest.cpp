// Paperraid's world streamed from the shipped data with the engine's instantiation: instances
// take their template's layer and tag, warm-up fills the view, and a long flight at 50 units a
// second never creates a building late (under 350 units ahead of the camera).
#include "engine/render/Camera.h"
#include "tests/games/paperraid/PaperraidTestSupport.h"

#include <algorithm>
#include <cmath>

namespace tf::prtest {
namespace {

// The engine's instantiation, with a camera position the test moves and what was created when.
class FlightHost : public WorldStreamHost {
 public:
  float cameraZ = 0;
  bool flying = false;
  float nearestBuildingAhead = 1e9f;
  int live = 0;
  int maxLive = 0;
  int buildingLayer = -1;
  float CameraZ() const override { return cameraZ; }
  GameObject* Create(const WorldObjectData& record) override {
    const GameObject* templ = record.templateObject.Get();
    if (!templ) return nullptr;
    if (flying && templ->layer() == buildingLayer)
      nearestBuildingAhead = std::min(nearestBuildingAhead, record.position.z - cameraZ);
    maxLive = std::max(maxLive, ++live);
    return WorldGenerator::InstantiateStreamed(*templ, record.position, record.rotation);
  }
  void Remove(GameObject* instance) override {
    --live;
    World::Current().Destroy(instance);
  }
};

class PaperraidStreamTest : public PaperraidSceneTest {
 protected:
  void Start(FlightHost& host) {
    host.buildingLayer = world.NameToLayer("Buildings");
    stream.Create({&generator->terrainInfo, &generator->decorationGroups, &generator->cityGroups,
                   &generator->groupsData},
                  &host, 1000);
    stream.Clear();
    stream.WarmUp();
  }
  WorldStream stream;
};

TEST_F(PaperraidStreamTest, InstancesTakeTheirTemplatesLayerAndTag) {
  GameObject* templ = Templ("House1");
  ASSERT_NE(templ, nullptr);
  GameObject* copy = WorldGenerator::InstantiateStreamed(*templ, Vector3(5, 0, 700), Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->tag(), "Buildings");
  const int layer = world.NameToLayer("Buildings");
  for (Transform* t : copy->GetComponentsInChildren<Transform>(true)) EXPECT_EQ(t->gameObject().layer(), layer) << t->Path();
}

TEST_F(PaperraidStreamTest, WarmUpFillsTheViewAndClearEmptiesIt) {
  FlightHost host;
  Start(host);
  EXPECT_GT(stream.buildingsManager.activeObjects.size(), 0u);
  EXPECT_GT(stream.terrainManager.activeObjects.size(), 0u);
  for (const WorldObjectData& r : stream.buildingsManager.queuedObjects)
    EXPECT_GE(r.position.z, WorldStream::kBuildingsViewDistance) << "a building in reach was left waiting";
  // The start of a round with the tutorial on lays the tutorial terrain, tile 0 first.
  EXPECT_EQ(WorldStream::numCityTilesCreated, 3);
  stream.Clear();
  EXPECT_EQ(host.live, 0);
}

TEST_F(PaperraidStreamTest, AFlightNeverCreatesABuildingLate) {
  for (bool tutorial : {true, false}) {
    PaperraidSettings::SetTutorialEnabled(tutorial);
    FlightHost host;
    Start(host);
    const float step = 50.0f / 60.0f;
    for (int frame = 0; frame < 24000; ++frame) {
      host.cameraZ += step;
      // Warm-up lays the first chunk only; the next chunk's nearest row (300 to 400 ahead) comes
      // in over the first frames. From then on the queue must keep up.
      host.flying = host.cameraZ >= 100;
      stream.UpdateChunks(static_cast<int>(std::nearbyint(0.1f * host.cameraZ)));
      if (frame % 600 == 0) world.FlushDestroyed();
    }
    EXPECT_GE(host.nearestBuildingAhead, 350) << "tutorial " << tutorial << ": a building came late";
    EXPECT_GT(stream.buildingsManager.created, 1000) << "tutorial " << tutorial;
    EXPECT_LT(host.maxLive, 700) << "tutorial " << tutorial;
    stream.Clear();
    world.FlushDestroyed();
  }
}

}  // namespace
}  // namespace tf::prtest
