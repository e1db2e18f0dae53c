// The controller's button forwarders: buttons in the games' scene data call MainController by
// name ("MainController" "Quicksum_Shop_Close" ...). Each forwarder is one row of the table
// below (its name, its game, the component and method it reaches, the argument it passes on),
// from which its UI method and its gate follow: it acts only while its game is the current
// top-level state and that game's view is built as the named component. The target is found
// by its class name on the game's view object or below it (sub-views), and called through the
// UI method its game registers for it (UiMethods: "QuicksumView" "OnShop_Close"). The few
// forwarders that do more than pass the press on name their steps in the row.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEvent.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LeaguesView.h"

#include <string_view>

namespace tf {

namespace {

using State = MainController::State;

// What a forwarder passes on: nothing, the button's whole number or its flag.
enum class Arg { None, Int, Bool };

struct Forwarder {
  const char* name;
  State game;
  const char* component;  // the target's class name on the game's view object or below it
  const char* method;     // the target's UI method
  Arg arg = Arg::None;
  // Steps of a forwarder that does more than pass the press on (it then gates itself).
  void (*steps)(MainController&) = nullptr;
};

Component* FindIn(GameObject& object, std::string_view component) {
  if (Component* c = UiMethods::FindComponent(object, component)) return c;
  for (Transform* child : object.transform().children())
    if (Component* c = FindIn(child->gameObject(), component)) return c;
  return nullptr;
}

// The target component of a game's forwarder; null while the game is not built (its slot
// holds a view without that component).
Component* FindTarget(const MainController& c, State game, std::string_view component) {
  GameBaseView* view = c.GetGameView(game);
  return view ? FindIn(view->gameObject(), component) : nullptr;
}

// The game's view when it is current and built as `component`.
GameBaseView* BuiltCurrentView(MainController& c, State game, std::string_view component) {
  if (c.state != game || !FindTarget(c, game, component)) return nullptr;
  return c.GetGameView(game);
}

void ColonyQuit(MainController& c) {
  GameBaseView* view = BuiltCurrentView(c, State::Droidcolony, "DroidcolonyView");
  if (!view) return;
  Time::SetTimeScale(1);
  view->SaveData();
  c.TransitionToState(State::MainMenu);
}

// Saves the maze; from its shop back to its end screen, from anywhere else to the menu.
void MazeQuit(MainController& c) {
  GameBaseView* view = BuiltCurrentView(c, State::Tombpath, "TombpathView");
  if (!view) return;
  view->SaveData();
  if (view->GetState() == GameBaseView::State::Shop)
    view->EnterState(GameBaseView::State::EndGame);
  else
    c.TransitionToState(State::MainMenu);
}

// Saves Henrun's data in any state, then, while Henrun is current, back to its end screen.
void ChickenShopQuit(MainController& c) {
  GameBaseView* view = FindTarget(c, State::Henrun, "HenrunView") ? c.GetGameView(State::Henrun) : nullptr;
  if (!view || view->IsFailed()) return;
  view->SaveData();
  if (c.state == State::Henrun) view->EnterState(GameBaseView::State::EndGame);
}

// The leagues panel's gift box, in any state.
void GiftBox(MainController& c) {
  if (LeaguesView* leagues = c.leaguesView.Get()) leagues->OnGiftBox();
}

// clang-format off
const Forwarder kForwarders[] = {
  // Paperraid: the in-game view and the toy shop are sub-views of its view.
  {"PaperraidOnRepair",                         State::Paperraid,    "PaperraidInGameView",  "OnRepair"},
  {"PaperraidCloseShop",                        State::Paperraid,    "PaperraidToyShopView", "Close"},
  {"QuicksumOnAnswerLeft",                      State::Quicksum,     "QuicksumView",         "OnAnswerLeft"},
  {"QuicksumOnAnswerRight",                     State::Quicksum,     "QuicksumView",         "OnAnswerRight"},
  {"Droidcolony_OnLocateNextDroid",             State::Droidcolony,  "DroidcolonyView",      "OnLocateNextDroid"},
  {"Droidcolony_OnRechargeStart",               State::Droidcolony,  "DroidcolonyView",      "OnRechargeStart"},
  {"Droidcolony_OnRechargeEnd",                 State::Droidcolony,  "DroidcolonyView",      "OnRechargeEnd"},
  {"Droidcolony_OnBuildDroid",                  State::Droidcolony,  "DroidcolonyView",      "OnBuildDroid"},
  {"Droidcolony_OnBuyUpgradeWithData",          State::Droidcolony,  "DroidcolonyView",      "OnBuyUpgradeWithData"},
  {"Droidcolony_OnNotifyMe",                    State::Droidcolony,  "DroidcolonyView",      "OnNotifyMe"},
  // Frame-time scale back to 1, the colony saved, then the menu.
  {"Droidcolony_OnQuit",                        State::Droidcolony,  "DroidcolonyView",      nullptr, Arg::None, ColonyQuit},
  {"Droidcolony_OnBuildDroid_Close",            State::Droidcolony,  "DroidcolonyView",      "OnBuildDroidClose"},
  {"Droidcolony_OnBuildDroid_NextSkin",         State::Droidcolony,  "DroidcolonyView",      "OnBuildDroidNextSkin"},
  {"Droidcolony_OnBuildDroid_PreviousSkin",     State::Droidcolony,  "DroidcolonyView",      "OnBuildDroidPreviousSkin"},
  {"Droidcolony_OnBuildDroid_UnlockSkin",       State::Droidcolony,  "DroidcolonyView",      "OnBuildDroidUnlockSkin"},
  {"Droidcolony_OnBuildDroid_Buy",              State::Droidcolony,  "DroidcolonyView",      "OnBuildDroidBuy"},
  {"Droidcolony_OnBuildDroid_SetColorSelectID", State::Droidcolony,  "DroidcolonyView",      "OnBuildDroidSetColorSelectID", Arg::Int},
  {"Droidcolony_OnBuildDroid_SetCurrentColor",  State::Droidcolony,  "DroidcolonyView",      "OnBuildDroidSetCurrentColor", Arg::Int},
  {"Droidcolony_OnRecolour",                    State::Droidcolony,  "DroidcolonyView",      "OnRecolour"},
  {"Droidcolony_OnRecolourApply",               State::Droidcolony,  "DroidcolonyView",      "OnRecolour_Apply"},
  {"Quicksum_Shop_Close",                       State::Quicksum,     "QuicksumView",         "OnShop_Close"},
  {"Quicksum_Shop_NextRunner",                  State::Quicksum,     "QuicksumView",         "OnShop_NextRunner"},
  {"Quicksum_Shop_PreviousRunner",              State::Quicksum,     "QuicksumView",         "OnShop_PreviousRunner"},
  {"Quicksum_Shop_BuySelect",                   State::Quicksum,     "QuicksumView",         "OnShop_BuySelect"},
  {"Quicksum_OnShop_UpgradeStartingSpeed",      State::Quicksum,     "QuicksumView",         "OnShop_UpgradeStartingSpeed"},
  {"Tilehop_Shop_BuySelect",                    State::Tilehop,      "TilehopView",          "OnShop_BuySelect", Arg::Int},
  {"Tilehop_Shop_Close",                        State::Tilehop,      "TilehopView",          "OnShop_Close"},
  {"Cauldronpair_Shop_Buy",                     State::Cauldronpair, "CauldronpairView",     "OnShop_OnBuy"},
  {"Cauldronpair_Shop_Close",                   State::Cauldronpair, "CauldronpairView",     "OnShop_Close"},
  {"Bubbleburst_Shop_BuySelect",                State::Bubbleburst,  "BubbleburstView",      "OnShop_BuySelect", Arg::Int},
  {"Bubbleburst_Shop_Close",                    State::Bubbleburst,  "BubbleburstView",      "OnShop_Close"},
  {"Duoblaster_Shop_BuySelect",                 State::Duoblaster,   "DuoblasterView",       "OnShop_Buy", Arg::Int},
  {"Duoblaster_Shop_Close",                     State::Duoblaster,   "DuoblasterView",       "OnShop_Close"},
  {"Gemfall_ShowPlayerJewels",                  State::Gemfall,      "GemfallView",          "ShowPlayerJewels", Arg::Int},
  {"Webcrawl_Shop_Close",                       State::Webcrawl,     "WebcrawlView",         "OnShop_Close"},
  {"Webcrawl_Shop_NextSpider",                  State::Webcrawl,     "WebcrawlView",         "OnShop_NextSpider", Arg::Bool},
  {"Webcrawl_Shop_PreviousSpider",              State::Webcrawl,     "WebcrawlView",         "OnShop_PreviousSpider", Arg::Bool},
  {"Webcrawl_Shop_BuySelect",                   State::Webcrawl,     "WebcrawlView",         "OnShop_BuySelect", Arg::Bool},
  {"Hopchords_Shop_Close",                      State::Hopchords,    "HopchordsView",        "OnShop_Close"},
  {"Spearkeep_Player1Attack",                   State::Spearkeep,    "SpearkeepView",        "Player1Attack"},
  {"Spearkeep_Player2Attack",                   State::Spearkeep,    "SpearkeepView",        "Player2Attack"},
  {"Spearkeep_Player1StartDefend",              State::Spearkeep,    "SpearkeepView",        "Player1StartDefend"},
  {"Spearkeep_Player1StopDefend",               State::Spearkeep,    "SpearkeepView",        "Player1StopDefend"},
  {"Spearkeep_Player2StartDefend",              State::Spearkeep,    "SpearkeepView",        "Player2StartDefend"},
  {"Spearkeep_Player2StopDefend",               State::Spearkeep,    "SpearkeepView",        "Player2StopDefend"},
  {"Tombpath_OnQuit",                           State::Tombpath,     "TombpathView",         nullptr, Arg::None, MazeQuit},
  {"HR_Shop_Quit",                              State::Henrun,       "HenrunView",           nullptr, Arg::None, ChickenShopQuit},
  {"HR_Shop_NextChicken",                       State::Henrun,       "HenrunView",           "Shop_NextChicken"},
  {"HR_Shop_PrieviousChicken",                  State::Henrun,       "HenrunView",           "Shop_PrieviousChicken"},
  {"HR_Shop_ClaimChicken",                      State::Henrun,       "HenrunView",           "Shop_ClaimChicken"},
  {"HR_Shop_SelectChicken",                     State::Henrun,       "HenrunView",           "Shop_SelectChicken"},
  {"HR_Shop_BuyChicken",                        State::Henrun,       "HenrunView",           "Shop_BuyChicken"},
  {"LeaguesView_OnGiftBox",                     State::MainMenu,     nullptr,                nullptr, Arg::None, GiftBox},
};
// clang-format on

UiArg PassedOn(Arg kind, const UiArg& pressed) {
  switch (kind) {
    case Arg::Int: return UiArg::Int(pressed.AsInt());
    case Arg::Bool: return UiArg::Bool(pressed.AsBool());
    case Arg::None: break;
  }
  return {};
}

void Forward(MainController& c, const Forwarder& f, const UiArg& pressed) {
  if (f.steps) {
    f.steps(c);
    return;
  }
  if (c.state != f.game) return;
  if (Component* target = FindTarget(c, f.game, f.component))
    UiMethods::Call(target->gameObject(), f.component, f.method, PassedOn(f.arg, pressed));
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const Forwarder& f : kForwarders)
    UiMethods::Register("MainController", f.name,
                        [&f](Component& c, const UiArg& a) { Forward(static_cast<MainController&>(c), f, a); });
  return true;
}();

}  // namespace

}  // namespace tf
