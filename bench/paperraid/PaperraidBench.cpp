// Paperraid's world and pieces, headless, one core, in the real "Main" scene:
// - BM_PaperraidStreamFlight: one iteration is a flight of 20,000 units at 50 units a second
//   (24,000 frames) through WorldGenerator::UpdateChunks with the shipped layouts and the
//   engine's instantiation (the end-of-frame frees counted in their frame). Counters: the
//   slowest frame and the mean in milliseconds of thread CPU time, and the most live streamed
//   objects.
// - BM_PaperraidWarmUp: WarmUp at a round's start (the clear before it untimed).
// - BM_PaperraidParseLayouts: what the streamer's creation parses: every layout text of every
//   city and decoration group, read and parsed.
// - BM_PaperraidBombBlast: one bomb's ground-distance test against 200 live objects tagged
//   "Buildings"; BM_PaperraidTagScan beside it is the tag search alone (its baseline).
// - BM_InterceptCourse: the cannon's intercept course as a pure function, per call.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/paperraid/PR_Bomb.h"
#include "games/paperraid/PR_PieceRules.h"
#include "games/paperraid/PaperraidSettings.h"
#include "games/paperraid/WorldGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

namespace {

// At 50 units a second, one frame of this length moves the camera about 0.833 units.
constexpr float kFrame = 1.0f / 60.0f;

// CPU time used by the calling thread, so waits and time taken by other processes do not count.
// Only the difference of two readings on the same thread means anything. A reading of 2 s and
// 500,000 ns gives 2000.5.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Owns the world. The two pointers are borrowed from objects inside it and stay null when the
// lookup fails, so a benchmark checks the ones it needs before its loop.
struct Scene {
  std::unique_ptr<tf::World> world;
  tf::WorldGenerator* generator = nullptr;
  tf::Camera* camera = nullptr;
};

// Brings the game up from a fixed state: the stored preferences are wiped and the screen size is
// set before any module or scene can read them. Failure is not reported here but left as null
// pointers.
Scene LoadMain() {
  tf::Log::SetEchoToStderr(false);
  tf::Screen::SetSize(540, 960);
  tf::PlayerPrefs::DeleteAll();
  tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
  tf::PaperraidSettings::LoadSettings();
  Scene s;
  s.world = std::make_unique<tf::World>();
  tf::AddRegisteredModules(*s.world, tf::ModuleContext{});
  auto* input = s.world->GetModule<tf::InputModule>();
  s.world->GetModule<tf::SceneManager>()->LoadScene("Start");
  for (int i = 0; i < 3; ++i) input->StepFrame(kFrame);
  if (tf::GameObject* root = s.world->Find("PaperraidWorld")) s.generator = root->GetComponent<tf::WorldGenerator>();
  if (s.generator) s.camera = s.generator->mainCamera.Get();
  return s;
}

// Two clocks run here. The benchmark's own timer covers the whole flight, while the counters come
// from ThreadCpuMs readings around the streaming calls alone, leaving out the camera move and the
// counting of live objects.
void BM_PaperraidStreamFlight(benchmark::State& state) {
  Scene s = LoadMain();
  if (!s.generator || !s.camera) {
    state.SkipWithError("no world streamer or camera");
    return;
  }
  tf::Transform& cam = s.camera->transform();
  double slowest = 0, total = 0;
  long frames = 0;
  size_t live = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The camera goes back to the start before WarmUp, and the objects of the last flight are
    // flushed here, so their frees are not charged to the first measured frame.
    cam.SetPosition(tf::Vector3(0, 60, 0));
    s.generator->Clear();
    s.world->FlushDestroyed();
    s.generator->WarmUp();
    state.ResumeTiming();
    for (int f = 0; f < 24000; ++f) {
      const tf::Vector3 p = cam.position();
      cam.SetPosition(p + tf::Vector3(0, 0, 50 * kFrame));
      const double t0 = ThreadCpuMs();
      // p was read before the move, so the index lags the camera by one frame. Each index spans
      // ten units: z = 14 gives 1 and z = 16 gives 2.
      s.generator->UpdateChunks(static_cast<int>(std::nearbyint(0.1f * p.z)));
      s.world->FlushDestroyed();
      const double dt = ThreadCpuMs() - t0;
      slowest = std::max(slowest, dt);
      total += dt;
      ++frames;
      const tf::WorldStream& w = s.generator->Stream();
      // Counted after the flush, so objects freed in this frame are no longer included. The peak
      // is of the three managers' sum, not the sum of their separate peaks.
      live = std::max(live, w.buildingsManager.activeObjects.size() + w.decorationsManager.activeObjects.size() +
                                w.terrainManager.activeObjects.size());
    }
  }
  state.counters["slowestFrameMs"] = slowest;
  state.counters["meanFrameMs"] = frames ? total / static_cast<double>(frames) : 0;
  state.counters["maxLiveObjects"] = static_cast<double>(live);
}

void BM_PaperraidWarmUp(benchmark::State& state) {
  Scene s = LoadMain();
  if (!s.generator || !s.camera) {
    state.SkipWithError("no world streamer or camera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    s.camera->transform().SetPosition(tf::Vector3(0, 60, 0));
    s.generator->Clear();
    // Finishes the clearing while the timer is paused, so that WarmUp alone is timed.
    s.world->FlushDestroyed();
    state.ResumeTiming();
    s.generator->WarmUp();
  }
  // Read once after the loop, so "created" is what the last warm-up left active, not a total over
  // the iterations.
  const tf::WorldStream& w = s.generator->Stream();
  state.counters["created"] = static_cast<double>(w.buildingsManager.activeObjects.size() +
                                                  w.decorationsManager.activeObjects.size() +
                                                  w.terrainManager.activeObjects.size());
}

// Runs Init again on the loaded scene's own tile managers, decoration groups first and then city
// groups. No camera is needed, so only the generator is checked.
void BM_PaperraidParseLayouts(benchmark::State& state) {
  Scene s = LoadMain();
  if (!s.generator) {
    state.SkipWithError("no world streamer");
    return;
  }
  size_t tiles = 0;
  for (auto _ : state) {
    // Starts again on each pass, so the counter reports the texts of one pass however many
    // iterations run.
    tiles = 0;
    for (tf::DecorationGroup& g : s.generator->decorationGroups) {
      g.tileManager.Init(s.generator->groupsData);
      for (const auto& t : g.tileManager.tierData) tiles += t.tilesData.size();
    }
    for (tf::CityGroup& g : s.generator->cityGroups) {
      g.tileManager.Init(s.generator->groupsData);
      for (const auto& t : g.tileManager.tierData) tiles += t.tilesData.size();
    }
  }
  state.counters["layoutTexts"] = static_cast<double>(tiles);
}

// Adds 200 copies of the House1 template to the loaded scene. If the template is not found, the
// scene comes back without them, which shows in the "tagged" counter of BM_PaperraidBombBlast.
Scene SceneWithBuildings() {
  Scene s = LoadMain();
  tf::GameObject* root = s.world->Find("PaperraidWorld");
  tf::Transform* t = root ? root->transform().Find("Templates/House1") : nullptr;
  if (!t) return s;
  // Seeded after loading, so random draws made during start-up cannot shift the positions. Both
  // benchmarks that use this scene get the same sequence, which keeps the tag scan a fair
  // baseline.
  tf::Random::InitState(11);
  for (int i = 0; i < 200; ++i) {
    tf::GameObject* g = s.world->Instantiate(t->gameObject(), tf::Vector3(tf::Random::Range(-45.0f, 45.0f), 0,
                                                                           tf::Random::Range(0.0f, 400.0f)),
                                             tf::Quaternion(1, 0, 0, 0));
    // Activated explicitly, so the copies do not depend on whether the template itself is active.
    g->SetActive(true);
  }
  return s;
}

void BM_PaperraidBombBlast(benchmark::State& state) {
  Scene s = SceneWithBuildings();
  size_t hit = 0;
  for (auto _ : state) {
    // z = 200 is the middle of the 0 to 400 strip, so copies are scattered on both sides of the
    // blast. Nothing moves between iterations, so the last count stands for all of them.
    auto reached = tf::PR_Bomb::BuildingsInReach(tf::Vector3(0, 0, 200), 18);
    hit = reached.size();
    benchmark::DoNotOptimize(reached.data());
  }
  state.counters["tagged"] = static_cast<double>(s.world->FindGameObjectsWithTag("Buildings").size());
  state.counters["inReach"] = static_cast<double>(hit);
}

// Uses the same scene as BM_PaperraidBombBlast, so the difference between the two times is roughly
// the cost of the distance test.
void BM_PaperraidTagScan(benchmark::State& state) {
  Scene s = SceneWithBuildings();
  for (auto _ : state) {
    auto tagged = s.world->FindGameObjectsWithTag("Buildings");
    benchmark::DoNotOptimize(tagged.data());
  }
}

void BM_InterceptCourse(benchmark::State& state) {
  tf::Vector3 p(3, 50, 120), sum(0, 0, 0);
  const tf::Vector3 v(0, 0, 50), q(-10, 7, 300);
  for (auto _ : state) {
    // Flipping x between -3 and 3 changes the input on each call, and summing the results uses
    // them, so the compiler cannot compute the course once and reuse it.
    p.x = -p.x;
    sum += tf::PR_Rules::CalculateInterceptCourse(p, v, q, 100);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}

// Fixed at one iteration because that is already a whole flight of 24,000 measured frames.
BENCHMARK(BM_PaperraidStreamFlight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PaperraidWarmUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperraidParseLayouts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperraidBombBlast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaperraidTagScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterceptCourse)->Unit(benchmark::kNanosecond);

}  // namespace
