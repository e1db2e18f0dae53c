// An object that walks on its world's NavSurface. Game code warps it, gives it destinations and
// sets its speed; the NavModule moves it each frame, after Update and before animation.
// Rules:
// - Warp(point) places it at once on the nearest surface point within 2 units (on the ground
//   plane) and clears its path. It works before Awake and while the object or a parent is
//   inactive. Off the surface (farther, or no surface yet) the object goes where it was asked,
//   one line is logged, and it moves nowhere until a later warp or a rebuild puts it on.
// - SetDestination(point) aims at the nearest surface point within 5 units; beyond that, or
//   for a non-finite point, it answers false, keeps the old path and logs once per agent.
//   Re-aiming near the old destination moves the end of the current corridor; a whole new path
//   is planned only when the new point is out of the corridor's reach.
// - Each frame an enabled agent, active in the hierarchy, not stopped, with speed > 0 and a
//   path, advances along the path's corners by exactly speed x scaled frame time and stops at
//   its destination. There is no steering, avoidance or acceleration.
// - With updateRotation an agent that moved turns its yaw towards its motion at angularSpeed
//   (degrees per second; 0 or less turns at once). An agent that did not move leaves its
//   rotation to the code.
// - Moving the object's transform from code places the agent there in its next step, as a
//   warp would, keeping its destination. A rebuilt surface sends agents to find their polygon
//   again and replan in their next step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace tf {

template <typename T>
class FieldTable;
class NavModule;

namespace detail {
struct AgentNav;
}

class NavMeshAgent final : public Component {
  TF_COMPONENT(NavMeshAgent)

 public:
  static constexpr float kWarpReach = 2;         // units, on the ground plane
  static constexpr float kDestinationReach = 5;  // units, on the ground plane

  float speed = 1;            // units per second; 0 or less holds still
  float angularSpeed = 720;   // degrees per second; 0 turns at once
  bool isStopped = false;
  bool updateRotation = true;

  NavMeshAgent();
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  // True when the agent stands on the surface afterwards.
  bool Warp(const Vector3& point);
  bool SetDestination(const Vector3& point);

  // The surface point aimed at (the agent's position while it has none).
  Vector3 destination() const;
  // A destination is set and a path to it is held: all the way, or to the nearest point the
  // agent can reach when it cannot get there. Arriving keeps the path (remainingDistance 0);
  // Warp clears it.
  bool hasPath() const;
  // Along the path's corners to the end of the path; 0 without a path.
  float remainingDistance() const;
  bool isOnSurface() const;

  static void Fields(FieldTable<NavMeshAgent>& t);

  void OnEnable() override;
  void OnDisable() override;
  // Agents take no per-frame calls of their own: the NavModule steps them.
  bool TakesFramePasses() const override { return false; }

  // Called by the NavModule once a frame with the scaled frame time.
  void Step(float dt);

 private:
  NavModule* Module() const;
  void Sync();
  void Place(const Vector3& world, bool keepDestination);
  bool Plan();
  void WriteTransform();
  void Turn(const Vector3& direction, float dt);

  Transient<std::unique_ptr<detail::AgentNav>> nav_;
};

}  // namespace tf
