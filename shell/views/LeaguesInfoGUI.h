// The league reward popup: one row per league reward of the panel's game (a check mark once
// claimed, a claim button while earned and unclaimed, the coin amount until claimed) and a
// title. One of the shared overlays (SharedGUI's leaguesInfo); the leagues panel opens it by
// itself once and from its gift box; its claim button claims one league at a time.
// Rules beyond the plain algorithm:
// - A claim pays CoinsForLeague(taken + 1) x reward factor (truncated), stores the purse and
//   the new count together and flushes the store, so a crash cannot pay a reward twice or
//   lose one.
// - A row's coinAmount shows, when it holds a Text, the coins its claim pays now.
// - Buttons reach it by name: "LeaguesInfoGUI" "ClaimReward" and "HideView" (UiMethods).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <vector>

namespace tf {

class GameBaseView;
class GameObject;
class LeaguesView;
class MainController;
class Text;

class LeaguesInfoGUI : public Component {
  TF_COMPONENT(LeaguesInfoGUI)

 public:
  struct LeagueUI {
    Ref<GameObject> claimButton;
    Ref<GameObject> coinAmount;
    Ref<GameObject> coinIcon;
    Ref<GameObject> checkMark;

    static void Fields(FieldTable<LeagueUI>& t);
  };

  // --- scene data
  Ref<GameObject> go;              // the popup; shown means active
  std::vector<LeagueUI> leagueUIs;  // row i: the reward of league i + 1
  Ref<Text> title;
  // --- run time
  Ref<GameBaseView> gameView;

  void ShowView(GameBaseView* game);
  void HideView();
  bool IsActive() const;
  void ClaimReward();

  // The coins a claim of that league pays now (reward factor applied, truncated).
  static int RewardCoins(int league);

  bool TakesFramePasses() const override { return false; }

  static void Fields(FieldTable<LeaguesInfoGUI>& t);

 private:
  void DrawRows();
  MainController* Controller() const;
};

}  // namespace tf
