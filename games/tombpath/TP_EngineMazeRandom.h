// The maze generator's draws taken from the engine's global random source, as the game makes
// them; tests and benchmarks seed that source (Random::InitState) to repeat a maze.
#pragma once

#include "engine/core/Random.h"
#include "games/tombpath/TP_MazeCore.h"

namespace tf {

class TP_EngineMazeRandom final : public TP_MazeRandom {
 public:
  int Range(int iMin, int iMaxExclusive) override { return Random::Range(iMin, iMaxExclusive); }
  float Range(float iMin, float iMax) override { return Random::Range(iMin, iMax); }
  float Value() override { return Random::Value(); }
};

}  // namespace tf
