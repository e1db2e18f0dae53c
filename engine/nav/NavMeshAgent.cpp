// [SECTION] state and fields
// [SECTION] placing: warp, sync with the transform and the surface
// [SECTION] destinations and planning
// [SECTION] the per-frame step
// [SECTION] queries
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavModule.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <vector>

namespace tf {

TF_REGISTER_COMPONENT(NavMeshAgent);

// [SECTION] state and fields

namespace detail {

struct AgentNav {
  dtPathCorridor corridor;
  bool placed = false;     // has compared itself with the surface and the transform at least once
  bool onSurface = false;
  bool hasPath = false;
  bool hasDestination = false;
  bool replan = false;
  bool limitedPlan = false;  // the last plan stopped short for lack of search room, not of surface
  dtPolyRef unreachable = 0;  // the destination polygon the last plan could not reach
  bool loggedOff = false;    // this stretch off the surface has been logged
  bool loggedDestination = false;
  uint64_t version = 0;
  uint64_t generation = 0;
  int originX = 0;         // the local frame pos and destination are in
  int originZ = 0;
  float pos[3] = {0, 0, 0};
  float destination[3] = {0, 0, 0};
  Vector3 written{0, 0, 0};  // the transform position as this agent last left it

  AgentNav() { corridor.init(kMaxPathPolys); }

  Vector3 ToWorld(const float* local) const {
    return {static_cast<float>(static_cast<double>(local[0]) + originX), local[1],
            static_cast<float>(static_cast<double>(local[2]) + originZ)};
  }
  void ToLocal(const Vector3& world, float* local) const {
    local[0] = static_cast<float>(static_cast<double>(world.x) - originX);
    local[1] = world.y;
    local[2] = static_cast<float>(static_cast<double>(world.z) - originZ);
  }
};

}  // namespace detail

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr int kMaxCorners = 5;  // the start and four corners
// A path with more corners than this in one frame is cut short (no walk does that).
constexpr int kMaxLegsPerStep = 64;

}  // namespace

NavMeshAgent::NavMeshAgent() { *nav_ = std::make_unique<detail::AgentNav>(); }

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      isStopped(other.isStopped),
      updateRotation(other.updateRotation) {
  *nav_ = std::make_unique<detail::AgentNav>();
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Fields(FieldTable<NavMeshAgent>& t) {
  t.Add("speed", &NavMeshAgent::speed);
  t.Add("angularSpeed", &NavMeshAgent::angularSpeed);
  t.Add("isStopped", &NavMeshAgent::isStopped);
  t.Add("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnable() {
  if (NavModule* m = Module()) m->Register(this);
}

void NavMeshAgent::OnDisable() {
  if (NavModule* m = Module()) m->Unregister(this);
}

NavModule* NavMeshAgent::Module() const { return gameObject().world().GetModule<NavModule>(); }

// [SECTION] placing: warp, sync with the transform and the surface

bool NavMeshAgent::Warp(const Vector3& point) {
  detail::AgentNav& n = **nav_;
  if (!Finite(point)) {
    LogWarningF("NavMeshAgent on {}: cannot warp to ({}, {}, {}); it stays where it is", transform().Path(), point.x,
                point.y, point.z);
    return false;
  }
  transform().SetPosition(point);
  n.hasDestination = false;
  n.loggedOff = false;
  Place(point, false);
  return n.onSurface;
}

void NavMeshAgent::Place(const Vector3& world, bool keepDestination) {
  detail::AgentNav& n = **nav_;
  NavModule* m = Module();
  detail::NavMeshState* s = m ? &m->surface().state() : nullptr;

  if (keepDestination && n.hasDestination && s) {
    // Carry the destination into the surface's current frame.
    Vector3 d = n.ToWorld(n.destination);
    n.originX = s->originX;
    n.originZ = s->originZ;
    n.ToLocal(d, n.destination);
  } else {
    n.hasDestination = n.hasDestination && keepDestination;
  }
  n.placed = true;
  n.hasPath = false;
  n.replan = false;
  n.limitedPlan = false;
  n.unreachable = 0;
  if (s) {
    n.version = s->version;
    n.generation = s->generation;
    n.originX = s->originX;
    n.originZ = s->originZ;
  }

  float local[3];
  n.ToLocal(world, local);
  dtPolyRef ref = 0;
  float found[3];
  if (s && s->FindNearest(local, kWarpReach, &ref, found)) {
    n.onSurface = true;
    n.loggedOff = false;
    dtVcopy(n.pos, found);
    n.corridor.reset(ref, n.pos);
    n.replan = n.hasDestination;
    WriteTransform();
    return;
  }
  n.onSurface = false;
  dtVcopy(n.pos, local);
  n.corridor.reset(0, n.pos);
  n.written = transform().position();
  if (!n.loggedOff) {
    n.loggedOff = true;
    LogWarningF("NavMeshAgent on {}: ({}, {}, {}) is not within {} units of the navigation surface; it stays off it",
                transform().Path(), world.x, world.y, world.z, kWarpReach);
  }
}

void NavMeshAgent::Sync() {
  detail::AgentNav& n = **nav_;
  NavModule* m = Module();
  const Vector3 now = transform().position();
  if (!n.placed || now != n.written) {
    Place(now, true);  // moved by code since the last step
    return;
  }
  if (!m) return;
  detail::NavMeshState& s = m->surface().state();
  if (n.generation != s.generation) {
    Place(n.onSurface ? n.ToWorld(n.pos) : now, true);
    return;
  }
  if (n.version == s.version) return;
  // Some tiles were rebuilt: find the polygon underfoot again (only a rebuilt tile voids it) and
  // plan anew, since the change may have cut the old way or opened a shorter one.
  n.version = s.version;
  if (!n.onSurface || !s.mesh->isValidPolyRef(n.corridor.getFirstPoly())) {
    Place(n.onSurface ? n.ToWorld(n.pos) : now, true);
    return;
  }
  n.replan = n.hasDestination;
}

void NavMeshAgent::WriteTransform() {
  detail::AgentNav& n = **nav_;
  transform().SetPosition(n.ToWorld(n.pos));
  n.written = transform().position();
}

// [SECTION] destinations and planning

bool NavMeshAgent::SetDestination(const Vector3& point) {
  detail::AgentNav& n = **nav_;
  Sync();
  NavModule* m = Module();
  auto refuse = [&](const char* why) {
    if (!n.loggedDestination) {
      n.loggedDestination = true;
      LogWarningF("NavMeshAgent on {}: no destination at ({}, {}, {}): {}; the old path is kept", transform().Path(),
                  point.x, point.y, point.z, why);
    }
    return false;
  };
  if (!Finite(point)) return refuse("not a finite point");
  if (!m || !n.onSurface) return refuse("the agent is not on the navigation surface");
  detail::NavMeshState& s = m->surface().state();
  float local[3];
  n.ToLocal(point, local);
  dtPolyRef ref = 0;
  float found[3];
  if (!s.FindNearest(local, kDestinationReach, &ref, found))
    return refuse("no surface point within 5 units");

  dtVcopy(n.destination, found);
  n.hasDestination = true;
  // Still on a polygon the last plan could not reach: no new plan reaches it either.
  if (n.hasPath && !n.replan && ref == n.unreachable) return true;
  if (n.hasPath && !n.replan && !n.limitedPlan) {
    // Chasing: slide the corridor's end to the new point; plan anew only when it cannot get there.
    if (n.corridor.moveTargetPosition(found, s.query.get(), &s.filter) &&
        dtVdist2DSqr(n.corridor.getTarget(), found) < 1e-6f && n.corridor.getPathCount() < detail::kMaxPathPolys)
      return true;
  }
  return Plan();
}

bool NavMeshAgent::Plan() {
  detail::AgentNav& n = **nav_;
  NavModule* m = Module();
  n.replan = false;
  n.hasPath = false;
  n.limitedPlan = false;
  n.unreachable = 0;
  if (!m || !n.onSurface || !n.hasDestination) return false;
  detail::NavMeshState& s = m->surface().state();
  dtPolyRef endRef = 0;
  float end[3];
  if (!s.FindNearest(n.destination, kDestinationReach, &endRef, end)) {
    n.hasDestination = false;  // the ground around it was removed
    return false;
  }
  dtVcopy(n.destination, end);
  int count = 0;
  dtStatus status = s.query->findPath(n.corridor.getFirstPoly(), endRef, n.pos, end, &s.filter, s.pathScratch.data(),
                                      &count, detail::kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  float target[3];
  dtVcopy(target, end);
  if (s.pathScratch[static_cast<size_t>(count - 1)] != endRef) {
    // Unreachable (or out of search room): walk to the nearest point of the last polygon.
    s.query->closestPointOnPoly(s.pathScratch[static_cast<size_t>(count - 1)], end, target, nullptr);
    n.limitedPlan = dtStatusDetail(status, DT_OUT_OF_NODES) || count == detail::kMaxPathPolys;
    if (!n.limitedPlan) n.unreachable = endRef;
  }
  n.corridor.setCorridor(target, s.pathScratch.data(), count);
  n.hasPath = true;
  return true;
}

// [SECTION] the per-frame step

void NavMeshAgent::Step(float dt) {
  detail::AgentNav& n = **nav_;
  Sync();
  NavModule* m = Module();
  if (!m || !n.onSurface) return;
  if (n.replan) Plan();
  if (isStopped || !(speed > 0) || !n.hasPath || !(dt > 0)) return;
  detail::NavMeshState& s = m->surface().state();

  float budget = speed * dt;
  bool moved = false;
  Vector3 heading{0, 0, 0};
  bool arrived = false;
  for (int leg = 0; leg < kMaxLegsPerStep && budget > 0; ++leg) {
    // The straightened path from here; unlike the corridor's own corner list it keeps corners
    // closer than 1/100 unit, so the walk never cuts one.
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int count = 0;
    s.query->findStraightPath(n.pos, n.corridor.getTarget(), n.corridor.getPath(), n.corridor.getPathCount(), points,
                              flags, nullptr, &count, kMaxCorners);
    int first = 0;
    while (first < count && !(flags[first] & DT_STRAIGHTPATH_END) &&
           dtVdist2DSqr(&points[first * 3], n.pos) <= 1e-12f)
      ++first;
    const float* goal = first < count ? &points[first * 3] : n.corridor.getTarget();
    const bool last = first >= count || (flags[first] & DT_STRAIGHTPATH_END);
    const float d = dtVdist2D(n.pos, goal);
    float next[3];
    if (d <= budget) {
      dtVcopy(next, goal);
      budget -= d;
    } else {
      dtVlerp(next, n.pos, goal, budget / d);
      budget = 0;
    }
    if (d > 0) {
      const float before[3] = {n.pos[0], n.pos[1], n.pos[2]};
      n.corridor.movePosition(next, s.query.get(), &s.filter);
      dtVcopy(n.pos, n.corridor.getPos());
      if (dtVdist2DSqr(before, n.pos) <= 1e-12f) break;  // held by the surface's edge: no spinning
      heading = {n.pos[0] - before[0], 0, n.pos[2] - before[2]};
      moved = true;
    }
    if (last && budget > 0) {
      arrived = true;
      break;
    }
  }
  if (arrived && n.limitedPlan && dtVdist2DSqr(n.pos, n.destination) > 1e-4f) n.replan = true;  // go on from here
  if (!moved) return;
  WriteTransform();
  if (updateRotation) Turn(heading, dt);
}

void NavMeshAgent::Turn(const Vector3& direction, float dt) {
  const float target = std::atan2(direction.x, direction.z) * kRad2Deg;
  const Vector3 f = transform().forward();
  float yaw = target;
  if (angularSpeed > 0 && f.x * f.x + f.z * f.z > 1e-8f) {
    const float current = std::atan2(f.x, f.z) * kRad2Deg;
    const float maxTurn = angularSpeed * dt;
    yaw = current + Clamp(DeltaAngle(current, target), -maxTurn, maxTurn);
  }
  transform().SetRotation(AngleAxis(yaw, Vec3::up));
}

// [SECTION] queries

Vector3 NavMeshAgent::destination() const {
  const detail::AgentNav& n = **nav_;
  return n.hasDestination ? n.ToWorld(n.destination) : transform().position();
}

bool NavMeshAgent::hasPath() const {
  const detail::AgentNav& n = **nav_;
  return n.onSurface && (n.hasPath || (n.replan && n.hasDestination));
}

bool NavMeshAgent::isOnSurface() const { return (**nav_).onSurface; }

float NavMeshAgent::remainingDistance() const {
  const detail::AgentNav& n = **nav_;
  NavModule* m = Module();
  if (!m || !n.onSurface || !n.hasPath) return 0;
  const detail::NavMeshState& s = m->surface().state();
  constexpr int kMaxStraight = 256;
  std::vector<float> points(kMaxStraight * 3);
  int count = 0;
  s.query->findStraightPath(n.pos, n.corridor.getTarget(), n.corridor.getPath(), n.corridor.getPathCount(),
                            points.data(), nullptr, nullptr, &count, kMaxStraight);
  if (count == 0) return dtVdist2D(n.pos, n.corridor.getTarget());
  float total = dtVdist2D(n.pos, points.data());
  for (int i = 1; i < count; ++i) total += dtVdist2D(&points[static_cast<size_t>(i - 1) * 3], &points[static_cast<size_t>(i) * 3]);
  // A path with more corners than the buffer: the rest as the crow flies.
  total += dtVdist2D(&points[static_cast<size_t>(count - 1) * 3], n.corridor.getTarget());
  return total;
}

}  // namespace tf
