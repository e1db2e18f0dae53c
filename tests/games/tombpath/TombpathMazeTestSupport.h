// What the maze generator's tests share: a random source that answers from a script and checks
// every draw against it (kind and bounds), and small hand-drawn mazes.
#pragma once

#include "games/tombpath/TP_MazeCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::tptest {

using Elements = TP_MazeKinds::FragmentElements;
using Type = TP_MazeKinds::FragmentType;
using Kind = TP_MazePiece::Kind;

// Answers the draws in the order scripted. A draw of another kind than the next scripted one,
// or an answer outside the draw's bounds, fails the test. Once the script is used up, Value()
// answers `fallbackValue` and ranges their lower bound. Every draw is recorded.
class ScriptedRandom final : public TP_MazeRandom {
 public:
  enum class DrawKind { Value, Float, Int };
  struct Draw {
    DrawKind kind;
    float low = 0;  // bounds of a range draw
    float high = 0;
    float answer = 0;
  };

  ScriptedRandom& V(float answer) { return Add(DrawKind::Value, answer); }
  ScriptedRandom& F(float answer) { return Add(DrawKind::Float, answer); }
  ScriptedRandom& I(int answer) { return Add(DrawKind::Int, static_cast<float>(answer)); }

  int Range(int iMin, int iMaxExclusive) override {
    float a = Next(DrawKind::Int, static_cast<float>(iMin));
    const int v = static_cast<int>(a);
    EXPECT_TRUE(iMin < iMaxExclusive ? (v >= iMin && v < iMaxExclusive) : v == iMin)
        << "integer draw " << v << " outside [" << iMin << ", " << iMaxExclusive << ")";
    draws.back().low = static_cast<float>(iMin);
    draws.back().high = static_cast<float>(iMaxExclusive);
    return v;
  }
  float Range(float iMin, float iMax) override {
    const float v = Next(DrawKind::Float, iMin);
    EXPECT_TRUE(v >= iMin && v <= iMax) << "float draw " << v << " outside [" << iMin << ", " << iMax << "]";
    draws.back().low = iMin;
    draws.back().high = iMax;
    return v;
  }
  float Value() override {
    const float v = Next(DrawKind::Value, fallbackValue);
    EXPECT_TRUE(v >= 0 && v <= 1) << "uniform value " << v << " outside [0, 1]";
    return v;
  }

  bool UsedUp() const { return next_ == script_.size(); }
  int Count(DrawKind kind) const {
    int n = 0;
    for (const Draw& d : draws) n += d.kind == kind ? 1 : 0;
    return n;
  }

  float fallbackValue = 1.0f;
  std::vector<Draw> draws;

 private:
  ScriptedRandom& Add(DrawKind kind, float answer) {
    script_.push_back({kind, 0, 0, answer});
    return *this;
  }
  float Next(DrawKind kind, float fallback) {
    float answer = fallback;
    if (next_ < script_.size()) {
      const Draw& d = script_[next_];
      EXPECT_EQ(static_cast<int>(d.kind), static_cast<int>(kind)) << "draw " << next_ << " is of another kind";
      answer = d.answer;
      ++next_;
    }
    draws.push_back({kind, 0, 0, answer});
    return answer;
  }

  std::vector<Draw> script_;
  size_t next_ = 0;
};

// A maze of solid rock: `size` x `size` cells on `floors` floors, no fragments, no branches.
inline void MakeSolid(TP_MazeCore& m, int size, int floors) {
  m.kMaxMazeSize = size;
  m.kMaxMazeFloors = floors;
  m.kMaxBranchDepth = 100;
  m.kMaxBranchLength = 100;
  m.wallsGrid.Reset(size, floors, 1);
  m.isVisited.Reset(size, floors, -1);
  m.fragments.Reset(size, floors, -1);
  m.elevators.Reset(size, floors, -1);
  m.elements.Reset(size, floors, Elements::Empty);
  for (auto& l : m.branchDepth) l.clear();
  for (auto& l : m.longestPath) l.clear();
  m.fragmentsSize.clear();
  m.lastFragmentID = -1;
  m.pieces.clear();
  // Roles that name no branch below keep the entrance and exit out of the drawn cells.
  m.exitBranchID = 3;
  m.entrancePosition = {0, 0, 0};
  m.exitPosition = {0, 0, 0};
  m.hasExit = false;
  m.anubisEnabled = false;
  m.trapsEnabled = false;
  m.musicChestEnabled = false;
  m.trapDisablerEnabled = false;
}

// Opens one cell of `fragment` (made, with its size counted, when new) carved by `branch`.
inline void Open(TP_MazeCore& m, int x, int z, int floor, int fragment, int branch = 0) {
  while (m.lastFragmentID < fragment) m.CreateFragment();
  m.RemoveWall(x, z, floor);
  m.fragments(x, z, floor) = fragment;
  m.isVisited(x, z, floor) = branch;
  ++m.fragmentsSize[fragment];
}

// Draws one floor from a plan: rows are z = 0, 1, ...; columns are x. '#' is rock, a digit an
// open cell of that fragment. The plan must cover the whole floor.
inline void DrawPlan(TP_MazeCore& m, int floor, const std::vector<std::string>& rows, int branch = 0) {
  ASSERT_EQ(static_cast<int>(rows.size()), m.kMaxMazeSize);
  for (int z = 0; z < m.kMaxMazeSize; ++z) {
    ASSERT_EQ(static_cast<int>(rows[z].size()), m.kMaxMazeSize) << "row " << z;
    for (int x = 0; x < m.kMaxMazeSize; ++x) {
      const char c = rows[z][x];
      if (c >= '0' && c <= '9') Open(m, x, z, floor, c - '0', branch);
    }
  }
}

// The pieces standing on one cell, pickups and walls left out.
inline std::vector<const TP_MazePiece*> MainPiecesAt(const TP_MazeCore& m, int x, int z, int floor) {
  std::vector<const TP_MazePiece*> out;
  for (const TP_MazePiece& p : m.pieces)
    if (!p.IsPickup() && !p.IsWall() && p.x == x && p.z == z && p.floor == floor) out.push_back(&p);
  return out;
}

inline const TP_MazePiece* MainPieceAt(const TP_MazeCore& m, int x, int z, int floor) {
  auto all = MainPiecesAt(m, x, z, floor);
  return all.size() == 1 ? all.front() : nullptr;
}

inline int CountPieces(const TP_MazeCore& m, Kind kind, int fragment = -1) {
  int n = 0;
  for (const TP_MazePiece& p : m.pieces) n += p.kind == kind && (fragment < 0 || p.fragment == fragment) ? 1 : 0;
  return n;
}

}  // namespace tf::tptest
