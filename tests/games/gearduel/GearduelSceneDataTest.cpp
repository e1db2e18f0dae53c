// Preconditions on the duel's scene data, over the loaded duel scene: the arena stays well
// under 200 units across (the turn rate's 1 - d / 200 stays positive), nothing under the arena
// is authored switched off (the round's end switches everything there on), every collider has
// its own name (a shot picks its gun by the name its rays hit), every destructible can be
// knocked out by a rocket, and the scene names its layers as "Main" does.
#include "tests/games/gearduel/GearduelTestSupport.h"

#include "engine/core/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "games/gearduel/GD_Bullet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tf::gdtest {
namespace {

class GearduelSceneDataTest : public GearduelSceneTest {
 protected:
  void SetUp() override {
    GearduelSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(EnterGame());
  }
  static std::string PathOf(const Transform& t) {
    return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name() : t.gameObject().name();
  }
  static void Walk(Transform& t, const std::function<void(Transform&)>& visit) {
    visit(t);
    for (Transform* child : t.children()) Walk(*child, visit);
  }
};

TEST_F(GearduelSceneDataTest, TheArenaIsWellUnderTwoHundredUnitsAcrossAndNothingUnderItIsOff) {
  Transform& map = view->map->transform();
  Vector3 lo(1e9f);
  Vector3 hi(-1e9f);
  Walk(map, [&](Transform& t) {
    EXPECT_TRUE(t.gameObject().activeSelf()) << PathOf(t) << " is authored switched off";
    for (Collider* c : t.gameObject().GetComponents<Collider>()) {
      const Bounds b = c->bounds();
      lo = glm::min(lo, b.min());
      hi = glm::max(hi, b.max());
    }
  });
  EXPECT_LT(hi.x - lo.x, 180.0f);
  EXPECT_LT(hi.z - lo.z, 180.0f);
  // The robots' starts lie inside the walls.
  for (GD_Player* robot : {&Top(), &Bottom()}) {
    const Vector3 p = robot->startingPosition;
    EXPECT_LT(std::abs(p.x - map.position().x), 15.0f);
    EXPECT_LT(std::abs(p.z - map.position().z), 22.0f);
  }
}

TEST_F(GearduelSceneDataTest, EveryColliderHasItsOwnNameAndEveryDestructibleCanBeHit) {
  std::map<std::string, std::string> seen;
  for (Collider* c : view->gameObject().GetComponentsInChildren<Collider>(true)) {
    const std::string path = PathOf(c->transform());
    auto [it, fresh] = seen.emplace(c->gameObject().name(), path);
    EXPECT_TRUE(fresh) << path << " shares its name with " << it->second;
  }
  int destructibles = 0;
  Walk(view->map->transform(), [&](Transform& t) {
    if (!t.gameObject().CompareTag(GD_Bullet::kDestructibleTag)) return;
    ++destructibles;
    // Its own collider or its children's: a rocket's first hit lands on one of them.
    const bool own = t.gameObject().GetComponent<Collider>() != nullptr;
    bool children = !t.children().empty();
    for (Transform* child : t.children()) children = children && child->gameObject().GetComponent<Collider>() != nullptr;
    EXPECT_TRUE(own || children) << PathOf(t) << " has nothing a rocket could hit";
  });
  EXPECT_GE(destructibles, 6);
}

TEST_F(GearduelSceneDataTest, TheDuelSceneNamesItsLayersAsMainDoes) {
  World alone;
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::Parse(SceneLoader::DefaultScenesRoot(), "Gearduel.json", errors);
  ASSERT_NE(parsed, nullptr) << FormatIssues(errors);
  SceneLoadOptions options;
  options.activate = false;
  const SceneLoadResult built = SceneLoader::Build(alone, *parsed, options);
  ASSERT_TRUE(built.ok) << FormatIssues(built.errors);
  for (int layer = 0; layer < 32; ++layer)
    EXPECT_EQ(alone.LayerName(layer), world.LayerName(layer)) << "layer " << layer;
  EXPECT_EQ(world.NameToLayer("Gearduel"), 24);
  for (Transform* t : {&view->map->transform(), &Top().transform(), &Top().playerCamera->transform()})
    EXPECT_EQ(t->gameObject().layer(), 24) << PathOf(*t);
}

}  // namespace
}  // namespace tf::gdtest
