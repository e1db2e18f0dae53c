/*
 * Runs the spider duel for two players, green at the bottom and yellow at the top, and the shop
 * where they pick spiders. The graph decides what is joined; nodes and links mirror it by index,
 * so a change in the graph has to be carried over to the scene. In a round, a tap sets a
 * destination, the spider walks there and the node it left breaks off, until both spiders have
 * fallen. InitWeb comes before Reset, and Reset before play. Spider ids, turn flag and gold counts
 * pass between the states as members.
 */
#include "games/webcrawl/WebcrawlView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/VectorShape.h"
#include "games/webcrawl/WC_CoinGlow.h"
#include "games/webcrawl/WC_DuelRules.h"
#include "games/webcrawl/WC_Spider.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tf {

TF_REGISTER_COMPONENT(WebcrawlView);
TF_REGISTER_RECORD(WebcrawlView::Spider);

namespace {

[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = WebcrawlView;
  UiMethods::Register<V>("WebcrawlView", "OnShop_Close", [](V& v, const UiArg&) { v.OnShop_Close(); });
  // The bool argument picks the half: true is green's at the bottom, false yellow's at the top.
  UiMethods::Register<V>("WebcrawlView", "OnShop_NextSpider", [](V& v, const UiArg& a) { v.OnShop_NextSpider(a.AsBool()); });
  UiMethods::Register<V>("WebcrawlView", "OnShop_PreviousSpider",
                         [](V& v, const UiArg& a) { v.OnShop_PreviousSpider(a.AsBool()); });
  UiMethods::Register<V>("WebcrawlView", "OnShop_BuySelect", [](V& v, const UiArg& a) { v.OnShop_BuySelect(a.AsBool()); });
  return true;
}();

constexpr Color kGoldLabelColor{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1};
constexpr Color kRefusedColor{0.9f, 0.12f, 0.12f, 1};
constexpr Color kEndButtonColor{30 / 255.0f, 30 / 255.0f, 30 / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// The screen's own light: dim enough that a spider's player light shows whose turn it is.
constexpr Color kAmbient{0.55f, 0.52f, 0.6f, 1};
constexpr float kBackgroundIdleSpeed = 0.07f;
constexpr float kLightRate = 10.0f;
constexpr float kSunrayRate = 10.0f;
constexpr float kMusicRate = 2.0f;
constexpr float kGoldLabelRate = 1.5f;

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}
void SetText(const Ref<Text>& t, const std::string& text) {
  if (Text* x = t.Get()) x->text = text;
}
void Play(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled()) a->Play();
}
void Play(AudioSource* a) {
  if (a && a->isActiveAndEnabled()) a->Play();
}
void Stop(AudioSource* a) {
  if (a) a->Stop();
}
// Moves a share of the remaining gap each frame: rate 10 at 0.02 s covers 20 percent. The clamp
// stops at the target when a frame is long, 0.1 s or more at that rate.
float Step(float current, float target, float rate) {
  return current + (target - current) * std::clamp(rate * Time::deltaTime(), 0.0f, 1.0f);
}
float MusicTarget(GameBaseView::State s) {
  using S = GameBaseView::State;
  // Outside these states the target is silence, reached by fading; the source itself is stopped in
  // internalHideView.
  return s == S::Tutorial || s == S::Intro || s == S::InGame ? 1.0f : 0.0f;
}
template <typename T>
void Require(const T& field, const char* name) {
  // Throwing here stops the setup with the field's name instead of leaving a null for later code
  // to meet.
  if (!field) throw std::runtime_error(std::string("the scene field ") + name + " is missing");
}

}  // namespace

// ================================================================ fields

void WebcrawlView::Spider::Fields(FieldTable<Spider>& t) {
  t.Add("name", &Spider::name);
  t.Add("price", &Spider::price);
  t.Add("color", &Spider::color);
  t.Add("inGameScoreColor", &Spider::inGameScoreColor);
  t.Add("inGameContourColor", &Spider::inGameContourColor);
  t.Add("inGameBackgroundColor", &Spider::inGameBackgroundColor);
  t.Add("inGameCupColor", &Spider::inGameCupColor);
}

WebcrawlView::WebcrawlView() : GameBaseView("Webcrawl", "WC") {}

void WebcrawlView::Fields(FieldTable<WebcrawlView>& t) {
  // The base fields go in with the view's own. The strings name the fields, spellings such as
  // "Souce" included, so renaming one must be matched wherever that name is used.
  t.Base<GameBaseView>();
  t.Add("webRoot", &WebcrawlView::webRoot);
  t.Add("coinTemplate", &WebcrawlView::coinTemplate);
  t.Add("coinTemplateBodyMaterial", &WebcrawlView::coinTemplateBodyMaterial);
  t.Add("coinTemplateDigitsMaterial", &WebcrawlView::coinTemplateDigitsMaterial);
  t.Add("coinGlowTemplate", &WebcrawlView::coinGlowTemplate);
  t.Add("linkBrokenEffectTemplate", &WebcrawlView::linkBrokenEffectTemplate);
  t.Add("linkBrokenAudioSource", &WebcrawlView::linkBrokenAudioSource);
  t.Add("spiders", &WebcrawlView::spiders);
  t.Add("spiderTemplate", &WebcrawlView::spiderTemplate);
  t.Add("background", &WebcrawlView::background);
  t.Add("inGameBackgroundFX", &WebcrawlView::inGameBackgroundFX);
  t.Add("sunray", &WebcrawlView::sunray);
  t.Add("sunrayRenderer", &WebcrawlView::sunrayRenderer);
  t.Add("sunrayOpacity", &WebcrawlView::sunrayOpacity);
  t.Add("guiRoot", &WebcrawlView::guiRoot);
  t.Add("guiTutorial", &WebcrawlView::guiTutorial);
  t.Add("bottomHighlightGUI", &WebcrawlView::bottomHighlightGUI);
  t.Add("topHighlightGUI", &WebcrawlView::topHighlightGUI);
  t.Add("inGameBottomCoinsLabel", &WebcrawlView::inGameBottomCoinsLabel);
  t.Add("inGameTopCoinsLabel", &WebcrawlView::inGameTopCoinsLabel);
  t.Add("inGameBottomContourImage", &WebcrawlView::inGameBottomContourImage);
  t.Add("inGameTopContourImage", &WebcrawlView::inGameTopContourImage);
  t.Add("inGameBottomSparkleImage", &WebcrawlView::inGameBottomSparkleImage);
  t.Add("inGameTopSparkleImage", &WebcrawlView::inGameTopSparkleImage);
  t.Add("inGameBottomCupImage", &WebcrawlView::inGameBottomCupImage);
  t.Add("inGameTopCupImage", &WebcrawlView::inGameTopCupImage);
  t.Add("greenSpiderLight", &WebcrawlView::greenSpiderLight);
  t.Add("yellowSpiderLight", &WebcrawlView::yellowSpiderLight);
  t.Add("takeCoinTemplate", &WebcrawlView::takeCoinTemplate);
  t.Add("endGameCupMaterial", &WebcrawlView::endGameCupMaterial);
  t.Add("takeCoinGreen", &WebcrawlView::takeCoinGreen);
  t.Add("takeCoinYellow", &WebcrawlView::takeCoinYellow);
  t.Add("backgroundAudioSource", &WebcrawlView::backgroundAudioSource);
  t.Add("greenSpiderIdleAudioSouce", &WebcrawlView::greenSpiderIdleAudioSouce);
  t.Add("greenSpiderRunAudioSouce", &WebcrawlView::greenSpiderRunAudioSouce);
  t.Add("yellowSpiderIdleAudioSource", &WebcrawlView::yellowSpiderIdleAudioSource);
  t.Add("yellowSpiderRunAudioSouce", &WebcrawlView::yellowSpiderRunAudioSouce);
  t.Add("shopGO", &WebcrawlView::shopGO);
  t.Add("shopGUI", &WebcrawlView::shopGUI);
  t.Add("shopBottomSpiderRoot", &WebcrawlView::shopBottomSpiderRoot);
  t.Add("shopTopSpiderRoot", &WebcrawlView::shopTopSpiderRoot);
  t.Add("shopGUIGoldOwnedLabel", &WebcrawlView::shopGUIGoldOwnedLabel);
  t.Add("shopGUIBottomBuyButton", &WebcrawlView::shopGUIBottomBuyButton);
  t.Add("shopGUIBottomSelectButton", &WebcrawlView::shopGUIBottomSelectButton);
  t.Add("shopGUITopBuyButton", &WebcrawlView::shopGUITopBuyButton);
  t.Add("shopGUITopSelectButton", &WebcrawlView::shopGUITopSelectButton);
  t.Add("shopGUITopLockIcon", &WebcrawlView::shopGUITopLockIcon);
  t.Add("shopGUIBottomLockIcon", &WebcrawlView::shopGUIBottomLockIcon);
  t.Add("shopGUIBottomSelectButtonSelect", &WebcrawlView::shopGUIBottomSelectButtonSelect);
  t.Add("shopGUITopSelectButtonSelect", &WebcrawlView::shopGUITopSelectButtonSelect);
  t.Add("shopGUIBottomSelectButtonCheck", &WebcrawlView::shopGUIBottomSelectButtonCheck);
  t.Add("shopGUITopSelectButtonCheck", &WebcrawlView::shopGUITopSelectButtonCheck);
  t.Add("shopGUITopSpiderNameLabel", &WebcrawlView::shopGUITopSpiderNameLabel);
  t.Add("shopGUIBottomSpiderNameLabel", &WebcrawlView::shopGUIBottomSpiderNameLabel);
  t.Add("shopGUITopSpiderCostLabel", &WebcrawlView::shopGUITopSpiderCostLabel);
  t.Add("shopGUIBottomSpiderCostLabel", &WebcrawlView::shopGUIBottomSpiderCostLabel);
  t.Add("purchaseSound", &WebcrawlView::purchaseSound);
  t.Add("notEnoughCoinsSound", &WebcrawlView::notEnoughCoinsSound);
}

// ================================================================ the web

void WebcrawlView::InitWeb() {
  GameObject* web = webRoot.Get();
  Require(web, "webRoot");
  // Looks at direct children alone and throws when the name is absent, so the references below
  // need no null test.
  auto part = [&](const char* name) -> Transform& {
    for (Transform* c : web->transform().children())
      if (c->gameObject().name() == name) return *c;
    throw std::runtime_error(web->transform().Path() + " has no child " + name);
  };
  Transform& coinsRoot = part("CoinsRoot");
  Transform& startGreen = part("StartGreen");
  Transform& startYellow = part("StartYellow");
  Transform& strandsRoot = part("SpiderWebRoot");

  std::vector<std::string> nodeNames;
  std::vector<std::string> strandNames;
  // Child order becomes index order: node i and strand i of the graph are the i-th children of
  // these two roots, which the vectors nodes and links rely on.
  for (Transform* c : coinsRoot.children()) nodeNames.push_back(c->gameObject().name());
  for (Transform* c : strandsRoot.children()) strandNames.push_back(c->gameObject().name());
  graph.Build(nodeNames, strandNames);

  nodes.clear();
  nodes.reserve(nodeNames.size());
  for (Transform* c : coinsRoot.children()) nodes.emplace_back(c->gameObject().name(), *c);

  auto starts = [&](Transform& list, std::vector<int>& out) {
    out.clear();
    for (Transform* c : list.children()) {
      const std::string& childName = c->gameObject().name();
      // The first five characters are skipped and the rest is looked up, so StartA1 would give
      // node A1. A name of five characters or fewer counts as naming no node.
      const int node = childName.size() > 5 ? GetNode(childName.substr(5)) : -1;
      if (node < 0) throw std::runtime_error(c->Path() + " names no node of " + coinsRoot.Path());
      out.push_back(node);
    }
    // RandomizeWeb picks an element from each list, so an empty one cannot be allowed.
    if (out.empty()) throw std::runtime_error(list.Path() + " lists no start node");
  };
  starts(startGreen, startGreenNodes);
  starts(startYellow, startYellowNodes);

  links.clear();
  links.reserve(strandNames.size());
  for (int i = 0; i < graph.strandCount(); ++i) {
    const WC_WebGraph::Strand& s = graph.strand(i);
    Transform* object = strandsRoot.GetChild(i);
    WC_Link link;
    link.isTransitional = s.isTransitional;
    link.nodeA = s.nodeA;
    link.nodeB = s.nodeB;
    link.spiderWeb = &object->gameObject();
    // A strand that joins two different names must carry a child called Glow plus the strand name,
    // so AB needs GlowAB; a one-node strand such as AA gets none.
    if (s.isTransitional) {
      Transform* glow = object->Find(WC_Link::kGlowPrefix + s.name);
      Renderer* renderer = glow ? glow->gameObject().GetComponent<Renderer>() : nullptr;
      if (!renderer) throw std::runtime_error(object->Path() + " has no child Glow" + s.name + " with a renderer");
      link.spiderWebGlow = renderer;
    }
    links.push_back(link);
  }
}

void WebcrawlView::AttachNodeModels() {
  GameObject* coin = coinTemplate.Get();
  GameObject* glow = coinGlowTemplate.Get();
  if (!coin || !glow) return;
  // Nodes that already have their coin return at once, so later shows of the view make no new
  // copies.
  for (WC_Node& node : nodes) node.AttachModels(*coin, coinTemplateBodyMaterial, coinTemplateDigitsMaterial, *glow);
}

void WebcrawlView::SyncLinksWithGraph() {
  // Index i is the same strand in both lists, so the graph must not be rebuilt without remaking
  // links.
  for (size_t i = 0; i < links.size(); ++i) links[i].SetActive(graph.strands()[i].intact);
}

void WebcrawlView::RandomizeWeb() {
  const int green = startGreenNodes[static_cast<size_t>(Random::Range(0, static_cast<int>(startGreenNodes.size())))];
  // Equal current and destination nodes mean the spider stands still; UpdateSpider walks it when
  // they differ.
  currentGreenNode = destinationGreenNode = green;
  const int yellow = startYellowNodes[static_cast<size_t>(Random::Range(0, static_cast<int>(startYellowNodes.size())))];
  currentYellowNode = destinationYellowNode = yellow;
  // Comes after the nodes' Reset, which clears this flag and shows the coin again.
  nodes[static_cast<size_t>(green)].SetIsStartNode(true);
  nodes[static_cast<size_t>(yellow)].SetIsStartNode(true);
  // The start nodes have to be chosen first, because a cut is allowed only while both spiders can
  // still reach both ends of the strand.
  graph.CutStrands([] { return Random::Value(); }, green, yellow);
  SyncLinksWithGraph();
}

bool WebcrawlView::CanLinkBeDisabled(int link) {
  return graph.CanLinkBeDisabled(link, currentGreenNode, currentYellowNode);
}

void WebcrawlView::ApplyRemoval(const WC_WebGraph::Removal& removal) {
  // The list may hold a node twice; switching it off again changes nothing.
  for (int n : removal.nodes) nodes[static_cast<size_t>(n)].SetActive(false);
  for (int i : removal.strands) {
    WC_Link& link = links[static_cast<size_t>(i)];
    link.SetActive(false);
    // An end without a node borrows the other one, so the break effect sits on the single node.
    // With two ends it sits halfway, and with none there is no effect.
    const int a = link.nodeA >= 0 ? link.nodeA : link.nodeB;
    const int b = link.nodeB >= 0 ? link.nodeB : link.nodeA;
    if (a >= 0) {
      const Vector3 middle = (nodes[static_cast<size_t>(a)].GetPosition() + nodes[static_cast<size_t>(b)].GetPosition()) * 0.5f;
      PlaySpiderEffect(linkBrokenEffectTemplate, middle);
    }
    // One snap at a time, however many strands go at once.
    if (AudioSource* snap = linkBrokenAudioSource.Get(); snap && !snap->isPlaying()) Play(snap);
  }
}

void WebcrawlView::RemoveNode(int node) {
  // The graph appends to the list, so what the last break left in it must go first.
  removal_.Clear();
  graph.RemoveNode(node, currentGreenNode, currentYellowNode, removal_);
  ApplyRemoval(removal_);
}

void WebcrawlView::ConsiderForRemoval(int node) {
  removal_.Clear();
  graph.ConsiderForRemoval(node, currentGreenNode, currentYellowNode, removal_);
  ApplyRemoval(removal_);
}

void WebcrawlView::UpdateWeb() {
  const bool green = isGreenPlayerTurn;
  const int here = green ? currentGreenNode : currentYellowNode;
  const int there = green ? currentYellowNode : currentGreenNode;
  const bool atRest = green ? IsGreenAtRest() : IsYellowAtRest();
  const Spider* record = SpiderRecord(green ? bottomSpiderID : topSpiderID);
  const Color glow = record ? record->color : kWhite;
  graph.GetAvailableDestinations(here, destinations_);
  for (WC_Link& link : links) {
    if (!link.IsActive()) continue;
    // The strand glows only while the mover stands still, and not when it leads to the other
    // spider. One-node strands on this node pass the test too but have no glow to light.
    link.Update(atRest && link.HasNode(here) && !link.HasNode(there), glow);
  }
  for (int n = 0; n < static_cast<int>(nodes.size()); ++n) {
    WC_Node& node = nodes[static_cast<size_t>(n)];
    if (!node.isActive) continue;
    // The other spider's node can be in destinations_, so it is ruled out here; node.Update then
    // makes just the remaining ones tappable.
    const bool isDestination =
        atRest && n != there && std::find(destinations_.begin(), destinations_.end(), n) != destinations_.end();
    node.Update(isDestination, glow);
  }
}

// ================================================================ life of the view

void WebcrawlView::internalInit() {
  GameBaseView::internalInit();
  Require(mainCamera, "mainCamera");
  Require(coinTemplate, "coinTemplate");
  Require(coinGlowTemplate, "coinGlowTemplate");
  Require(spiderTemplate, "spiderTemplate");
  // Checked here because AttachModels would skip a missing digit board without a word, leaving
  // coins with no number.
  if (!coinTemplate->transform().Find(WC_Node::kCoinDigitPath))
    throw std::runtime_error(coinTemplate->transform().Path() + " has no " + WC_Node::kCoinDigitPath);
  if (!coinGlowTemplate->GetComponent<WC_CoinGlow>())
    throw std::runtime_error(coinGlowTemplate->transform().Path() + " carries no WC_CoinGlow");
  const WC_Spider* spider = spiderTemplate->GetComponent<WC_Spider>();
  if (!spider) throw std::runtime_error(spiderTemplate->transform().Path() + " carries no WC_Spider");
  // WC_Spider::Init accepts a missing texture, but a spider record without a colour slot stops the
  // view at setup.
  if (spider->colors.size() < spiders.size())
    throw std::runtime_error("the spider template has " + std::to_string(spider->colors.size()) +
                             " colour textures for " + std::to_string(spiders.size()) + " spider records");
  InitWeb();
  if (GameObject* b = background.Get())
    if (auto* animation = b->GetComponent<Animation>())
      if (AnimationState* idle = animation->GetState("Idle")) idle->speed = kBackgroundIdleSpeed;
  SetOn(guiTutorial, false);
}

void WebcrawlView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = kAmbient;
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;

  SetOn(webRoot, true);
  if (Light* l = greenSpiderLight.Get()) l->gameObject().SetActive(true);
  if (Light* l = yellowSpiderLight.Get()) l->gameObject().SetActive(true);
  SetOn(guiRoot, true);
  SetOn(background, true);
  SetOn(inGameBackgroundFX, true);
  SetOn(sunray, true);
  // Has to come before Reset, which writes each coin's number on the digit board made here.
  AttachNodeModels();
  // The first starter is drawn here rather than at launch: a draw at launch would shift every
  // later draw of the run, and with it every recorded visit of the other games.
  if (!starterDrawn) {
    // Reset below flips the flag, so a draw of 0.5 or less, which sets green here, lets yellow
    // move first.
    isGreenPlayerTurn = Random::Value() <= 0.5f;
    starterDrawn = true;
  }
  SetOn(guiTutorial, IsTutorialEnabled(GameName));
  if (AudioSource* music = backgroundAudioSource.Get()) {
    // Starts silent; internalUpdate raises the volume once the state asks for music.
    music->SetVolume(0);
    Play(music);
  }
  Reset();
  Screen::SetOrientation(ScreenOrientation::Portrait);
  // The totals count won rounds for one visit of the view; Reset clears just the gold of the
  // round.
  totalGreenScore = 0;
  totalYellowScore = 0;
  // None holds the game still until the controller's transition is over; internalUpdate then
  // enters InGame.
  EnterStateWithoutCounter(State::None);
}

void WebcrawlView::internalHideView() {
  GameBaseView::internalHideView();
  SetOn(inGameBackgroundFX, false);
  SetOn(webRoot, false);
  SetOn(sunray, false);
  DestroySpider(spiderGreen);
  DestroySpider(spiderYellow);
  if (Light* l = greenSpiderLight.Get()) l->gameObject().SetActive(false);
  if (Light* l = yellowSpiderLight.Get()) l->gameObject().SetActive(false);
  SetOn(background, false);
  SetOn(guiRoot, false);
  SetOn(bottomHighlightGUI, false);
  SetOn(topHighlightGUI, false);
  Stop(backgroundAudioSource.Get());
  Stop(greenSpiderIdleAudioSouce.Get());
  Stop(greenSpiderRunAudioSouce.Get());
  Stop(yellowSpiderIdleAudioSource.Get());
  Stop(yellowSpiderRunAudioSouce.Get());
  SetOn(shopGO, false);
  SetOn(shopGUI, false);
}

void WebcrawlView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state's update
  if (state == State::None && controller() && !controller()->IsInTransition()) EnterState(State::InGame);
  if (AudioSource* music = backgroundAudioSource.Get())
    music->SetVolume(Step(music->volume(), MusicTarget(state), kMusicRate));
}

void WebcrawlView::internalLateUpdate() {
  for (WC_Node& node : nodes) node.LateUpdate();
}

void WebcrawlView::internalUpdateState() {
  // Runs whatever the state, not just in play, so the rays can fade out after a round.
  UpdateSunrays();
  switch (state) {
    // Intro lasts a single update, its work being the Reset done on entry.
    case State::Intro: EnterState(State::InGame); break;
    case State::InGame: {
      // UpdateWeb goes first because it enables the tap spheres that the raycast in
      // UpdatePlayerInteraction looks for; after a turn change they still belong to the last
      // player until it has run.
      UpdateWeb();
      UpdatePlayerInteraction();
      // One spider is updated per frame, with its node members passed by reference so that arrival
      // changes them.
      if (isGreenPlayerTurn)
        UpdateSpider(spiderGreen.Get(), spiderYellow.Get(), currentGreenNode, destinationGreenNode,
                     greenSpiderIdleAudioSouce.Get(), greenSpiderRunAudioSouce.Get());
      else
        UpdateSpider(spiderYellow.Get(), spiderGreen.Get(), currentYellowNode, destinationYellowNode,
                     yellowSpiderIdleAudioSource.Get(), yellowSpiderRunAudioSouce.Get());
      UpdateLights();
      UpdateInGameGUI();
      WC_Spider* g = spiderGreen.Get();
      WC_Spider* y = spiderYellow.Get();
      // A finished Fall still counts as playing, so the first faller waits here for the second,
      // however long that takes.
      if (g && y && g->IsPlaying(WC_Spider::kFall) && y->IsPlaying(WC_Spider::kFall)) EnterState(State::Winner);
      // EnterState above may have ended the round, and then the quit button is no longer handled.
      if (state == State::InGame) ProcessAppQuitButton();
      break;
    }
    case State::Winner:
      for (WC_Spider* s : {spiderGreen.Get(), spiderYellow.Get()}) {
        // Each spider is hidden when its own clip ends; this is done here because UpdateSpider
        // does not run in this state.
        if (s && s->gameObject().activeSelf() && s->IsPlaying(WC_Spider::kFall) && s->NormalizedTime(WC_Spider::kFall) >= 1)
          s->gameObject().SetActive(false);
      }
      break;
    case State::Shop:
      if (Text* gold = shopGUIGoldOwnedLabel.Get()) gold->color = LerpColor(gold->color, kGoldLabelColor, kGoldLabelRate * Time::deltaTime());
      break;
    default: break;
  }
}

void WebcrawlView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro: Reset(); break;
    case State::InGame:
      SetOn(guiRoot, true);
      SetOn(guiTutorial, IsTutorialEnabled(GameName));
      if (GameObject* button = appQuitButton.Get()) {
        button->SetActive(true);
        if (Renderer* r = appQuitButtonRenderer.Get()) SharedFunctions::SetAlpha(*r, 0.5f);
        ResetAppQuitButton();
      }
      break;
    case State::Winner: EnterWinner(); break;
    case State::EndGame: EnterEndGame(); break;
    case State::Shop: EnterShop(); break;
    default: break;
  }
}

void WebcrawlView::EnterWinner() {
  // A tie passes both tests: 12 to 12 adds a win to each total.
  if (WC_DuelRules::GreenWins(greenGold, yellowGold)) ++totalGreenScore;
  if (WC_DuelRules::YellowWins(greenGold, yellowGold)) ++totalYellowScore;
  // One round played to the end is enough to stop the tutorial from showing.
  DisableTutorial(GameName);
  MainController* c = controller();
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerWinner)
    overlays->twoPlayerWinner->ShowView(*this, WC_DuelRules::YellowWins(greenGold, yellowGold),
                                        WC_DuelRules::GreenWins(greenGold, yellowGold), kWhite, kWhite);
  SetOn(guiRoot, false);
  SetOn(appQuitButton, false);
}

void WebcrawlView::EnterEndGame() {
  MainController* c = controller();
  // Closing the shop enters this state again, so the payment is skipped then or the round would
  // pay twice. With 14 and 9 gold and a factor of 1.5, the 34.5 is rounded to 34 coins.
  if (previousState != State::Shop && c)
    c->GiveCoins(WC_DuelRules::RoundPayment(greenGold + yellowGold, MainController::GetAdjustedCoins(1.0f)));
  // Each cup shows its player's spider: the second texture is a strip of ten.
  auto cup = [&](int spiderID) -> std::shared_ptr<Material> {
    if (!endGameCupMaterial) return nullptr;
    // Each cup gets its own copy, because an offset set on the shared material would change both.
    auto copy = std::make_shared<Material>(*endGameCupMaterial);
    // Spider 7 starts at 0.7 of the strip's width.
    copy->SetTextureOffset(kSecondTextureProperty, Vector2(static_cast<float>(spiderID) / 10.0f, 0));
    return copy;
  };
  topCupMaterial = cup(topSpiderID);
  bottomCupMaterial = cup(bottomSpiderID);
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerEndGame)
    overlays->twoPlayerEndGame->ShowView(*this, GetNumberOfNotifications(), topCupMaterial, bottomCupMaterial,
                                         WC_DuelRules::GreenWins(greenGold, yellowGold),
                                         WC_DuelRules::YellowWins(greenGold, yellowGold), kWhite, kWhite,
                                         totalYellowScore, totalGreenScore, kEndButtonColor, kWhite);
}

// ================================================================ turns and spiders

const WebcrawlView::Spider* WebcrawlView::SpiderRecord(int id) const {
  // An id outside the list gives null, so callers test the result instead of the id.
  return id >= 0 && id < static_cast<int>(spiders.size()) ? &spiders[static_cast<size_t>(id)] : nullptr;
}

WC_Spider* WebcrawlView::MakeSpider(Transform* parent, int spiderID, const char* layerName) {
  GameObject* templ = spiderTemplate.Get();
  if (!templ) return nullptr;
  World& world = gameObject().world();
  // A shop preview hangs under its given root. With no parent the spider becomes a child of the
  // view at the world origin, until Reset puts it on its start node.
  GameObject* copy = parent ? SharedFunctions::AttachTemplate(*parent, *templ)
                            : world.Instantiate(*templ, Vector3(0), Quaternion(1, 0, 0, 0), &transform());
  if (!parent) copy->transform().SetPositionAndRotation(Vector3(0), Quaternion(1, 0, 0, 0));
  copy->SetActive(true);
  WC_Spider* spider = copy->GetComponent<WC_Spider>();
  if (spider) spider->Init(spiderID, world.NameToLayer(layerName));
  return spider;
}

void WebcrawlView::DestroySpider(Ref<WC_Spider>& spider) {
  if (WC_Spider* s = spider.Get()) gameObject().world().Destroy(&s->gameObject());
  // Cleared at once, because UpdateShop makes a new preview when the reference is empty.
  spider = nullptr;
}

void WebcrawlView::ApplySideColours() {
  auto side = [](const Spider* record, const Ref<Text>& label, const Ref<GameObject>& highlight, const Ref<Image>& sparkle,
                 const Ref<VectorShape>& cup, const std::vector<Ref<Image>>& contour) {
    // With no record the side keeps the colours it had.
    if (!record) return;
    if (Text* t = label.Get()) t->color = record->inGameScoreColor;
    if (GameObject* h = highlight.Get())
      if (auto* image = h->GetComponent<Image>()) image->color = record->inGameBackgroundColor;
    if (Image* s = sparkle.Get()) s->color = record->inGameBackgroundColor;
    if (VectorShape* c = cup.Get()) c->color = record->inGameCupColor;
    for (const Ref<Image>& image : contour)
      if (Image* i = image.Get()) i->color = record->inGameContourColor;
  };
  side(SpiderRecord(bottomSpiderID), inGameBottomCoinsLabel, bottomHighlightGUI, inGameBottomSparkleImage,
       inGameBottomCupImage, inGameBottomContourImage);
  side(SpiderRecord(topSpiderID), inGameTopCoinsLabel, topHighlightGUI, inGameTopSparkleImage, inGameTopCupImage,
       inGameTopContourImage);
}

void WebcrawlView::Reset() {
  // Strands and nodes are restored before RandomizeWeb below, which cuts and hides some of them
  // again.
  for (WC_Link& link : links) link.Reset();
  graph.ResetStrands();
  for (WC_Node& node : nodes) node.Reset();

  DestroySpider(spiderGreen);
  spiderGreen = MakeSpider(nullptr, bottomSpiderID, kGreenLayer);
  DestroySpider(spiderYellow);
  spiderYellow = MakeSpider(nullptr, topSpiderID, kYellowLayer);

  ApplySideColours();
  SetOn(bottomHighlightGUI, false);
  SetOn(topHighlightGUI, false);
  // UpdateSpider starts the walk clip and its sound only from Idle, so a spider has to be playing
  // it before its first move.
  for (WC_Spider* s : {spiderGreen.Get(), spiderYellow.Get()})
    if (s) s->Play(WC_Spider::kIdle);
  Play(greenSpiderIdleAudioSouce);
  Play(yellowSpiderIdleAudioSource);

  greenGold = 0;
  yellowGold = 0;
  SetText(inGameBottomCoinsLabel, "0");
  SetText(inGameTopCoinsLabel, "0");

  RandomizeWeb();
  // Positions are set after RandomizeWeb has chosen the nodes. Green is turned 180 degrees about z
  // against yellow.
  if (WC_Spider* s = spiderGreen.Get())
    s->transform().SetPositionAndRotation(nodes[static_cast<size_t>(currentGreenNode)].GetPosition(), Euler(0, 0, 180));
  if (WC_Spider* s = spiderYellow.Get())
    s->transform().SetPositionAndRotation(nodes[static_cast<size_t>(currentYellowNode)].GetPosition(), Quaternion(1, 0, 0, 0));
  // After a full round this gives the first move to the spider that fell last: if green falls
  // first and yellow second, yellow's fall hands the turn to green, and the flip here gives it
  // back to yellow.
  isGreenPlayerTurn = !isGreenPlayerTurn;
}

void WebcrawlView::PlaySpiderEffect(const Ref<GameObject>& effectTemplate, const Vector3& at) {
  GameObject* templ = effectTemplate.Get();
  if (!templ) return;
  World& world = gameObject().world();
  GameObject* copy = world.Instantiate(*templ, at, Quaternion(1, 0, 0, 0));
  copy->SetActive(true);
  world.Destroy(copy, kEffectLifetime);
}

void WebcrawlView::UpdatePlayerInteraction() {
  // A held button counts, not just a fresh press, so a finger kept down acts as soon as both
  // spiders stand still.
  if (!Input::GetMouseButton(0) || !IsGreenAtRest() || !IsYellowAtRest()) return;
  Camera* camera = mainCamera.Get();
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit) || !hit.collider) return;
  const GameObject& hitObject = hit.collider->gameObject();
  if (hitObject.name() == kAppCloseName) return;  // the hold-to-quit button
  // The hit is matched by object name. Whether the move is allowed was settled by UpdateWeb, which
  // enables a node's sphere only while it is a destination.
  const int node = GetNode(hitObject.name());
  if (node < 0) return;
  WC_Node& chosen = nodes[static_cast<size_t>(node)];
  if (isGreenPlayerTurn) {
    // The changed destination is what sets UpdateSpider going. The coin is paid here at the tap,
    // before the walk.
    destinationGreenNode = node;
    greenGold += chosen.OnCollectCoin();
  } else {
    destinationYellowNode = node;
    yellowGold += chosen.OnCollectCoin();
  }
  PlaySpiderEffect(takeCoinTemplate, chosen.GetPosition());
  Play(isGreenPlayerTurn ? takeCoinGreen : takeCoinYellow);
}

void WebcrawlView::UpdateSpider(WC_Spider* spider, WC_Spider* otherSpider, int& currentNode, int& destinationNode,
                                AudioSource* idleSound, AudioSource* runSound) {
  if (!spider || !spider->gameObject().activeSelf() || currentNode < 0) return;
  Transform& t = spider->transform();
  if (currentNode != destinationNode && !spider->IsPlaying(WC_Spider::kFall)) {
    const Vector3 target = nodes[static_cast<size_t>(destinationNode)].GetPosition();
    t.SetPosition(MoveTowards(t.position(), target, kSpiderSpeed * Time::deltaTime()));
    // Taken after the step, so it is zero when the target is reached exactly, and the spider then
    // keeps its last turn.
    const Vector3 d = Normalized(target - t.position());
    if (SqrMagnitude(d) > 0) {
      // The angle between the way to go and straight down. Rounding can push the dot product just
      // past 1, and the clamp keeps acos from returning NaN.
      const float a = std::acos(std::clamp(Dot(d, Vec3::down), -1.0f, 1.0f)) * kRad2Deg;
      // The angle has no sign, so the cross product supplies it: going right gives z = -1 and a
      // turn of +90, going left gives z = 1 and -90, both pointing the spider's down axis along
      // its way.
      t.SetRotation(Cross(d, Vec3::down).z > 0 ? Euler(0, 0, -a) : Euler(0, 0, a));
    }
    // True in the first frame of a walk alone, so the clip and sound start once.
    if (spider->IsPlaying(WC_Spider::kIdle)) {
      spider->Play(WC_Spider::kWalk);
      Stop(idleSound);
      Play(runSound);
    }
    // Snapping to the exact point removes the rest of the way, so the next walk starts from the
    // node itself.
    if (Distance(t.position(), target) < kArrivalDistance) {
      t.SetPosition(target);
      // currentNode must change before RemoveNode, since the graph judges what is cut off from
      // where the spiders stand now. Kept in left, the old node is then broken off with all its
      // strands.
      const int left = currentNode;
      currentNode = destinationNode;
      spider->Play(WC_Spider::kIdle);
      Play(idleSound);
      Stop(runSound);
      RemoveNode(left);
      // No way on means an instant fall. A single way onto the other spider's node still counts
      // here, so that case waits for this spider's next turn, in the branch below.
      if (graph.CountAvailableDestinations(currentNode) == 0)
        OnSpiderFall(spider, otherSpider, currentNode, idleSound, runSound);
      else if (!otherSpider || !otherSpider->IsPlaying(WC_Spider::kFall))
        isGreenPlayerTurn = !isGreenPlayerTurn;
      // else the other spider has fallen: this one moves again
    }
    return;
  }
  if (!spider->IsPlaying(WC_Spider::kFall)) {
    // Every way on leads onto the other spider (none at all included): nothing to tap.
    const int otherNode = spider == spiderGreen.Get() ? currentYellowNode : currentGreenNode;
    graph.GetAvailableDestinations(currentNode, destinations_);
    // An empty list passes all_of. With the other spider on node 4, the list {4} brings a fall
    // while {4, 6} leaves 6 to tap.
    if (std::all_of(destinations_.begin(), destinations_.end(), [&](int n) { return n == otherNode; }))
      OnSpiderFall(spider, otherSpider, currentNode, idleSound, runSound);
  }
  if (spider->IsPlaying(WC_Spider::kFall) && spider->NormalizedTime(WC_Spider::kFall) >= 1)
    spider->gameObject().SetActive(false);
}

void WebcrawlView::OnSpiderFall(WC_Spider* spider, WC_Spider* /*otherSpider*/, int currentNode, AudioSource* idleSound,
                                AudioSource* runSound) {
  if (spider) spider->Play(WC_Spider::kFall);
  // Breaks the node under the fallen spider and the parts that just this spider could reach; what
  // the other can reach stays.
  RemoveNode(currentNode);
  Stop(idleSound);
  Stop(runSound);
  // The turn passes in any case; if the other spider has fallen already, the check after
  // UpdateSpider ends the round.
  isGreenPlayerTurn = !isGreenPlayerTurn;
}

void WebcrawlView::UpdateLights() {
  if (Light* l = greenSpiderLight.Get()) l->intensity = Step(l->intensity, isGreenPlayerTurn ? 1.0f : 0.0f, kLightRate);
  if (Light* l = yellowSpiderLight.Get()) l->intensity = Step(l->intensity, isGreenPlayerTurn ? 0.0f : 1.0f, kLightRate);
}

void WebcrawlView::UpdateSunrays() {
  GameObject* rays = sunray.Get();
  if (!rays || !rays->activeSelf()) return;
  const float shown = state == State::InGame ? 1.0f : 0.0f;
  // The lists pair up by index; extra entries in the longer one are ignored.
  for (size_t i = 0; i < sunrayRenderer.size() && i < sunrayOpacity.size(); ++i) {
    Renderer* r = sunrayRenderer[i].Get();
    Transform* opacity = sunrayOpacity[i].Get();
    if (!r || !opacity) continue;
    auto material = r->material();
    const float alpha = material ? material->color().a : 0.0f;
    // The target opacity is stored as a position: a local x of -0.3 means 0.3 in play. In other
    // states shown is 0, so the rays fade to nothing.
    SharedFunctions::SetAlpha(*r, Step(alpha, -opacity->localPosition().x * shown, kSunrayRate));
  }
}

// ================================================================ in-game display

void WebcrawlView::UpdateInGameGUI() {
  // A tie above zero lights both sides, and at 0 to 0 neither is lit.
  SetOn(bottomHighlightGUI, greenGold >= yellowGold && greenGold > 0);
  SetOn(topHighlightGUI, yellowGold >= greenGold && yellowGold > 0);
  SetText(inGameBottomCoinsLabel, std::to_string(greenGold));
  SetText(inGameTopCoinsLabel, std::to_string(yellowGold));
}

// ================================================================ shop

bool WebcrawlView::IsSpiderUnlocked(int id) {
  if (id == WC_DuelRules::kDefaultGreenSpider || id == WC_DuelRules::kDefaultYellowSpider) return true;
  // A key that was not stored reads as 0, which means locked.
  return PlayerPrefs::GetInt(kUnlockedKeyPrefix + std::to_string(id), 0) == 1;
}

void WebcrawlView::SetSpiderUnlocked(int id, bool value) {
  PlayerPrefs::SetInt(kUnlockedKeyPrefix + std::to_string(id), value ? 1 : 0);
}

int WebcrawlView::Gold() const {
  MainController* c = mainController.Get();
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

Color WebcrawlView::GoldLabelColor() const {
  Text* gold = shopGUIGoldOwnedLabel.Get();
  return gold ? gold->color : Color(0);
}

void WebcrawlView::EnterShop() {
  MainController* c = controller();
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerEndGame)
    overlays->twoPlayerEndGame->HideView();
  // The previews start at the selected spiders. Paging changes these copies alone, so leaving the
  // shop without selecting keeps the selection.
  shopBottomSpiderID = bottomSpiderID;
  shopTopSpiderID = topSpiderID;
  // UpdateLights runs only in play, so without this one preview could stay in the dim light left
  // by the last turn.
  if (Light* l = greenSpiderLight.Get()) l->intensity = 1;
  if (Light* l = yellowSpiderLight.Get()) l->intensity = 1;
  SetText(shopGUIGoldOwnedLabel, std::to_string(Gold()));
  SetOn(shopGO, true);
  SetOn(shopGUI, true);
  UpdateShop();
}

void WebcrawlView::UpdateShop() {
  const int b = shopBottomSpiderID;
  const int t = shopTopSpiderID;
  // A preview is made only when there is none; the paging methods destroy it first to have the new
  // variant built here.
  if (!shopBottomSpider) shopBottomSpider = MakeSpider(shopBottomSpiderRoot.Get(), b, kGreenLayer);
  if (!shopTopSpider) shopTopSpider = MakeSpider(shopTopSpiderRoot.Get(), t, kYellowLayer);
  if (Text* gold = shopGUIGoldOwnedLabel.Get()) {
    gold->text = std::to_string(Gold());
    gold->color = LerpColor(gold->color, kGoldLabelColor, kGoldLabelRate * Time::deltaTime());
  }
  using WC_DuelRules::HalfButtons;
  // Each call puts its own half first, so the top's arguments are the bottom's in swapped order.
  const HalfButtons bottom = WC_DuelRules::ShopHalf(b, t, bottomSpiderID, topSpiderID, IsSpiderUnlocked(b));
  const HalfButtons top = WC_DuelRules::ShopHalf(t, b, topSpiderID, bottomSpiderID, IsSpiderUnlocked(t));
  SetOn(shopGUIBottomBuyButton, bottom.buy);
  SetOn(shopGUIBottomSelectButton, bottom.select);
  SetOn(shopGUITopBuyButton, top.buy);
  SetOn(shopGUITopSelectButton, top.select);
  SetOn(shopGUIBottomLockIcon, bottom.lockIcon);
  SetOn(shopGUITopLockIcon, top.lockIcon);
  if (const Spider* r = SpiderRecord(b)) {
    SetText(shopGUIBottomSpiderNameLabel, r->name);
    SetText(shopGUIBottomSpiderCostLabel, std::to_string(r->price));
  }
  if (const Spider* r = SpiderRecord(t)) {
    SetText(shopGUITopSpiderNameLabel, r->name);
    SetText(shopGUITopSpiderCostLabel, std::to_string(r->price));
  }
  SetOn(shopGUIBottomSelectButtonSelect, bottom.selectLabel);
  SetOn(shopGUIBottomSelectButtonCheck, bottom.checkLabel);
  SetOn(shopGUITopSelectButtonSelect, top.selectLabel);
  SetOn(shopGUITopSelectButtonCheck, top.checkLabel);
  // The back key counts only in the frame of a refresh (a button's), never on its own.
  if (Input::GetKeyDown(KeyCode::Escape)) OnShop_Close();
}

void WebcrawlView::OnShop_NextSpider(bool isGreen) {
  if (state != State::Shop || spiders.empty()) return;
  PlayGUIClickSound();
  int& shown = isGreen ? shopBottomSpiderID : shopTopSpiderID;
  // Wraps from the last record to the first, locked spiders included, so they can be seen before
  // buying.
  shown = WC_DuelRules::PageSpider(shown, +1, static_cast<int>(spiders.size()));
  DestroySpider(isGreen ? shopBottomSpider : shopTopSpider);
  UpdateShop();
}

void WebcrawlView::OnShop_PreviousSpider(bool isGreen) {
  if (state != State::Shop || spiders.empty()) return;
  PlayGUIClickSound();
  int& shown = isGreen ? shopBottomSpiderID : shopTopSpiderID;
  shown = WC_DuelRules::PageSpider(shown, -1, static_cast<int>(spiders.size()));
  DestroySpider(isGreen ? shopBottomSpider : shopTopSpider);
  UpdateShop();
}

void WebcrawlView::OnShop_BuySelect(bool isGreen) {
  if (state != State::Shop) return;
  const int shown = isGreen ? shopBottomSpiderID : shopTopSpiderID;
  const int other = isGreen ? topSpiderID : bottomSpiderID;
  // A reference to the member the duel itself reads, so the change takes effect when Reset makes
  // the next spiders.
  int& own = isGreen ? bottomSpiderID : topSpiderID;
  const Spider* record = SpiderRecord(shown);
  if (!record) return;
  switch (WC_DuelRules::BuyOrSelect(shown, other, IsSpiderUnlocked(shown), Gold(), record->price)) {
    case WC_DuelRules::BuySelect::Nothing: return;
    case WC_DuelRules::BuySelect::Select:
      PlayGUIClickSound();
      own = shown;
      break;
    case WC_DuelRules::BuySelect::NotEnoughGold:
      Play(notEnoughCoinsSound);
      if (Text* gold = shopGUIGoldOwnedLabel.Get()) gold->color = kRefusedColor;
      break;
    case WC_DuelRules::BuySelect::Buy: {
      MainController* c = mainController.Get();
      // With no controller there is no purse to charge, so nothing is unlocked either.
      if (!c) return;
      // The spider and the purse are written together and flushed at once.
      SetSpiderUnlocked(shown, true);
      own = shown;
      // Prices are compared with Gold(), but the purse is changed in coins at 100 per unit of
      // price: a price of 30 takes 3000.
      c->GiveCoins(-record->price * 100);
      c->SaveData();
      PlayerPrefs::Save();
      Play(purchaseSound);
      break;
    }
  }
  UpdateShop();
}

void WebcrawlView::OnShop_Close() {
  if (state != State::Shop) return;
  PlayGUIClickSound();
  SetOn(shopGO, false);
  SetOn(shopGUI, false);
  DestroySpider(shopBottomSpider);
  DestroySpider(shopTopSpider);
  EnterStateWithoutCounter(State::EndGame);
}

int WebcrawlView::GetNumberOfNotifications() {
  std::vector<int> prices;
  prices.reserve(spiders.size());
  // Prices go in by spider id, because AffordableLockedSpiders uses the position as the id it asks
  // about.
  for (const Spider& s : spiders) prices.push_back(s.price);
  return WC_DuelRules::AffordableLockedSpiders(prices, Gold(), [](int id) { return IsSpiderUnlocked(id); });
}

// ================================================================ stored data

void WebcrawlView::LoadData() {
  const int records = static_cast<int>(spiders.size());
  // The defaults are 5 and 7, so at least 8 records are needed; CheckedSelection can then return a
  // default without testing it.
  if (records <= std::max(WC_DuelRules::kDefaultGreenSpider, WC_DuelRules::kDefaultYellowSpider))
    throw std::runtime_error("the scene holds " + std::to_string(records) + " spider records; spiders " +
                             std::to_string(WC_DuelRules::kDefaultGreenSpider) + " and " +
                             std::to_string(WC_DuelRules::kDefaultYellowSpider) + " must exist");
  auto unlocked = [](int id) { return IsSpiderUnlocked(id); };
  // An absent key gives the default, 5 for green, and a stored id of 12 with 10 records falls back
  // to it as well.
  bottomSpiderID = WC_DuelRules::CheckedSelection(PlayerPrefs::GetInt(kSelectedGreenKey, WC_DuelRules::kDefaultGreenSpider),
                                                  records, WC_DuelRules::kDefaultGreenSpider, unlocked);
  topSpiderID = WC_DuelRules::CheckedSelection(PlayerPrefs::GetInt(kSelectedYellowKey, WC_DuelRules::kDefaultYellowSpider),
                                               records, WC_DuelRules::kDefaultYellowSpider, unlocked);
}

void WebcrawlView::SaveData() {
  PlayerPrefs::SetInt(kSelectedGreenKey, bottomSpiderID);
  PlayerPrefs::SetInt(kSelectedYellowKey, topSpiderID);
}

}  // namespace tf
