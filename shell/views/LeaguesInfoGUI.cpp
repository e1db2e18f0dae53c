/*
 * Shows a game's league rewards and pays them out. ShowView stores the game and draws the rows
 * from the counts that LeaguesView keeps in PlayerPrefs; ClaimReward pays the next reward, raises
 * the taken count and redraws. The rows hold no state of their own, so the stored counts decide
 * what is shown and what can be claimed.
 */
#include "shell/views/LeaguesInfoGUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LeaguesView.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

namespace {

// Runs during static initialisation to make the two methods callable by name. The casts rely on
// the component passed in being a LeaguesInfoGUI.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  UiMethods::Register("LeaguesInfoGUI", "ClaimReward",
                      [](Component& c, const UiArg&) { static_cast<LeaguesInfoGUI&>(c).ClaimReward(); });
  UiMethods::Register("LeaguesInfoGUI", "HideView",
                      [](Component& c, const UiArg&) { static_cast<LeaguesInfoGUI&>(c).HideView(); });
  return true;
}();

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void LeaguesInfoGUI::LeagueUI::Fields(FieldTable<LeagueUI>& t) {
  t.Add("claimButton", &LeagueUI::claimButton);
  t.Add("coinAmount", &LeagueUI::coinAmount);
  t.Add("coinIcon", &LeagueUI::coinIcon);
  t.Add("checkMark", &LeagueUI::checkMark);
}

void LeaguesInfoGUI::Fields(FieldTable<LeaguesInfoGUI>& t) {
  t.Add("go", &LeaguesInfoGUI::go);
  t.Add("leagueUIs", &LeaguesInfoGUI::leagueUIs);
  t.Add("title", &LeaguesInfoGUI::title);
}

TF_REGISTER_COMPONENT(LeaguesInfoGUI);

int LeaguesInfoGUI::RewardCoins(int league) {
  // The fraction is dropped after the adjustment: 2750.6 pays 2750.
  return static_cast<int>(std::trunc(MainController::GetAdjustedCoins(static_cast<float>(LeaguesView::CoinsForLeague(league)))));
}

MainController* LeaguesInfoGUI::Controller() const {
  if (GameBaseView* game = gameView.Get())
    if (MainController* c = game->controller()) return c;
  GameObject* tagged = gameObject().world().FindWithTag("MainController");
  return tagged ? tagged->GetComponent<MainController>() : nullptr;
}

bool LeaguesInfoGUI::IsActive() const {
  GameObject* popup = go.Get();
  return popup && popup->activeSelf();
}

void LeaguesInfoGUI::ShowView(GameBaseView* game) {
  if (!game) {
    LogError("LeaguesInfoGUI::ShowView without a game view");
    return;
  }
  // DrawRows reads the game from gameView, so it must be set first.
  gameView = game;
  Show(go, true);
  DrawRows();
  if (Text* t = title.Get()) t->SetText(SharedFunctions::AddSpacesToSentence(game->GameName, true) + " Leagues");
}

void LeaguesInfoGUI::HideView() { Show(go, false); }

void LeaguesInfoGUI::DrawRows() {
  GameBaseView* game = gameView.Get();
  if (!game) return;
  const int taken = LeaguesView::GetRewardTaken(game->ShortGameName);
  const int earned = LeaguesView::GetRewardEarned(game->ShortGameName);
  // Row i stands for league i + 1. With 1 taken and 3 earned, row 0 has the check mark, rows 1 and
  // 2 have claim buttons, and later rows show only their coins. An earned count of -1 or 0 gives
  // no claim button.
  for (int i = 0; i < static_cast<int>(leagueUIs.size()); ++i) {
    const LeagueUI& row = leagueUIs[i];
    Show(row.checkMark, i < taken);
    Show(row.claimButton, i >= taken && i < earned);
    Show(row.coinAmount, i >= taken);
    Show(row.coinIcon, i >= taken);
    if (GameObject* amount = row.coinAmount.Get())
      if (Text* text = amount->GetComponent<Text>()) text->SetText(std::to_string(RewardCoins(i + 1)));
  }
}

void LeaguesInfoGUI::ClaimReward() {
  GameBaseView* game = gameView.Get();
  if (!IsActive() || !game) return;
  const std::string& code = game->ShortGameName;
  // No row is passed in, so whichever claim button is pressed, the lowest unclaimed league is
  // paid. With 1 taken and 3 earned this is league 2, and the next claim pays league 3.
  const int taken = LeaguesView::GetRewardTaken(code);
  if (taken >= LeaguesView::GetRewardEarned(code)) return;
  MainController* controller = Controller();
  // This is checked before anything changes, so without a controller the reward stays claimable.
  if (!controller) {
    LogError("LeaguesInfoGUI: no controller to pay the league reward to");
    return;
  }
  if (LeaguesView* panel = controller->leaguesView.Get())
    if (AudioSource* sound = panel->gainLeagueAudioSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
  controller->GiveCoins(RewardCoins(taken + 1));
  controller->SaveData();
  LeaguesView::SetRewardTaken(code, taken + 1);
  // SetRewardTaken only sets the value in PlayerPrefs; this call flushes it.
  PlayerPrefs::Save();
  DrawRows();
}

}  // namespace tf
