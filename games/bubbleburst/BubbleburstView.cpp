// Sections: life of the view / per frame / touches / states / shop / menu reads / scene data.
#include "games/bubbleburst/BubbleburstView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/bubbleburst/BB_Blob.h"
#include "games/bubbleburst/BB_Bomb.h"
#include "games/bubbleburst/BB_Rules.h"
#include "games/bubbleburst/BubbleburstTutorialView.h"
#include "shell/controller/MainController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"

#include <stdexcept>
#include <string>

namespace tf {

TF_REGISTER_COMPONENT(BubbleburstView);

namespace {

// The constant exists only so that its lambda runs during static initialisation, registering the
// shop handlers by class and method name. The integer argument of a buy button is its colour id,
// which is also its index in the button list.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = BubbleburstView;
  UiMethods::Register<V>("BubbleburstView", "OnShop_BuySelect", [](V& v, const UiArg& a) { v.OnShop_BuySelect(a.AsInt()); });
  UiMethods::Register<V>("BubbleburstView", "OnShop_Close", [](V& v, const UiArg&) { v.OnShop_Close(); });
  return true;
}();

// Name of the child that internalInit looks for under each shop button; a renamed child would
// leave that button without a price tag.
constexpr const char* kPriceTagName = "CoinsIcon";

void SetObjectActive(Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

void SetOn(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.Get()) o->SetActive(on);
}

void PlaySound(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get(); s && s->isActiveAndEnabled()) s->Play();
}

SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

ScoreCounterGUI* ScoreBar(MainController* controller) {
  SharedGUI* overlays = Overlays(controller);
  return overlays ? overlays->scoreCounter.Get() : nullptr;
}

// The piece component behind a hit object: on the object or on one above it.
template <typename T>
T* PieceOf(GameObject* hit) {
  // Climbs from the hit object to the root and returns the nearest match, because a collider may
  // lie below the object that carries the piece.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (auto* piece = t->gameObject().GetComponent<T>()) return piece;
  return nullptr;
}

}  // namespace

BubbleburstView* BubbleburstView::Of(const MainController* controller) {
  // The cast gives null when the view registered for this state is of another type, so callers
  // need to test the result.
  return controller ? dynamic_cast<BubbleburstView*>(controller->GetGameView(MainController::State::Bubbleburst))
                    : nullptr;
}

// ---------------------------------------------------------------- life of the view

void BubbleburstView::internalInit() {
  GameBaseView::internalInit();
  // A missing field stops the set-up with an exception naming it. The order of the checks matters:
  // the spawner must be present before its list is read, and the list must reach the bomb entry
  // before either entry is used.
  auto require = [](bool present, const char* field) {
    if (!present) throw std::runtime_error(std::string("missing scene field '") + field + "'");
  };
  require(bool(ballSpawner), "ballSpawner");
  require(ballSpawner->ballInfo.size() > kBombType, "ballSpawner.ballInfo");
  require(BlobTemplate() != nullptr, "ballSpawner.ballInfo[0].template");
  require(bool(fingerManager), "fingerManager");
  require(bool(background), "background");
  require(bool(gameTutorialView), "gameTutorialView");
  require(bool(shopGUI), "shopGUI");
  // Spawner and fingers stay off until InGame switches them on, so no piece appears and no touch
  // is gathered before play.
  SetObjectActive(ballSpawner.Get(), false);
  SetObjectActive(fingerManager.Get(), false);
  ballSpawner->ballInfo[kBlobType].maxBalls = BB_Rules::kMaxBlobs;
  SetBombCap(0);
  gameTutorialView->Init(this);
  shopGUIBuySelectButtonCoinsIcon.clear();
  for (const Ref<GameObject>& button : shopGUIBuySelectButton) {
    Transform* tag = button ? button->transform().Find(kPriceTagName) : nullptr;
    // A button without a tag still adds an empty entry, so the tag list keeps the length and order
    // of the button list and one colour id indexes both.
    shopGUIBuySelectButtonCoinsIcon.emplace_back(tag ? &tag->gameObject() : nullptr);
  }
}

void BubbleburstView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = kAmbientColor;
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);
  SetOn(background, true);
  // None is the waiting state: internalUpdate leaves it for InGame once the controller has
  // finished its transition.
  EnterStateWithoutCounter(State::None);
}

void BubbleburstView::internalHideView() {
  GameBaseView::internalHideView();
  if (BubbleburstTutorialView* tutorial = gameTutorialView.Get()) tutorial->HideView();
  SetOn(background, false);
  // The view can be hidden in the middle of a level, without passing through EnterEndGame, so
  // fingers, pieces, spawner and shop are all cleared here as well.
  ReleaseFingers();
  if (BallSpawner* spawner = ballSpawner.Get()) spawner->ClearBalls();
  SetObjectActive(ballSpawner.Get(), false);
  SetOn(shopGUI, false);
}

// ---------------------------------------------------------------- per frame

void BubbleburstView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state pass
  // Play time therefore does not run during the transition. Without a controller the view stays in
  // None.
  if (state == State::None && controller() && !controller()->IsInTransition()) EnterState(State::InGame);
}

void BubbleburstView::internalUpdateState() {
  switch (state) {
    case State::Shop: UpdateShop(); break;
    // Intro has no content of its own and passes straight on to play.
    case State::Intro: EnterState(State::InGame); break;
    case State::InGame: UpdateInGame(); break;
    default: break;
  }
}

// One frame of play in a fixed order: clock, score bar, tutorial, touches, bomb cap, then the
// check for a finished level. The bar is fed before the touches, so a pop made in this frame
// reaches it in the next one.
void BubbleburstView::UpdateInGame() {
  time += Time::deltaTime();
  if (ScoreCounterGUI* bar = ScoreBar(controller())) bar->Update(static_cast<float>(blobsDestroyed));
  const bool tutorial = IsTutorialEnabled(GameName);
  if (tutorial)
    if (BubbleburstTutorialView* view = gameTutorialView.Get()) view->Update(blobsDestroyed);
  ProcessTouches();
  // Without this return a bomb touch in the same frame as the last needed pop would enter EndGame
  // twice and finish the level twice.
  if (state != State::InGame) return;  // a bomb ended the level
  // The flag is read afresh because the tutorial step above may just have cleared it; bombs are
  // then allowed from this very frame, by the time already played. After 25 s the cap jumps from 0
  // to 2.
  SetBombCap(BB_Rules::BombCap(time, IsTutorialEnabled(GameName)));
  // Level 1 ends at the 25th pop. Several fingers may pop in one frame, so the count can pass the
  // target, hence a comparison and not an equality.
  if (GetRequiredLevelScore(level) <= static_cast<float>(blobsDestroyed)) EnterState(State::EndGame);
}

void BubbleburstView::internalOnGUI() {
  if (state != State::InGame) return;
  BubbleburstTutorialView* tutorial = gameTutorialView.Get();
  if (tutorial && mainCamera && tutorial->IsShowing()) tutorial->OnGUI(*mainCamera);
}

// ---------------------------------------------------------------- touches

void BubbleburstView::ProcessTouches() {
  FingerManager* fingers = fingerManager.Get();
  if (!fingers) return;
  for (FingerData& slot : fingers->fingersData) {
    GameObject* hit = slot.hits.Get();
    // A slot can still refer to a piece that has been destroyed, which must not be touched again.
    if (!hit || hit->isDestroyed()) continue;
    if (hit->CompareTag(BB_Blob::kTag)) {
      BB_Blob* blob = PieceOf<BB_Blob>(hit);
      if (!blob || !blob->IsAlive()) continue;
      // The score is counted here and not in Splash, because the shockwave and the end of the
      // level also call Splash and must not score. Only a live blob gets this far.
      blobsDestroyed += 1;
      blob->Splash();
    } else if (hit->CompareTag(BB_Bomb::kTag)) {
      BB_Bomb* bomb = PieceOf<BB_Bomb>(hit);
      if (!bomb || !bomb->IsAlive()) continue;
      bomb->Splash(false);
      // The blast starts half a unit below the bomb. It is made before the state change because
      // entering EndGame destroys the bombs, and this line still needs the position.
      if (const GameObject* original = bombShockwaveTemplate.Get())
        gameObject().world().Instantiate(*original, bomb->transform().position() - Vector3(0, 0.5f, 0), IdentityQuat());
      EnterState(State::EndGame);
    }
  }
}

void BubbleburstView::ReleaseFingers() {
  // Fingers are released before their manager is switched off, so no hit is carried over into the
  // next level.
  if (FingerManager* fingers = fingerManager.Get()) fingers->ReleaseAll();
  SetObjectActive(fingerManager.Get(), false);
}

void BubbleburstView::SetBombCap(int cap) {
  // The cap is the spawner's maximum for the bomb entry; without a spawner or that entry the call
  // does nothing.
  if (BallSpawner* spawner = ballSpawner.Get(); spawner && spawner->ballInfo.size() > kBombType)
    spawner->ballInfo[kBombType].maxBalls = cap;
}

// ---------------------------------------------------------------- states

void BubbleburstView::internalEnterState(State newState) {
  switch (newState) {
    case State::InGame: {
      // The cap, the pop count and the clock are reset before fingers and spawner are switched on,
      // so a new level starts with no bombs allowed and nothing left from the last one. The first
      // UpdateInGame then sets the real cap.
      SetBombCap(0);
      blobsDestroyed = 0;
      time = 0;
      if (IsTutorialEnabled(GameName))
        if (BubbleburstTutorialView* tutorial = gameTutorialView.Get()) tutorial->ShowView();
      SetObjectActive(fingerManager.Get(), true);
      SetObjectActive(ballSpawner.Get(), true);
      if (ScoreCounterGUI* bar = ScoreBar(controller())) bar->ShowView(GetRequiredLevelScore(level));
      break;
    }
    case State::EndGame: EnterEndGame(); break;
    case State::Shop: EnterShop(); break;
    default: break;
  }
}

// Ends the level whether the target was reached or a bomb was touched. The field is cleared and
// input and spawning are stopped first, then the result is booked, and only then is the end screen
// filled, since it shows the levels before and after.
void BubbleburstView::EnterEndGame() {
  World& world = gameObject().world();
  // Every blob left pays its coin and scores nothing; every bomb goes without a blast.
  for (BB_Blob* blob : world.FindObjectsOfType<BB_Blob>()) blob->Splash();
  for (BB_Bomb* bomb : world.FindObjectsOfType<BB_Bomb>()) world.Destroy(&bomb->gameObject());
  ReleaseFingers();
  SetObjectActive(ballSpawner.Get(), false);
  if (ScoreCounterGUI* bar = ScoreBar(controller())) bar->HideView();
  if (BubbleburstTutorialView* tutorial = gameTutorialView.Get()) tutorial->HideView();
  // OnLevelFinish yields the level just played and the one that follows. Share and bonus below use
  // the first, because the level field may have moved on: 20 pops in level 1 give 20 / 25 = 0.8.
  const auto [before, after] = OnLevelFinish(static_cast<float>(blobsDestroyed), true);
  SharedGUI* overlays = Overlays(controller());
  if (OnePlayerEndGameGUI* end = overlays ? overlays->onePlayerEndGame.Get() : nullptr)
    end->ShowView(*this, GetNumberOfNotifications(), before, after,
                  BB_Rules::Completion(blobsDestroyed, GetRequiredLevelScore(before)), GetLevelBonusCoins(before), true,
                  nullptr);
}

// ---------------------------------------------------------------- shop

int BubbleburstView::Gold() const {
  MainController* c = mainController.Get();
  // Turns the purse of coins into gold coins, the unit in which the shop decides. Without a
  // controller the purse counts as empty.
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

// Replaces the end screen with the shop. The closing UpdateShop fills in the purse at once instead
// of leaving an old figure until the next frame.
void BubbleburstView::EnterShop() {
  SetOn(shopGUI, true);
  SharedGUI* overlays = Overlays(controller());
  if (OnePlayerEndGameGUI* end = overlays ? overlays->onePlayerEndGame.Get() : nullptr) end->HideView();
  // All tags start hidden, so the first tap on a locked colour shows its price and cannot buy.
  for (const Ref<GameObject>& tag : shopGUIBuySelectButtonCoinsIcon) SetOn(tag, false);
  RecolourShopButtons();
  UpdateShop();
}

void BubbleburstView::RecolourShopButtons() {
  const BB_Blob* blob = BlobTemplate();
  for (size_t id = 0; id < shopGUIBuySelectButton.size(); ++id) {
    GameObject* button = shopGUIBuySelectButton[id].Get();
    auto* image = button ? button->GetComponent<Graphic>() : nullptr;
    if (!image) continue;
    const bool unlocked = BB_Blob::IsColorUnlocked(static_cast<int>(id));
    // The button index is the colour id. Black marks a locked colour, and also one for which the
    // blob template has no entry.
    image->color = unlocked && blob && id < blob->colors.size() ? blob->colors[id] : Colors::black;
  }
}

// Redraws the shop from the stored unlocks and the purse each frame, so a purchase needs no
// refresh of its own: the tag disappears and the button takes its colour on the next pass.
void BubbleburstView::UpdateShop() {
  if (Text* gold = shopGUIGoldOwnedLabel.Get()) {
    gold->text = std::to_string(Gold());
    // Moves the label a share of the remaining way to white each frame, so the colour set by a
    // refused purchase fades quickly at first and then ever more slowly.
    gold->color = LerpColor(gold->color, Colors::white, Time::deltaTime() * kGoldLabelFade);
  }
  for (size_t id = 0; id < shopGUIBuySelectButtonCoinsIcon.size(); ++id)
    if (BB_Blob::IsColorUnlocked(static_cast<int>(id))) SetOn(shopGUIBuySelectButtonCoinsIcon[id], false);
  RecolourShopButtons();
  if (Input::TakeKeyDown(KeyCode::Escape)) OnShop_Close();
}

bool BubbleburstView::IsPriceTagShown(int id) const {
  // Ids outside the tag list count as not shown, which also protects the index below.
  if (id < 0 || id >= static_cast<int>(shopGUIBuySelectButtonCoinsIcon.size())) return false;
  const GameObject* tag = shopGUIBuySelectButtonCoinsIcon[static_cast<size_t>(id)].Get();
  return tag && tag->activeSelf();
}

Color BubbleburstView::GoldLabelColor() const {
  const Text* gold = shopGUIGoldOwnedLabel.Get();
  return gold ? gold->color : Color(0);
}

// Takes two taps to buy: the first shows the price tag, the second pays. The tag's active flag is
// the only memory of the first tap, so whatever hides the tag also cancels the pending purchase.
void BubbleburstView::OnShop_BuySelect(int id) {
  if (state != State::Shop || id < 0 || id >= static_cast<int>(shopGUIBuySelectButton.size())) return;
  // At most one tag is up at a time: after tapping colour 2 and then colour 3, colour 2 needs two
  // taps again.
  for (size_t other = 0; other < shopGUIBuySelectButtonCoinsIcon.size(); ++other)
    if (static_cast<int>(other) != id) SetOn(shopGUIBuySelectButtonCoinsIcon[other], false);

  switch (BB_Rules::DecideShopTap(BB_Blob::IsColorUnlocked(id), IsPriceTagShown(id), Gold())) {
    case BB_Rules::ShopTap::Nothing: break;
    case BB_Rules::ShopTap::ShowTag:
      SetOn(shopGUIBuySelectButtonCoinsIcon[static_cast<size_t>(id)], true);
      PlayGUIClickSound();
      break;
    case BB_Rules::ShopTap::Refuse:
      PlaySound(notEnoughCoinsSound);
      // UpdateShop fades this colour back to white over the following frames.
      if (Text* gold = shopGUIGoldOwnedLabel.Get()) gold->color = kRefusedColor;
      break;
    case BB_Rules::ShopTap::Buy: {
      MainController* c = mainController.Get();
      if (!c) break;
      // The colour and the purse are written together and flushed at once.
      BB_Blob::SetIsColorUnlocked(id, true);
      // A negative gift takes the price of 100 coins, which is one gold coin. DecideShopTap has
      // already made sure that at least one is owned.
      c->GiveCoins(-BB_Rules::kColorPriceCoins);
      c->SaveData();
      PlayerPrefs::Save();
      PlaySound(purchaseSound);
      break;
    }
  }
}

void BubbleburstView::OnShop_Close() {
  // A repeated close, from the button and Escape together, does nothing once the shop has been
  // left.
  if (state != State::Shop) return;
  PlayGUIClickSound();
  SetOn(shopGUI, false);
  EnterStateWithoutCounter(State::EndGame);
}

// ---------------------------------------------------------------- rules and menu reads

float BubbleburstView::GetRequiredLevelScore(int lvl) { return BB_Rules::RequiredLevelScore(lvl); }

// Counts the colours the player could buy now: with 4 locked and 2 gold coins the badge shows 2.
// Without a blob template no colour counts as locked and the badge is 0.
int BubbleburstView::GetNumberOfNotifications() {
  const BB_Blob* blob = BlobTemplate();
  const int locked = blob ? static_cast<int>(blob->GetNotAvailableColors().size()) : 0;
  return BB_Rules::NumberOfNotifications(locked, Gold());
}

// Reads the original that the spawner copies, so the colour table is available even when no blob
// is on the field. The result is null when the spawner, its entry or the component is missing.
BB_Blob* BubbleburstView::BlobTemplate() const {
  const BallSpawner* spawner = ballSpawner.Get();
  if (!spawner || spawner->ballInfo.empty()) return nullptr;
  GameObject* original = spawner->ballInfo[kBlobType].templateObject.Get();
  return original ? original->GetComponent<BB_Blob>() : nullptr;
}

// Returns the whole table, locked colours included; a caller has to ask IsColorUnlocked for each
// index.
std::vector<Color> BubbleburstView::GetAvailableColors() {
  const BB_Blob* blob = BlobTemplate();
  return blob ? blob->colors : std::vector<Color>{};
}

bool BubbleburstView::IsColorUnlocked(int index) { return BB_Blob::IsColorUnlocked(index); }

// ---------------------------------------------------------------- scene data

void BubbleburstView::Fields(FieldTable<BubbleburstView>& t) {
  // The strings are the keys of the scene data, so renaming a member must leave its key as it is.
  // The price tag list is left out because internalInit builds it from the buttons.
  t.Base<GameBaseView>();
  t.Add("ballSpawner", &BubbleburstView::ballSpawner);
  t.Add("fingerManager", &BubbleburstView::fingerManager);
  t.Add("background", &BubbleburstView::background);
  t.Add("purchaseSound", &BubbleburstView::purchaseSound);
  t.Add("notEnoughCoinsSound", &BubbleburstView::notEnoughCoinsSound);
  t.Add("bombShockwaveTemplate", &BubbleburstView::bombShockwaveTemplate);
  t.Add("shopGUI", &BubbleburstView::shopGUI);
  t.Add("shopGUIGoldOwnedLabel", &BubbleburstView::shopGUIGoldOwnedLabel);
  t.Add("shopGUIBuySelectButton", &BubbleburstView::shopGUIBuySelectButton);
  t.Add("gameTutorialView", &BubbleburstView::gameTutorialView);
}

}  // namespace tf
