/*
 * Shows the result of a match and keeps its displays moving: ShowView builds the prize for the
 * star count and sets stars, sounds and timer digits, then Update reveals the prize and counts the
 * purse up as the end animator passes through its states. The float coinsToDisplay links the two,
 * since ShowView starts it at the purse before the match and Update moves it to the controller's
 * purse. StopItem removes the prize, so showing, hiding and going to the shop can follow one
 * another without leaving a second one behind.
 */
#include "games/cauldronpair/CauldronpairEndGameView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/cauldronpair/CP_Rules.h"
#include "games/cauldronpair/CauldronpairView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(CauldronpairEndGameView);

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// One rounding for the comparison with the purse, the gold test and the digits, so they cannot
// disagree on a fraction of a coin.
std::int32_t Rounded(float coins) { return cauldron::RoundHalfEven(coins); }

}  // namespace

// Counts outside the range fall to the nearest prize: -1 gives level0Item and 7 gives level5Item.
// The reference points at a member, so it lives as long as the view.
const CauldronpairEndGameView::Item& CauldronpairEndGameView::ItemFor(int starCount) const {
  const Item* items[] = {&level0Item, &level1Item, &level2Item, &level3Item, &level4Item, &level5Item};
  return *items[std::clamp(starCount, 0, 5)];
}

void CauldronpairEndGameView::StopItem() {
  if (GameObject* prize = item.Get()) gameObject().world().Destroy(prize);
  item = nullptr;
  SetShown(itemsLight, false);
  if (AudioSource* sound = endGameItemSoundSource.Get()) sound->Stop();
}

void CauldronpairEndGameView::ShowView(std::int32_t purseBefore, int starCount) {
  GameEndGameBaseView::ShowView();
  GameBaseView* game = gameBaseView.Get();
  const bool fromShop = game && game->GetPreviousState() == GameBaseView::State::Shop;

  StopItem();
  const Item& record = ItemFor(starCount);
  if (const GameObject* model = record.model.Get(); model && itemNode) {
    item = SharedFunctions::AttachTemplate(*itemNode, *model);
    if (starCount == 1)
      for (const char* part : kOneStarHidden)
        if (Transform* t = item->transform().Find(part)) t->gameObject().SetActive(false);
  }
  // The clip is set in both cases but played below only on a return from the shop; after a match
  // it waits for the roll-in in Update.
  if (AudioSource* sound = endGameItemSoundSource.Get()) sound->SetClip(record.sound);
  SetShown(circleRoot, true);

  if (fromShop) {
    SetShown(itemsLight, true);
    if (AudioSource* sound = endGameItemSoundSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
    SetShown(shopRoot, true);
  } else {
    // The count-up runs from coinsBefore; starting coinsToDisplay at the same value makes it
    // differ from the purse whenever the match paid something.
    coinsBefore = purseBefore;
    coinsToDisplay = static_cast<float>(purseBefore);
    for (size_t i = 0; i < stars.size(); ++i)
      if (Renderer* star = stars[i].Get())
        if (std::shared_ptr<Material> material = star->material())
          material->SetMainTexture(static_cast<int>(i) < starCount ? starEnabled : starDisabled);
    for (const Ref<ParticleSystem>& p : particles)
      if (ParticleSystem* system = p.Get()) system->Play();
    if (GameObject* prize = item.Get()) prize->SetActive(false);  // until the roll-in
    if (AudioSource* sound = endGameSoundSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
  }
  const float time = CauldronpairView::GetInitialMatchTime();
  SharedFunctions::SplitDigit(Rounded(time), endGameTimerDigits, true, true);
  // Decides the shop entry last for both branches: it shows at 89 s and is hidden once the time
  // reaches the cap.
  SetShown(shopRoot, time < cauldron::kMaxMatchTime);
}

void CauldronpairEndGameView::Update() {
  GameBaseView* game = gameBaseView.Get();
  MainController* c = Controller();
  if (!game || !c) return;
  if (Camera* camera = game->mainCamera.Get()) GameEndGameBaseView::Update(camera->ScreenPointToRay(Input::mousePosition()));

  Animator* animator = endGameAnimator.Get();
  const AnimatorStateInfo info = animator ? animator->GetCurrentAnimatorStateInfo(0) : AnimatorStateInfo{};
  // Fires once per prize, as activating it makes the test false; a prize shown on return from the
  // shop is already active and skips this.
  if (GameObject* prize = item.Get(); prize && !prize->activeSelf() && animator && info.IsName("rollin")) {
    prize->SetActive(true);
    SetShown(hatLight, false);
    SetShown(itemsLight, true);
    if (AudioSource* sound = endGameItemSoundSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
  }

  const std::int32_t purse = c->coinsCollected;
  if (purse != Rounded(coinsToDisplay) && animator && info.IsName("intro")) {
    // Taken before coinsToDisplay changes, so the two gold counts can be compared. At 100 coins to
    // a gold, going from 199 to 203 raises gold from 1 to 2 and plays one sound, as would a frame
    // that gains several.
    const std::int32_t goldBefore = MainController::GetGoldCollected(Rounded(coinsToDisplay));
    coinsToDisplay = cauldron::CountUpCoins(coinsBefore, purse, info.normalizedTime);
    if (MainController::GetGoldCollected(Rounded(coinsToDisplay)) > goldBefore) {
      if (AudioSource* sound = gainGoldSoundSource.Get(); sound && sound->isActiveAndEnabled()) sound->Play();
      for (const Ref<ParticleSystem>& p : gainGoldParticles)
        if (ParticleSystem* system = p.Get()) system->Play();
    }
  } else {
    // An update outside the intro jumps straight to the purse, which also ends a count-up that was
    // under way and makes shop spending show at once.
    coinsToDisplay = static_cast<float>(purse);
  }

  const std::int32_t shown = Rounded(coinsToDisplay);
  SharedFunctions::SplitDigit(MainController::GetGoldCollected(shown), coinsDiggits, false, true);
  SharedFunctions::SplitDigit(Rounded(CauldronpairView::GetInitialMatchTime()), endGameTimerDigits, true, true);
  // The silver part slides the texture by up to half its height: 40 silver gives an offset of
  // -0.2.
  if (Renderer* bar = coinsProgressBar.Get())
    if (std::shared_ptr<Material> material = bar->material())
      material->SetMainTextureOffset(Vector2(0, -0.5f * static_cast<float>(MainController::GetSilverCollected(shown)) / 100.0f));
}

void CauldronpairEndGameView::HideView() {
  GameEndGameBaseView::HideView();
  StopItem();
}

void CauldronpairEndGameView::OnEnterShop() {
  GameEndGameBaseView::OnEnterShop();
  StopItem();
  SetShown(shopRoot, false);
  SetShown(circleRoot, false);
}

int CauldronpairEndGameView::GetNumberOfShopItems() {
  GameBaseView* game = gameBaseView.Get();
  return game ? game->GetNumberOfNotifications() : 0;
}

void CauldronpairEndGameView::Item::Fields(FieldTable<Item>& t) {
  t.Add("model", &Item::model);
  t.Add("sound", &Item::sound);
}

// Binds scene data to members by name, so a renamed key no longer matches existing scenes. The run
// state (item, coinsBefore, coinsToDisplay) is left out because ShowView sets it.
void CauldronpairEndGameView::Fields(FieldTable<CauldronpairEndGameView>& t) {
  t.Base<GameEndGameBaseView>();
  t.Add("endGameSoundSource", &CauldronpairEndGameView::endGameSoundSource);
  t.Add("endGameItemSoundSource", &CauldronpairEndGameView::endGameItemSoundSource);
  t.Add("gainGoldSoundSource", &CauldronpairEndGameView::gainGoldSoundSource);
  t.Add("gainGoldParticles", &CauldronpairEndGameView::gainGoldParticles);
  t.Add("stars", &CauldronpairEndGameView::stars);
  t.Add("particles", &CauldronpairEndGameView::particles);
  t.Add("coinsDiggits", &CauldronpairEndGameView::coinsDiggits);
  t.Add("level0Item", &CauldronpairEndGameView::level0Item);
  t.Add("level1Item", &CauldronpairEndGameView::level1Item);
  t.Add("level2Item", &CauldronpairEndGameView::level2Item);
  t.Add("level3Item", &CauldronpairEndGameView::level3Item);
  t.Add("level4Item", &CauldronpairEndGameView::level4Item);
  t.Add("level5Item", &CauldronpairEndGameView::level5Item);
  t.Add("endGameTimerDigits", &CauldronpairEndGameView::endGameTimerDigits);
  t.Add("coinsProgressBar", &CauldronpairEndGameView::coinsProgressBar);
  t.Add("itemNode", &CauldronpairEndGameView::itemNode);
  t.Add("circleRoot", &CauldronpairEndGameView::circleRoot);
  t.Add("itemsLight", &CauldronpairEndGameView::itemsLight);
  t.Add("hatLight", &CauldronpairEndGameView::hatLight);
  t.Add("starEnabled", &CauldronpairEndGameView::starEnabled);
  t.Add("starDisabled", &CauldronpairEndGameView::starDisabled);
}

}  // namespace tf
