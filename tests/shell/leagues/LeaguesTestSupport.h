// The real leagues panel and reward popup (main/leagues.json) in a world with a controller that
// holds them, and a one-player test game the panel shows.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/LeaguesView.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tf::leaguestest {

using test::kFrame;

class LeaguesTestGame : public GameBaseView {
  TF_COMPONENT(LeaguesTestGame)

 public:
  LeaguesTestGame() : GameBaseView("Quicksum", "QS") {}
};

// Saturday 13 June 2026 and Tuesday 16 June 2026, at noon.
inline DateTime GoldRushDay() { return *DateTime::FromParts(2026, 6, 13, 12, 0, 0); }
inline DateTime OrdinaryDay() { return *DateTime::FromParts(2026, 6, 16, 12, 0, 0); }

// The shared world without the consent answer (the panel's scene has no popup to hold it).
class LeaguesSceneTest : public test::MainSceneWorld {
 protected:
  LeaguesSceneTest() { acceptConsent = false; }
  void SetUp() override {
    MainSceneWorld::SetUp();
    WallClock::SetFixed(OrdinaryDay());
  }

  // Loads the panel and popup with a controller around them, then a test game.
  void Load() {
    std::vector<SceneIssue> errors;
    const std::string text = R"({"format": 1, "includes": ["main/leagues.json"], "objects": [
      {"name": "MainController", "tag": "MainController",
       "components": {"MainController": {"leaguesView": "@Leagues"}}}]})";
    auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "leagues_test.json", text, errors);
    ASSERT_TRUE(parsed) << FormatIssues(errors);
    SceneLoadResult result = SceneLoader::Build(world, *parsed);
    ASSERT_TRUE(result.errors.empty()) << FormatIssues(result.errors);
    controller = world.FindWithTag("MainController")->GetComponent<MainController>();
    leagues = controller->leaguesView.Get();
    ASSERT_NE(leagues, nullptr);
    info = leagues->InfoGUI();
    ASSERT_NE(info, nullptr);
    GameObject* gameObject = world.CreateObject("Quicksum");
    game = gameObject->AddComponent<LeaguesTestGame>();
    game->Init(controller, nullptr);
    Step(1);  // the controller's start
    sounds = {{"GainLeague", leagues->gainLeagueAudioSource.Get()},
              {"LossLeague", leagues->lossLeagueAudioSource.Get()},
              {"GainRank", leagues->gainRankSoundSource.Get()},
              {"LossRank", leagues->lossRankSoundSource.Get()}};
  }

  // One frame; every step sound that started is noted with the level shown and stopped.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Step(kFrame);
      for (auto& [name, source] : sounds) {
        if (source && source->isPlaying()) {
          played.push_back(name + "@" + std::to_string(leagues->levelToDisplay));
          source->Stop();
        }
      }
    }
  }
  // Steps until the panel's animator rests in "Idle".
  void UntilIdle() {
    for (int i = 0; i < 120 && !PanelIn("Idle"); ++i) Step(1);
    ASSERT_TRUE(PanelIn("Idle"));
  }
  bool PanelIn(const char* state) const {
    Animator* a = leagues->PanelAnimator();
    return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  std::vector<int> ShownRanks() const {
    std::vector<int> out;
    for (size_t i = 0; i < leagues->ranks.size(); ++i)
      if (GameObject* r = leagues->ranks[i].Get(); r && r->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  LeaguesView* leagues = nullptr;
  LeaguesInfoGUI* info = nullptr;
  LeaguesTestGame* game = nullptr;
  std::map<std::string, AudioSource*> sounds;
  std::vector<std::string> played;
};

}  // namespace tf::leaguestest
