// Ref equality and hashing agree, also once the objects are gone: a set or map keyed by Refs
// keeps one entry per object, live or destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

namespace tf {
namespace {

TEST(RefTest, EqualityFollowsTheIdLikeTheHashAfterTheObjectsAreDestroyed) {
  World world;
  Ref<GameObject> a = world.CreateObject("A");
  Ref<GameObject> b = world.CreateObject("B");
  Ref<GameObject> aAgain = a.Get();
  std::unordered_map<Ref<GameObject>, int> seen{{a, 1}, {b, 2}};

  world.Destroy(a.Get());
  world.Destroy(b.Get());
  world.Step(1.0f / 60);
  ASSERT_FALSE(a);
  ASSERT_FALSE(b);

  EXPECT_EQ(a, aAgain);
  EXPECT_NE(a, b);             // two dead objects are still two
  EXPECT_NE(a, Ref<GameObject>());
  EXPECT_TRUE(a == nullptr);   // though each reads as null
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.at(aAgain), 1);
  EXPECT_EQ(seen.at(b), 2);
  std::unordered_set<Ref<GameObject>> set{a, aAgain, b};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace tf
