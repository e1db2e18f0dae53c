// Scene loading cost: generated scenes of 1,000, 5,000 and 20,000 objects with two components
// each, read from text (parse) and turned into live objects (parse + build + activation). The
// three sizes show whether the cost grows in step with the object count.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>

namespace benchscene {

// Two component types with fields of several kinds (numbers, a vector, an enum, text, a colour, a
// list, references) give the scene loader varied values to convert. SceneText writes the JSON for
// a given size once and keeps it, so both benchmarks read the same string and neither times its
// making. One benchmark stops at the parsed form; the other goes on to build it in a new world on
// each iteration.
enum class Kind { Small, Large };

class Spinner : public tf::Component {
  TF_COMPONENT(Spinner)
 public:
  float speed = 1;
  tf::Vector3 axis{0, 1, 0};
  Kind kind = Kind::Small;
  std::string label;
  // The keys here must match those SceneText writes. Groups leave out axis and kind, and items
  // leave out label.
  static void Fields(tf::FieldTable<Spinner>& t) {
    t.Add("speed", &Spinner::speed);
    t.Add("axis", &Spinner::axis);
    t.AddEnum("kind", &Spinner::kind, {{"Small", Kind::Small}, {"Large", Kind::Large}});
    t.Add("label", &Spinner::label);
  }
};

class Linker : public tf::Component {
  TF_COMPONENT(Linker)
 public:
  // Items point at the next item of their group by path, and groups at the next group, so most
  // targets come later in the text than the reference.
  tf::Ref<tf::GameObject> target;
  tf::Ref<Spinner> spinner;
  tf::Color tint{1, 1, 1, 1};
  std::vector<int> values;
  static void Fields(tf::FieldTable<Linker>& t) {
    t.Add("target", &Linker::target);
    t.Add("spinner", &Linker::spinner);
    t.Add("tint", &Linker::tint);
    t.Add("values", &Linker::values);
  }
};

TF_REGISTER_COMPONENT(Spinner);
TF_REGISTER_COMPONENT(Linker);

// Groups of 100 objects each (a group root and 99 children), two components per object.
const std::string& SceneText(int objects) {
  static std::map<int, std::string> texts;
  // References into a std::map survive later insertions, so a caller may keep the returned one
  // while other sizes are added.
  std::string& text = texts[objects];
  if (text.empty()) text = [objects] {
    std::string s = "{\"format\": 1, \"name\": \"Bench\", \"objects\": [\n";
    // Sizes must be multiples of 100: 1000 gives 10 groups of 1 + 99 objects, but 1050 would also
    // give 1000 and fail the count check in BM_LoadScene.
    const int kGroups = objects / 100, kPerGroup = 99;
    for (int g = 0; g < kGroups; ++g) {
      s += fmt::format(
          "{{\"name\": \"Group{0}\", \"position\": [{0}, 0, 0], \"components\": {{"
          "\"Spinner\": {{\"speed\": 2.5, \"label\": \"group {0}\"}}, "
          "\"Linker\": {{\"target\": \"@Group{1}\", \"tint\": \"#336699\"}}}}, \"children\": [\n",
          g, (g + 1) % kGroups);
      for (int i = 0; i < kPerGroup; ++i) {
        // Doubled braces are fmt's escape for literal ones. The last item, i = 98, gets rotation
        // 294 and speed 98.5, targets Item0 and has no trailing comma, which JSON forbids.
        s += fmt::format(
            "  {{\"name\": \"Item{1}\", \"position\": [0, {1}, 0], \"rotation\": [0, {2}, 0], \"components\": {{"
            "\"Spinner\": {{\"speed\": {3}, \"axis\": [0, 0, 1], \"kind\": \"Large\"}}, "
            "\"Linker\": {{\"target\": \"@Group{0}/Item{4}\", \"spinner\": \"@Group{0}:Spinner\", "
            "\"values\": [1, 2, 3]}}}}}}{5}\n",
            g, i, i * 3, 0.5 + i, (i + 1) % kPerGroup, i + 1 < kPerGroup ? "," : "");
      }
      s += g + 1 < kGroups ? "]},\n" : "]}\n";
    }
    s += "]}\n";
    return s;
  }();
  return text;
}

void BM_ParseScene(benchmark::State& state) {
  const std::string& text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<tf::SceneIssue> errors;
    auto parsed = tf::SceneLoader::ParseText(".", "bench.json", text, errors);
    if (!parsed) state.SkipWithError("parse failed");
    // Keeps the compiler from dropping a parse whose result is otherwise unused.
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseScene)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The perObject counter is the time divided by objects times iterations: 20 ms for 20,000 objects
// shows as 1 microsecond.
void BM_LoadScene(benchmark::State& state) {
  const auto objects = static_cast<size_t>(state.range(0));
  const std::string& text = SceneText(static_cast<int>(objects));
  tf::Log::SetEchoToStderr(false);
  for (auto _ : state) {
    // Making the empty world falls inside the timed part.
    auto world = std::make_unique<tf::World>();
    std::vector<tf::SceneIssue> errors;
    auto parsed = tf::SceneLoader::ParseText(".", "bench.json", text, errors);
    tf::SceneLoadResult result = tf::SceneLoader::Build(*world, *parsed);
    if (!result.ok || world->ObjectCount() != objects) state.SkipWithError("build failed");
    state.PauseTiming();  // tearing the world down is not part of a load
    result = {};
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(objects * 2);
  // Per object, so the three sizes compare at a glance.
  state.counters["perObject"] = benchmark::Counter(static_cast<double>(objects),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace benchscene
