/*
 * Runs a spawn clock: each step advances the time and, once the next spawn is due and the total
 * cap leaves room, draws a point, then a type, copies the template and schedules the next delay.
 * Live pieces are not tracked in a list but looked up by tag whenever they are needed, for the
 * caps, the point weights and the clearing. The type draw relies on normalizedChance, so the
 * chances must be normalised again after a direct change to chance or localChance.
 */
#include "toolkit/BallSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <limits>

namespace tf {

namespace {
constexpr double kNoNeighbourDistance = 100000.0;
}

void BallSpawner::Awake() { NormalizeChances(); }

void BallSpawner::Update() { SpawnStep(Time::deltaTime()); }

void BallSpawner::NormalizeChances() {
  double sum = 0;
  for (const BallInfo& b : ballInfo) sum += static_cast<double>(b.chance) * b.localChance;
  // Chances 3 and 1 with local chances of 1 become 0.75 and 0.25. If the first local chance drops
  // to 0, they become 0 and 1, so the other types take over the share.
  for (BallInfo& b : ballInfo)
    b.normalizedChance = sum > 0 ? static_cast<float>(static_cast<double>(b.chance) * b.localChance / sum) : 0.0f;
}

void BallSpawner::SetLocalChance(std::string_view typeName, float localChance) {
  for (BallInfo& b : ballInfo)
    if (b.name == typeName) b.localChance = localChance;
  NormalizeChances();
}

// With both times at 0, the next step already finds a spawn due, so a restarted round does not
// wait out the initial delay.
void BallSpawner::Reset() {
  currentInitialToFinalTime = 0;
  nextSpawnTime = 0;
  time = 0;
}

void BallSpawner::ClearBalls() {
  World& world = gameObject().world();
  for (const BallInfo& b : ballInfo)
    for (GameObject* piece : LiveBalls(b)) world.Destroy(piece);
  Reset();
}

std::vector<GameObject*> BallSpawner::LiveBalls(const BallInfo& info) const {
  std::vector<GameObject*> out;
  const GameObject* templ = info.templateObject.Get();
  if (!templ) return out;
  for (GameObject* go : gameObject().world().FindGameObjectsWithTag(templ->tag()))
    if (!go->transform().parent()) out.push_back(go);
  return out;
}

int BallSpawner::CountLiveBalls(const BallInfo& info) const { return static_cast<int>(LiveBalls(info).size()); }

int BallSpawner::CountAllLiveBalls() const {
  int count = 0;
  for (const BallInfo& b : ballInfo) count += CountLiveBalls(b);
  return count;
}

GameObject* BallSpawner::ChooseSpawnPoint() {
  if (ballSpawnPoint.empty()) return nullptr;
  World& world = gameObject().world();
  std::vector<Vector3> blockers;
  for (const BallInfo& b : ballInfo)
    for (GameObject* piece : LiveBalls(b)) blockers.push_back(piece->transform().position());
  // Unlike pieces, avoidable objects count whether or not they have a parent.
  for (const std::string& tag : avoidableTags)
    for (GameObject* go : world.FindGameObjectsWithTag(tag)) blockers.push_back(go->transform().position());

  std::vector<double> weights;
  double sum = 0;
  for (const Ref<GameObject>& point : ballSpawnPoint) {
    // An empty point reference keeps weight 0 but still gets an entry, so indexes in weights match
    // those in ballSpawnPoint.
    double w = 0;
    if (const GameObject* p = point.Get()) {
      double d = kNoNeighbourDistance;
      const Vector3 at = p->transform().position();
      for (const Vector3& b : blockers) d = std::min(d, static_cast<double>(Distance(at, b)));
      // The fourth power favours empty places strongly: points 1 and 2 units from their nearest
      // blocker weigh 1 and 16, so the second is drawn about 94% of the time.
      w = d * d * d * d;
    }
    weights.push_back(w);
    sum += w;
  }
  const float r = Random::Value();
  if (!(sum > 0)) return nullptr;
  double running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += weights[i] / sum;
    // The test for 0 keeps a draw of exactly 0 from choosing a leading point that has no weight.
    if (running != 0 && r <= running) return ballSpawnPoint[i].Get();
  }
  return nullptr;
}

// Walks down from 1, giving each type a band as wide as its chance. With 0.75 and 0.25, a draw of
// 0.25 or more picks type 0 and a lower one type 1. When type 0 is capped, a draw of 0.6 also lies
// above the next bound and falls to type 1. A passed-over share therefore goes to later types, not
// to earlier ones; if the last type is capped, its draws give -1.
int BallSpawner::ChooseBallType() {
  const float r = Random::Value();
  bool anyChance = false;
  for (const BallInfo& b : ballInfo) anyChance = anyChance || b.normalizedChance > 0;
  if (!anyChance) return -1;
  float bound = 1;
  for (size_t i = 0; i < ballInfo.size(); ++i) {
    const BallInfo& b = ballInfo[i];
    bound -= b.normalizedChance;
    if (r < bound) continue;
    if (!b.templateObject) continue;  // nothing to copy: passed over like a capped type
    if (b.maxBalls != -1 && CountLiveBalls(b) >= b.maxBalls) continue;
    return static_cast<int>(i);
  }
  return -1;
}

void BallSpawner::Schedule() {
  float delay;
  if (randomAppearTime) {
    delay = Random::Range(initialBallAppearTime, finalBallAppearTime);
  } else {
    // A ramp time of 0 means the final delay applies from the start, and it avoids dividing by 0.
    // Otherwise the delay slides: from 3 to 1 over 60 seconds, it is 2 after 30 seconds.
    const float t = initialToFinalTime == 0 ? 1.0f : currentInitialToFinalTime / initialToFinalTime;
    delay = Lerp(initialBallAppearTime, finalBallAppearTime, t);
  }
  // Counted from the current time, not from the missed due time, so a long blocked spell is not
  // followed by a burst of catch-up spawns.
  nextSpawnTime = time + delay;
}

void BallSpawner::SpawnStep(float deltaTime) {
  time += deltaTime;
  // Stopping at initialToFinalTime keeps the ramp fraction in Schedule from passing 1.
  currentInitialToFinalTime = std::min(currentInitialToFinalTime + deltaTime, initialToFinalTime);
  if (nextSpawnTime > time) return;
  // Leaves without scheduling, so the spawn stays due and happens in the first step after the
  // count drops below the cap.
  if (CountAllLiveBalls() >= maxBalls) return;
  GameObject* point = ChooseSpawnPoint();
  if (!point) return;
  const int type = ChooseBallType();
  // A draw without a type still schedules, so that turn is skipped and a full delay passes before
  // the next attempt.
  if (type >= 0) {
    const GameObject& templ = *ballInfo[static_cast<size_t>(type)].templateObject;
    gameObject().world().Instantiate(templ, point->transform().position(), templ.transform().rotation(), nullptr);
  }
  Schedule();
}

void BallSpawner::BallInfo::Fields(FieldTable<BallInfo>& t) {
  t.Add("name", &BallInfo::name);
  t.Add("template", &BallInfo::templateObject);
  t.Add("chance", &BallInfo::chance);
  t.Add("localChance", &BallInfo::localChance);
  t.Add("maxBalls", &BallInfo::maxBalls);
  // Awake recomputes this, so a value bound before then has no effect.
  t.Add("normalizedChance", &BallInfo::normalizedChance);
}

void BallSpawner::Fields(FieldTable<BallSpawner>& t) {
  t.Add("avoidableTags", &BallSpawner::avoidableTags);
  t.Add("ballInfo", &BallSpawner::ballInfo);
  t.Add("ballSpawnPoint", &BallSpawner::ballSpawnPoint);
  t.Add("maxBalls", &BallSpawner::maxBalls);
  t.Add("initialBallAppearTime", &BallSpawner::initialBallAppearTime);
  t.Add("finalBallAppearTime", &BallSpawner::finalBallAppearTime);
  t.Add("initialToFinalTime", &BallSpawner::initialToFinalTime);
  t.Add("randomAppearTime", &BallSpawner::randomAppearTime);
  t.Add("currentInitialToFinalTime", &BallSpawner::currentInitialToFinalTime);
  t.Add("nextSpawnTime", &BallSpawner::nextSpawnTime);
  t.Add("time", &BallSpawner::time);
}

TF_REGISTER_COMPONENT(BallSpawner);
TF_REGISTER_RECORD(BallSpawner::BallInfo);

}  // namespace tf
