// A headless run of the real "Main" scene for Webcrawl's tests: the first scene loads "Main",
// the controller launches, and helpers take the duel from the menu into play, find where the
// web's nodes sit on the screen, tap them with the pointer and step until the spiders rest.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "games/webcrawl/WC_CoinGlow.h"
#include "games/webcrawl/WC_DuelRules.h"
#include "games/webcrawl/WC_Spider.h"
#include "games/webcrawl/WebcrawlView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tf::wctest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class WebcrawlSceneTest : public test::GameSceneWorld {
 protected:
  explicit WebcrawlSceneTest(uint32_t seed = 3131) : GameSceneWorld(seed) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    HideConsentPopup();
    view = dynamic_cast<WebcrawlView*>(controller->GetGameView(ControllerState::Webcrawl));
    ASSERT_NE(view, nullptr) << "the controller's webcrawlView is not Webcrawl's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // The transition from the menu into the duel, until play has begun.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Webcrawl);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Webcrawl && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
    Frames(1);
  }

  // Where a world point shows on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Vector3& world) const {
    Vector3 p = view->mainCamera->WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
  }
  Vector2 ScreenOfNode(int node) const { return ScreenOf(view->nodes[static_cast<size_t>(node)].GetPosition()); }

  int Mover() const { return view->isGreenPlayerTurn ? view->currentGreenNode : view->currentYellowNode; }
  int Other() const { return view->isGreenPlayerTurn ? view->currentYellowNode : view->currentGreenNode; }
  bool BothAtRest() const { return view->IsGreenAtRest() && view->IsYellowAtRest(); }
  // The nodes the mover may tap now: its destinations less the other spider's node.
  std::vector<int> Tappable() const {
    std::vector<int> out;
    for (int n : view->GetAvailableDestinations(Mover()))
      if (n != Other() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
  }
  // A tap of the primary pointer: down now, up next frame (two frames are stepped).
  void Click(Vector2 at) {
    script->Click(script->NextFrame(), 0, at);
    Frames(2);
  }
  // The mover taps `node` and walks there; returns once both spiders are at rest again.
  void Move(int node) {
    Click(ScreenOfNode(node));
    ASSERT_TRUE(FramesUntil([&] { return BothAtRest(); }, 600)) << "the spider never arrived";
    Frames(1);
  }
  // Plays the round out, each mover taking the first way it has, until the cups show.
  void PlayRoundOut() {
    for (int guard = 0; guard < 400 && view->GetState() == GameState::InGame; ++guard) {
      const std::vector<int> ways = Tappable();
      if (ways.empty() || !BothAtRest()) {
        Frames(1);
        continue;
      }
      Move(ways.front());
    }
    ASSERT_EQ(view->GetState(), GameState::Winner) << "the round never ended";
  }

  // --- small webs in place of the authored one

  struct FixtureNode {
    const char* name;
    float x, y;  // on the web, in world units from the view's root
  };
  // Swaps the view's web for a small one (while the duel is on) and starts a fresh round on it:
  // green starts on `greenStart`, yellow on `yellowStart`, and green moves first unless told
  // otherwise. Every strand
  // between two nodes gets its glow. One frame of play has run when it returns.
  void UseWeb(const std::vector<FixtureNode>& nodes, const std::vector<std::string>& strands, const std::string& greenStart,
              const std::string& yellowStart, bool greenFirst = true) {
    GameObject* root = world.CreateObject("FixtureWeb", &view->transform());
    GameObject* coins = world.CreateObject("CoinsRoot", &root->transform());
    for (const FixtureNode& n : nodes) world.CreateObject(n.name, &coins->transform())->transform().SetLocalPosition({n.x, n.y, 0});
    world.CreateObject("Start" + greenStart, &world.CreateObject("StartGreen", &root->transform())->transform());
    world.CreateObject("Start" + yellowStart, &world.CreateObject("StartYellow", &root->transform())->transform());
    GameObject* strandsRoot = world.CreateObject("SpiderWebRoot", &root->transform());
    for (const std::string& s : strands) {
      GameObject* strand = world.CreateObject(s, &strandsRoot->transform());
      const auto [a, b] = WC_WebGraph::SplitStrandName(s);
      if (!a.empty() && a != b) world.CreateObject("Glow" + s, &strand->transform())->AddComponent<MeshRenderer>();
    }
    view->webRoot->SetActive(false);
    view->webRoot = root;
    view->InitWeb();
    view->HideView();
    view->ShowView();
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
    view->isGreenPlayerTurn = greenFirst;
    Frames(1);
  }
  int Node(const char* name) const { return view->GetNode(name); }
  const WC_Link& Link(const char* name) const {
    for (size_t i = 0; i < view->links.size(); ++i)
      if (view->graph.strand(static_cast<int>(i)).name == name) return view->links[i];
    ADD_FAILURE() << "no strand " << name;
    return view->links.front();
  }
  // Live copies of an effect template (named template + "(Clone)").
  int Effects(const std::string& templateName) const {
    int n = 0;
    for (GameObject* g : world.RootObjects())
      if (!g->isDestroyed() && g->name() == templateName + "(Clone)") ++n;
    return n;
  }

  SharedGUI& Overlays() const { return *controller->sharedGUI; }
  TwoPlayerEndGameGUI& EndScreen() const { return *Overlays().twoPlayerEndGame; }

  WebcrawlView* view = nullptr;
};

}  // namespace tf::wctest
