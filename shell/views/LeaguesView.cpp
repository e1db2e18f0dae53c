/*
 * Replays a level change step by step on the leagues panel and records the rewards reached on the
 * way. Show sets the start and target levels, and internalUpdate moves levelToDisplay one level at
 * a time while the panel animator is in "Idle", with sounds, effects and a redraw for each step.
 * The earned and taken counts live in PlayerPrefs under the game's short name and are shared with
 * the reward popup, which does the paying. internalInit must run before Show, since it collects
 * the rank objects that DrawLevel switches.
 */
#include "shell/views/LeaguesView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/SharedGUI.h"

#include <algorithm>
#include <fmt/format.h>

namespace tf {

namespace {

std::string TakenKey(const std::string& code) { return code + "_Leagues_RewardTaken"; }
std::string EarnedKey(const std::string& code) { return code + "_Leagues_RewardEarned"; }

// Integer division in C++ rounds towards zero, while levels below 0 must round down: -3 by 5 gives
// -1 here instead of 0.
int FloorDiv(int a, int b) {
  int q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

void LeaguesView::Fields(FieldTable<LeaguesView>& t) {
  t.Base<BaseView>();
  t.Add("leaguesGUI", &LeaguesView::leaguesGUI);
  t.Add("ranksRoot", &LeaguesView::ranksRoot);
  t.Add("leagueName", &LeaguesView::leagueName);
  t.Add("leagueImage", &LeaguesView::leagueImage);
  t.Add("gainLeagueFX", &LeaguesView::gainLeagueFX);
  t.Add("giftBox", &LeaguesView::giftBox);
  t.Add("giftBoxFX", &LeaguesView::giftBoxFX);
  t.Add("leaguesSprites", &LeaguesView::leaguesSprites);
  t.Add("leaguesTextures", &LeaguesView::leaguesTextures);
  t.Add("leaguesNames", &LeaguesView::leaguesNames);
  t.Add("gainLeagueAudioSource", &LeaguesView::gainLeagueAudioSource);
  t.Add("lossLeagueAudioSource", &LeaguesView::lossLeagueAudioSource);
  t.Add("gainRankSoundSource", &LeaguesView::gainRankSoundSource);
  t.Add("lossRankSoundSource", &LeaguesView::lossRankSoundSource);
  t.Add("infoGUI", &LeaguesView::infoGUI);
}

TF_REGISTER_COMPONENT(LeaguesView);

// --- stored counts

int LeaguesView::GetRewardEarned(const std::string& code) {
  // -1 means that nothing has been stored yet; out-of-range stored values are pulled into range.
  return std::clamp(PlayerPrefs::GetInt(EarnedKey(code), -1), -1, kMaxLeagueReward);
}

void LeaguesView::SetRewardEarned(const std::string& code, int value) {
  PlayerPrefs::SetInt(EarnedKey(code), std::clamp(value, -1, kMaxLeagueReward));
}

int LeaguesView::GetRewardTaken(const std::string& code) {
  // Taken can't exceed earned, and an earned count of -1 is treated as 0 here.
  return std::clamp(PlayerPrefs::GetInt(TakenKey(code), 0), 0, std::max(GetRewardEarned(code), 0));
}

void LeaguesView::SetRewardTaken(const std::string& code, int value) {
  // The limit is the earned count at this moment, so earned has to be raised first: with 2 earned,
  // a value of 3 is stored as 2.
  PlayerPrefs::SetInt(TakenKey(code), std::clamp(value, 0, std::max(GetRewardEarned(code), 0)));
}

// An absent key counts as enabled. The key contains no game code, so one showing settles it for
// every game.
bool LeaguesView::IsInfoTutorialEnabled() { return PlayerPrefs::GetInt(kTutorialKey, 1) == 1; }

void LeaguesView::DisableInfoTutorial() { PlayerPrefs::SetInt(kTutorialKey, 0); }

int LeaguesView::CoinsForLeague(int league) {
  switch (league) {
    case 0: return 0;
    case 1: return 1000;
    case 2: return 2500;
    case 3: return 5000;
    case 4: return 10000;
    // League 5 and those above it share the top amount.
    default: return 25000;
  }
}

// --- league and rank of a level

int LeaguesView::GetLeague(int level) const {
  // The last named league takes in all higher levels, and levels below 0 fall into league 0.
  // Without names last is -1; raising it to 0 keeps the clamp bounds in order.
  const int last = static_cast<int>(leaguesNames.size()) - 1;
  return std::clamp(FloorDiv(level, kLevelsPerLeague), 0, std::max(last, 0));
}

int LeaguesView::GetRanks(int level) const {
  // With N levels per league and enough leagues, level 2N + 3 lies in league 2 and has 3 ranks.
  // The cap matters in the last league, where levels can go on rising. A negative level gives a
  // negative count, which lights no rank.
  return std::min(level - kLevelsPerLeague * GetLeague(level), kRankSlots);
}

// --- panel

void LeaguesView::internalInit() {
  // Clearing first keeps a repeated init from appending a second set.
  ranks.clear();
  GameObject* root = ranksRoot.Get();
  for (int k = 1; k <= kRankSlots; ++k) {
    const std::string slotName = fmt::format("Rank{}Empty", k);
    Transform* slot = root ? root->transform().Find(slotName) : nullptr;
    if (!slot || slot->childCount() == 0) {
      LogError("LeaguesView: no rank slot " + slotName + " with a child under ranksRoot");
      // The empty entry keeps index k - 1 matched to slot k; DrawLevel skips it.
      ranks.emplace_back(nullptr);
      continue;
    }
    ranks.emplace_back(&slot->GetChild(0)->gameObject());
  }
  if (GameObject* tagged = gameObject().world().FindWithTag("MainController"))
    if (auto* c = tagged->GetComponent<MainController>()) mainController = c;
  showInfoTutorial = IsInfoTutorialEnabled();
  // A popup set in the scene data wins, then the shared overlay's, then one found in the world.
  // The controller is looked up before this because the second choice goes through it.
  if (!infoGUI) {
    MainController* c = mainController.Get();
    SharedGUI* gui = c ? c->sharedGUI.Get() : nullptr;
    infoGUI = gui && gui->leaguesInfo ? gui->leaguesInfo.Get() : gameObject().world().FindObjectOfType<LeaguesInfoGUI>(true);
  }
}

LeaguesInfoGUI* LeaguesView::InfoGUI() const { return infoGUI.Get(); }

Animator* LeaguesView::PanelAnimator() const {
  GameObject* panel = leaguesGUI.Get();
  return panel ? panel->GetComponent<Animator>() : nullptr;
}

bool LeaguesView::IsActive() const {
  GameObject* panel = leaguesGUI.Get();
  return panel && panel->activeSelf();
}

// The coin counter waits for this before its intro, so a hidden panel must count as complete or
// the coins would never be counted.
bool LeaguesView::IsComplete() const { return !IsActive() || levelToDisplay == targetLevel; }

void LeaguesView::Hide() {
  if (GameObject* panel = leaguesGUI.Get()) panel->SetActive(false);
}

void LeaguesView::Show(GameBaseView* game, int levelBefore, int levelAfter) {
  if (!game) {
    LogError("LeaguesView::Show without a game view");
    return;
  }
  gameView = game;
  if (GameObject* panel = leaguesGUI.Get()) panel->SetActive(true);
  // The box is set here without its effect, so the effect in internalUpdate is kept for rewards
  // that appear while the panel is up.
  if (GameObject* box = giftBox.Get())
    box->SetActive(GetRewardTaken(game->ShortGameName) < GetRewardEarned(game->ShortGameName));
  levelToDisplay = levelBefore;
  targetLevel = levelAfter;
  // The starting level stays visible for one full step before the first change.
  timeToNextLevel = kStepSeconds;
  DrawLevel(levelToDisplay);
}

void LeaguesView::internalUpdate() {
  GameBaseView* game = gameView.Get();
  Animator* animator = PanelAnimator();
  if (!game || !animator) return;
  const std::string& code = game->ShortGameName;

  if (animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) {
    if (showInfoTutorial) {
      if (LeaguesInfoGUI* popup = InfoGUI()) popup->ShowView(game);
      // The flag is cleared even when there is no popup, so this is tried once only.
      showInfoTutorial = false;
      DisableInfoTutorial();
    }
    timeToNextLevel -= Time::deltaTime();
    // One level is shown per kStepSeconds of Idle time: going from 3 to 5 draws 4, then 5, after
    // which neither branch applies and IsComplete turns true.
    if (timeToNextLevel <= 0 && levelToDisplay < targetLevel) {
      const int before = levelToDisplay++;
      DrawLevel(levelToDisplay);
      timeToNextLevel = kStepSeconds;
      if (GetLeague(levelToDisplay) != GetLeague(before)) {
        PlaySound(gainLeagueAudioSource);
        PlayEffect(gainLeagueFX);
      } else if (levelToDisplay < GameBaseView::kMaxLevel) {
        PlaySound(gainRankSoundSource);
      }
      // The plain quotient is used instead of GetLeague, which stops at the last named league, so
      // levels beyond that can still earn a reward; SetRewardEarned applies the upper limit. The
      // count is only ever raised, so dropping a league and regaining it earns nothing new.
      const int reached = FloorDiv(levelToDisplay, kLevelsPerLeague);
      if (GetRewardEarned(code) < reached) SetRewardEarned(code, reached);
    }
    // This cannot follow a step up in the same frame, because such a step never passes the target.
    if (timeToNextLevel <= 0 && targetLevel < levelToDisplay) {
      const int before = levelToDisplay--;
      DrawLevel(levelToDisplay);
      timeToNextLevel = kStepSeconds;
      if (GetLeague(levelToDisplay) == GetLeague(before)) {
        PlaySound(lossRankSoundSource);
      } else {
        PlaySound(lossLeagueAudioSource);
        PlayEffect(gainLeagueFX);
      }
    }
  }

  // This runs in every animator state and after the stepping, so a reward earned in this frame
  // brings up the box at once, and a claim in the popup removes it when nothing is left.
  if (GameObject* box = giftBox.Get()) {
    const bool waiting = GetRewardTaken(code) < GetRewardEarned(code);
    if (!box->activeSelf() && waiting) {
      box->SetActive(true);
      PlayEffect(giftBoxFX);
    } else if (box->activeSelf() && !waiting) {
      box->SetActive(false);
    }
  }

  // The panel is deactivated only once its animator has reached "Hidden", so the closing animation
  // can finish.
  if (animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden")) Hide();
}

void LeaguesView::OnGiftBox() {
  GameBaseView* game = gameView.Get();
  LeaguesInfoGUI* popup = InfoGUI();
  if (!game || !popup) return;
  popup->ShowView(game);
  PlayGUIClickSound();
}

void LeaguesView::DrawLevel(int level) {
  const int league = GetLeague(level);
  // A league without a name or sprite keeps what was drawn before.
  if (Text* name = leagueName.Get(); name && league < static_cast<int>(leaguesNames.size()))
    name->SetText(leaguesNames[league]);
  if (Image* image = leagueImage.Get(); image && league < static_cast<int>(leaguesSprites.size()))
    image->sprite = leaguesSprites[league];
  // A count of 3 lights entries 0 to 2 and turns the others off, so the same code serves steps up
  // and down.
  const int shown = GetRanks(level);
  for (int i = 0; i < static_cast<int>(ranks.size()); ++i)
    if (GameObject* rank = ranks[i].Get()) rank->SetActive(i < shown);
}

void LeaguesView::PlaySound(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get(); s && s->isActiveAndEnabled()) s->Play();
}

void LeaguesView::PlayEffect(const Ref<Animator>& effect) {
  // Starting at time 0 lets the effect play from its beginning for each new gain or loss.
  if (Animator* a = effect.Get(); a && a->isActiveAndEnabled()) a->Play(kEffectState, 0, 0);
}

}  // namespace tf
