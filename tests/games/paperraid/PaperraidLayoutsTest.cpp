// Every layout text Paperraid ships, read with the real parser against the scene's building
// groups: each entry names a group and has seven numeric fields, each tier has a text, and the
// tiers of every city and decoration group cover every score from 0 up.
#include "engine/platform/TextResource.h"
#include "tests/games/paperraid/PaperraidTestSupport.h"

#include <algorithm>
#include <climits>
#include <set>

namespace tf::prtest {
namespace {

// Holds the shipped layout data against the scene's generator, so that a misspelt name, an
// unreadable text or a hole in the score ranges shows up without flying a round. City and
// decoration groups share CheckManager, which parses each tier's texts, gathers their names in a
// set and then walks the score ranges. The other tests follow names from record to record: from
// terrains to cities, decorations and follow-up terrains, and from building groups to the toys in
// the settings.
class PaperraidLayoutsTest : public PaperraidSceneTest {
 protected:
  std::vector<std::string> GroupNames() const {
    std::vector<std::string> names;
    for (const BuildingGroup& g : generator->groupsData) names.push_back(g.name);
    return names;
  }
  // A failed ASSERT in here leaves only this helper: the caller's loop goes on to the next group,
  // but the rest of this manager, its score walk included, is not looked at.
  void CheckManager(const std::string& owner, const TileManager& m) {
    ASSERT_FALSE(m.tiersInfo.empty()) << owner << ": no tiers";
    const std::vector<std::string> names = GroupNames();
    for (size_t t = 0; t < m.tiersInfo.size(); ++t) {
      const TierInfo& tier = m.tiersInfo[t];
      EXPECT_FALSE(tier.tilesData.empty()) << owner << " tier " << t << ": no layout text";
      for (const std::string& textName : tier.tilesData) {
        const std::optional<std::string> text = LoadTextResource(textName);
        ASSERT_TRUE(text.has_value()) << owner << ": cannot read " << textName;
        std::vector<std::string> problems;
        const TileData tile = ParseLayoutText(*text, names, textName, &problems);
        for (const std::string& p : problems) ADD_FAILURE() << owner << ": " << p;
        EXPECT_FALSE(tile.tileNodeData.empty()) << textName << ": no entries";
        for (size_t i = 0; i < tile.tileNodeData.size(); ++i)
          EXPECT_GE(tile.tileNodeData[i].groupID, 0) << textName << ": entry " << i << " names no building group";
        checked.insert(textName);
      }
    }
    // Coverage: walk the scores from 0 up through the tiers' ranges.
    int covered = 0;  // every score below this is covered
    bool open = false;
    // The tiers may stand in any order, so the list is walked again until a pass adds nothing.
    // With 100 to open-ended listed before 0 to 99, the first pass skips the former and raises
    // covered to 100, and the second finds the open end.
    for (bool grew = true; grew && !open;) {
      grew = false;
      for (const TierInfo& tier : m.tiersInfo) {
        // Both ends of a range are inclusive and an endScore of 0 means no upper end, which is why
        // 0 must be kept out of the comparison with covered.
        if (tier.startScore > covered || (tier.endScore != 0 && tier.endScore < covered)) continue;
        if (tier.endScore == 0) {
          open = true;
        } else if (tier.endScore + 1 > covered) {
          covered = tier.endScore + 1;
          grew = true;
        }
      }
    }
    EXPECT_TRUE(open) << owner << ": no tier covers score " << covered;
  }
  // Names of the texts parsed so far; one that several tiers share counts once.
  std::set<std::string> checked;
};

TEST_F(PaperraidLayoutsTest, EveryShippedLayoutParsesAndTiersCoverEveryScore) {
  ASSERT_FALSE(generator->cityGroups.empty());
  ASSERT_FALSE(generator->decorationGroups.empty());
  for (const CityGroup& g : generator->cityGroups) CheckManager("city group " + g.name, g.tileManager);
  for (const DecorationGroup& g : generator->decorationGroups) CheckManager("decoration group " + g.name, g.tileManager);
  // Keeps the loops above from passing on a nearly empty set of records: ten different texts must
  // have been read.
  EXPECT_GE(checked.size(), 10u);
  // The streamer parsed the same texts at creation: its tiers mirror the records.
  for (const CityGroup& g : generator->cityGroups) EXPECT_EQ(g.tileManager.tierData.size(), g.tileManager.tiersInfo.size());
}

TEST_F(PaperraidLayoutsTest, TerrainsAndGroupsTheStreamerLooksUp) {
  for (const char* name : {"Default", "Tutorial0"}) EXPECT_NE(generator->GetTerrainInfo(name), nullptr) << name;
  std::set<std::string> cities, decorations;
  for (const TerrainInfo& t : generator->terrainInfo) {
    EXPECT_GT(t.length, 0) << t.name;
    EXPECT_GT(t.tilesLength, 0) << t.name;
    EXPECT_NE(t.model.Get(), nullptr) << t.name << ": no ground";
    for (const std::string& n : t.availableTerrains) EXPECT_NE(generator->GetTerrainInfo(n), nullptr) << t.name << " -> " << n;
    for (const std::string& n : t.availableCities) EXPECT_NE(generator->GetCityGroup(n), nullptr) << t.name << " city " << n;
    for (const std::string& n : t.availableDecorations)
      EXPECT_NE(generator->GetDecorationGroup(n), nullptr) << t.name << " decoration " << n;
    // Several follow-ups: at least one reachable from score 0 at the chunk's start.
    if (t.availableTerrains.size() > 1) {
      // The score can reach about the chunk's own length by its end, so a follow-up counts when
      // its minScore is no higher: for a length of 500, 500 passes and 501 does not. A single
      // follow-up is not held to this.
      const bool reachable = std::any_of(t.availableTerrains.begin(), t.availableTerrains.end(), [&](const std::string& n) {
        const TerrainInfo* f = generator->GetTerrainInfo(n);
        return f && f->minScore <= t.length;
      });
      EXPECT_TRUE(reachable) << t.name;
    }
    cities.insert(t.availableCities.begin(), t.availableCities.end());
    decorations.insert(t.availableDecorations.begin(), t.availableDecorations.end());
  }
  for (const CityGroup& g : generator->cityGroups) EXPECT_TRUE(cities.count(g.name)) << g.name << " is never laid";
}

TEST_F(PaperraidLayoutsTest, BuildingGroupsHoldTheSixteenToysLockedAndNamedAfterThem) {
  std::set<std::string> locked;
  for (const BuildingGroup& g : generator->groupsData) {
    EXPECT_FALSE(g.buildingData.empty()) << g.name;
    bool unlockedOne = false;
    for (const BuildingGroup::BuildingData& b : g.buildingData) {
      ASSERT_NE(b.templateObject.Get(), nullptr) << g.name << "/" << b.name;
      if (b.isLocked) {
        // The set spans all the groups, so a toy locked in two different groups fails here as well
        // as one listed twice in the same group.
        EXPECT_TRUE(locked.insert(b.name).second) << b.name << " twice";
        EXPECT_EQ(b.templateObject->name(), b.name);
      }
      unlockedOne |= !b.isLocked;
    }
    EXPECT_TRUE(unlockedOne) << g.name << ": nothing shows before a toy is bought";
  }
  std::set<std::string> toys(PaperraidSettings::kToyNames.begin(), PaperraidSettings::kToyNames.end());
  // Comparing whole sets catches both directions: a toy without a building and a locked building
  // that is no toy.
  EXPECT_EQ(locked, toys);
  for (const char* g : {"House", "Tower", "Tree", "Cannon", "Pyro"}) {
    const bool found = std::any_of(generator->groupsData.begin(), generator->groupsData.end(),
                                   [&](const BuildingGroup& b) { return b.name == g; });
    EXPECT_TRUE(found) << g;
  }
}

}  // namespace
}  // namespace tf::prtest
