// The one-line forwarders from buttons in the games' scene data to their game: each acts only
// while its game is the current top-level state and its view is built (see MainController.h).
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEvent.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LeaguesView.h"

#include <functional>
#include <string_view>

namespace tf {

namespace {

using State = MainController::State;

Component* FindIn(GameObject& object, std::string_view component) {
  if (Component* c = UiMethods::FindComponent(object, component)) return c;
  for (Transform* child : object.transform().children())
    if (Component* c = FindIn(child->gameObject(), component)) return c;
  return nullptr;
}

// The target component of a game's forwarder, on its view object or below; null while the
// game is not built (its slot holds a view without that component).
Component* FindTarget(const MainController& c, State game, std::string_view component) {
  GameBaseView* view = c.GetGameView(game);
  return view ? FindIn(view->gameObject(), component) : nullptr;
}

void Forward(MainController& c, State game, const char* component, const char* method, const UiArg& arg = {}) {
  if (c.state != game) return;
  if (Component* target = FindTarget(c, game, component))
    UiMethods::Call(target->gameObject(), component, method, arg);
}

// The game's view when it is current and built as `component`.
GameBaseView* BuiltCurrentView(MainController& c, State game, std::string_view component) {
  if (c.state != game || !FindTarget(c, game, component)) return nullptr;
  return c.GetGameView(game);
}

struct Entry {
  const char* name;
  std::function<void(MainController&, const UiArg&)> call;
};

[[maybe_unused]] const bool kRegistered = [] {
  const Entry entries[] = {
      {"PaperraidOnRepair", [](MainController& c, const UiArg&) { c.PaperraidOnRepair(); }},
      {"PaperraidCloseShop", [](MainController& c, const UiArg&) { c.PaperraidCloseShop(); }},
      {"QuicksumOnAnswerLeft", [](MainController& c, const UiArg&) { c.QuicksumOnAnswerLeft(); }},
      {"QuicksumOnAnswerRight", [](MainController& c, const UiArg&) { c.QuicksumOnAnswerRight(); }},
      {"Droidcolony_OnLocateNextDroid", [](MainController& c, const UiArg&) { c.Droidcolony_OnLocateNextDroid(); }},
      {"Droidcolony_OnRechargeStart", [](MainController& c, const UiArg&) { c.Droidcolony_OnRechargeStart(); }},
      {"Droidcolony_OnRechargeEnd", [](MainController& c, const UiArg&) { c.Droidcolony_OnRechargeEnd(); }},
      {"Droidcolony_OnBuildDroid", [](MainController& c, const UiArg&) { c.Droidcolony_OnBuildDroid(); }},
      {"Droidcolony_OnBuyUpgradeWithData", [](MainController& c, const UiArg&) { c.Droidcolony_OnBuyUpgradeWithData(); }},
      {"Droidcolony_OnNotifyMe", [](MainController& c, const UiArg&) { c.Droidcolony_OnNotifyMe(); }},
      {"Droidcolony_OnQuit", [](MainController& c, const UiArg&) { c.Droidcolony_OnQuit(); }},
      {"Droidcolony_OnBuildDroid_Close", [](MainController& c, const UiArg&) { c.Droidcolony_OnBuildDroid_Close(); }},
      {"Droidcolony_OnBuildDroid_NextSkin", [](MainController& c, const UiArg&) { c.Droidcolony_OnBuildDroid_NextSkin(); }},
      {"Droidcolony_OnBuildDroid_PreviousSkin",
       [](MainController& c, const UiArg&) { c.Droidcolony_OnBuildDroid_PreviousSkin(); }},
      {"Droidcolony_OnBuildDroid_UnlockSkin",
       [](MainController& c, const UiArg&) { c.Droidcolony_OnBuildDroid_UnlockSkin(); }},
      {"Droidcolony_OnBuildDroid_Buy", [](MainController& c, const UiArg&) { c.Droidcolony_OnBuildDroid_Buy(); }},
      {"Droidcolony_OnBuildDroid_SetColorSelectID",
       [](MainController& c, const UiArg& a) { c.Droidcolony_OnBuildDroid_SetColorSelectID(a.AsInt()); }},
      {"Droidcolony_OnBuildDroid_SetCurrentColor",
       [](MainController& c, const UiArg& a) { c.Droidcolony_OnBuildDroid_SetCurrentColor(a.AsInt()); }},
      {"Droidcolony_OnRecolour", [](MainController& c, const UiArg&) { c.Droidcolony_OnRecolour(); }},
      {"Droidcolony_OnRecolourApply", [](MainController& c, const UiArg&) { c.Droidcolony_OnRecolourApply(); }},
      {"Quicksum_Shop_Close", [](MainController& c, const UiArg&) { c.Quicksum_Shop_Close(); }},
      {"Quicksum_Shop_NextRunner", [](MainController& c, const UiArg&) { c.Quicksum_Shop_NextRunner(); }},
      {"Quicksum_Shop_PreviousRunner", [](MainController& c, const UiArg&) { c.Quicksum_Shop_PreviousRunner(); }},
      {"Quicksum_Shop_BuySelect", [](MainController& c, const UiArg&) { c.Quicksum_Shop_BuySelect(); }},
      {"Quicksum_OnShop_UpgradeStartingSpeed",
       [](MainController& c, const UiArg&) { c.Quicksum_OnShop_UpgradeStartingSpeed(); }},
      {"Tilehop_Shop_BuySelect", [](MainController& c, const UiArg& a) { c.Tilehop_Shop_BuySelect(a.AsInt()); }},
      {"Tilehop_Shop_Close", [](MainController& c, const UiArg&) { c.Tilehop_Shop_Close(); }},
      {"Cauldronpair_Shop_Buy", [](MainController& c, const UiArg&) { c.Cauldronpair_Shop_Buy(); }},
      {"Cauldronpair_Shop_Close", [](MainController& c, const UiArg&) { c.Cauldronpair_Shop_Close(); }},
      {"Bubbleburst_Shop_BuySelect", [](MainController& c, const UiArg& a) { c.Bubbleburst_Shop_BuySelect(a.AsInt()); }},
      {"Bubbleburst_Shop_Close", [](MainController& c, const UiArg&) { c.Bubbleburst_Shop_Close(); }},
      {"Duoblaster_Shop_BuySelect", [](MainController& c, const UiArg& a) { c.Duoblaster_Shop_BuySelect(a.AsInt()); }},
      {"Duoblaster_Shop_Close", [](MainController& c, const UiArg&) { c.Duoblaster_Shop_Close(); }},
      {"Gemfall_ShowPlayerJewels", [](MainController& c, const UiArg& a) { c.Gemfall_ShowPlayerJewels(a.AsInt()); }},
      {"Webcrawl_Shop_Close", [](MainController& c, const UiArg&) { c.Webcrawl_Shop_Close(); }},
      {"Webcrawl_Shop_NextSpider", [](MainController& c, const UiArg& a) { c.Webcrawl_Shop_NextSpider(a.AsBool()); }},
      {"Webcrawl_Shop_PreviousSpider",
       [](MainController& c, const UiArg& a) { c.Webcrawl_Shop_PreviousSpider(a.AsBool()); }},
      {"Webcrawl_Shop_BuySelect", [](MainController& c, const UiArg& a) { c.Webcrawl_Shop_BuySelect(a.AsBool()); }},
      {"Hopchords_Shop_Close", [](MainController& c, const UiArg&) { c.Hopchords_Shop_Close(); }},
      {"Spearkeep_Player1Attack", [](MainController& c, const UiArg&) { c.Spearkeep_Player1Attack(); }},
      {"Spearkeep_Player2Attack", [](MainController& c, const UiArg&) { c.Spearkeep_Player2Attack(); }},
      {"Spearkeep_Player1StartDefend", [](MainController& c, const UiArg&) { c.Spearkeep_Player1StartDefend(); }},
      {"Spearkeep_Player1StopDefend", [](MainController& c, const UiArg&) { c.Spearkeep_Player1StopDefend(); }},
      {"Spearkeep_Player2StartDefend", [](MainController& c, const UiArg&) { c.Spearkeep_Player2StartDefend(); }},
      {"Spearkeep_Player2StopDefend", [](MainController& c, const UiArg&) { c.Spearkeep_Player2StopDefend(); }},
      {"Tombpath_OnQuit", [](MainController& c, const UiArg&) { c.Tombpath_OnQuit(); }},
      {"HR_Shop_Quit", [](MainController& c, const UiArg&) { c.HR_Shop_Quit(); }},
      {"HR_Shop_NextChicken", [](MainController& c, const UiArg&) { c.HR_Shop_NextChicken(); }},
      {"HR_Shop_PrieviousChicken", [](MainController& c, const UiArg&) { c.HR_Shop_PrieviousChicken(); }},
      {"HR_Shop_ClaimChicken", [](MainController& c, const UiArg&) { c.HR_Shop_ClaimChicken(); }},
      {"HR_Shop_SelectChicken", [](MainController& c, const UiArg&) { c.HR_Shop_SelectChicken(); }},
      {"HR_Shop_BuyChicken", [](MainController& c, const UiArg&) { c.HR_Shop_BuyChicken(); }},
      {"LeaguesView_OnGiftBox", [](MainController& c, const UiArg&) { c.LeaguesView_OnGiftBox(); }},
  };
  for (const Entry& e : entries)
    UiMethods::Register("MainController", e.name,
                        [call = e.call](Component& c, const UiArg& a) { call(static_cast<MainController&>(c), a); });
  return true;
}();

}  // namespace

// --- Paperraid: the in-game view and the toy shop are sub-views of its view
void MainController::PaperraidOnRepair() { Forward(*this, State::Paperraid, "PaperraidInGameView", "OnRepair"); }
void MainController::PaperraidCloseShop() { Forward(*this, State::Paperraid, "PaperraidToyShopView", "Close"); }

// --- Quicksum
void MainController::QuicksumOnAnswerLeft() { Forward(*this, State::Quicksum, "QuicksumView", "OnAnswerLeft"); }
void MainController::QuicksumOnAnswerRight() { Forward(*this, State::Quicksum, "QuicksumView", "OnAnswerRight"); }
void MainController::Quicksum_Shop_Close() { Forward(*this, State::Quicksum, "QuicksumView", "OnShop_Close"); }
void MainController::Quicksum_Shop_NextRunner() { Forward(*this, State::Quicksum, "QuicksumView", "OnShop_NextRunner"); }
void MainController::Quicksum_Shop_PreviousRunner() {
  Forward(*this, State::Quicksum, "QuicksumView", "OnShop_PreviousRunner");
}
void MainController::Quicksum_Shop_BuySelect() { Forward(*this, State::Quicksum, "QuicksumView", "OnShop_BuySelect"); }
void MainController::Quicksum_OnShop_UpgradeStartingSpeed() {
  Forward(*this, State::Quicksum, "QuicksumView", "OnShop_UpgradeStartingSpeed");
}

// --- Droidcolony
void MainController::Droidcolony_OnLocateNextDroid() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnLocateNextDroid");
}
void MainController::Droidcolony_OnRechargeStart() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnRechargeStart");
}
void MainController::Droidcolony_OnRechargeEnd() { Forward(*this, State::Droidcolony, "DroidcolonyView", "OnRechargeEnd"); }
void MainController::Droidcolony_OnBuildDroid() { Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroid"); }
void MainController::Droidcolony_OnBuyUpgradeWithData() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuyUpgradeWithData");
}
void MainController::Droidcolony_OnNotifyMe() { Forward(*this, State::Droidcolony, "DroidcolonyView", "OnNotifyMe"); }
void MainController::Droidcolony_OnQuit() {
  GameBaseView* view = BuiltCurrentView(*this, State::Droidcolony, "DroidcolonyView");
  if (!view) return;
  Time::SetTimeScale(1);
  view->SaveData();
  TransitionToState(State::MainMenu);
}
void MainController::Droidcolony_OnBuildDroid_Close() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroidClose");
}
void MainController::Droidcolony_OnBuildDroid_NextSkin() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroidNextSkin");
}
void MainController::Droidcolony_OnBuildDroid_PreviousSkin() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroidPreviousSkin");
}
void MainController::Droidcolony_OnBuildDroid_UnlockSkin() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroidUnlockSkin");
}
void MainController::Droidcolony_OnBuildDroid_Buy() { Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroidBuy"); }
void MainController::Droidcolony_OnBuildDroid_SetColorSelectID(std::int32_t id) {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroidSetColorSelectID", UiArg::Int(id));
}
void MainController::Droidcolony_OnBuildDroid_SetCurrentColor(std::int32_t id) {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnBuildDroidSetCurrentColor", UiArg::Int(id));
}
void MainController::Droidcolony_OnRecolour() { Forward(*this, State::Droidcolony, "DroidcolonyView", "OnRecolour"); }
void MainController::Droidcolony_OnRecolourApply() {
  Forward(*this, State::Droidcolony, "DroidcolonyView", "OnRecolour_Apply");
}

// --- shops
void MainController::Tilehop_Shop_BuySelect(std::int32_t id) {
  Forward(*this, State::Tilehop, "TilehopView", "OnShop_BuySelect", UiArg::Int(id));
}
void MainController::Tilehop_Shop_Close() { Forward(*this, State::Tilehop, "TilehopView", "OnShop_Close"); }
void MainController::Cauldronpair_Shop_Buy() { Forward(*this, State::Cauldronpair, "CauldronpairView", "OnShop_OnBuy"); }
void MainController::Cauldronpair_Shop_Close() { Forward(*this, State::Cauldronpair, "CauldronpairView", "OnShop_Close"); }
void MainController::Bubbleburst_Shop_BuySelect(std::int32_t id) {
  Forward(*this, State::Bubbleburst, "BubbleburstView", "OnShop_BuySelect", UiArg::Int(id));
}
void MainController::Bubbleburst_Shop_Close() { Forward(*this, State::Bubbleburst, "BubbleburstView", "OnShop_Close"); }
void MainController::Duoblaster_Shop_BuySelect(std::int32_t id) {
  Forward(*this, State::Duoblaster, "DuoblasterView", "OnShop_Buy", UiArg::Int(id));
}
void MainController::Duoblaster_Shop_Close() { Forward(*this, State::Duoblaster, "DuoblasterView", "OnShop_Close"); }
void MainController::Gemfall_ShowPlayerJewels(std::int32_t player) {
  Forward(*this, State::Gemfall, "GemfallView", "ShowPlayerJewels", UiArg::Int(player));
}
void MainController::Webcrawl_Shop_Close() { Forward(*this, State::Webcrawl, "WebcrawlView", "OnShop_Close"); }
void MainController::Webcrawl_Shop_NextSpider(bool isGreen) {
  Forward(*this, State::Webcrawl, "WebcrawlView", "OnShop_NextSpider", UiArg::Bool(isGreen));
}
void MainController::Webcrawl_Shop_PreviousSpider(bool isGreen) {
  Forward(*this, State::Webcrawl, "WebcrawlView", "OnShop_PreviousSpider", UiArg::Bool(isGreen));
}
void MainController::Webcrawl_Shop_BuySelect(bool isGreen) {
  Forward(*this, State::Webcrawl, "WebcrawlView", "OnShop_BuySelect", UiArg::Bool(isGreen));
}
void MainController::Hopchords_Shop_Close() { Forward(*this, State::Hopchords, "HopchordsView", "OnShop_Close"); }

// --- Spearkeep
void MainController::Spearkeep_Player1Attack() { Forward(*this, State::Spearkeep, "SpearkeepView", "Player1Attack"); }
void MainController::Spearkeep_Player2Attack() { Forward(*this, State::Spearkeep, "SpearkeepView", "Player2Attack"); }
void MainController::Spearkeep_Player1StartDefend() {
  Forward(*this, State::Spearkeep, "SpearkeepView", "Player1StartDefend");
}
void MainController::Spearkeep_Player1StopDefend() { Forward(*this, State::Spearkeep, "SpearkeepView", "Player1StopDefend"); }
void MainController::Spearkeep_Player2StartDefend() {
  Forward(*this, State::Spearkeep, "SpearkeepView", "Player2StartDefend");
}
void MainController::Spearkeep_Player2StopDefend() { Forward(*this, State::Spearkeep, "SpearkeepView", "Player2StopDefend"); }

// --- Tombpath
void MainController::Tombpath_OnQuit() {
  GameBaseView* view = BuiltCurrentView(*this, State::Tombpath, "TombpathView");
  if (!view) return;
  view->SaveData();
  if (view->GetState() == GameBaseView::State::Shop)
    view->EnterState(GameBaseView::State::EndGame);
  else
    TransitionToState(State::MainMenu);
}

// --- Henrun: the shop's quit saves first, whatever the state
void MainController::HR_Shop_Quit() {
  GameBaseView* view = FindTarget(*this, State::Henrun, "HenrunView") ? GetGameView(State::Henrun) : nullptr;
  if (!view || view->IsFailed()) return;
  view->SaveData();
  if (state == State::Henrun) view->EnterState(GameBaseView::State::EndGame);
}
void MainController::HR_Shop_NextChicken() { Forward(*this, State::Henrun, "HenrunView", "Shop_NextChicken"); }
void MainController::HR_Shop_PrieviousChicken() { Forward(*this, State::Henrun, "HenrunView", "Shop_PrieviousChicken"); }
void MainController::HR_Shop_ClaimChicken() { Forward(*this, State::Henrun, "HenrunView", "Shop_ClaimChicken"); }
void MainController::HR_Shop_SelectChicken() { Forward(*this, State::Henrun, "HenrunView", "Shop_SelectChicken"); }
void MainController::HR_Shop_BuyChicken() { Forward(*this, State::Henrun, "HenrunView", "Shop_BuyChicken"); }

// --- the leagues panel's gift box, in any state
void MainController::LeaguesView_OnGiftBox() {
  if (LeaguesView* leagues = leaguesView.Get()) leagues->OnGiftBox();
}

}  // namespace tf
