/*
 * Checks when a coroutine on a component resumes and what stops it. Runner logs a word after each
 * wait, so the last entry tells how far the task has come as the tests step the world frame by
 * frame.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

class Runner : public Component {
  TF_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  bool flag = false;

  Task Waits() {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.5f};
    log.push_back("half");
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag");
    co_await Child();
    log.push_back("end");
  }
  Task Child() {
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child done");
  }
};

TEST(TaskTest, WaitsResumeInOrderAndNestedTasksRunToTheirEnd) {
  World world;
  auto* r = world.CreateObject("r")->AddComponent<Runner>();
  world.Step(1.0f / 60);  // frame 1
  r->StartCoroutine(r->Waits());
  // StartCoroutine runs the task up to its first co_await before returning.
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  world.Step(1.0f / 60);  // frame 2
  EXPECT_EQ(r->log.back(), "frame2");
  // Half a second is 30 steps of 1/60: after 29 the wait must still hold, and the two more leave
  // one spare for rounding.
  world.StepFrames(29);
  EXPECT_EQ(r->log.back(), "frame2");
  world.StepFrames(2);
  EXPECT_EQ(r->log.back(), "half");
  world.StepFrames(3);
  EXPECT_EQ(r->log.back(), "half");
  r->flag = true;
  world.Step(1.0f / 60);
  // The child starts in the same frame the flag is seen, and its last line and the parent's "end"
  // share the next one.
  EXPECT_EQ(r->log.back(), "child");
  world.Step(1.0f / 60);
  EXPECT_EQ(r->log.back(), "end");
}

TEST(TaskTest, TaskStopsWhenOwnerIsDeactivatedOrDestroyed) {
  World world;
  GameObject* g = world.CreateObject("r");
  auto* r = g->AddComponent<Runner>();
  r->StartCoroutine(r->Waits());
  g->SetActive(false);
  g->SetActive(true);
  world.StepFrames(5);
  // Reactivating does not revive the task.
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));

  auto* r2 = world.CreateObject("r2")->AddComponent<Runner>();
  r2->StartCoroutine(r2->Waits());
  world.Destroy(&r2->gameObject());
  world.StepFrames(3);  // must not touch the freed component
  SUCCEED();
}

TEST(TaskTest, WaitForSecondsNeverEndsWhileTimeIsStopped) {
  World world;
  auto* r = world.CreateObject("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Waits());
  // Takes the task past NextFrame and into the timed wait before time stops.
  world.Step(1.0f / 60);
  Time::SetTimeScale(0);
  world.StepFrames(120);
  EXPECT_NE(r->log.back(), "half");
  Time::SetTimeScale(1);
  world.StepFrames(31);
  EXPECT_EQ(r->log.back(), "half");
}

}  // namespace
}  // namespace tf
