// Tombpath's pure rules, free of the scene and the clock: which maze a level asks for, what
// treasure pays, the collect-all bonuses, the coins a fall costs, the fills of the two bars,
// the pedestal's amber count, the stored chest count, the buttons' corners of the screen and
// the heroine's walking step. TombpathView and its pieces call them with the reward factor
// (2, or 2.5 on a gold-rush day) and their own state; tests and benchmarks call them alone.
// Numbers are 32-bit floats as in the game; round() is to the nearest integer, halves to the
// even neighbour.
#pragma once

namespace tf::TP_Rules {

// What GenerateMaze is asked for at a level, given the uniform value v drawn for it.
struct MazeRequest {
  int depth = 0;
  int floors = 2;
  bool anubisEnabled = false;  // the statue and its staff, when the branches allow them
};
// d = (level - 1) x 4.4 + 70; v < 0.5: depth round(d x 0.75) with the statue, else round(d);
// three floors from level 50 on, else two.
MazeRequest MazeForLevel(int level, float v);

// Nearest integer, halves to the even neighbour.
int RoundHalfEven(float x);

// Coins paid for treasure: round(factor x (gold + 10 x ambers)); an amber is worth ten gold.
int TreasureCoins(int gold, int ambers, float rewardFactor);
// The collect-all bonuses: ceil(factor x pickups x 0.25) for the gold bar and
// ceil(factor x pickups x 10 x 0.25) for the amber bar; 0 for a bar without pickups.
int CollectAllGoldBonus(int goldPickups, float rewardFactor);
int CollectAllAmberBonus(int amberPickups, float rewardFactor);
// A bar's fill: 1 when the level has nothing to count toward, else found / total.
float Fill(int found, int total);

// A fall costs floor((purse - purse at the level's start) x 0.1), nothing below 1.
int FallLoss(int purse, int purseAtStart);

// The ambers of a pedestal: Clamp(round(v x v x 3), 1, 3) for a uniform v.
int PedestalAmbers(float v);

// The stored chest count as the game reads it: a negative count (a damaged store) reads 0.
int CheckedChests(int stored);

// The screen's right-hand corners hold the buttons: x > 0.9 width with y < 0.25 height
// (bottom right) or y > 0.9 height (top right), origin bottom left. A touch there never walks.
bool IsInButtonCorner(float x, float y, float width, float height);

// One physics step of the walk. `toDestination` is the heroine's position minus her
// destination (x and z; `distance` is its full length, height included).
struct WalkStep {
  float dx = 0;  // what the step steers by (0, 0 once she has arrived)
  float dz = 0;
  bool arrived = false;  // within 0.05 of the destination: the destination snaps to her cell
  float moveX = 0;       // the displacement of this step, toward the destination
  float moveZ = 0;
  float speed = 0;  // the animator's "Speed": |dx| + |dz|
};
inline constexpr float kPlayerSpeed = 4;  // units per second
// `canWalk` false (outside play, during a cinematic) keeps her still; the displacement is
// normalize(dx, dz) x min(|(dx, dz)|, 1) x (-4) x step: 4 units a second, slowing within the
// last unit.
WalkStep Walk(float toDestinationX, float toDestinationZ, float distance, bool canWalk, float stepTime);

}  // namespace tf::TP_Rules
