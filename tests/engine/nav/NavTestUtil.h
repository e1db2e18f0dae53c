// Shared helpers of the navigation tests: cell maps drawn as text, a world with the navigation
// module, and agents placed on it.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tf::test {

// One string per row: the first row is z = z0, the next z0 + 1 ...; character i is x = x0 + i.
// '#' is a walkable cell, anything else a missing one.
inline std::vector<NavCell> CellsFromRows(const std::vector<std::string>& rows, int x0 = 0, int z0 = 0) {
  std::vector<NavCell> cells;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == '#') cells.push_back({static_cast<float>(x0 + static_cast<int>(c)), static_cast<float>(z0 + static_cast<int>(r))});
  return cells;
}

// A square of side `size` from (x0, z0) with a square hole of side `hole` in its middle.
inline std::vector<NavCell> SquareWithHole(int size, int hole, int x0 = 0, int z0 = 0) {
  std::vector<NavCell> cells;
  const int h0 = (size - hole) / 2;
  for (int z = 0; z < size; ++z)
    for (int x = 0; x < size; ++x) {
      bool inHole = x >= h0 && x < h0 + hole && z >= h0 && z < h0 + hole;
      if (!inHole) cells.push_back({static_cast<float>(x0 + x), static_cast<float>(z0 + z)});
    }
  return cells;
}

// True when the point lies on (or within `slack` of) a cell the surface holds.
inline bool OnListedCell(const NavSurface& surface, const Vector3& p, float slack = 1e-3f) {
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) {
      int x = static_cast<int>(std::lround(p.x)) + dx, z = static_cast<int>(std::lround(p.z)) + dz;
      if (surface.HasCell(x, z) && std::fabs(p.x - x) <= 0.5f + slack && std::fabs(p.z - z) <= 0.5f + slack)
        return true;
    }
  return false;
}

inline float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    nav = world.AddModule<NavModule>();
  }

  NavSurface& surface() { return nav->surface(); }

  NavMeshAgent* MakeAgent(const Vector3& at, float speed = 2, const std::string& name = "agent",
                          Transform* parent = nullptr) {
    GameObject* g = world.CreateObject(name, parent);
    auto* a = g->AddComponent<NavMeshAgent>();
    a->speed = speed;
    a->Warp(at);
    return a;
  }

  Vector3 Pos(const Component* c) const { return c->transform().position(); }

  World world;
  NavModule* nav = nullptr;
};

}  // namespace tf::test
