/*
 * Checks that static PlayerPrefs calls act on the current KeyValueStore, or on a process-wide
 * fallback in memory when none is set. The fallback outlives each test, so the fixture empties it
 * first. One test stores different values under the same key in both places to show which one
 * answered.
 */
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "StoreTestUtil.h"
#include "engine/store/KeyValueStore.h"

namespace tf::test {
namespace {

class PlayerPrefsTest : public StoreDirTest {
 protected:
  void SetUp() override {
    StoreDirTest::SetUp();
    KeyValueStore::SetCurrent(nullptr);
    // Must follow the reset above, so that the fallback is what gets emptied.
    PlayerPrefs::DeleteAll();
  }
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    StoreDirTest::TearDown();
  }
};

TEST_F(PlayerPrefsTest, WorksWithoutSetupOnTheProcessWideMemoryStore) {
  EXPECT_EQ(PlayerPrefs::GetInt("best", -1), -1);
  PlayerPrefs::SetInt("best", 12);
  PlayerPrefs::SetFloat("volume", 0.75f);
  PlayerPrefs::SetString("name", "Ana");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("best"), 12);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Ana");
  // The key holds an int, so a string read yields the default.
  EXPECT_EQ(PlayerPrefs::GetString("best", "x"), "x");
  PlayerPrefs::DeleteKey("best");
  EXPECT_FALSE(PlayerPrefs::HasKey("best"));
  EXPECT_EQ(&KeyValueStore::Current(), &KeyValueStore::Current());
}

TEST_F(PlayerPrefsTest, ForwardsToTheCurrentStoreUntilItIsDestroyed) {
  PlayerPrefs::SetInt("where", 0);  // lands in the fallback store
  {
    KeyValueStore store(path);
    KeyValueStore::SetCurrent(&store);
    EXPECT_EQ(&KeyValueStore::Current(), &store);
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 1);
    // A float near 524288 steps by 1/16 and would lose the 1/60.
    PlayerPrefs::SetDouble("age", 524288.0 + 1.0 / 60.0);
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  {
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetDouble("age"), 524288.0 + 1.0 / 60.0);
  }
  // The destroyed store is no longer current; calls fall back instead of dangling.
  EXPECT_EQ(PlayerPrefs::GetInt("where", -1), 0);

  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("where", -1), 1);
}

}  // namespace
}  // namespace tf::test
