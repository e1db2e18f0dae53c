// Frame times of every built screen, headless, over a scripted visit: the menu, each game
// entered from the menu and played, its end screen, and the way back to the menu. Each
// benchmark starts from a fresh process state (assets dropped, a new world, "Main" loaded) so
// a first use inside the visit shows as the slow frame it is; the launch frame itself is
// tf_launch_bench's and is left out.
// Counters, in microseconds of this thread's CPU time per frame: median_us, worst_us and p99_us,
// with frames (frames timed) and worst_at (the frame index of the worst, from the first timed
// frame). The visit's wall time is the benchmark's time. Budget: worst 2 ms, median 0.2 ms.
// With TF_BENCH_FRAMES=1 in the environment each visit also prints its ten slowest frames with
// the step of the visit they fell in and when they began (CLOCK_MONOTONIC: `perf record -k
// CLOCK_MONOTONIC` samples can then be cut to that frame with `perf script --time`).
//   taskset -c 3 build/release/bench/shell/tf_screen_bench
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/goalbrawl/GoalbrawlView.h"
#include "games/quicksum/QuicksumView.h"
#include "games/sumduel/SumduelView.h"
#include "shell/controller/MainController.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tf::GameBaseView;
using GameState = tf::GameBaseView::State;
using ControllerState = tf::MainController::State;
constexpr float kFrame = 1.0f / 60.0f;

double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// One visit: the real "Main" headless, every frame timed once the menu is up.
class Visit {
 public:
  Visit() {
    tf::Log::SetEchoToStderr(false);
    tf::Log::Clear();
    tf::Assets::Clear();  // every visit meets its assets for the first time, as a fresh launch does
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::PlayerPrefs::SetInt("Leagues_Tutorial", 0);
    for (const char* game : {"Goalbrawl", "Sumduel", "Quicksum"}) GameBaseView::DisableTutorial(game);
    tf::Random::InitState(7);
    world_ = std::make_unique<tf::World>();
    tf::AddRegisteredModules(*world_, tf::ModuleContext{});
    input_ = world_->GetModule<tf::InputModule>();
    world_->GetModule<tf::SceneManager>()->LoadScene("Start");
    for (int i = 0; i < 10 && !MenuUp(); ++i) input_->StepFrame(kFrame);  // the launch: not timed
    ok_ = MenuUp();
    if (ok_ && controller_->leaguesView) controller_->leaguesView->showInfoTutorial = false;  // a returning player
  }

  bool ok() const { return ok_ && error_.empty(); }
  const std::string& error() const { return error_; }
  tf::World& world() { return *world_; }
  tf::MainController& controller() { return *controller_; }

  void Step(const char* phase) {
    timespec wall{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    double t0 = ThreadCpuMicros();
    input_->StepFrame(kFrame);
    micros_.push_back(ThreadCpuMicros() - t0);
    phases_.push_back(phase);
    starts_.push_back(static_cast<double>(wall.tv_sec) + static_cast<double>(wall.tv_nsec) / 1e9);
  }
  void Frames(int n, const char* phase) {
    for (int i = 0; i < n; ++i) Step(phase);
  }
  // Steps until `done` (at most `limit` frames); records a failure when it never holds.
  bool Until(const std::function<bool()>& done, int limit, const char* phase) {
    for (int i = 0; i < limit && !done(); ++i) Step(phase);
    if (done()) return true;
    if (error_.empty()) error_ = std::string("never reached the end of: ") + phase;
    return false;
  }
  void Click(const tf::Camera& camera, const tf::Vector3& worldPoint, const char* phase) {
    tf::Vector3 s = camera.WorldToScreenPoint(worldPoint);
    tf::InputScript script(*world_);
    script.Click(script.NextFrame(), 0, tf::Vector2(s.x, s.y));
    Frames(2, phase);
  }
  void Key(tf::KeyCode key, const char* phase) {
    tf::InputScript script(*world_);
    script.Key(script.NextFrame(), key);
    Frames(2, phase);
  }
  void Touch(int64_t finger, tf::Vector2 from, tf::Vector2 to, int frames, const char* phase) {
    tf::InputScript script(*world_);
    script.Drag(script.NextFrame(), finger, from, to, frames);
    Frames(frames + 1, phase);
  }

  // Into a game from the menu: the transition, the view shown, its intro, until it plays.
  bool Enter(ControllerState game, GameBaseView& view) {
    controller_->TransitionToState(game);
    return Until([&] { return controller_->state == game && !controller_->IsInTransition(); }, 600, "entering") &&
           Until([&] { return view.GetState() == GameState::InGame; }, 60 * 15, "intro");
  }
  // From an end screen's menu button back to a resting menu.
  bool BackToMenu(tf::EndGameGUI& end) {
    if (!Until([&] { return end.AreButtonsLive(); }, 60 * 20, "end screen")) return false;
    Frames(30, "end screen");
    Click(*end.guiCamera, end.menuButton->bounds().center, "end screen");
    return Until([&] { return controller_->state == ControllerState::MainMenu && !controller_->IsInTransition(); },
                 600, "to the menu") &&
           (Frames(120, "menu again"), true);
  }

  void Report(benchmark::State& state, const char* name) {
    if (micros_.empty()) return;
    std::vector<double> sorted = micros_;
    std::sort(sorted.begin(), sorted.end());
    size_t worst = static_cast<size_t>(std::max_element(micros_.begin(), micros_.end()) - micros_.begin());
    state.counters["frames"] = static_cast<double>(micros_.size());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["worst_us"] = sorted.back();
    state.counters["worst_at"] = static_cast<double>(worst);
    if (const char* v = std::getenv("TF_BENCH_FRAMES"); v && *v == '1') {
      std::vector<size_t> order(micros_.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return micros_[a] > micros_[b]; });
      std::fprintf(stderr, "%s: slowest frames\n", name);
      for (size_t k = 0; k < std::min<size_t>(10, order.size()); ++k)
        std::fprintf(stderr, "  frame %5zu  %8.0f us  %-28s (began at %.6f s, CLOCK_MONOTONIC)\n", order[k],
                     micros_[order[k]], phases_[order[k]], starts_[order[k]]);
    }
  }

 private:
  bool MenuUp() {
    tf::GameObject* tagged = world_->FindWithTag("MainController");
    controller_ = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    return controller_ && controller_->mainMenuView && controller_->mainMenuView->IsEnabled();
  }

  std::unique_ptr<tf::World> world_;
  tf::InputModule* input_ = nullptr;
  tf::MainController* controller_ = nullptr;
  bool ok_ = false;
  std::string error_;
  std::vector<double> micros_;
  std::vector<const char*> phases_;
  std::vector<double> starts_;  // wall clock at each frame's start, to find it in a profile
};

// Runs `script` once per iteration on a fresh visit; the visit's setup is not timed.
void RunVisit(benchmark::State& state, const char* name, const std::function<void(Visit&)>& script) {
  for (auto _ : state) {
    state.PauseTiming();
    auto visit = std::make_unique<Visit>();
    state.ResumeTiming();
    if (!visit->ok()) {
      state.SkipWithError("the menu never came up");
      break;
    }
    script(*visit);
    state.PauseTiming();
    if (!visit->ok()) {
      state.SkipWithError(visit->error().c_str());
      break;
    }
    visit->Report(state, name);
    visit.reset();
    state.ResumeTiming();
  }
}

// The menu rolls in and rests, switches to the one-player page and back.
void BM_MenuVisit(benchmark::State& state) {
  RunVisit(state, "menu", [](Visit& v) {
    tf::MainMenuView& menu = *v.controller().mainMenuView;
    tf::Animation* pages = menu.mainMenu->GetComponent<tf::Animation>();
    if (!v.Until([&] { return pages->IsPlaying(tf::MainMenuView::kIdle); }, 900, "menu rolls in")) return;
    v.Frames(60, "menu at rest");
    v.Click(*menu.mainCamera, menu.gameModeCollider->transform().position(), "page switch");
    if (!v.Until([&] { return pages->IsPlaying(tf::MainMenuView::kOnePlayerIdle); }, 900, "one-player page")) return;
    v.Frames(60, "one-player page at rest");
    v.Click(*menu.mainCamera, menu.gameModeCollider->transform().position(), "page switch back");
    v.Until([&] { return pages->IsPlaying(tf::MainMenuView::kIdle); }, 900, "two-player page");
    v.Frames(60, "menu at rest");
  });
}
BENCHMARK(BM_MenuVisit)->Unit(benchmark::kMillisecond)->Iterations(1);

// Goalbrawl: both players flick balls at the other's gate until one has won the round, the
// cups, the two-player end screen, and home.
void BM_GoalbrawlVisit(benchmark::State& state) {
  RunVisit(state, "goalbrawl", [](Visit& v) {
    tf::GoalbrawlView* view = tf::GoalbrawlView::Of(&v.controller());
    if (!view || !v.Enter(ControllerState::Goalbrawl, *view)) return;
    auto screen = [&](const tf::Vector3& p) {
      tf::Vector3 s = view->mainCamera->WorldToScreenPoint(p);
      return tf::Vector2(s.x, s.y);
    };
    const tf::Vector3 farGate = view->transform().position() + tf::Vector3(0, 0, 6);
    int64_t finger = 10;
    for (int attempt = 0; attempt < 400 && view->GetState() == GameState::InGame; ++attempt) {
      tf::GameObject* ball = nullptr;
      for (tf::GameObject* b : v.world().FindGameObjectsWithTag(tf::GoalbrawlView::kBallTag))
        if (!b->isDestroyed() && tf::Magnitude(b->GetComponent<tf::Rigidbody>()->velocity()) < 0.3f) ball = b;
      if (!ball) {
        v.Frames(10, "play");
        continue;
      }
      tf::Vector3 from = ball->transform().position();
      tf::Vector3 d = farGate - from;
      d.y = 0;
      v.Touch(finger++, screen(from), screen(from + tf::Normalized(d) * 3.0f), 6, "play");
      v.Frames(30, "play");
    }
    if (!v.Until([&] { return view->GetState() == GameState::EndGame; }, 60 * 10, "cups")) return;
    v.BackToMenu(*v.controller().sharedGUI->twoPlayerEndGame);
  });
}
BENCHMARK(BM_GoalbrawlVisit)->Unit(benchmark::kMillisecond)->Iterations(1);

// Sumduel: both players answer, the bottom one rightly and the top one now and then wrongly,
// over a whole round on the clock, then the cups, the end screen, and home.
void BM_SumduelVisit(benchmark::State& state) {
  RunVisit(state, "sumduel", [](Visit& v) {
    auto* view = dynamic_cast<tf::SumduelView*>(v.controller().GetGameView(ControllerState::Sumduel));
    if (!view || !v.Enter(ControllerState::Sumduel, *view)) return;
    auto screen = [&](const tf::Ref<tf::Collider>& c) {
      tf::Vector3 s = view->mainCamera->WorldToScreenPoint(c->bounds().center);
      return tf::Vector2(s.x, s.y);
    };
    auto button = [&](bool top, bool right) -> const tf::Ref<tf::Collider>& {
      const tf::SD_Equation& e = view->GetEquation(top ? view->topPlayerEquation : view->bottomPlayerEquation);
      const bool screenLeftIsCorrect = top ? !e.leftIsCorrect : e.leftIsCorrect;
      const bool useLeft = right ? screenLeftIsCorrect : !screenLeftIsCorrect;
      if (top) return useLeft ? view->topLeftAnswerCollider : view->topRightAnswerCollider;
      return useLeft ? view->bottomLeftAnswerCollider : view->bottomRightAnswerCollider;
    };
    int64_t finger = 1;
    for (int turn = 0; view->GetState() == GameState::InGame && turn < 400; ++turn) {
      const bool top = turn % 2 == 1;
      const tf::Vector2 at = screen(button(top, !top || turn % 3 != 0));
      v.Touch(finger++, at, at, 1, "play");
      v.Frames(20, "play");
    }
    if (!v.Until([&] { return view->GetState() == GameState::EndGame; }, 60 * 30, "round end and cups")) return;
    v.BackToMenu(*v.controller().sharedGUI->twoPlayerEndGame);
  });
}
BENCHMARK(BM_SumduelVisit)->Unit(benchmark::kMillisecond)->Iterations(1);

// Quicksum: the race with a right answer on every tile for a while, then no more answers until
// the clock ends it, the one-player end screen with its awards, and home.
void BM_QuicksumVisit(benchmark::State& state) {
  RunVisit(state, "quicksum", [](Visit& v) {
    auto* view = dynamic_cast<tf::QuicksumView*>(v.controller().GetGameView(ControllerState::Quicksum));
    if (!view || !v.Enter(ControllerState::Quicksum, *view)) return;
    for (int i = 0; i < 60 * 20 && view->GetState() == GameState::InGame; ++i) {
      if (view->activeTile && view->activeTile->type == tf::QS_TrackTile::Type::Active && !view->answerGiven)
        view->rightAnswer == 0 ? view->OnAnswerLeft() : view->OnAnswerRight();
      v.Step("race");
    }
    if (!v.Until([&] { return view->GetState() == GameState::EndGame; }, 60 * 120, "race to the clock")) return;
    // A completed level holds a gift, taken with a tap, before the buttons come.
    tf::OnePlayerEndGameGUI& end = *v.controller().sharedGUI->onePlayerEndGame;
    auto in = [&](const char* s) { return end.endGameAnimator && end.endGameAnimator->GetCurrentAnimatorStateInfo(0).IsName(s); };
    if (!v.Until([&] { return in(tf::OnePlayerEndGameGUI::kIdleGiftState) || end.AreButtonsLive(); }, 60 * 20,
                 "awards"))
      return;
    if (in(tf::OnePlayerEndGameGUI::kIdleGiftState)) {
      v.Frames(30, "gift");
      v.Click(*end.guiCamera, end.gift->transform().position(), "gift");
    }
    v.BackToMenu(end);
  });
}
BENCHMARK(BM_QuicksumVisit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
