/*
 * Fills in the end screen from one finished level, pays its gold bonus and drives the leagues
 * panel beside it. ShowView settles the result flags first, because the payment, ShowResult and
 * the later outro read them, then opens the panel and stores the purse. Update follows the
 * animator: the state playing in layer 0 decides whether the gift is visible, whether its loop
 * sounds and whether a tap picks it up. The replay, menu and hide overrides add the leagues
 * panel's part to what EndGameGUI does.
 */
#include "shell/views/OnePlayerEndGameGUI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OverlayParts.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>

namespace tf {

void OnePlayerEndGameGUI::Fields(FieldTable<OnePlayerEndGameGUI>& t) {
  t.Base<EndGameGUI>();
  t.Add("distanceRecord", &OnePlayerEndGameGUI::distanceRecord);
  t.Add("distanceNotRecord", &OnePlayerEndGameGUI::distanceNotRecord);
  t.Add("percentDigits", &OnePlayerEndGameGUI::percentDigits);
  t.Add("levelsDigits", &OnePlayerEndGameGUI::levelsDigits);
  t.Add("coinBonusDigits9", &OnePlayerEndGameGUI::coinBonusDigits9);
  t.Add("coinBonusDigits99", &OnePlayerEndGameGUI::coinBonusDigits99);
  t.Add("levels", &OnePlayerEndGameGUI::levels);
  t.Add("gift", &OnePlayerEndGameGUI::gift);
  t.Add("giftIdleAudioSource", &OnePlayerEndGameGUI::giftIdleAudioSource);
  t.Add("loserRollInAudioSource", &OnePlayerEndGameGUI::loserRollInAudioSource);
  t.Add("takeGiftAudioSource", &OnePlayerEndGameGUI::takeGiftAudioSource);
  t.Add("winnerRollInAudioSource", &OnePlayerEndGameGUI::winnerRollInAudioSource);
  t.Add("winnerFX", &OnePlayerEndGameGUI::winnerFX);
}

TF_REGISTER_COMPONENT(OnePlayerEndGameGUI);

int OnePlayerEndGameGUI::BonusCoins(int goldBonus) {
  return RoundToInt(MainController::GetAdjustedCoins(static_cast<float>(goldBonus) * 100.0f));
}

int OnePlayerEndGameGUI::BonusShown(int goldBonus) {
  return RoundToInt(MainController::GetAdjustedCoins(static_cast<float>(goldBonus)));
}

int OnePlayerEndGameGUI::PercentShown(float completion) {
  // A non-finite completion counts as 0, since a NaN could pass through the clamp and converting
  // it to int is undefined.
  const float capped = std::clamp(std::isfinite(completion) ? completion : 0.0f, 0.0f, 1.0f);
  return static_cast<int>(std::floor(capped * 100.0f + 1e-4f));
}

void OnePlayerEndGameGUI::ShowView(GameBaseView& game, std::optional<int> shopItems, int levelBefore,
                                   int levelAfter, float completion, int goldBonus, bool leaguesEnabled,
                                   std::shared_ptr<Material> shopIcon) {
  ShowCommon(game, shopItems, std::move(shopIcon));
  isLeaguesEnabled = leaguesEnabled;
  isLevelComplete = completion >= 1.0f;
  MainController* c = Controller();
  if (isLevelComplete && !comingBackFromShop && c) c->GiveCoins(BonusCoins(goldBonus));
  if (Animator* animator = endGameAnimator.Get()) animator->SetBool(kWinnerBool, isLevelComplete);
  // On the way back from the shop the digits, record objects and root scale keep what the first
  // showing set, and the roll-in sound is not repeated.
  if (!comingBackFromShop) ShowResult(levelBefore, completion, BonusShown(goldBonus));

  LeaguesView* leagues = c ? c->leaguesView.Get() : nullptr;
  if (isLeaguesEnabled && leagues) {
    leagues->Show(&game, levelBefore, levelAfter);
    // Skips the panel's entrance on the way back from the shop. The child animators go to their
    // hidden state first and the panel's own goes to idle last, so idle wins even if the child
    // search also returns the panel's own animator.
    if (comingBackFromShop) {
      if (GameObject* panel = leagues->leaguesGUI.Get())
        for (Animator* a : panel->GetComponentsInChildren<Animator>(true)) a->Play(kLeaguesHiddenState);
      if (Animator* own = leagues->PanelAnimator()) own->Play(kLeaguesIdleState);
    }
  }
  SavePurse();
}

void OnePlayerEndGameGUI::ShowResult(int levelBefore, float completion, int bonusShown) {
  overlay::PlayIfPresent(isLevelComplete ? winnerRollInAudioSource.Get() : loserRollInAudioSource.Get());
  for (const Ref<GameObject>& o : distanceRecord)
    if (o.Get()) o->SetActive(isLevelComplete);
  for (const Ref<GameObject>& o : distanceNotRecord)
    if (o.Get()) o->SetActive(!isLevelComplete);
  // Two digits hold at most 99, so level 100 is drawn as 99. With any other number of renderers
  // the level digits are left alone.
  if (levelsDigits.size() == 2) SharedFunctions::SplitDigit(std::min(99, levelBefore), levelsDigits, true, true);
  SharedFunctions::SplitDigit(PercentShown(completion), percentDigits, true, true);
  // The one-digit and two-digit renderers are alternatives, so each branch hides the other set: 7
  // uses coinBonusDigits9, 12 uses coinBonusDigits99, and 140 is capped to 99.
  if (bonusShown < 10) {
    SharedFunctions::SplitDigit(bonusShown, coinBonusDigits9, true, true);
    for (const Ref<Renderer>& d : coinBonusDigits99)
      if (d.Get()) d->gameObject().SetActive(false);
  } else {
    SharedFunctions::SplitDigit(std::min(bonusShown, 99), coinBonusDigits99, true, true);
    if (!coinBonusDigits9.empty() && coinBonusDigits9.front().Get())
      coinBonusDigits9.front()->gameObject().SetActive(false);
  }
  for (const Ref<GameObject>& o : levels)
    if (o.Get()) SharedFunctions::SetRenderingEnabled(*o, !isLeaguesEnabled);

  if (GameObject* root = endGame.Get()) {
    const bool landscape = overlay::IsLandscape();
    const float s = landscape ? kLandscapeScale : kPortraitScale;
    root->transform().SetLocalScale(Vector3(s, s, s));
    root->transform().SetLocalPosition(landscape ? Vector3(0, 0, kLandscapeDepth) : Vector3(0, 0, 0));
  }
}

void OnePlayerEndGameGUI::PlayLeaguesOutro() {
  if (!isLeaguesEnabled) return;
  MainController* c = Controller();
  LeaguesView* leagues = c ? c->leaguesView.Get() : nullptr;
  // The outro name goes to Play as a state name here, so the panel needs a state called that.
  if (Animator* own = leagues ? leagues->PanelAnimator() : nullptr) own->Play(kOutroTrigger);
}

void OnePlayerEndGameGUI::OnReplayClick() {
  PlayLeaguesOutro();
  EndGameGUI::OnReplayClick();
}

void OnePlayerEndGameGUI::OnMenuClick() {
  PlayLeaguesOutro();
  EndGameGUI::OnMenuClick();
}

void OnePlayerEndGameGUI::HideView() {
  EndGameGUI::HideView();
  MainController* c = Controller();
  // Done whether or not leagues were enabled for this showing, so a panel left up from before goes
  // away as well.
  if (LeaguesView* leagues = c ? c->leaguesView.Get() : nullptr) leagues->Hide();
}

void OnePlayerEndGameGUI::Update() {
  EndGameGUI::Update();
  // While the reward popup is up, a tap meant for it must not also pick up the gift behind it.
  if (IsRewardPopupShown()) return;
  Animator* animator = endGameAnimator.Get();
  if (!animator) return;
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  const bool idleGift = info.IsName(kIdleGiftState);
  if (GameObject* g = gift.Get())
    g->SetActive(idleGift || info.IsName(kPickupGiftState) || info.IsName(kIntroWinnerState));
  if (AudioSource* loop = giftIdleAudioSource.Get()) {
    // Started only when silent, because calling Play each frame would restart the loop from its
    // beginning.
    if (idleGift && !loop->isPlaying()) {
      loop->SetLoop(true);
      overlay::PlayIfPresent(loop);
    } else if (!idleGift && loop->isPlaying()) {
      loop->Stop();
    }
  }
  // A tap anywhere counts, as the position is not checked. Leaving IdleGift is what stops further
  // taps from replaying the pickup sound and particles.
  if (idleGift && Input::GetMouseButtonDown(0)) {
    animator->Play(kPickupGiftState);
    overlay::PlayIfPresent(takeGiftAudioSource.Get());
    if (ParticleSystem* fx = winnerFX.Get()) fx->Play();
  }
}

}  // namespace tf
