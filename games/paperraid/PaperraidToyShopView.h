// Paperraid's toy shop, shown in the state Shop: a slider of toy models the player drags or taps,
// a turning showcase of the selected toy, a buy button whose look shows whether the gold covers
// the price, the price label and the toy's banner. A toy bought here unlocks the locked buildings
// of its name in the world (PaperraidSettings). PaperraidView shows, updates, draws and hides it;
// its close button reaches Close through MainController::PaperraidCloseShop, and the menu and the
// end screen read its badge count.
// Rules beyond the plain shop:
// - A purchase stores the toy and the purse together and flushes the store at once, so a crash
//   can neither keep the payment without the toy nor give the toy for free.
// - A toy whose name is not one of the sixteen known toys, whose price is below 1 or whose slot
//   is outside 0..15 or taken twice is left out of the shop with one log line naming it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/views/GameStateBaseView.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class Camera;
class Collider;
class GameObject;
class LabelViewSkinned;
class Renderer;
class Shader;
class Text;

class PaperraidToyShopView : public GameStateBaseView {
  TF_COMPONENT(PaperraidToyShopView)

 public:
  struct ToyShopItem {
    std::string name;
    int price = 1;  // whole gold coins
    Ref<GameObject> template_;
    int slot = 0;
    int destructionBonus = 0;
    // found at Init
    Ref<Renderer> highlight;
    Ref<GameObject> checkbox;
    Ref<GameObject> sliderNode;
    Ref<GameObject> showcaseNode;
    Ref<Renderer> sliderButton;
    Ref<GameObject> banner;

    static void Fields(FieldTable<ToyShopItem>& t);
  };

  // --- scene data
  Ref<GameObject> gui;
  Ref<GameObject> backgroundGUI;
  Ref<GameObject> canvasGUI;
  Ref<GameObject> guiCamera;
  Ref<Camera> shopBackgroundCamera;
  Ref<Renderer> buyButton;
  Ref<Renderer> buyButtonFlash;
  Ref<GameObject> buyButtonFlashNode;
  Ref<Collider> slideCollider;
  Ref<GameObject> itemSlider;
  Ref<AudioSource> toyPurchaseSoundSource;
  Ref<AudioSource> toyScrollSoundSource;
  Ref<AudioSource> notEnoughCoinsSoundSource;
  Ref<GameObject> light;
  Ref<Text> goldLabel;
  Ref<LabelViewSkinned> itemPriceLabel;
  std::string vertexColorNoFogShader = "VertexColor/NoFog";
  Ref<GameObject> destructionBannerGO;
  std::vector<Ref<Renderer>> destructionBannerDoubleDigit;
  Ref<Renderer> destructionBannerSingleDigit;
  std::vector<ToyShopItem> items;

  // --- run time
  int selectedItem = 0;
  bool isDraging = false;
  bool isSliderEnabled = false;
  float dragStartPosition = 0;
  float dragStartSliderPosition = 0;
  Color priceLabelColor{1, 1, 1, 1};

  void Init(GameBaseView* view) override;
  void ShowView();
  void HideView();
  void Update();
  void OnGUI() override;
  void Close();
  void SelectItem(int index, bool force);
  int GetNumberOfNotifications() const;

  static void Fields(FieldTable<PaperraidToyShopView>& t);

 private:
  int Gold() const;
  long long Purse() const;
  void Buy(ToyShopItem& item);
  void UpdateItems();
  void UpdateSlider();
  bool RayHitsBounds(const Camera* camera, const Renderer* target) const;
  Camera* GuiCamera() const;
  void PlayBackground(const char* clip);
  bool BackgroundPlays(const char* clip) const;
};

}  // namespace tf
