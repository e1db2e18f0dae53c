// Frame-loop overhead: an empty frame over many objects, template copies, and the cost of a
// destroy beside many other objects (it should not grow with them).
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace tf {
namespace {

class Spinner : public Component {
  TF_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};

class Idle : public Component {
  TF_COMPONENT(Idle)
};

// 5,000 objects in a shallow hierarchy, 500 of them with an updating component.
void BM_EmptyFrame5000Objects(benchmark::State& state) {
  World world;
  std::vector<GameObject*> roots;
  for (int i = 0; i < 50; ++i) roots.push_back(world.CreateObject("root" + std::to_string(i)));
  for (int i = 0; i < 4950; ++i) {
    GameObject* g = world.CreateObject("o" + std::to_string(i), &roots[static_cast<size_t>(i % 50)]->transform());
    if (i % 10 == 0)
      g->AddComponent<Spinner>();
    else
      g->AddComponent<Idle>();
  }
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_EmptyFrame5000Objects)->Unit(benchmark::kMicrosecond);

// Instantiate and destroy a 20-object template with a component on each object.
void BM_InstantiateDestroy20(benchmark::State& state) {
  World world;
  GameObject* tmpl = world.CreateObject("Template");
  tmpl->SetTemplate(true);
  Transform* parent = &tmpl->transform();
  for (int i = 0; i < 19; ++i) {
    GameObject* g = world.CreateObject("part" + std::to_string(i), parent);
    g->AddComponent<Spinner>();
    if (i % 4 == 3) parent = &g->transform();
  }
  for (auto _ : state) {
    GameObject* copy = world.Instantiate(*tmpl);
    world.Destroy(copy);
    world.FlushDestroyed();
  }
}
BENCHMARK(BM_InstantiateDestroy20)->Unit(benchmark::kMicrosecond);

// One untagged object made and destroyed (freed at once) beside `range(0)` other untagged
// objects, half of them tagged "Coin" to keep several tag lists in play.
void BM_CreateDestroyBeside(benchmark::State& state) {
  World world;
  for (int64_t i = 0; i < state.range(0); ++i) {
    GameObject* g = world.CreateObject("o");
    if (i % 2) g->SetTag("Coin");
  }
  for (auto _ : state) {
    GameObject* g = world.CreateObject("spark");
    world.Destroy(g);
    world.FlushDestroyed();
  }
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_CreateDestroyBeside)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
