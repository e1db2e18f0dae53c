// After the scene fields:
// [SECTION] building the items
// [SECTION] show, hide, close
// [SECTION] each frame
// [SECTION] items and slider
#include "games/paperraid/PaperraidToyShopView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/paperraid/PR_PlayRules.h"
#include "games/paperraid/PR_ToyShopRules.h"
#include "games/paperraid/PaperraidSettings.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LabelViewSkinned.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tf {

TF_REGISTER_COMPONENT(PaperraidToyShopView);

namespace {

using R = PR_ToyShopRules;

[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = PaperraidToyShopView;
  UiMethods::Register<V>("PaperraidToyShopView", "Close", [](V& v, const UiArg&) { v.Close(); });
  return true;
}();

constexpr const char* kFogShaders[] = {"Custom/Mobile-Diffuse-VertexColor", "Custom/Mobile-Diffuse-VertexColor-Fast"};
constexpr Color kHighlightBlue{98 / 255.0f, 137 / 255.0f, 176 / 255.0f, 1};
constexpr Color kRefusedColor{1, 0, 0, 1};

void SetOn(GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

void SetOn(const Ref<GameObject>& o, bool on) { SetOn(o.Get(), on); }

// Null when the root is empty or the path does not exist, so a scene may lack a node and the
// caller skips that part.
GameObject* Below(const Ref<GameObject>& root, const std::string& path) {
  GameObject* r = root.Get();
  Transform* t = r ? r->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

// Children need the layer as well, because each object carries its own and a camera picks what it
// draws by layer.
void SetLayerDeep(GameObject& g, int layer) {
  g.SetLayer(layer);
  for (Transform* child : g.transform().children()) SetLayerDeep(child->gameObject(), layer);
}

void SetLocalX(GameObject* g, float x) {
  if (!g) return;
  Vector3 p = g->transform().localPosition();
  p.x = x;
  g->transform().SetLocalPosition(p);
}

// Renderers drawn with a fogged vertex-colour shader get their own copy of the material on the
// shader without fog, so the world's buildings keep theirs.
void SwapFogShaders(GameObject* root, const std::string& noFog) {
  if (!root) return;
  for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
    // The test reads sharedMaterials, and materials() is called only for a renderer that needs the
    // change. Other renderers go on sharing their materials.
    bool uses = false;
    for (const auto& m : r->sharedMaterials)
      for (const char* s : kFogShaders) uses = uses || (m && m->shader() == s);
    if (!uses) continue;
    for (const auto& m : r->materials())
      for (const char* s : kFogShaders)
        if (m && m->shader() == s) m->SetShader(noFog);
  }
}

}  // namespace

// Only the authored values are listed. The nodes of an item, such as highlight and checkbox, are
// looked up by name in Init. The member is template_ because template is a C++ keyword.
void PaperraidToyShopView::ToyShopItem::Fields(FieldTable<ToyShopItem>& t) {
  t.Add("name", &ToyShopItem::name);
  t.Add("price", &ToyShopItem::price);
  t.Add("template", &ToyShopItem::template_);
  t.Add("slot", &ToyShopItem::slot);
  t.Add("destructionBonus", &ToyShopItem::destructionBonus);
}

void PaperraidToyShopView::Fields(FieldTable<PaperraidToyShopView>& t) {
  t.Base<GameStateBaseView>();
  t.Add("gui", &PaperraidToyShopView::gui);
  t.Add("backgroundGUI", &PaperraidToyShopView::backgroundGUI);
  t.Add("canvasGUI", &PaperraidToyShopView::canvasGUI);
  t.Add("guiCamera", &PaperraidToyShopView::guiCamera);
  t.Add("shopBackgroundCamera", &PaperraidToyShopView::shopBackgroundCamera);
  t.Add("buyButton", &PaperraidToyShopView::buyButton);
  t.Add("buyButtonFlash", &PaperraidToyShopView::buyButtonFlash);
  t.Add("buyButtonFlashNode", &PaperraidToyShopView::buyButtonFlashNode);
  t.Add("slideCollider", &PaperraidToyShopView::slideCollider);
  t.Add("itemSlider", &PaperraidToyShopView::itemSlider);
  t.Add("toyPurchaseSoundSource", &PaperraidToyShopView::toyPurchaseSoundSource);
  t.Add("toyScrollSoundSource", &PaperraidToyShopView::toyScrollSoundSource);
  t.Add("notEnoughCoinsSoundSource", &PaperraidToyShopView::notEnoughCoinsSoundSource);
  t.Add("light", &PaperraidToyShopView::light);
  t.Add("goldLabel", &PaperraidToyShopView::goldLabel);
  t.Add("itemPriceLabel", &PaperraidToyShopView::itemPriceLabel);
  t.Add("vertexColorNoFogShader", &PaperraidToyShopView::vertexColorNoFogShader);
  t.Add("destructionBannerGO", &PaperraidToyShopView::destructionBannerGO);
  t.Add("destructionBannerDoubleDigit", &PaperraidToyShopView::destructionBannerDoubleDigit);
  t.Add("destructionBannerSingleDigit", &PaperraidToyShopView::destructionBannerSingleDigit);
  t.Add("items", &PaperraidToyShopView::items);
}

int PaperraidToyShopView::Gold() const { return PR_PlayRules::GoldOf(Purse()); }

// The purse counts coins while prices are in gold, at 100 coins each: a toy priced 25 costs 2500
// coins. Without a controller the purse is 0.
long long PaperraidToyShopView::Purse() const {
  MainController* c = Controller();
  return c ? c->coinsCollected : 0;
}

// [SECTION] building the items

void PaperraidToyShopView::Init(GameBaseView* view) {
  GameStateBaseView::Init(view);
  // 1. the toys the shop can sell, ordered by slot
  std::vector<R::ToyEntry> entries;
  for (const ToyShopItem& i : items) entries.push_back({i.name, i.price, i.slot});
  std::vector<std::string> known(PaperraidSettings::kToyNames.begin(), PaperraidSettings::kToyNames.end());
  // CheckToys answers with indexes into entries. They fit items too, because both lists have the
  // same order at this point.
  const R::CheckedToys checked = R::CheckToys(entries, known);
  for (const std::string& line : checked.problems) LogWarning("Paperraid toy shop: " + line);
  std::vector<ToyShopItem> kept;
  for (int k : checked.kept) kept.push_back(items[static_cast<size_t>(k)]);
  // From here on the order of items is fixed: selectedItem and the index from ItemAt both refer to
  // it.
  items = std::move(kept);
  // 2. per toy its nodes, a slider copy and a showcase copy
  World& world = gameObject().world();
  const int guiLayer = world.NameToLayer("GUI");
  const int showcaseLayer = world.NameToLayer("OnlyForCamera1");
  for (ToyShopItem& item : items) {
    auto renderer = [](GameObject* g) { return g ? g->GetComponent<Renderer>() : nullptr; };
    // Nodes are found by a prefix plus the toy's name, so Chest needs HighlightChest,
    // CheckboxChest, SliderNodeChest and ButtonChest below the slider. A missing one stays null
    // and is skipped when the shop is drawn.
    item.highlight = renderer(Below(itemSlider, "Highlight" + item.name));
    item.checkbox = Below(itemSlider, "Checkbox" + item.name);
    item.sliderNode = Below(itemSlider, "SliderNode" + item.name);
    item.sliderButton = renderer(Below(itemSlider, "Button" + item.name));
    item.showcaseNode = Below(backgroundGUI, "ItemShowcase/ItemRotate/Node" + item.name);
    item.banner = Below(gui, "NodeCenterLeft/Banner" + item.name);
    const GameObject* toy = item.template_.Get();
    // A toy without a template keeps its nodes and can still be selected; it only gets no model.
    if (!toy) continue;
    if (GameObject* node = item.sliderNode.Get()) {
      if (GameObject* copy = SharedFunctions::AttachTemplate(node->transform(), *toy)) {
        // A negative index means the project has no such layer, and the copy then keeps its own.
        if (guiLayer >= 0) SetLayerDeep(*copy, guiLayer);
        // Toys in the slider stand still, so every animation of the copy is stopped and kept from
        // starting on activation.
        for (Animation* a : copy->GetComponentsInChildren<Animation>(true)) {
          a->playAutomatically = false;
          a->Stop();
        }
      }
    }
    if (GameObject* node = item.showcaseNode.Get()) {
      if (GameObject* copy = SharedFunctions::AttachTemplate(node->transform(), *toy)) {
        if (showcaseLayer >= 0) SetLayerDeep(*copy, showcaseLayer);
        for (Animation* a : copy->GetComponentsInChildren<Animation>(true)) {
          // The large showcase copy may move, but only where the default clip is the idle one. The
          // clip pointer is tested before its name is read.
          const bool idle = a->clip && a->GetState("idle") && a->clip->name == "idle";
          if (!idle) {
            a->playAutomatically = false;
            a->Stop();
          }
        }
      }
    }
  }
  // 3. the shop draws without the world's fog
  SwapFogShaders(itemSlider.Get(), vertexColorNoFogShader);
  // Both swaps have to follow the loop above, or the toy copies attached there would keep the
  // fogged shaders.
  SwapFogShaders(backgroundGUI.Get(), vertexColorNoFogShader);
  // With five toys left, a selection of 7 becomes 4. The inner max keeps the upper limit at 0 for
  // an empty shop, as std::clamp needs a limit that is not below the lower one.
  selectedItem = std::clamp(selectedItem, 0, std::max(0, static_cast<int>(items.size()) - 1));
}

// Call it after Init, so that toys the check has dropped are not counted. It reads purse and
// unlocks afresh and does not need the shop to be open.
int PaperraidToyShopView::GetNumberOfNotifications() const {
  std::vector<R::ToyOffer> offers;
  for (const ToyShopItem& i : items) offers.push_back({i.price, PaperraidSettings::IsToyUnlocked(i.name)});
  return R::NotificationCount(offers, Gold());
}

// [SECTION] show, hide, close

void PaperraidToyShopView::ShowView() {
  for (const Ref<GameObject>* o : {&gui, &backgroundGUI, &canvasGUI, &light}) SetOn(*o, true);
  if (Collider* c = slideCollider.Get()) SetOn(&c->gameObject(), true);
  isDraging = false;
  // Stays false until UpdateSlider sees a press inside the shop. The release of the click that
  // opened the shop therefore selects no toy.
  isSliderEnabled = false;
  if (Animation* a = backgroundGUI ? backgroundGUI->GetComponent<Animation>() : nullptr) {
    if (AnimationState* spin = a->GetState("spin")) {
      // The turntable clip gets a layer of its own and moves only ItemRotate, so it keeps turning
      // while PlayBackground changes the clip for the selected toy.
      spin->layer = 1;
      spin->AddMixingTransform("ItemShowcase/ItemRotate");
      a->Play("spin");
    }
    for (const char* clip : {"itemBought", "itemNotBought", "buy"})
      if (AnimationState* s = a->GetState(clip)) s->AddMixingTransform("ItemShowcase/ButtonBackground");
  }
  // Forced, because the index equals selectedItem and the call would otherwise return before
  // starting a clip. Forcing also leaves out the scroll sound.
  SelectItem(selectedItem, true);
  UpdateItems();
  // The GUI camera comes on only after selection, checkboxes and banners are set, so it does not
  // show what the last visit left.
  SetOn(guiCamera, true);
  // Replaces the offset SelectItem has just set: the button begins at -0.5 on each opening and
  // Update slides it to the share of the price the gold covers.
  if (Renderer* b = buyButton.Get())
    if (auto m = b->material()) m->SetMainTextureOffset(Vector2(-0.5f, 0));
  // Fog belongs to the scene and not to the shop, so each ShowView needs its HideView to bring it
  // back.
  gameObject().world().ActiveScene().settings.fogEnabled = false;
}

void PaperraidToyShopView::HideView() {
  for (const Ref<GameObject>* o : {&gui, &backgroundGUI, &canvasGUI, &light, &guiCamera}) SetOn(*o, false);
  if (Collider* c = slideCollider.Get()) SetOn(&c->gameObject(), false);
  gameObject().world().ActiveScene().settings.fogEnabled = true;
}

void PaperraidToyShopView::Close() {
  GameBaseView* view = gameBaseView.Get();
  // Acts only in the Shop state, so a second click or Escape after the shop has closed changes
  // nothing.
  if (!view || view->GetState() != GameBaseView::State::Shop) return;
  HideView();
  // Back to the end screen: the round was counted when it first ended.
  view->EnterStateWithoutCounter(GameBaseView::State::EndGame);
  PlayGUIClickSound();
}

void PaperraidToyShopView::OnGUI() {
  if (items.empty()) return;
  // The price is drawn only while one of the two clips for a toy not yet bought is playing, so it
  // is gone for an unlocked toy and during the purchase clip.
  if (!BackgroundPlays("itemNotBought") && !BackgroundPlays("itemEnoughCoins")) return;
  LabelViewSkinned* label = itemPriceLabel.Get();
  Camera* camera = shopBackgroundCamera.Get();
  if (!label || !camera) return;
  if (label->skin) label->skin->label.textColor = priceLabelColor;
  label->OnGUI(*camera, std::to_string(items[static_cast<size_t>(selectedItem)].price));
}

// [SECTION] each frame

void PaperraidToyShopView::SelectItem(int index, bool force) {
  if (items.empty()) return;
  // Callers may pass an index outside the list; the nearest end is taken.
  index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
  if (index == selectedItem && !force) return;
  if (!force)
    if (AudioSource* a = toyScrollSoundSource.Get()) a->Play();
  selectedItem = index;
  const ToyShopItem& item = items[static_cast<size_t>(index)];
  // Takes the purse in coins, not the rounded gold, next to a price in gold.
  const R::SelectionClip clip = R::ClipFor(PaperraidSettings::IsToyUnlocked(item.name), Purse(), item.price);
  PlayBackground(R::ClipName(clip));
  // The starting offset depends on whether the coins cover the price: at price 25, 2499 coins give
  // -0.5 and 2500 give 0. The product is taken as long long so a high price cannot overflow.
  // Update eases on from this value.
  if (Renderer* b = buyButton.Get())
    if (auto m = b->material())
      m->SetMainTextureOffset(Vector2(Purse() < static_cast<long long>(item.price) * 100 ? -0.5f : 0.0f, 0));
}

void PaperraidToyShopView::Update() {
  const float dt = Time::deltaTime();
  // 1.
  if (Text* label = goldLabel.Get()) label->SetText(std::to_string(Gold()));
  // 2.
  if (Input::TakeKeyDown(KeyCode::Escape)) {
    Close();
    return;
  }
  // Everything below uses items[selectedItem], which needs at least one toy.
  if (items.empty()) return;
  ToyShopItem& item = items[static_cast<size_t>(selectedItem)];
  const bool unlocked = PaperraidSettings::IsToyUnlocked(item.name);
  // 3. and 4. a release on the buy button
  if (Input::GetMouseButtonUp(0) && !isDraging && RayHitsBounds(shopBackgroundCamera.Get(), buyButton.Get())) {
    // On the release that ends a drag, isDraging is still true here, since UpdateSlider clears it
    // only at the end of the frame. Letting go of the slider over the button therefore buys
    // nothing.
    switch (R::OnBuyRelease(BackgroundPlays("itemEnoughCoins"), unlocked, Gold(), item.price)) {
      case R::BuyOutcome::Buy: Buy(item); break;
      case R::BuyOutcome::NotEnough:
        if (AudioSource* a = notEnoughCoinsSoundSource.Get()) a->Play();
        // Only the start value is set; the fade further down pulls it back to white from this
        // frame on.
        priceLabelColor = kRefusedColor;
        break;
      case R::BuyOutcome::None: break;
    }
  }
  // 5. the buy button shows the gold ratio
  if (Renderer* b = buyButton.Get())
    if (auto m = b->material()) {
      // The current offset is read back from the material, so the movement goes on from wherever
      // SelectItem or ShowView put it.
      Vector2 o = m->mainTextureOffset();
      o.x = R::Lerp(o.x, R::BuyButtonTargetOffset(Gold(), item.price), R::kBuyOffsetFactor * dt);
      m->SetMainTextureOffset(o);
    }
  // 6. the flash
  if (Renderer* flash = buyButtonFlash.Get()) {
    // The flash follows an animated node: its local x, negated, becomes the texture offset, so 0.3
    // gives -0.3.
    if (GameObject* node = buyButtonFlashNode.Get())
      if (auto m = flash->material()) m->SetMainTextureOffset(Vector2(-node->transform().localPosition().x, 0));
    flash->SetEnabled(BackgroundPlays("itemEnoughCoins"));
  }
  // 7. the price colour fades back to white
  const float t = std::clamp(R::kPriceColourFactor * dt, 0.0f, 1.0f);
  // Moves a share t of the remaining way: from red, t = 0.25 gives (1, 0.25, 0.25). As t is
  // limited to 1, a long frame ends on white and not beyond it.
  priceLabelColor = priceLabelColor + (Color(1, 1, 1, 1) - priceLabelColor) * t;
  // 8.
  UpdateItems();
  // Must come after UpdateItems, which still needs the drag flag of the press to tell a click from
  // the end of a drag.
  UpdateSlider();
}

// Does not check the funds or the unlock itself; the caller has to ask OnBuyRelease first.
void PaperraidToyShopView::Buy(ToyShopItem& item) {
  MainController* c = Controller();
  if (!c) return;
  // Multiplied as long long and then narrowed for GiveCoins, which holds for prices up to
  // 21474836.
  c->GiveCoins(static_cast<std::int32_t>(-static_cast<long long>(item.price) * 100));
  PaperraidSettings::SetToyUnlocked(item.name, true);
  // The toy and its payment reach the disk together.
  PlayerPrefs::SetInt(MainController::kPurseKey, c->coinsCollected);
  PlayerPrefs::Save();
  PlayBackground("buy");
  if (AudioSource* a = toyPurchaseSoundSource.Get()) a->Play();
}

// [SECTION] items and slider

Camera* PaperraidToyShopView::GuiCamera() const {
  GameObject* g = guiCamera.Get();
  return g ? g->GetComponent<Camera>() : nullptr;
}

// Tests the renderer's bounding box and not a collider, so the target needs none and objects in
// front of it do not block the click.
bool PaperraidToyShopView::RayHitsBounds(const Camera* camera, const Renderer* target) const {
  if (!camera || !target) return false;
  return target->bounds().IntersectRay(camera->ScreenPointToRay(Input::mousePosition()));
}

void PaperraidToyShopView::PlayBackground(const char* clip) {
  // A clip the scene lacks is skipped, and whatever is playing goes on.
  if (Animation* a = backgroundGUI ? backgroundGUI->GetComponent<Animation>() : nullptr)
    if (a->GetState(clip)) a->Play(clip);
}

bool PaperraidToyShopView::BackgroundPlays(const char* clip) const {
  Animation* a = backgroundGUI ? backgroundGUI->GetComponent<Animation>() : nullptr;
  return a && a->IsPlaying(clip);
}

void PaperraidToyShopView::UpdateItems() {
  // Off by default on each pass; the switch at the end turns it on again for a toy that needs it.
  SetOn(destructionBannerGO, false);
  const float centreX = gui ? gui->transform().position().x : 0.0f;
  // A click counts only if the press began in the open shop and did not turn into a drag.
  const bool released = Input::GetMouseButtonUp(0) && !isDraging && isSliderEnabled;
  Camera* camera = GuiCamera();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    ToyShopItem& item = items[static_cast<size_t>(i)];
    if (Renderer* h = item.highlight.Get())
      if (auto m = h->material()) {
        const float share = R::HighlightWhiteShare(h->transform().position().x, centreX);
        // A share of 0 gives the blue and 1 gives white; at 0.5 the red channel of 98/255, about
        // 0.38, rises to about 0.69.
        m->SetColor(kHighlightBlue + (Color(1, 1, 1, 1) - kHighlightBlue) * share);
      }
    SetOn(item.checkbox, PaperraidSettings::IsToyUnlocked(item.name));
    if (released && RayHitsBounds(camera, item.sliderButton.Get())) SelectItem(i, false);
    SetOn(item.banner, false);
    SetOn(item.showcaseNode, i == selectedItem);
  }
  // Read after the loop, because a click handled there may have changed selectedItem.
  const ToyShopItem& selected = items[static_cast<size_t>(selectedItem)];
  // A toy with a banner of its own shows that one, and the general destruction board stays off.
  if (selected.banner) {
    SetOn(selected.banner, true);
    return;
  }
  switch (R::BoardFor(selected.destructionBonus)) {
    case R::DestructionBoard::None: break;
    case R::DestructionBoard::SingleDigit:
      SetOn(destructionBannerGO, true);
      // The other board's digits may still be on from the toy selected before, so each case
      // switches them off.
      for (const auto& r : destructionBannerDoubleDigit)
        if (r) SetOn(&r->gameObject(), false);
      if (Renderer* r = destructionBannerSingleDigit.Get()) {
        SetOn(&r->gameObject(), true);
        // SplitDigit works on a list of renderers, so the single digit is wrapped in a list of
        // one.
        std::vector<Renderer*> board{r};
        SharedFunctions::SplitDigit(selected.destructionBonus, board, true, true);
      }
      break;
    case R::DestructionBoard::DoubleDigit:
      SetOn(destructionBannerGO, true);
      if (Renderer* r = destructionBannerSingleDigit.Get()) SetOn(&r->gameObject(), false);
      for (const auto& r : destructionBannerDoubleDigit)
        if (r) SetOn(&r->gameObject(), true);
      SharedFunctions::SplitDigit(selected.destructionBonus, destructionBannerDoubleDigit, true, true);
      break;
  }
}

void PaperraidToyShopView::UpdateSlider() {
  GameObject* slider = itemSlider.Get();
  if (!slider) return;
  float hitX = 0;
  if (Camera* camera = GuiCamera()) {
    RaycastHit hit;
    // When the ray hits nothing, hitX stays 0.
    if (Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit)) hitX = hit.point.x;
  }
  const float x = slider->transform().localPosition().x;
  if (Input::GetMouseButtonDown(0)) {
    // Pointer and slider positions are stored together, so the slider later moves by the pointer's
    // distance from the press and does not jump to it.
    dragStartPosition = hitX;
    dragStartSliderPosition = x;
    isSliderEnabled = true;
  }
  // Until IsDrag accepts the distance, the press still counts as a click for the toys and the buy
  // button.
  if (Input::GetMouseButton(0) && !isDraging && isSliderEnabled && R::IsDrag(dragStartPosition, hitX)) isDraging = true;
  if (Input::GetMouseButtonUp(0)) {
    // The frame of the release no longer follows the pointer; it falls through to the snap below.
    isDraging = false;
  } else if (isDraging) {
    const float followed = R::FollowDrag(dragStartSliderPosition, dragStartPosition, hitX);
    SetLocalX(slider, followed);
    // The selection changes during the drag, so on release the snap already aims at the toy the
    // slider has reached.
    SelectItem(R::ItemAt(followed, static_cast<int>(items.size())), false);
  }
  // The position is read again because the drag branch may have moved the slider since x was
  // taken. Snap then pulls it towards the selected toy over several frames.
  if (!isDraging) SetLocalX(slider, R::Snap(slider->transform().localPosition().x, selectedItem, Time::deltaTime()));
  // Comes last so that the limits hold for the dragged position as well as for the snapped one.
  SetLocalX(slider, R::ClampSlider(slider->transform().localPosition().x));
}

}  // namespace tf
