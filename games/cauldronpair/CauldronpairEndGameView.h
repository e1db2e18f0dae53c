// Cauldronpair's end screen: 0 to 5 stars by the coins of the match, a prize for the stars that
// rolls in at the end animator's "rollin" state, the purse counted up during its "intro" state
// (from 0.28 of the way in, for 0.27) with a sound and a sparkle each time the gold shown
// grows, the match time and the time shop's entry while the time is below 90 s. The buttons,
// badges and animator triggers are the base view's (GameEndGameBaseView).
// Rules beyond the plain screen:
// - Back from the shop the prize shows at once, with neither the stars, the particles nor the
//   end sound again; outside "intro" the gold shown simply follows the purse.
// - The 1-star prize (a small spider) shows without its second body, its thin legs and its eyes.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "shell/views/GameEndGameBaseView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class ParticleSystem;
class Renderer;
class Transform;

class CauldronpairEndGameView : public GameEndGameBaseView {
  TF_COMPONENT(CauldronpairEndGameView)

 public:
  struct Item {
    Ref<GameObject> model;
    std::string sound;  // a clip of the world's clip library
    static void Fields(FieldTable<Item>& t);
  };
  static inline const char* const kOneStarHidden[] = {
      "SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/SpiderBody2",
      "SpiderRotationDummy/SpiderLegsMovement/SpiderLegsThin",
      "SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/Eyes1",
      "SpiderRotationDummy/SpiderLegsMovement/SpiderBodyMovement/Eyes2"};

  // --- scene data
  Ref<AudioSource> endGameSoundSource;
  Ref<AudioSource> endGameItemSoundSource;
  Ref<AudioSource> gainGoldSoundSource;
  std::vector<Ref<ParticleSystem>> gainGoldParticles;
  std::vector<Ref<Renderer>> stars;
  std::vector<Ref<ParticleSystem>> particles;
  std::vector<Ref<Renderer>> coinsDiggits;
  Item level0Item, level1Item, level2Item, level3Item, level4Item, level5Item;
  std::vector<Ref<Renderer>> endGameTimerDigits;
  Ref<Renderer> coinsProgressBar;
  Ref<Transform> itemNode;
  Ref<GameObject> circleRoot;
  Ref<GameObject> itemsLight;
  Ref<GameObject> hatLight;
  std::shared_ptr<Texture> starEnabled;
  std::shared_ptr<Texture> starDisabled;

  // --- state
  Ref<GameObject> item;
  std::int32_t coinsBefore = 0;
  float coinsToDisplay = 0;

  using GameEndGameBaseView::ShowView;
  void ShowView(std::int32_t purseBefore, int starCount);
  using GameEndGameBaseView::Update;
  void Update();
  void HideView() override;
  void OnEnterShop() override;
  int GetNumberOfShopItems() override;

  static void Fields(FieldTable<CauldronpairEndGameView>& t);

 private:
  const Item& ItemFor(int starCount) const;
  void StopItem();
};

}  // namespace tf
