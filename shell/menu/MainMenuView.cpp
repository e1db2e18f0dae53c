// [SECTION] Class-level questions (the page switch, the gold-rush title)
// [SECTION] Readers of the games
// [SECTION] Clips
// [SECTION] Hooks
// [SECTION] Displays
// [SECTION] Taps
#include "shell/menu/MainMenuView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "shell/menu/MainMenuDailyGame.h"
#include "shell/menu/MenuReads.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LabelViewSkinned.h"
#include "shell/views/LeaguesView.h"
#include "toolkit/ApplicationSettings.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tf {

namespace {

using State = MainController::State;

// The tutorials whose completion reveals the page switch: every two-player and two-finger game.
constexpr std::array<const char*, 9> kTwoPlayerTutorials = {
    "Goalbrawl", "Potiondrag", "Balloonsiege", "Webcrawl", "Carpetkart",
    "Duoblaster", "Gemfall", "Hopchords", "Spearkeep"};

// Resting colour of the colony's tile. The pulse in internalUpdate blends from it towards the
// darker colour below and back.
const Color kColonyColor{235 / 255.0f, 100 / 255.0f, 80 / 255.0f, 1};
const Color kColonyPulseColor{70 / 255.0f, 0, 20 / 255.0f, 1};

// References may be unset; a null one is skipped, so callers switch optional scene objects without
// checking them first.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// A quad without shared materials carries its texture in its own field, so it is set there and no
// material is asked for. Every other renderer goes through its material.
void SetTexture(Renderer* renderer, const std::shared_ptr<Texture>& texture) {
  if (!renderer) return;
  if (auto* quad = dynamic_cast<QuadRenderer*>(renderer); quad && quad->sharedMaterials.empty()) {
    quad->texture = texture;
    return;
  }
  if (auto m = renderer->material()) m->SetMainTexture(texture);
}

// Makes the same choice as SetTexture, so that texture and colour of one renderer end up in the
// same place.
void SetColor(Renderer* renderer, const Color& color) {
  if (!renderer) return;
  if (auto* quad = dynamic_cast<QuadRenderer*>(renderer); quad && quad->sharedMaterials.empty()) {
    quad->color = color;
    return;
  }
  if (auto m = renderer->material()) m->SetColor(color);
}

// Has no branch for quads: the offset is set on the material whatever the renderer is. The
// progress bars are moved this way.
void SetTextureOffset(Renderer* renderer, const Vector2& offset) {
  if (!renderer) return;
  if (auto m = renderer->material()) m->SetMainTextureOffset(offset);
}

template <typename Board>
void ShowNumber(const Board& board, int n, bool hidePadding) {
  SharedFunctions::SplitDigit(n, board, true, hidePadding);
}

// A badge shows a count capped at 9 and hides at 0.
template <typename Board>
void ShowBadge(const Ref<GameObject>& root, const Board& digits, int count, bool shown) {
  // A count of 0 or below hides the badge whatever the caller asked for, and the digits are then
  // left untouched.
  shown = shown && count > 0;
  SetActive(root, shown);
  if (shown) ShowNumber(digits, std::min(9, count), false);
}

}  // namespace

// The strings are the names by which scene data refers to these members, so renaming a member here
// without its data would break the link.
void MainMenuView::Fields(FieldTable<MainMenuView>& t) {
  t.Base<BaseView>();
  t.Add("mainMenu", &MainMenuView::mainMenu);
  t.Add("isTwoPlayer", &MainMenuView::isTwoPlayer);
  // internalInit computes this flag anew from the tutorials, so a value loaded before that does
  // not last.
  t.Add("isGameModeSwitchEnabled", &MainMenuView::isGameModeSwitchEnabled);
  t.Add("gameModeSwitch", &MainMenuView::gameModeSwitch);
  // A root object rather than a single collider: TapPageSwitch tests the colliders found beneath
  // it.
  t.Add("gameModeCollider", &MainMenuView::gameModeCollider);
  t.Add("onePlayerGamesRevealFX", &MainMenuView::onePlayerGamesRevealFX);
  // One collider serves both daily tiles; the page that handles the tap decides which tile is
  // meant.
  t.Add("dailyGameCollider", &MainMenuView::dailyGameCollider);
  t.Add("hopchordsCollider", &MainMenuView::hopchordsCollider);
  t.Add("goalbrawlCollider", &MainMenuView::goalbrawlCollider);
  t.Add("duoblasterCollider", &MainMenuView::duoblasterCollider);
  t.Add("webcrawlCollider", &MainMenuView::webcrawlCollider);
  t.Add("spearkeepCollider", &MainMenuView::spearkeepCollider);
  t.Add("gearduelCollider", &MainMenuView::gearduelCollider);
  t.Add("tilehopCollider", &MainMenuView::tilehopCollider);
  t.Add("paperraidCollider", &MainMenuView::paperraidCollider);
  t.Add("quicksumCollider", &MainMenuView::quicksumCollider);
  t.Add("droidcolonyCollider", &MainMenuView::droidcolonyCollider);
  t.Add("tombpathCollider", &MainMenuView::tombpathCollider);
  t.Add("hatchlingCollider", &MainMenuView::hatchlingCollider);
  t.Add("multiDailyGame", &MainMenuView::multiDailyGame);
  t.Add("singleDailyGame", &MainMenuView::singleDailyGame);
  // Matched by index with the one-player tile's game list, so the order of the two lists has to
  // agree.
  t.Add("singleDailyGameIconColors", &MainMenuView::singleDailyGameIconColors);
  t.Add("singleDailyGameHighscoreRoot", &MainMenuView::singleDailyGameHighscoreRoot);
  t.Add("singleDailyGameProgressBar", &MainMenuView::singleDailyGameProgressBar);
  t.Add("singleDailyGameCup", &MainMenuView::singleDailyGameCup);
  t.Add("singleDailyGameNotificationRoot", &MainMenuView::singleDailyGameNotificationRoot);
  t.Add("singleDailyGameNotificationDigits", &MainMenuView::singleDailyGameNotificationDigits);
  t.Add("goldDigits", &MainMenuView::goldDigits);
  t.Add("goldProgressBar", &MainMenuView::goldProgressBar);
  t.Add("soundButton", &MainMenuView::soundButton);
  t.Add("soundOnTexture", &MainMenuView::soundOnTexture);
  t.Add("soundOffTexture", &MainMenuView::soundOffTexture);
  t.Add("unknownGameTexture", &MainMenuView::unknownGameTexture);
  t.Add("tombpathLogo", &MainMenuView::tombpathLogo);
  t.Add("tombpathLogoTexture", &MainMenuView::tombpathLogoTexture);
  t.Add("hatchlingLogo", &MainMenuView::hatchlingLogo);
  t.Add("hatchlingLogoTexture", &MainMenuView::hatchlingLogoTexture);
  t.Add("tilehopLogo", &MainMenuView::tilehopLogo);
  t.Add("tilehopLogoTexture", &MainMenuView::tilehopLogoTexture);
  t.Add("quicksumLogo", &MainMenuView::quicksumLogo);
  t.Add("quicksumLogoTexture", &MainMenuView::quicksumLogoTexture);
  t.Add("droidcolonyLogo", &MainMenuView::droidcolonyLogo);
  t.Add("droidcolonyLogoTexture", &MainMenuView::droidcolonyLogoTexture);
  t.Add("tombpathHighscoreRoot", &MainMenuView::tombpathHighscoreRoot);
  t.Add("tilehopHighscoreRoot", &MainMenuView::tilehopHighscoreRoot);
  t.Add("paperraidHighscoreRoot", &MainMenuView::paperraidHighscoreRoot);
  t.Add("quicksumHighscoreRoot", &MainMenuView::quicksumHighscoreRoot);
  t.Add("duoblasterHighscoreRoot", &MainMenuView::duoblasterHighscoreRoot);
  t.Add("tombpathLevelDigits", &MainMenuView::tombpathLevelDigits);
  t.Add("tombpathProgressBar", &MainMenuView::tombpathProgressBar);
  t.Add("tilehopCup", &MainMenuView::tilehopCup);
  t.Add("tilehopProgressBar", &MainMenuView::tilehopProgressBar);
  t.Add("paperraidCup", &MainMenuView::paperraidCup);
  t.Add("paperraidProgressBar", &MainMenuView::paperraidProgressBar);
  t.Add("quicksumCup", &MainMenuView::quicksumCup);
  t.Add("quicksumProgressBar", &MainMenuView::quicksumProgressBar);
  t.Add("duoblasterCup", &MainMenuView::duoblasterCup);
  t.Add("duoblasterProgressBar", &MainMenuView::duoblasterProgressBar);
  t.Add("paperraidNotificationRoot", &MainMenuView::paperraidNotificationRoot);
  t.Add("paperraidNotificationDigits", &MainMenuView::paperraidNotificationDigits);
  t.Add("quicksumNotificationRoot", &MainMenuView::quicksumNotificationRoot);
  t.Add("quicksumNotificationDigits", &MainMenuView::quicksumNotificationDigits);
  t.Add("droidcolonyNotificationRoot", &MainMenuView::droidcolonyNotificationRoot);
  t.Add("droidcolonyNotificationDigits", &MainMenuView::droidcolonyNotificationDigits);
  t.Add("tilehopNotificationRoot", &MainMenuView::tilehopNotificationRoot);
  t.Add("tilehopNotificationDigits", &MainMenuView::tilehopNotificationDigits);
  t.Add("duoblasterNotificationRoot", &MainMenuView::duoblasterNotificationRoot);
  t.Add("duoblasterNotificationDigits", &MainMenuView::duoblasterNotificationDigits);
  t.Add("webcrawlNotificationRoot", &MainMenuView::webcrawlNotificationRoot);
  t.Add("webcrawlNotificationDigits", &MainMenuView::webcrawlNotificationDigits);
  t.Add("hopchordsNotificationRoot", &MainMenuView::hopchordsNotificationRoot);
  t.Add("hopchordsNotificationDigits", &MainMenuView::hopchordsNotificationDigits);
  // The position is the star's rank: entry 0 lights with the first star earned, entry 1 with the
  // second.
  t.Add("cauldronpairStars", &MainMenuView::cauldronpairStars);
  // Matched by position with the colours Bubbleburst reports, so reordering these renderers
  // changes which one shows which colour.
  t.Add("bubbleburstColors", &MainMenuView::bubbleburstColors);
  t.Add("bubbleburstBlob", &MainMenuView::bubbleburstBlob);
  t.Add("hatchlingTimer", &MainMenuView::hatchlingTimer);
  t.Add("hatchlingTimerDigits", &MainMenuView::hatchlingTimerDigits);
  t.Add("hatchlingProgressBar", &MainMenuView::hatchlingProgressBar);
  t.Add("hatchlingFrozenNotification", &MainMenuView::hatchlingFrozenNotification);
  t.Add("hatchlingCalendarIcon", &MainMenuView::hatchlingCalendarIcon);
  t.Add("hatchlingCoinsIcon", &MainMenuView::hatchlingCoinsIcon);
  t.Add("droidcolonyChangeColorObjects", &MainMenuView::droidcolonyChangeColorObjects);
  t.Add("droidcolonyOutOfEnergyObjects", &MainMenuView::droidcolonyOutOfEnergyObjects);
  t.Add("droidcolonyCollectiblesRoot", &MainMenuView::droidcolonyCollectiblesRoot);
  t.Add("droidcolonyCollectiblesDigits", &MainMenuView::droidcolonyCollectiblesDigits);
  t.Add("goldRushButton", &MainMenuView::goldRushButton);
  t.Add("goldRushIcon", &MainMenuView::goldRushIcon);
  t.Add("goldRushCoins", &MainMenuView::goldRushCoins);
  t.Add("goldRushCoinsFX", &MainMenuView::goldRushCoinsFX);
  t.Add("popupGoldRushGO", &MainMenuView::popupGoldRushGO);
  t.Add("popupNotGoldRushGO", &MainMenuView::popupNotGoldRushGO);
  t.Add("popupGoldRushTitle", &MainMenuView::popupGoldRushTitle);
  t.Add("goldRushActiveTexture", &MainMenuView::goldRushActiveTexture);
  t.Add("goldRushInactiveTexture", &MainMenuView::goldRushInactiveTexture);
  t.Add("saturdayRushActiveTexture", &MainMenuView::saturdayRushActiveTexture);
  t.Add("saturdayRushInactiveTexture", &MainMenuView::saturdayRushInactiveTexture);
  t.Add("valentinesRushTexture", &MainMenuView::valentinesRushTexture);
  t.Add("christmasRushTexture", &MainMenuView::christmasRushTexture);
  t.Add("halloweenRushTexture", &MainMenuView::halloweenRushTexture);
  t.Add("newYearRushTexture", &MainMenuView::newYearRushTexture);
  t.Add("directionalLight", &MainMenuView::directionalLight);
  t.Add("subtitleOne", &MainMenuView::subtitleOne);
  t.Add("subtitleTwo", &MainMenuView::subtitleTwo);
}

TF_REGISTER_COMPONENT(MainMenuView);

// [SECTION] Class-level questions

bool MainMenuView::IsGameModeSwitchEnabled() {
  // One finished tutorial is enough; a tutorial that is no longer enabled counts as finished.
  for (const char* name : kTwoPlayerTutorials)
    if (!GameBaseView::IsTutorialEnabled(name)) return true;
  return false;
}

std::string MainMenuView::GoldRushTitle() {
  // Outside a gold rush the title is empty even on a holiday, so the tests below only choose the
  // wording of a running rush.
  if (!MainController::IsGoldRush()) return {};
  // The later match wins.
  std::string title;
  // On a Saturday that is also Christmas this title is set first and then replaced. A rush on a
  // day that matches none of the tests keeps the empty title.
  if (MainController::IsSaturday()) title = "SATURDAY GOLD RUSH!";
  if (MainController::IsChristmas()) title = "MERRY CHRISTMAS!";
  if (MainController::IsHalloween()) title = "TRICK OR TREAT!";
  if (MainController::IsNewYear()) title = "HAPPY NEW YEAR!";
  if (MainController::IsValentines()) title = "HAPPY VALENTINE'S DAY!";
  return title;
}

// [SECTION] Readers of the games
// A built game's view that shows something here implements its interface of MenuReads.h;
// until then the reader answers "none" and the display stays hidden.

template <typename Reads>
Reads* MainMenuView::ReadsOf(MenuState s) const {
  // A dynamic_cast of a null pointer gives null, so a game that is not built and a view without
  // the interface get the same answer, and the readers below need just one test.
  return dynamic_cast<Reads*>(BuiltGame(s));
}

std::optional<MainMenuView::EggStatus> MainMenuView::ReadEgg() const {
  EggMenuReads* egg = ReadsOf<EggMenuReads>(State::Hatchling);
  if (!egg) return std::nullopt;
  // The values are placed by position, so their order has to match the members of EggStatus; two
  // swapped numbers would still compile.
  return EggStatus{egg->GetAge(),     egg->GetHeatDuration(), egg->GetCurrentDay(), egg->GetDayProgress(),
                   egg->IsHatched(), egg->GetCoinsAccumulated()};
}

std::optional<MainMenuView::ColonyStatus> MainMenuView::ReadColony() const {
  ColonyMenuReads* colony = ReadsOf<ColonyMenuReads>(State::Droidcolony);
  if (!colony) return std::nullopt;
  return ColonyStatus{colony->GetCollectibleCoins(), colony->GetAvailableEnergy()};
}

// Keeps "no toy shop to ask" apart from "zero notifications"; ShowBadges uses the difference as
// its condition for showing the badge.
std::optional<int> MainMenuView::ReadToyShopBadge() const {
  ToyShopMenuReads* toyShop = ReadsOf<ToyShopMenuReads>(State::Paperraid);
  if (!toyShop) return std::nullopt;
  return toyShop->GetToyShopNotifications();
}

std::optional<int> MainMenuView::ReadCauldronpairStars() const {
  CauldronpairMenuReads* cauldronpair = ReadsOf<CauldronpairMenuReads>(State::Cauldronpair);
  if (!cauldronpair) return std::nullopt;
  return cauldronpair->GetMaxStarsEarned();
}

std::optional<MainMenuView::BlobColors> MainMenuView::ReadBubbleburstColors() const {
  BlobColorMenuReads* blob = ReadsOf<BlobColorMenuReads>(State::Bubbleburst);
  if (!blob) return std::nullopt;
  BlobColors out;
  out.colors = blob->GetAvailableColors();
  // Filled in step with the colours, so that unlocked[i] always speaks of colors[i].
  for (size_t i = 0; i < out.colors.size(); ++i) out.unlocked.push_back(blob->IsColorUnlocked(static_cast<int>(i)));
  return out;
}

// Asks whether the state is playable before fetching its view. The result can be null for a
// playable state too, so callers that need the view test the pointer.
GameBaseView* MainMenuView::BuiltGame(MenuState s) const {
  MainController* c = controller();
  return c && c->IsPlayable(s) ? c->GetGameView(s) : nullptr;  // the robot duel has no game view
}

// Differs from BuiltGame in that a playable state without a game view still counts. The tap
// handlers use this test, which is what lets such a state be entered.
bool MainMenuView::IsBuilt(MenuState s) const {
  MainController* c = controller();
  return c && c->IsPlayable(s);
}

// A game without a view reads as being on the lowest level, so the reveal and display tests can
// compare levels without checking for null.
int MainMenuView::LevelOf(MenuState s) const {
  GameBaseView* view = BuiltGame(s);
  return view ? view->Level() : GameBaseView::kMinLevel;
}

// [SECTION] Clips

Animation* MainMenuView::MenuAnimation() const {
  // Looked up on every call and not cached, so callers have to expect null when the menu root is
  // unset or has no animation.
  GameObject* root = mainMenu.Get();
  return root ? root->GetComponent<Animation>() : nullptr;
}

bool MainMenuView::IsPlaying(const char* clip) const {
  Animation* anim = MenuAnimation();
  return anim && anim->IsPlaying(clip);
}

// Poses the menu at the clip's first moment before starting it, so the previous pose does not
// linger until the animation next advances. Without an animation the call does nothing.
void MainMenuView::PlayFromStart(const char* clip) {
  Animation* anim = MenuAnimation();
  if (!anim) return;
  SharedFunctions::SampleAnimation(*anim, clip, 0);
  anim->Play(clip);
}

// [SECTION] Hooks

void MainMenuView::internalInit() {
  ApplySoundTexture();
  if (Renderer* bar = goldProgressBar.Get()) SetColor(bar, Colors::white);
  // Read once at the start so that a switch earned earlier is simply there; only a change noticed
  // later in internalUpdate plays the reveal effect and sound.
  isGameModeSwitchEnabled = IsGameModeSwitchEnabled();
}

// Rebuilds the whole menu display from the games' present state each time the menu appears. Most
// of it is not refreshed per frame, so a value that changes while the menu stays open needs its
// own update.
void MainMenuView::internalShowView() {
  SetActive(mainMenu, true);
  PlayerPrefs::Save();

  // Has to run before the displays below: the egg, badge, logo and colony steps all read the
  // reveal flags it sets.
  ComputeRevealFlags();

  // These settings belong to the active scene and not to this view, so they are written again on
  // each show instead of once at the start.
  SceneSettings& scene = gameObject().world().ActiveScene().settings;
  scene.ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
  scene.ambientIntensity = 1;
  scene.fogEnabled = false;

  // isTwoPlayer remembers the page last switched to, so the menu comes back on that page with the
  // matching entry clip.
  PlayFromStart(isTwoPlayer ? kRollIn : kRollInOnePlayer);

  ShowPurse();
  ShowCauldronpairStars();
  SetActive(directionalLight, true);
  ShowEgg();
  ShowLevels();
  ShowBadges();
  ShowLogos();
  ShowColony();
  ShowGoldRushButton();
  ShowGameModeSwitch();
  ShowDailyTiles();

  Screen::SetOrientation(ScreenOrientation::Portrait);
}

// The popups are closed along with the menu. One left active would be back on the next show, and
// IsPopupShown would then block the taps on both pages.
void MainMenuView::internalHideView() {
  SetActive(mainMenu, false);
  SetActive(popupGoldRushGO, false);
  SetActive(popupNotGoldRushGO, false);
  SetActive(directionalLight, false);
}

void MainMenuView::internalUpdate() {
  Camera* camera = mainCamera.Get();
  Ray ray;
  // Without a camera the ray keeps its default value; it is not used then, because the tap part
  // below returns first.
  if (camera) ray = camera->ScreenPointToRay(Input::mousePosition());

  // The colony's tile pulses while it is out of energy.
  if (auto colony = ReadColony(); colony && droidcolonyRevealed && colony->availableEnergy <= 0) {
    // The sine runs from -1 to 1, so t runs from 0 to 1, with one full pulse about every 1.26
    // seconds (2 pi / 5). At t = 0 the tile has its resting colour, at 1 the dark one, and at 0.5
    // its red channel is halfway between 235 and 70.
    float t = (std::sin(5.0f * Time::time()) + 1.0f) * 0.5f;
    Color c = kColonyColor + (kColonyPulseColor - kColonyColor) * t;
    for (const auto& r : droidcolonyChangeColorObjects) SetColor(r.Get(), c);
  }

  // The elapsed time is read from storage every frame, so a reveal made by a tap opens the tile on
  // the next update without further signalling.
  if (MainMenuDailyGame* tile = multiDailyGame.Get())
    tile->OnUpdate(MainController::GetTimeSinceDailyGameSelection(true), kDailyGameWindowSeconds);
  if (MainMenuDailyGame* tile = singleDailyGame.Get())
    tile->OnUpdate(MainController::GetTimeSinceDailyGameSelection(false), kDailyGameWindowSeconds);
  // Has to follow the tile updates above, because it asks the one-player tile whether it is open
  // and would otherwise show the answer of the frame before.
  UpdateOnePlayerDailyDisplay();

  if (Input::TakeKeyDown(KeyCode::Escape)) {
    // The data is saved before the quit is requested, so that the request cannot overtake it.
    if (MainController* c = controller()) c->SaveData();
    gameObject().world().RequestQuit();
  }

  // Clip chaining: an entry or switch clip that has played through hands over to its page's
  // resting clip.
  if (Animation* anim = MenuAnimation()) {
    // Both tests are needed: a state at its end that is no longer the playing clip must not hand
    // over again, and a playing clip must have reached normalized time 1, its full length.
    auto ended = [anim](const char* clip) {
      AnimationState* s = anim->GetState(clip);
      return s && anim->IsPlaying(clip) && s->normalizedTime() >= 1.0f;
    };
    // Page taps are accepted only while one of the two resting clips plays, so without this
    // handover a page would stay deaf to taps after its entry or switch clip.
    if (ended(kRollIn) || ended(kSwitchToTwoPlayer))
      anim->Play(kIdle);
    else if (ended(kRollInOnePlayer) || ended(kSwitchToOnePlayer))
      anim->Play(kOnePlayerIdle);
  }

  // The page switch appears in the first resting frame after a two-player tutorial was done.
  if (!isGameModeSwitchEnabled && IsPlaying(kIdle) && IsGameModeSwitchEnabled()) {
    // Set before the rest so that the condition above fails from the next frame on and the effect
    // and sound play just once.
    isGameModeSwitchEnabled = true;
    ShowGameModeSwitch();
    if (ParticleSystem* fx = onePlayerGamesRevealFX.Get()) fx->Play();
    PlayDailyRevealSound();
  }

  // Only the frame in which the button goes down counts, so holding it does not repeat a tap.
  if (!camera || !Input::GetMouseButtonDown(0)) return;
  // Stays false while an entry or switch clip runs, so the sound and gold-rush buttons react even
  // when the page tiles do not. They are also tried when a page reports that the tap was not used
  // up.
  bool ended = false;
  if (IsPlaying(kIdle))
    ended = TapTwoPlayerPage(ray);
  else if (IsPlaying(kOnePlayerIdle))
    ended = TapOnePlayerPage(ray);
  if (!ended) TapSoundOrGoldRush(ray);
}

void MainMenuView::internalOnGUI() {
  // With the consent screen open neither caption is drawn; without a controller the question
  // cannot be asked and the captions are drawn.
  if (MainController* c = controller(); c && c->IsConsentOpen()) return;
  const Camera* camera = mainCamera.Get();
  if (!camera) return;
  if (LabelViewSkinned* one = subtitleOne.Get()) one->OnGUI(*camera, kOnePlayerCaption);
  if (LabelViewSkinned* two = subtitleTwo.Get()) two->OnGUI(*camera, kTwoPlayerCaption);
}

// [SECTION] Displays

void MainMenuView::ComputeRevealFlags() {
  // A tutorial that is switched off counts as completed.
  auto cleared = [](const char* name) { return !GameBaseView::IsTutorialEnabled(name); };
  auto egg = ReadEgg();
  // Progress counts as well as the tutorial: a Tombpath at level 2 is revealed even if its
  // tutorial is still marked as enabled. Tilehop and Quicksum follow the same rule.
  tombpathRevealed = cleared("Tombpath") || LevelOf(State::Tombpath) > 1;
  // The egg has no level to compare, so an age above 0 takes that place. The age is read only if
  // an egg was found.
  hatchlingRevealed = cleared("Hatchling") || (egg && egg->age > 0);
  tilehopRevealed = cleared("Tilehop_Play") || cleared("Tilehop") || LevelOf(State::Tilehop) > 1;
  quicksumRevealed = cleared("Quicksum") || LevelOf(State::Quicksum) > 1;
  // Either of the two tutorials is enough, and there is no level fallback for this game.
  droidcolonyRevealed = cleared("Droidcolony") || cleared("DC_Recharge");
}

// Splits one coin total into two displays, the gold as digits and the silver as the bar. Without a
// controller the purse shows a total of 0.
void MainMenuView::ShowPurse() {
  MainController* c = controller();
  int coins = c ? c->coinsCollected : 0;
  ShowNumber(goldDigits, MainController::GetGoldCollected(coins), true);
  // The bar moves by shifting its texture, where 100 silver would be half a texture width: 50
  // silver give an offset of 0.25.
  SetTextureOffset(goldProgressBar.Get(),
                   Vector2(static_cast<float>(MainController::GetSilverCollected(coins)) * 0.5f / 100.0f, 0));
}

void MainMenuView::ShowCauldronpairStars() {
  MainMenuDailyGame* tile = multiDailyGame.Get();
  auto stars = ReadCauldronpairStars();
  // An empty game list gives an empty optional, which is unequal to every state, so the tile then
  // counts as not holding Cauldronpair.
  bool holdsCauldronpair = tile && tile->IsOpen() && tile->GetCurrentGame(true) == State::Cauldronpair;
  // With 2 stars earned, entries 0 and 1 are switched on and the rest off. If the tile is closed,
  // holds another game or has no star count, all are switched off, so no star is left over from an
  // earlier game.
  for (size_t i = 0; i < cauldronpairStars.size(); ++i)
    SetActive(cauldronpairStars[i], holdsCauldronpair && stars && static_cast<int>(i) < *stars);
}

void MainMenuView::ShowEgg() {
  auto egg = ReadEgg();
  // Includes the presence of the egg, which is what allows the conditions below to read from it
  // after testing this flag.
  bool revealed = hatchlingRevealed && egg.has_value();
  // An egg that has not hatched always has something to count; after hatching the timer is shown
  // only while coins are waiting.
  bool timer = revealed && (!egg->hatched || egg->coinsAccumulated > 0);
  SetActive(hatchlingTimer, timer);
  // The frozen notice is for an unhatched egg whose heat has run out; hatching ends it whatever
  // the heat says.
  SetActive(hatchlingFrozenNotification, revealed && !egg->hatched && egg->heatDuration <= 0);
  // The two calls above have already hidden the timer and the notice, so without an egg the
  // remaining parts can keep their old state.
  if (!egg) return;
  SetActive(hatchlingCalendarIcon, !egg->hatched);
  SetActive(hatchlingCoinsIcon, egg->hatched);
  // The same digits serve two meanings: the current day before hatching, the waiting coins after
  // it. The coins are capped at 999, so 1200 reads as 999.
  ShowNumber(hatchlingTimerDigits, egg->hatched ? std::min(999, egg->coinsAccumulated) : egg->currentDay, true);
  // After hatching 400 coins count as a full bar: 100 coins give p = 0.25 and an offset of -0.125.
  // Before hatching a day half over gives -0.25.
  float p = egg->hatched ? static_cast<float>(egg->coinsAccumulated) / 400.0f : egg->dayProgress;
  SetTextureOffset(hatchlingProgressBar.Get(), Vector2(-0.5f * p, 0));
}

void MainMenuView::ShowLevels() {
  struct Entry {
    State state;
    // Points to the member instead of copying the reference, so the table only lives as long as
    // this call and always reads the current object.
    const Ref<GameObject>* root;
  };
  const Entry entries[] = {{State::Tombpath, &tombpathHighscoreRoot},
                           {State::Tilehop, &tilehopHighscoreRoot},
                           {State::Paperraid, &paperraidHighscoreRoot},
                           {State::Quicksum, &quicksumHighscoreRoot},
                           {State::Duoblaster, &duoblasterHighscoreRoot}};
  // At level 1 there is nothing to show yet, so the level display stays hidden until the second
  // level.
  for (const Entry& e : entries) SetActive(*e.root, BuiltGame(e.state) && LevelOf(e.state) > 1);

  if (GameBaseView* tombpath = BuiltGame(State::Tombpath)) {
    // Capped at 99, so a higher level shows as 99 while the bar still follows the real progress.
    ShowNumber(tombpathLevelDigits, std::min(99, tombpath->Level()), true);
    SetTextureOffset(tombpathProgressBar.Get(), Vector2(tombpath->NormalizedLevel() * -0.5f, 0));
  }
  // Cups and rank bars of the games with leagues.
  struct League {
    State state;
    const Ref<Renderer>* cup;
    const Ref<Renderer>* bar;
  };
  const League leagues[] = {{State::Tilehop, &tilehopCup, &tilehopProgressBar},
                            {State::Paperraid, &paperraidCup, &paperraidProgressBar},
                            {State::Quicksum, &quicksumCup, &quicksumProgressBar},
                            {State::Duoblaster, &duoblasterCup, &duoblasterProgressBar}};
  // A game that is not built is skipped; its level display was already hidden by the first loop,
  // so an untouched cup is not seen.
  for (const League& l : leagues)
    if (GameBaseView* view = BuiltGame(l.state)) ShowLeague(view->Level(), l.cup->Get(), l.bar->Get());
}

// Used for the fixed tiles and, through UpdateOnePlayerDailyDisplay, for the game in the
// one-player daily tile, so a change here shows in both places.
void MainMenuView::ShowLeague(int level, Renderer* cup, Renderer* bar) const {
  MainController* c = controller();
  LeaguesView* leagues = c ? c->leaguesView.Get() : nullptr;
  if (!leagues) return;
  int league = leagues->GetLeague(level);
  // A league outside the texture list keeps the cup as it was, but the bar below is still moved.
  if (league >= 0 && league < static_cast<int>(leagues->leaguesTextures.size()))
    SetTexture(cup, leagues->leaguesTextures[static_cast<size_t>(league)]);
  // The bar is laid out for 20 ranks: 10 give an offset of -0.25, and 20 give -0.5.
  SetTextureOffset(bar, Vector2(static_cast<float>(leagues->GetRanks(level)) * -0.5f / 20.0f, 0));
}

void MainMenuView::ShowBadges() {
  // A game that is not built counts 0 notifications, and ShowBadge hides a badge at 0, so no
  // separate test is needed for it.
  auto count = [this](State s) {
    GameBaseView* view = BuiltGame(s);
    return view ? view->GetNumberOfNotifications() : 0;
  };
  auto toyShop = ReadToyShopBadge();
  // Paraphrases no level or tutorial: this badge depends on the toy shop reader alone, where the
  // others ask their game view for a count.
  ShowBadge(paperraidNotificationRoot, paperraidNotificationDigits, toyShop.value_or(0), toyShop.has_value());
  ShowBadge(quicksumNotificationRoot, quicksumNotificationDigits, count(State::Quicksum), quicksumRevealed);
  ShowBadge(droidcolonyNotificationRoot, droidcolonyNotificationDigits, count(State::Droidcolony),
            droidcolonyRevealed);
  ShowBadge(tilehopNotificationRoot, tilehopNotificationDigits, count(State::Tilehop), tilehopRevealed);
  // These last three games have no reveal flag, so the count alone decides.
  ShowBadge(duoblasterNotificationRoot, duoblasterNotificationDigits, count(State::Duoblaster), true);
  ShowBadge(webcrawlNotificationRoot, webcrawlNotificationDigits, count(State::Webcrawl), true);
  ShowBadge(hopchordsNotificationRoot, hopchordsNotificationDigits, count(State::Hopchords), true);
}

void MainMenuView::ShowLogos() {
  // A game not yet revealed shows the shared unknown texture. This changes only the picture;
  // TapGame does not look at the reveal flags.
  auto logo = [this](const Ref<Renderer>& r, const std::shared_ptr<Texture>& texture, bool revealed) {
    SetTexture(r.Get(), revealed ? texture : unknownGameTexture);
  };
  logo(tombpathLogo, tombpathLogoTexture, tombpathRevealed);
  logo(hatchlingLogo, hatchlingLogoTexture, hatchlingRevealed);
  logo(tilehopLogo, tilehopLogoTexture, tilehopRevealed);
  logo(quicksumLogo, quicksumLogoTexture, quicksumRevealed);
  logo(droidcolonyLogo, droidcolonyLogoTexture, droidcolonyRevealed);
}

void MainMenuView::ShowColony() {
  auto colony = ReadColony();
  // False both without a colony and with nothing to collect, so the digits below are only reached
  // when the colony can be read.
  bool coins = colony && colony->collectibleCoins > 0;
  SetActive(droidcolonyCollectiblesRoot, coins);
  if (coins) ShowNumber(droidcolonyCollectiblesDigits, std::min(9999, colony->collectibleCoins), true);
  // Puts the tile back to its resting colour. The pulse stops wherever it happens to be when the
  // energy returns or the menu closes, and that shade would otherwise remain.
  for (const auto& r : droidcolonyChangeColorObjects) SetColor(r.Get(), kColonyColor);
  // The same condition starts the pulse in internalUpdate; the two have to stay alike, or the tile
  // would pulse without its out-of-energy objects.
  bool outOfEnergy = colony && droidcolonyRevealed && colony->availableEnergy <= 0;
  for (const auto& o : droidcolonyOutOfEnergyObjects) SetActive(o, outOfEnergy);
}

void MainMenuView::ShowGoldRushButton() {
  bool rush = MainController::IsGoldRush();
  SetTexture(goldRushButton.Get(), rush ? goldRushActiveTexture : goldRushInactiveTexture);
  // Switches the effect's whole object on or off, so outside a rush it is inactive rather than
  // merely stopped.
  if (ParticleSystem* fx = goldRushCoinsFX.Get()) fx->gameObject().SetActive(rush);
  for (const auto& coin : goldRushCoins) SetActive(coin, rush);
  // The later match wins.
  std::shared_ptr<Texture> icon = MainController::IsSaturday() ? saturdayRushActiveTexture : saturdayRushInactiveTexture;
  // The icon follows the date alone: a holiday picture is chosen even when no rush is running, and
  // the button texture and coins above carry the difference.
  if (MainController::IsValentines()) icon = valentinesRushTexture;
  if (MainController::IsChristmas()) icon = christmasRushTexture;
  if (MainController::IsHalloween()) icon = halloweenRushTexture;
  if (MainController::IsNewYear()) icon = newYearRushTexture;
  SetTexture(goldRushIcon.Get(), icon);
}

// Called on every show and once more when the switch is first earned. The visible parts and the
// tap root change together, so a hidden switch offers nothing to hit.
void MainMenuView::ShowGameModeSwitch() {
  for (const auto& o : gameModeSwitch) SetActive(o, isGameModeSwitchEnabled);
  SetActive(gameModeCollider, isGameModeSwitchEnabled);
}

void MainMenuView::ShowDailyTiles() {
  if (MainMenuDailyGame* tile = multiDailyGame.Get())
    tile->OnShowView(MainController::GetDailyGame(true), MainController::GetTimeSinceDailyGameSelection(true),
                     kDailyGameWindowSeconds);
  if (MainMenuDailyGame* tile = singleDailyGame.Get())
    tile->OnShowView(MainController::GetDailyGame(false), MainController::GetTimeSinceDailyGameSelection(false),
                     kDailyGameWindowSeconds);
  // The tile sets the texture of its icon but not the icon's colour, so the tint has to be added
  // here.
  TintOnePlayerDailyIcon();
}

void MainMenuView::TintOnePlayerDailyIcon() {
  MainMenuDailyGame* tile = singleDailyGame.Get();
  if (!tile || singleDailyGameIconColors.empty()) return;
  // Reduced by the length of this colour list and not of the game list: with 5 colours a stored 7
  // picks entry 2. The empty list was turned away above.
  int i = MainMenuDailyGame::WrapIndex(MainController::GetDailyGame(false),
                                       static_cast<int>(singleDailyGameIconColors.size()));
  SetColor(tile->dailyGameIcon.Get(), singleDailyGameIconColors[static_cast<size_t>(i)]);
}

// Runs every frame, so the level, badge and colours appear as soon as the tile opens and go when
// it closes or moves on to another game.
void MainMenuView::UpdateOnePlayerDailyDisplay() {
  MainMenuDailyGame* tile = singleDailyGame.Get();
  bool open = tile && tile->IsOpen();
  // The tile's game as a plain value (optimised builds misread a conditionally built optional).
  std::optional<State> current;
  if (tile) current = tile->GetCurrentGame(false);
  const bool hasGame = current.has_value();
  // The main menu state only fills the gap when there is no game; each use below tests hasGame or
  // the view first.
  const State game = hasGame ? *current : State::MainMenu;
  GameBaseView* view = hasGame ? BuiltGame(game) : nullptr;

  // The level display of the game the open tile holds.
  SetActive(singleDailyGameHighscoreRoot, open && view && view->Level() > 1);
  // Also done while the tile is closed: the root above is hidden then, and the cup and bar are
  // already right when it opens.
  if (view) ShowLeague(view->Level(), singleDailyGameCup.Get(), singleDailyGameProgressBar.Get());

  // Bubbleburst's colours and shop badge while the open tile holds it.
  auto blob = ReadBubbleburstColors();
  // Passes either with at least two colours to choose from or with the tutorial done, so a new
  // player with a single colour sees no swatches.
  bool colorTest = (blob && blob->colors.size() >= 2) || !GameBaseView::IsTutorialEnabled("Bubbleburst");
  bool holdsBubbleburst = open && hasGame && game == State::Bubbleburst;
  GameBaseView* bubbleburst = BuiltGame(State::Bubbleburst);
  int badge = bubbleburst ? bubbleburst->GetNumberOfNotifications() : 0;
  ShowBadge(singleDailyGameNotificationRoot, singleDailyGameNotificationDigits, badge,
            colorTest && holdsBubbleburst && !GameBaseView::IsTutorialEnabled("Bubbleburst") && bubbleburst != nullptr);
  for (size_t i = 0; i < bubbleburstColors.size(); ++i) {
    Renderer* r = bubbleburstColors[i].Get();
    if (!r) continue;
    // Requires the colours themselves as well, because the lines after the skip read from them.
    bool shown = colorTest && holdsBubbleburst && blob.has_value();
    // Switches only the renderer, so the swatch's object stays active.
    r->SetEnabled(shown);
    if (!shown) continue;
    // There may be more swatches than colours, so both lists are checked for length before use:
    // with 4 swatches and 3 colours the last one turns black, as a locked one does.
    bool unlocked = i < blob->unlocked.size() && blob->unlocked[i] && i < blob->colors.size();
    SetColor(r, unlocked ? blob->colors[i] : Colors::black);
  }
}

// Reads the setting each time, so it has to be called after every change to it.
void MainMenuView::ApplySoundTexture() {
  SetTexture(soundButton.Get(), ApplicationSettings::IsSoundsEnabled() ? soundOnTexture : soundOffTexture);
}

// [SECTION] Taps

bool MainMenuView::Hit(const Collider* collider, const Ray& ray) const {
  // Tests the bounding box and not the exact shape, and knows nothing of what lies in front, so
  // two overlapping targets can both be hit by one tap. Objects that are inactive, or sit under an
  // inactive parent, are never hit.
  return collider && collider->gameObject().activeInHierarchy() && collider->bounds().IntersectRay(ray);
}

// The same test for targets that are only known by their renderer, such as the sound and gold-rush
// buttons.
bool MainMenuView::Hit(const Renderer* renderer, const Ray& ray) const {
  return renderer && renderer->gameObject().activeInHierarchy() && renderer->bounds().IntersectRay(ray);
}

// True means that the tap landed on this tile, not that a game was started.
bool MainMenuView::TapGame(const Collider* collider, MenuState target, const Ray& ray) {
  if (!Hit(collider, ray)) return false;
  // A tile whose game is not built still takes the tap, silently, so callers that heed the result
  // do not pass it on to what lies behind.
  if (!IsBuilt(target)) return true;
  PlayGUIClickSound();
  if (MainController* c = controller()) c->TransitionToState(target);
  return true;
}

bool MainMenuView::IsPopupShown() const {
  // Looks at the popup's own flag and not at its parents, so a popup counts as shown even under an
  // inactive parent.
  auto shown = [](const Ref<GameObject>& o) { return o.Get() && o->activeSelf(); };
  return shown(popupGoldRushGO) || shown(popupNotGoldRushGO);
}

bool MainMenuView::TapDailyGame(const Ray& ray, bool twoPlayerTile) {
  MainMenuDailyGame* tile = twoPlayerTile ? multiDailyGame.Get() : singleDailyGame.Get();
  // A missing tile leaves the tap unused, so the caller goes on to its other targets.
  if (!tile || !Hit(dailyGameCollider.Get(), ray)) return false;
  // The tap that reveals does not also start the game: the tile opens on the next update, and a
  // further tap then enters it.
  if (!tile->IsOpen()) {
    PlayDailyRevealSound();
    tile->OnRevealDailyGame(twoPlayerTile);
    if (twoPlayerTile)
      ShowCauldronpairStars();
    else
      TintOnePlayerDailyIcon();
    return true;
  }
  std::optional<State> game = tile->GetCurrentGame(twoPlayerTile);
  // An open tile takes the tap even if its game is not built; there is then neither a sound nor a
  // transition.
  if (game && IsBuilt(*game)) {
    PlayGUIClickSound();
    if (MainController* c = controller()) c->TransitionToState(*game);
  }
  return true;
}

bool MainMenuView::TapTwoPlayerPage(const Ray& ray) {
  // While a popup is up no tile reacts, but the tap is reported as unused, so the sound and
  // gold-rush buttons are still tried.
  if (IsPopupShown()) return false;
  if (TapDailyGame(ray, true)) return true;
  if (TapGame(hopchordsCollider.Get(), State::Hopchords, ray)) return true;
  // From here on the results are not looked at: the remaining tiles and the page switch are all
  // tested, and the false at the end lets the tap go on to the sound and gold-rush buttons. Only
  // the daily tile and Hopchords end it early.
  TapGame(goalbrawlCollider.Get(), State::Goalbrawl, ray);
  TapGame(duoblasterCollider.Get(), State::Duoblaster, ray);
  TapGame(webcrawlCollider.Get(), State::Webcrawl, ray);
  TapGame(spearkeepCollider.Get(), State::Spearkeep, ray);
  TapGame(gearduelCollider.Get(), State::Gearduel, ray);
  TapPageSwitch(ray, kSwitchToOnePlayer, false);
  return false;
}

bool MainMenuView::TapOnePlayerPage(const Ray& ray) {
  // The same popup rule as on the two-player page.
  if (IsPopupShown()) return false;
  if (TapDailyGame(ray, false)) return true;
  if (TapGame(tilehopCollider.Get(), State::Tilehop, ray)) return true;
  if (TapGame(paperraidCollider.Get(), State::Paperraid, ray)) return true;
  if (TapGame(quicksumCollider.Get(), State::Quicksum, ray)) return true;
  if (TapGame(droidcolonyCollider.Get(), State::Droidcolony, ray)) return true;
  // The four games above end the tap; from here on it continues through the page switch to the
  // sound and gold-rush buttons, as on the other page.
  TapGame(tombpathCollider.Get(), State::Tombpath, ray);
  TapGame(hatchlingCollider.Get(), State::Hatchling, ray);
  TapPageSwitch(ray, kSwitchToTwoPlayer, true);
  return false;
}

bool MainMenuView::TapPageSwitch(const Ray& ray, const char* clip, bool toTwoPlayer) {
  GameObject* root = gameModeCollider.Get();
  // Until the switch has been earned it cannot be used, whatever the state of its objects.
  if (!isGameModeSwitchEnabled || !root) return false;
  for (Collider* c : root->GetComponentsInChildren<Collider>()) {
    // The first collider hit ends the search, so overlapping parts of the switch start the clip
    // only once.
    if (!Hit(c, ray)) continue;
    PlayGUIClickSound();
    if (Animation* anim = MenuAnimation()) {
      // Poses the menu at the start of the switch clip first, for the same reason as in
      // PlayFromStart.
      SharedFunctions::SampleAnimation(*anim, clip, 0);
      anim->Play(clip);
    }
    // Changes at once, while the clip still runs; taps go by the playing clip, and this flag
    // decides which page the next show opens on.
    isTwoPlayer = toTwoPlayer;
    return true;
  }
  return false;
}

void MainMenuView::TapSoundOrGoldRush(const Ray& ray) {
  if (Hit(soundButton.Get(), ray)) {
    // The setting is flipped first, because ApplySoundTexture reads it back to pick the picture.
    ApplicationSettings::SetSoundsEnabled(!ApplicationSettings::IsSoundsEnabled());
    ApplySoundTexture();
    // Returns before the gold-rush test and the click sound at the end, so toggling the sound
    // makes no click.
    return;
  }
  if (!Hit(goldRushButton.Get(), ray)) return;
  // Asked at the moment of the tap and not taken from the button's picture, so the popup and its
  // title fit the present state even if the rush began after the menu was shown.
  if (MainController::IsGoldRush()) {
    SetActive(popupGoldRushGO, true);
    if (Text* title = popupGoldRushTitle.Get()) title->SetText(GoldRushTitle());
  } else {
    SetActive(popupNotGoldRushGO, true);
  }
  PlayGUIClickSound();
}

// Cauldronpair's level-complete sound; silent while its view is not built or failed at launch.
void MainMenuView::PlayDailyRevealSound() {
  CauldronpairMenuReads* cauldronpair = ReadsOf<CauldronpairMenuReads>(State::Cauldronpair);
  AudioSource* sound = cauldronpair ? cauldronpair->GetLevelCompleteSoundSource() : nullptr;
  // The source belongs to the game's view, so it is played only if it is active and enabled at
  // this moment; otherwise the reveal goes on without a sound.
  if (sound && sound->isActiveAndEnabled()) sound->Play();
}

}  // namespace tf
