// A seeded generated level played from its start to its end screen, headless: a route that
// steps on no trap is found in the maze model (from the entrance to the staff and on through
// the statue to the exit when the gate is on, else straight to the exit), riding the
// elevators on the way, and the heroine is walked along it cell by cell with a tap on the next
// cell as the screen shows it.
#include "engine/core/Random.h"
#include "games/tombpath/TP_AnubisStatue.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/tombpath/TombpathTestSupport.h"

#include <deque>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace tf::tptest {
namespace {

using Elements = TP_MazeKinds::FragmentElements;

struct Node {
  int x, z, floor;
  auto operator<=>(const Node&) const = default;
};

// The cells she may stand on without a ride, a fall or a blocked step.
bool Walkable(const TP_MazeCore& m, const Node& n, bool statueOpen) {
  switch (m.elements(n.x, n.z, n.floor)) {
    case Elements::Floor:
    case Elements::Entrance:
    case Elements::Exit:
    case Elements::AnubisStaff:
      return true;
    case Elements::AnubisStatue:
      return statueOpen;
    default:
      return false;  // traps, pedestals (solid), chests, disablers, rock
  }
}

// The shortest route from `from` to `to` over walkable cells of one fragment at a time, a
// step onto an elevator riding to its linked cell. Each entry is where the next tap goes and
// whether that step rides.
std::optional<std::vector<std::pair<Node, bool>>> Route(const TP_MazeCore& m, Node from, Node to, bool statueOpen) {
  std::map<Node, std::pair<Node, bool>> cameFrom;
  std::deque<Node> open{from};
  cameFrom[from] = {from, false};
  const int n = m.kMaxMazeSize;
  while (!open.empty()) {
    const Node c = open.front();
    open.pop_front();
    if (c == to) break;
    const int fragment = m.fragments(c.x, c.z, c.floor);
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : d) {
      Node next{c.x + step[0], c.z + step[1], c.floor};
      if (next.x < 0 || next.z < 0 || next.x >= n || next.z >= n) continue;
      if (m.fragments(next.x, next.z, next.floor) != fragment) continue;
      bool ride = false;
      if (m.elements(next.x, next.z, next.floor) == Elements::Elevator) {
        // She rides at once: she goes on from the linked elevator's cell.
        const int destination = m.elevators(next.x, next.z, next.floor);
        const int floor = m.GetFragmentFloor(destination);
        if (floor < 0 || m.elements(next.x, next.z, floor) != Elements::Elevator) continue;
        next.floor = floor;
        ride = true;
      } else if (!Walkable(m, next, statueOpen)) {
        continue;
      }
      if (cameFrom.count(next)) continue;
      cameFrom[next] = {c, ride};
      open.push_back(next);
    }
  }
  if (!cameFrom.count(to)) return std::nullopt;
  std::vector<std::pair<Node, bool>> route;
  for (Node c = to; c != from; c = cameFrom[c].first) route.insert(route.begin(), {c, cameFrom[c].second});
  return route;
}

Node Cell3(const TP_Cell& c) { return Node{c.x, c.z, c.floor}; }

class TombpathGeneratedRunTest : public TombpathSceneTest {
 protected:
  // A short touch (three frames: her walk reads the pointer in physics steps, which not every
  // frame has) on the cell (x, z) of the maze as the screen shows it now.
  void TapCell(int x, int z) {
    InputScript s(world);
    const Vector2 at = ScreenOf(Cell(x, z));
    s.MouseDown(s.NextFrame(), 0, at);
    s.MouseUp(s.NextFrame() + 3, 0, at);
    s.Step(4);
  }
  bool Follow(const std::vector<std::pair<Node, bool>>& route) {
    for (const auto& [cell, ride] : route) {
      const int fragmentBefore = view->currentFragmentID;
      TapCell(cell.x, cell.z);
      if (ride) {
        if (!FramesUntil([&] { return view->currentFragmentID != fragmentBefore && Heroine().IsAnimationPlaying("Idle"); }, 400))
          return false;
      }
      if (!FramesUntil([&] { return Distance(HeroinePosition(), Cell(cell.x, cell.z)) < 0.06f || view->GetState() == GameState::EndGame; },
                       400))
        return false;
      ++steps;
    }
    return true;
  }
  int steps = 0;
};

TEST_F(TombpathGeneratedRunTest, ASeededGeneratedLevelIsWalkedAlongATrapFreeRouteToItsEndScreen) {
  GameBaseView::DisableTutorial("Tombpath");
  StartAtLevel(4);
  // The first seed whose maze has a route without traps from the entrance to the exit.
  std::optional<std::vector<std::pair<Node, bool>>> toStaff, toExit;
  bool gated = false;
  for (uint32_t seed = 1; seed < 40 && !toExit; ++seed) {
    if (controller->state == ControllerState::Tombpath) {
      controller->TransitionToState(ControllerState::MainMenu);
      ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu; }));
    }
    Random::InitState(seed);
    EnterAndWaitIntro();
    const TP_SmartMaze& m = *view->currentMaze;
    const Node entrance = Cell3(m.entrancePosition), exit = Cell3(m.exitPosition);
    gated = m.anubisEnabled;
    if (gated) {
      const Node staff = Cell3(m.anubisStaffPosition);
      toStaff = Route(m, entrance, staff, false);
      if (toStaff) toExit = Route(m, staff, exit, true);
    } else {
      toExit = Route(m, entrance, exit, false);
    }
  }
  ASSERT_TRUE(toExit) << "no seed gave a trap-free route";
  ASSERT_EQ(view->Level(), 4);
  const int coinsBefore = controller->coinsCollected;

  if (gated) {
    ASSERT_TRUE(Follow(*toStaff)) << "stuck after " << steps << " steps to the staff";
    ASSERT_TRUE(Heroine().HasAnubisStaff());
  }
  ASSERT_TRUE(Follow(*toExit)) << "stuck after " << steps << " steps";
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 120));
  EXPECT_EQ(view->Level(), 5);
  EXPECT_EQ(view->availableChests, 1);
  EXPECT_GT(controller->coinsCollected, coinsBefore) << "the treasure on the way paid";
  EXPECT_GT(view->totalGoldFoundInGeneratedMaze + view->totalAmbersFoundInGeneratedMaze, 0);
  EXPECT_FALSE(Heroine().HasAnubisStaff()) << "a gate's staff went to its statue";
  EXPECT_TRUE(controller->sharedGUI->onePlayerEndGame->endGame->activeSelf());
}

}  // namespace
}  // namespace tf::tptest
