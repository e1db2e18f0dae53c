// The objects each area of "Main" builds at launch against its row of tests/support/
// LaunchBudget.h: counted after the real launch, headless, to the first menu frame. It counts;
// the time each object costs is measured by bench/shell (BM_ColdLaunchFreshProcess, BM_LoadScene).
#include "tests/support/LaunchBudget.h"
#include "shell/menu/MainMenuView.h"
#include "tests/support/MainSceneWorld.h"

#include <map>
#include <string>

namespace tf::test {
namespace {

namespace lb = launch_budget;

struct Counted {
  int objects = 0;  // against the budget
  int markers = 0;  // bare leaves, against the marker allowance where the area has one
};

// Bare: nothing but its transform, no children (a tile marker: a name and a position).
bool IsBareLeaf(const GameObject& g) { return g.components().size() == 1 && g.transform().children().empty(); }

void CountSubtree(const GameObject& g, bool markersApart, Counted& out) {
  if (markersApart && IsBareLeaf(g))
    ++out.markers;
  else
    ++out.objects;
  for (const Transform* c : g.transform().children()) CountSubtree(c->gameObject(), markersApart, out);
}

class LaunchBudgetTest : public GameSceneWorld {
 protected:
  LaunchBudgetTest() : GameSceneWorld(11) {}
};

TEST_F(LaunchBudgetTest, EveryAreaBuildsNoMoreObjectsAtLaunchThanItsRow) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(controller->mainMenuView && controller->mainMenuView->IsEnabled()) << "the menu is up";
  std::map<std::string_view, Counted> counted;
  size_t total = 0;
  for (const GameObject* root : world.RootObjects()) {
    const lb::Area* area = lb::AreaOf(root->name());
    Counted c;
    CountSubtree(*root, area && area->markers > 0, c);
    total += static_cast<size_t>(c.objects + c.markers);
    if (!area) {
      ADD_FAILURE() << "the root object \"" << root->name() << "\" (" << c.objects + c.markers
                    << " objects) belongs to no area of tests/support/LaunchBudget.h: give it its area's name, "
                       "its game's code and \"_\", or a row";
      continue;
    }
    counted[area->name].objects += c.objects;
    counted[area->name].markers += c.markers;
  }
  EXPECT_EQ(total, world.ObjectCount()) << "every object sits under some root";
  for (const lb::Area& area : lb::kAreas) {
    const Counted& c = counted[area.name];
    EXPECT_LE(c.objects, area.budget) << area.name << " builds " << c.objects << " objects at launch; its budget is "
                                      << area.budget << " (tests/support/LaunchBudget.h)";
    EXPECT_LE(c.markers, area.markers) << area.name << " builds " << c.markers
                                       << " marker objects at launch; its allowance is " << area.markers;
  }
}

}  // namespace
}  // namespace tf::test
