// Keeps a play field stocked with pieces (balls, balloons, blobs, bombs, coins) for Goalbrawl,
// Carpetkart, Balloonsiege and Bubbleburst: at timed intervals it picks a spawn point (the
// emptiest far more likely), picks a piece type by weighted chance and copies that type's
// template there at the root of the scene. The game switches the component on for play, may
// change local chances or caps, and calls ClearBalls / Reset when a round ends.
// Rules:
// - A live piece of a type is an active root object (no parent) bearing the tag of the type's
//   template; a piece given a parent stops counting.
// - Chances are normalised when the component is created and by SetLocalChance. When every
//   chance x localChance is 0 (or less) every normalizedChance is 0 and no piece is ever drawn.
// - Spawn point weight = (distance to the nearest live piece or avoidable object)^4, 100000^4
//   when there is none. When every point weighs 0 no point is chosen: nothing spawns and
//   nothing is scheduled, so the next frame tries again.
// - A type without a template counts no pieces and is passed over like a capped type.
// - The spawn step runs in Update with the scaled frame time; the spawn-point draw comes
//   before the type draw (both from the engine's Random).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace tf {

class BallSpawner : public Component {
  TF_COMPONENT(BallSpawner)

 public:
  struct BallInfo {
    std::string name;
    Ref<GameObject> templateObject;  // scene field "template"
    float chance = 0;
    float localChance = 1;
    int maxBalls = -1;  // -1: no cap
    float normalizedChance = 0;

    static void Fields(FieldTable<BallInfo>& t);
  };

  std::vector<std::string> avoidableTags;
  std::vector<BallInfo> ballInfo;
  std::vector<Ref<GameObject>> ballSpawnPoint;
  int maxBalls = 100;
  float initialBallAppearTime = 3;
  float finalBallAppearTime = 3;
  float initialToFinalTime = 0;
  bool randomAppearTime = false;
  float currentInitialToFinalTime = 0;
  float nextSpawnTime = 0;
  float time = 0;

  // Destroys every live piece of every type and restarts the timing.
  void ClearBalls();
  // Restarts the timing; pieces stay.
  void Reset();
  // Every type named `typeName` gets the local chance; then the chances are normalised again.
  void SetLocalChance(std::string_view typeName, float localChance);
  void NormalizeChances();

  // One spawn step of `deltaTime` seconds (what Update runs).
  void SpawnStep(float deltaTime);
  // The draws of one attempt, for the step and for tests: the chosen spawn point (null when
  // none), and the index of the type to create (-1 when the draw ends without one).
  GameObject* ChooseSpawnPoint();
  int ChooseBallType();

  // Live pieces of one type (root objects bearing its template's tag).
  int CountLiveBalls(const BallInfo& info) const;
  // Over every type, a tag shared by two types counted once per type.
  int CountAllLiveBalls() const;

  void Awake() override;
  void Update() override;

  static void Fields(FieldTable<BallSpawner>& t);

 private:
  std::vector<GameObject*> LiveBalls(const BallInfo& info) const;
  void Schedule();
};

}  // namespace tf
