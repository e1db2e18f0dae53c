// Webcrawl, the turn-based spider duel on one portrait screen: two spiders take turns on a web of
// coin nodes; the player to move taps one of the glowing neighbours, the spider walks there and
// takes its coin, the node it left breaks off, and every node neither spider can reach any more
// drops with it. A spider that cannot move falls; when both have fallen the one with more gold
// wins the round (a tie counts for both). Green plays at the bottom (player 1), yellow at the
// top (player 2). From the end screen both open one shared spider shop, each in their half.
// MainController launches, shows, hides and drives it (its webcrawlView field); the shop's
// buttons reach it through the controller's forwarders (Webcrawl_Shop_*), which call the UI
// methods "WebcrawlView" "OnShop_Close", "OnShop_NextSpider", "OnShop_PreviousSpider" and
// "OnShop_BuySelect" (the last three with a bool: true for the green half).
//
// Sections of WebcrawlView.cpp: fields and UI methods | the web (build, round, highlights,
// breaking off) | life of the view | turns and spiders | in-game display | shop | stored data.
//
// Rules beyond the plain game:
// - A spider at rest falls when each of its ways on leads to the other spider's node, also when
//   two strands join the same pair of nodes (the mover would have nothing to tap otherwise).
// - Stored selections that name no spider record, or a locked spider, load as 5 (green) and 7
//   (yellow).
// - A purchase writes the unlock and the purse together and flushes the store at once, so a
//   crash can neither keep the payment without the spider nor the spider unpaid.
// - Bad scene data (no web, a start node that names no node, a strand without its glow, fewer
//   spider records than the defaults need) throws from LoadData or Init: only this game fails.
// - The coins and glows of the nodes are copied from their templates the first time the view
//   is shown, not at launch; the first round's starter is drawn then too (a random draw at
//   launch would shift the draws of everything after it).
// - The screen sets its own lighting when shown: a dim ambient light, so each spider is lit
//   mostly by its player's light, and no fog.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/webcrawl/WC_Link.h"
#include "games/webcrawl/WC_Node.h"
#include "games/webcrawl/WC_WebGraph.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class Image;
class Light;
class Material;
class Renderer;
class Text;
class VectorShape;
class WC_Spider;

class WebcrawlView : public GameBaseView {
  TF_COMPONENT(WebcrawlView)

 public:
  // One spider variant: its shop entry and its colours in play.
  struct Spider {
    std::string name;
    std::int32_t price = 0;  // gold coins
    Color color{1, 1, 1, 1};  // the glow of its destinations
    Color inGameScoreColor{1, 1, 1, 1};
    Color inGameContourColor{1, 1, 1, 1};
    Color inGameBackgroundColor{1, 1, 1, 1};
    Color inGameCupColor{1, 1, 1, 1};
    static void Fields(FieldTable<Spider>& t);
  };

  static constexpr const char* kSelectedGreenKey = "WC_SelectedGreenSpider";
  static constexpr const char* kSelectedYellowKey = "WC_SelectedYellowSpider";
  static constexpr const char* kUnlockedKeyPrefix = "WC_IsSpiderUnlocked_";
  static constexpr const char* kAppCloseName = "AppClose";
  static constexpr const char* kGreenLayer = "Player1";
  static constexpr const char* kYellowLayer = "Player2";
  static constexpr const char* kSecondTextureProperty = "_MainTex2";
  static constexpr float kSpiderSpeed = 10.0f;     // units a second
  static constexpr float kArrivalDistance = 0.5f;  // closer than this is there
  static constexpr float kEffectLifetime = 2.0f;   // seconds

  WebcrawlView();

  // --- scene data: the web
  Ref<GameObject> webRoot;  // children CoinsRoot, StartGreen, StartYellow, SpiderWebRoot
  Ref<GameObject> coinTemplate;
  std::shared_ptr<Material> coinTemplateBodyMaterial;
  std::shared_ptr<Material> coinTemplateDigitsMaterial;
  Ref<GameObject> coinGlowTemplate;
  Ref<GameObject> linkBrokenEffectTemplate;
  Ref<AudioSource> linkBrokenAudioSource;
  // --- scene data: spiders, scenery and display
  std::vector<Spider> spiders;
  Ref<GameObject> spiderTemplate;  // carries WC_Spider
  Ref<GameObject> background;      // its "Idle" clip runs slowly
  Ref<GameObject> inGameBackgroundFX;
  Ref<GameObject> sunray;
  std::vector<Ref<Renderer>> sunrayRenderer;
  std::vector<Ref<Transform>> sunrayOpacity;  // a clip moves their local x: alpha = -x
  Ref<GameObject> guiRoot;
  Ref<GameObject> guiTutorial;
  Ref<GameObject> bottomHighlightGUI;
  Ref<GameObject> topHighlightGUI;
  Ref<Text> inGameBottomCoinsLabel;
  Ref<Text> inGameTopCoinsLabel;
  std::vector<Ref<Image>> inGameBottomContourImage;
  std::vector<Ref<Image>> inGameTopContourImage;
  Ref<Image> inGameBottomSparkleImage;
  Ref<Image> inGameTopSparkleImage;
  Ref<VectorShape> inGameBottomCupImage;
  Ref<VectorShape> inGameTopCupImage;
  Ref<Light> greenSpiderLight;
  Ref<Light> yellowSpiderLight;
  Ref<GameObject> takeCoinTemplate;
  std::shared_ptr<Material> endGameCupMaterial;
  Ref<AudioSource> takeCoinGreen;
  Ref<AudioSource> takeCoinYellow;
  Ref<AudioSource> backgroundAudioSource;
  Ref<AudioSource> greenSpiderIdleAudioSouce;
  Ref<AudioSource> greenSpiderRunAudioSouce;
  Ref<AudioSource> yellowSpiderIdleAudioSource;
  Ref<AudioSource> yellowSpiderRunAudioSouce;
  // --- scene data: the shop
  Ref<GameObject> shopGO;
  Ref<GameObject> shopGUI;
  Ref<Transform> shopBottomSpiderRoot;
  Ref<Transform> shopTopSpiderRoot;
  Ref<Text> shopGUIGoldOwnedLabel;
  Ref<GameObject> shopGUIBottomBuyButton;
  Ref<GameObject> shopGUIBottomSelectButton;
  Ref<GameObject> shopGUITopBuyButton;
  Ref<GameObject> shopGUITopSelectButton;
  Ref<GameObject> shopGUITopLockIcon;
  Ref<GameObject> shopGUIBottomLockIcon;
  Ref<GameObject> shopGUIBottomSelectButtonSelect;
  Ref<GameObject> shopGUITopSelectButtonSelect;
  Ref<GameObject> shopGUIBottomSelectButtonCheck;
  Ref<GameObject> shopGUITopSelectButtonCheck;
  Ref<Text> shopGUITopSpiderNameLabel;
  Ref<Text> shopGUIBottomSpiderNameLabel;
  Ref<Text> shopGUITopSpiderCostLabel;
  Ref<Text> shopGUIBottomSpiderCostLabel;
  // Played by Henrun's chicken shop too (by scene reference).
  Ref<AudioSource> purchaseSound;
  Ref<AudioSource> notEnoughCoinsSound;

  // --- the web (built by InitWeb)
  WC_WebGraph graph;
  std::vector<WC_Node> nodes;  // in graph order
  std::vector<WC_Link> links;  // in graph order
  std::vector<int> startGreenNodes;
  std::vector<int> startYellowNodes;

  // --- round state; nodes by index into `nodes` (-1: none)
  bool isGreenPlayerTurn = true;
  std::int32_t greenGold = 0;
  std::int32_t yellowGold = 0;
  std::int32_t totalGreenScore = 0;
  std::int32_t totalYellowScore = 0;
  int currentGreenNode = -1;
  int currentYellowNode = -1;
  int destinationGreenNode = -1;
  int destinationYellowNode = -1;
  Ref<WC_Spider> spiderGreen;
  Ref<WC_Spider> spiderYellow;
  int bottomSpiderID = 5;
  int topSpiderID = 7;

  // --- shop state
  int shopBottomSpiderID = 5;
  int shopTopSpiderID = 7;
  Ref<WC_Spider> shopBottomSpider;
  Ref<WC_Spider> shopTopSpider;

  // --- the web
  void InitWeb();
  // The first node with that name (-1: none).
  int GetNode(const std::string& name) const { return graph.FindNode(name); }
  void RandomizeWeb();
  std::vector<int> GetAvailableDestinations(int node) const { return graph.GetAvailableDestinations(node); }
  bool ExistPath(int start, int destination) const { return graph.ExistPath(start, destination); }
  bool CanLinkBeDisabled(int link);
  void RemoveNode(int node);
  void ConsiderForRemoval(int node);
  // The highlight pass of one InGame frame.
  void UpdateWeb();

  // --- rounds and turns
  void Reset();
  void UpdatePlayerInteraction();
  void UpdateSpider(WC_Spider* spider, WC_Spider* otherSpider, int& currentNode, int& destinationNode,
                    AudioSource* idleSound, AudioSource* runSound);
  void OnSpiderFall(WC_Spider* spider, WC_Spider* otherSpider, int currentNode, AudioSource* idleSound,
                    AudioSource* runSound);
  void UpdateInGameGUI();
  bool IsGreenAtRest() const { return currentGreenNode == destinationGreenNode; }
  bool IsYellowAtRest() const { return currentYellowNode == destinationYellowNode; }

  // --- shop
  static bool IsSpiderUnlocked(int id);
  static void SetSpiderUnlocked(int id, bool value);
  void UpdateShop();
  void OnShop_Close();
  void OnShop_NextSpider(bool isGreen);
  void OnShop_PreviousSpider(bool isGreen);
  void OnShop_BuySelect(bool isGreen);
  // The gold label's colour now (red after a refused purchase, fading back).
  Color GoldLabelColor() const;
  // The two end-screen cups made at the last EndGame (top, bottom).
  std::shared_ptr<Material> topCupMaterial;
  std::shared_ptr<Material> bottomCupMaterial;

  int GetNumberOfNotifications() override;
  void LoadData() override;
  void SaveData() override;

  static void Fields(FieldTable<WebcrawlView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalLateUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void AttachNodeModels();
  void SyncLinksWithGraph();
  void ApplyRemoval(const WC_WebGraph::Removal& removal);
  WC_Spider* MakeSpider(Transform* parent, int spiderID, const char* layerName);
  void DestroySpider(Ref<WC_Spider>& spider);
  void ApplySideColours();
  void UpdateSunrays();
  void UpdateLights();
  void EnterShop();
  void EnterEndGame();
  void EnterWinner();
  int Gold() const;
  const Spider* SpiderRecord(int id) const;
  void PlaySpiderEffect(const Ref<GameObject>& effectTemplate, const Vector3& at);

  bool starterDrawn = false;
  WC_WebGraph::Removal removal_;
  std::vector<int> destinations_;
};

}  // namespace tf
