// Sections: life of the view / per frame / pairs / scoring / clock and displays / states /
// scene data.
#include "games/cauldronpair/CauldronpairView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "games/cauldronpair/CP_Boiler.h"
#include "games/cauldronpair/CP_Rules.h"
#include "services/GameCenterWrapper.h"
#include "shell/controller/MainController.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/cauldronpair/CauldronpairEndGameView.h"
#include "games/cauldronpair/CauldronpairTutorialView.h"
#include "shell/views/GameInGameBaseView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "toolkit/RenderQueue.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tf {

TF_REGISTER_COMPONENT(CauldronpairView);

namespace {

// The shop panel's buttons, which the controller's forwarders call by these names.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = CauldronpairView;
  // Binds the button names to methods while the program's statics are initialised; the strings
  // must stay exactly as the callers spell them.
  UiMethods::Register<V>("CauldronpairView", "OnShop_OnBuy", [](V& v, const UiArg&) { v.OnShop_OnBuy(); });
  UiMethods::Register<V>("CauldronpairView", "OnShop_Close", [](V& v, const UiArg&) { v.OnShop_Close(); });
  return true;
}();

constexpr float kMusicFade = 1.0f;
// The fade nears zero without reaching it, so the music is stopped from this volume down; from
// full volume that takes about 3 s.
constexpr float kMusicStopVolume = 0.05f;
constexpr float kTickBelow = 4.0f;
constexpr float kTurnedShift = 0.2f;

SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetShown(Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

Animation* AnimationOf(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  return o ? o->GetComponent<Animation>() : nullptr;
}

// Starts a clip at full weight with no fade on top of what is playing. The rewind makes a second
// call during the clip start it over instead of continuing; an inactive object or an unknown clip
// is skipped.
void BlendIn(const Ref<GameObject>& object, const char* clip) {
  GameObject* o = object.Get();
  if (!o || !o->activeInHierarchy()) return;
  if (Animation* animation = o->GetComponent<Animation>(); animation && animation->GetState(clip)) {
    animation->Rewind(clip);
    animation->Blend(clip, 1, 0);
  }
}

void Play(AudioSource* sound) {
  if (sound && sound->isActiveAndEnabled()) sound->Play();
}

// Empty slots stay in as nulls so that the digit positions do not shift; callers test each pointer
// before use.
std::vector<Renderer*> Board(const std::vector<Ref<Renderer>>& slots) {
  std::vector<Renderer*> out;
  out.reserve(slots.size());
  for (const Ref<Renderer>& slot : slots) out.push_back(slot.Get());
  return out;
}

// Whether a pair template's two path meshes loaded.
std::string MissingPathMesh(const GameObject& pair) {
  // Returns the name of the first path without a mesh, or an empty string when both are there; a
  // template lacking both reports RedPath.
  for (const char* prefix : {"Red", "Blue"}) {
    Transform* p = pair.transform().Find(std::string(prefix) + "Path");
    auto* filter = p ? p->gameObject().GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->mesh) return std::string(prefix) + "Path";
  }
  return {};
}

}  // namespace

CauldronpairView* CauldronpairView::Of(const MainController* controller) {
  return controller ? dynamic_cast<CauldronpairView*>(controller->GetGameView(MainController::State::Cauldronpair))
                    : nullptr;
}

// Clamped on reading as well as on writing, so a stored value outside the limits does not reach
// the clock or the shop. With nothing stored a match has the minimum time.
float CauldronpairView::GetInitialMatchTime() {
  return cauldron::ClampMatchTime(PlayerPrefs::GetFloat(kInitialMatchTimeKey, cauldron::kMinMatchTime));
}

void CauldronpairView::SetInitialMatchTime(float seconds) {
  PlayerPrefs::SetFloat(kInitialMatchTimeKey, cauldron::ClampMatchTime(seconds));
}

int CauldronpairView::GetStoredMaxStars() { return PlayerPrefs::GetInt(kMaxStarsEarnedKey, 0); }

AudioSource* CauldronpairView::GetLevelCompleteSoundSource() { return levelCompleteSoundSource.Get(); }

// Adjusting a single coin yields the bare factor: if one coin becomes 1.5, pairs are paid with
// 1.5.
float CauldronpairView::RewardFactor() const { return MainController::GetAdjustedCoins(1.0f); }

// ---------------------------------------------------------------- life of the view

void CauldronpairView::internalInit() {
  GameBaseView::internalInit();
  // Throws with the field's name, so a scene lacking a part the game cannot do without stops here
  // rather than in play.
  auto require = [](bool present, const char* field) {
    if (!present) throw std::runtime_error(std::string("missing scene field '") + field + "'");
  };
  require(bool(redBoiler), "redBoiler");
  require(bool(blueBoiler), "blueBoiler");
  require(bool(background), "background");

  // A pair whose path meshes did not load cannot be dragged: it leaves its tier.
  for (size_t t = 0; t < tiers.size(); ++t) {
    std::vector<Ref<GameObject>>& pairs = tiers[t].paths;
    // No step in the loop header: after an erase the next pair has moved to index i. With pairs A,
    // B, C and B broken, i stays 1 and C is checked next.
    for (size_t i = 0; i < pairs.size();) {
      const GameObject* pair = pairs[i].Get();
      const std::string missing = pair ? MissingPathMesh(*pair) : std::string("template");
      if (missing.empty()) {
        ++i;
        continue;
      }
      LogError("Potiondrag: tier " + std::to_string(t) + " pair " + std::to_string(i) + " left out: no " + missing);
      pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Later code indexes tiers and their paths, so empty tiers go, which moves the following ones
  // down; a game with no tier left cannot start.
  std::erase_if(tiers, [](const TierData& tier) { return tier.paths.empty(); });
  require(!tiers.empty(), "tiers");

  // Higher layers play over lower ones, so score can be blended in while idle keeps running, and
  // end covers both.
  if (Animation* animation = AnimationOf(hat)) {
    const std::pair<const char*, int> layers[] = {{"idle", 0}, {"score", 1}, {"end", 2}};
    for (auto [clip, layer] : layers)
      if (AnimationState* state = animation->GetState(clip)) state->layer = layer;
  }
  // Stretches the clip over the whole match: 10 s of clip and a 60 s match give a speed of 1/6.
  if (Animation* animation = AnimationOf(moon)) {
    for (AnimationState* state : animation->States()) state->speed = state->length() / GetInitialMatchTime();
  }
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->Init(this);
  if (CauldronpairEndGameView* end = gameEndGameView.Get()) end->Init(this);
  if (CauldronpairTutorialView* tutorial = gameTutorialView.Get()) tutorial->Init(this);
}

// Prepares the scene but starts no game: state None waits in internalUpdate until the controller's
// transition is over. The music starts silent and is faded in during play.
void CauldronpairView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = kAmbientColor;
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);
  if (Camera* camera = mainCamera.Get()) camera->gameObject().SetActive(true);
  SetMusicVolume(0);
  if (AudioSource* music = backgroundSoundSource.Get(); music && music->isActiveAndEnabled()) music->Play();
  SetShown(background, true);
  EnterStateWithoutCounter(State::None);
}

// Assumes nothing about the current state and undoes what the states can have shown: the match
// displays, the pair, the intro overlay, the sub-views and the shop.
void CauldronpairView::internalHideView() {
  GameBaseView::internalHideView();
  if (Camera* camera = mainCamera.Get()) camera->gameObject().SetActive(false);
  if (AudioSource* music = backgroundSoundSource.Get()) music->Stop();
  if (Animation* animation = AnimationOf(moon)) animation->Stop();
  if (Animation* animation = AnimationOf(hat)) animation->Stop();
  SetShown(background, false);
  SetShown(hat, false);
  SetShown(moon, false);
  SetShown(timer, false);
  SetShown(inGameScore, false);
  SetShown(redBoiler.Get(), false);
  SetShown(blueBoiler.Get(), false);
  DestroyPaths();
  SetShown(hatLight, false);
  if (ParticleSystem* particles = backgroundParticles.Get()) particles->Stop();
  if (SharedGUI* overlays = Overlays(controller()); overlays && overlays->twoPlayerIntro) overlays->twoPlayerIntro->HideView();
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->HideView();
  if (CauldronpairEndGameView* end = gameEndGameView.Get()) end->HideView();
  if (CauldronpairTutorialView* tutorial = gameTutorialView.Get()) tutorial->HideView();
  SetShown(shopGUI, false);
}

// ---------------------------------------------------------------- per frame

void CauldronpairView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state pass
  // Leaves None once the transition has ended. Without a tutorial view the tutorial flag is
  // ignored, as nothing would ever finish that state.
  if (state == State::None && controller() && !controller()->IsInTransition())
    EnterState(IsTutorialEnabled(GameName) && gameTutorialView ? State::Tutorial : State::Intro);
}

bool CauldronpairView::BothFinished() const {
  const CP_Boiler* red = redBoiler.Get();
  const CP_Boiler* blue = blueBoiler.Get();
  return red && blue && red->IsFinished() && blue->IsFinished();
}

void CauldronpairView::internalUpdateState() {
  if (AudioSource* music = backgroundSoundSource.Get()) {
    // Full volume in play and silence elsewhere, approached by the frame time so the fade takes
    // about as long at 30 as at 60 frames a second.
    const float target = state == State::InGame ? 1.0f : 0.0f;
    music->SetVolume(Lerp(music->volume(), target, kMusicFade * Time::deltaTime()));
  }
  switch (state) {
    // The clock runs before the completion test, so a pair finished in the frame that uses up the
    // time is not paid, and the end follows in the same frame.
    case State::InGame:
      ProcessAppQuitButton(mainCamera.Get());
      SortObjects();
      UpdateTimer();
      UpdateScoreCounter();
      UpdateStars();
      if (path && BothFinished() && leftTime > 0) OnLevelComplete();
      if (leftTime <= 0) EnterState(State::EndGame);
      break;
    case State::Tutorial:
      if (CauldronpairTutorialView* tutorial = gameTutorialView.Get()) tutorial->Update();
      // The state is read again because the tutorial's update may just have entered Intro, which
      // destroys the pair.
      if (state == State::Tutorial && path && BothFinished()) OnLevelComplete();
      break;
    case State::EndGame:
      if (AudioSource* music = backgroundSoundSource.Get(); music && music->isPlaying() && music->volume() <= kMusicStopVolume)
        music->Stop();
      if (CauldronpairEndGameView* end = gameEndGameView.Get()) end->Update();
      break;
    case State::Shop:
      // Escape closes the shop and stops there, since the shop updates below no longer apply to
      // the new state.
      if (Input::TakeKeyDown(KeyCode::Escape)) {
        OnShop_Close();
        break;
      }
      UpdateShop();
      if (CauldronpairEndGameView* end = gameEndGameView.Get()) end->Update();
      break;
    default: break;
  }
}

void CauldronpairView::internalOnGUI() {
  if (state == State::EndGame) {
    if (CauldronpairEndGameView* end = gameEndGameView.Get()) end->OnGUI();
  } else if (state == State::Tutorial) {
    CauldronpairTutorialView* tutorial = gameTutorialView.Get();
    if (tutorial && mainCamera) tutorial->OnGUI(*mainCamera);
  }
}

void CauldronpairView::OnEndGameOutroComplete() {
  if (CauldronpairEndGameView* end = gameEndGameView.Get()) {
    end->OnEndGameOutroComplete();
    end->HideView();
  }
}

void CauldronpairView::OnEndGameIntroComplete() {
  if (CauldronpairEndGameView* end = gameEndGameView.Get()) end->OnEndGameIntroComplete();
}

// ---------------------------------------------------------------- pairs

std::int32_t CauldronpairView::GetNewPathID() const {
  // Returns an index into the current tier's pairs, or -1 when there are no tiers. The clamp keeps
  // the tier valid: with 3 tiers, a currentTier of 5 reads the last one, index 2.
  if (tiers.empty()) return -1;
  const TierData& tier = tiers[static_cast<size_t>(std::clamp<std::int32_t>(currentTier, 0, static_cast<std::int32_t>(tiers.size()) - 1))];
  return cauldron::PathIndex(Random::Value(), static_cast<std::int32_t>(tier.paths.size()));
}

// Lays the template's pair beside the background and hands it to both boilers. The caller must
// have destroyed the former pair, because path is simply overwritten. Without a background parent
// nothing is laid.
void CauldronpairView::InitializePaths(const GameObject& pairTemplate) {
  Transform* parent = background ? background->transform().parent() : nullptr;
  if (!parent) return;
  GameObject* pair = SharedFunctions::AttachTemplate(*parent, pairTemplate);
  path = pair;
  // About half of the pairs in play are turned by half a turn around the vertical axis, so one
  // template gives two layouts; the shift in z goes with the turn. Pairs laid in the tutorial keep
  // their template's direction.
  if (Random::Value() >= 0.5f && state == State::InGame) {
    Transform& t = pair->transform();
    t.SetLocalRotation(AngleAxis(180.0f, Vector3(0, 1, 0)) * t.localRotation());
    t.SetLocalPosition(t.localPosition() + Vector3(0, 0, kTurnedShift));
  }
  if (CP_Boiler* red = redBoiler.Get()) red->Init(*pair, "Red");
  if (CP_Boiler* blue = blueBoiler.Get()) blue->Init(*pair, "Blue");
  isStarLost = false;
}

void CauldronpairView::InstantiatePaths() {
  std::int32_t id = GetNewPathID();
  // Draws once more on a repeat and takes the second draw as it comes, so a tier with one pair
  // does not loop forever. A repeat can still happen: with 4 equally likely pairs the chance falls
  // from 1/4 to 1/16.
  if (id == lastPathID) id = GetNewPathID();
  if (id < 0) return;
  lastPathID = id;
  const TierData& tier = tiers[static_cast<size_t>(std::clamp<std::int32_t>(currentTier, 0, static_cast<std::int32_t>(tiers.size()) - 1))];
  if (const GameObject* pair = tier.paths[static_cast<size_t>(id)].Get()) InitializePaths(*pair);
}

// Can be called twice or with no pair laid. The boilers are cleared only along with a pair, after
// path has been emptied.
void CauldronpairView::DestroyPaths() {
  if (!path) return;
  if (GameObject* pair = path.Get()) gameObject().world().Destroy(pair);
  path = nullptr;
  if (CP_Boiler* red = redBoiler.Get()) red->Destroy();
  if (CP_Boiler* blue = blueBoiler.Get()) blue->Destroy();
}

// ---------------------------------------------------------------- scoring

void CauldronpairView::OnFailure() {
  // The first failure on a pair resets the multiplier to 1 and plays the loss; isStarLost then
  // keeps further failures on the same pair quiet and tells OnLevelComplete how to pay.
  if (!isStarLost) {
    starsEarned = 1;
    if (Animation* animation = AnimationOf(inGameScore); animation && animation->GetState("multiplierLoss"))
      animation->Blend("multiplierLoss", 1, 0);
  }
  isStarLost = true;
}

// Pays the finished pair, moves the tier on and lays the next pair. The order matters: payment
// reads isStarLost and the old tier, so it must come before NextTierStep's result is stored and
// before InitializePaths clears the flag.
void CauldronpairView::OnLevelComplete() {
  DestroyPaths();
  if (tiers.empty()) return;
  const size_t tierIndex = static_cast<size_t>(std::clamp<std::int32_t>(currentTier, 0, static_cast<std::int32_t>(tiers.size()) - 1));
  const TierData& tier = tiers[tierIndex];
  const cauldron::PairScore paid =
      cauldron::CompletePair(starsEarned, isStarLost, tier.tierBaseScore, tier.tierBaseCoins, RewardFactor());
  if (!isStarLost) BlendIn(inGameScore, "multiplierGet");
  starsEarned = paid.starsEarned;
  score += paid.score;
  coinsEarned += paid.coins;
  // The purse is credited at once, in the tutorial too; Intro zeroes score and coinsEarned
  // afterwards but leaves the purse alone.
  if (MainController* c = controller()) c->GiveCoins(paid.coins);

  const cauldron::TierStep step = cauldron::NextTierStep(currentTier, currentTierLevel, static_cast<std::int32_t>(tiers.size()));
  currentTier = step.tier;
  currentTierLevel = step.level;
  // Indices of the old tier mean nothing in the new one, so the repeat test is switched off for
  // its first draw.
  if (step.advanced) lastPathID = -1;

  BlendIn(hat, "score");
  if (Animation* fx = AnimationOf(levelTransitionFX); fx && levelTransitionFX->activeInHierarchy()) {
    fx->Rewind();
    fx->Play();
  }
  for (const Ref<ParticleSystem>& particles : levelTransitionFXParticles)
    if (ParticleSystem* p = particles.Get()) p->Play();
  Play(levelCompleteSoundSource.Get());
  BlendIn(inGameScore, "score");

  if (state == State::Tutorial) {
    if (const GameObject* second = tutorialPath2.Get()) InitializePaths(*second);
  } else {
    InstantiatePaths();
  }
}

// ---------------------------------------------------------------- clock and displays

void CauldronpairView::UpdateTimer() {
  // Returns early at zero, leaving the digits as last drawn; internalUpdateState then ends the
  // match.
  leftTime -= Time::deltaTime();
  if (leftTime <= 0) {
    leftTime = 0;
    return;
  }
  Animation* tick = AnimationOf(timer);
  // Ticks when the clock passes a whole second below the limit: from 4.01 to 3.99 the floor goes
  // from 4 to 3, just as the digit drawn with ceil goes from 5 to 4.
  if (leftTime < kTickBelow && std::floor(leftTime) != std::floor(prievousLeftTime)) {
    if (tick && timer->activeInHierarchy()) {
      tick->Rewind();
      tick->Play();
    }
    Play(timerSoundSource.Get());
  }
  float normalized = 0;
  // Takes the place in the running tick clip, or 0 when none runs, and turns the digits from white
  // towards red by it.
  if (tick)
    for (AnimationState* s : tick->States())
      if (s->enabled) normalized = s->normalizedTime();
  const Color color = LerpColor(Color(1, 1, 1, 1), Color(1, 0, 0, 1), cauldron::TickRedWeight(normalized));
  const std::vector<Renderer*> board = Board(timerDigits);
  // Rounded up so that 0.3 s still shows 1 rather than 0.
  SharedFunctions::SplitDigit(static_cast<int64_t>(std::ceil(std::max(leftTime, 0.0f))), board, true, true);
  for (Renderer* digit : board)
    if (digit)
      if (std::shared_ptr<Material> material = digit->material()) material->SetColor(color);
  prievousLeftTime = leftTime;
}

void CauldronpairView::UpdateScoreCounter() {
  // Shows twice the coins earned, so 7 coins read as 14.
  SharedFunctions::SplitDigit(static_cast<int64_t>(std::floor(2.0 * coinsEarned)), inGameScoreDigits, false, true);
}

void CauldronpairView::UpdateStars() {
  const std::vector<Renderer*> board = Board(multiplierDigits);
  SharedFunctions::SplitDigit(starsEarned, board, false, true);
  // Hidden once the time is up; setting leftTime again and calling this brings it back, as Intro
  // does.
  const bool shown = leftTime > 0;
  for (Renderer* digit : board)
    if (digit) digit->SetEnabled(shown);
  if (Renderer* icon = multiplierIcon.Get()) icon->SetEnabled(shown);
}

void CauldronpairView::SortObjects() {
  Camera* camera = mainCamera.Get();
  GameObject* m = moon.Get();
  if (!camera || !m) return;
  // Turns the clip distances into heights below the camera: at y 10 with planes at 1 and 21 the
  // range is -11 to 9.
  const float y = camera->transform().position().y;
  RenderQueue::SortByY(*m, y - camera->farClipPlane, y - camera->nearClipPlane);
}

void CauldronpairView::SetMusicVolume(float volume) {
  if (AudioSource* music = backgroundSoundSource.Get()) music->SetVolume(volume);
}

// ---------------------------------------------------------------- states

void CauldronpairView::internalEnterState(State newState) {
  SharedGUI* overlays = Overlays(controller());
  switch (newState) {
    case State::Tutorial:
      for (CP_Boiler* boiler : {redBoiler.Get(), blueBoiler.Get()})
        if (boiler) {
          boiler->isTutorialEnabled = true;
          boiler->gameObject().SetActive(true);
        }
      if (const GameObject* first = tutorialPath1.Get()) InitializePaths(*first);
      if (CauldronpairTutorialView* tutorial = gameTutorialView.Get()) tutorial->ShowView();
      break;
    case State::Intro: {
      DestroyPaths();
      for (CP_Boiler* boiler : {redBoiler.Get(), blueBoiler.Get()})
        if (boiler) boiler->isTutorialEnabled = false;
      if (overlays && overlays->twoPlayerIntro) overlays->twoPlayerIntro->ShowView(*this, kIntroModelColor);
      SetMusicVolume(0);
      if (AudioSource* music = backgroundSoundSource.Get(); music && music->isActiveAndEnabled()) music->Play();
      // Equal clocks keep the first UpdateTimer from comparing with the last match. They must be
      // set before UpdateStars and UpdateTimer below, which read leftTime to show the multiplier
      // and draw the digits.
      leftTime = prievousLeftTime = GetInitialMatchTime();
      currentTierLevel = 0;
      score = 0;
      coinsEarned = 0;
      starsEarned = 1;
      currentTier = 0;
      lastPathID = -1;
      UpdateStars();
      SetShown(timer, true);
      UpdateTimer();
      SetShown(hat, true);
      if (Animation* animation = AnimationOf(hat)) {
        animation->Stop();
        SharedFunctions::SampleAnimation(*animation, "idle", 0);
        animation->Play("idle");
      }
      SetShown(hatLight, true);
      SetShown(moon, true);
      // Poses the moon at the start of its clips without playing them; InGame starts it with the
      // clock.
      if (Animation* animation = AnimationOf(moon))
        for (AnimationState* s : animation->States()) SharedFunctions::SampleAnimation(*animation, s->name(), 0);
      SetShown(inGameScore, true);
      UpdateScoreCounter();
      break;
    }
    case State::InGame:
      // Remembered before the first pair pays, so the end view can count from here to the final
      // purse.
      if (MainController* c = controller()) coinsBefore = c->coinsCollected;
      if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->ShowView();
      if (Animation* animation = AnimationOf(moon)) animation->Play();
      SetShown(redBoiler.Get(), true);
      SetShown(blueBoiler.Get(), true);
      InstantiatePaths();
      if (ParticleSystem* particles = backgroundParticles.Get()) particles->Play();
      if (GameObject* button = appQuitButton.Get()) {
        button->SetActive(true);
        if (Renderer* r = appQuitButtonRenderer.Get()) SharedFunctions::SetAlpha(*r, 0.5f);
        ResetAppQuitButton();
      }
      break;
    case State::EndGame: {
      // Runs after a match and again on return from the shop. The stored stars keep the maximum,
      // so the repeat changes nothing there, and the end view tells the cases apart by the
      // previous state.
      if (GameCenterWrapper* best = bestScores()) best->ReportScore(score, kLeaderboardID);
      PlayerPrefs::SetInt(kMaxStarsEarnedKey, std::max(cauldron::EndStars(coinsEarned), GetStoredMaxStars()));
      if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->HideView();
      if (CauldronpairEndGameView* end = gameEndGameView.Get()) end->ShowView(coinsBefore, cauldron::EndStars(coinsEarned));
      SetShown(redBoiler.Get(), false);
      SetShown(blueBoiler.Get(), false);
      DestroyPaths();
      if (Animation* animation = AnimationOf(hat); animation && hat->activeInHierarchy() && animation->GetState("end"))
        animation->CrossFade("end");
      SetShown(moon, false);
      SetShown(timer, false);
      SetShown(inGameScore, false);
      if (ParticleSystem* particles = backgroundParticles.Get()) particles->Stop();
      SetShown(appQuitButton, false);
      break;
    }
    case State::Shop:
      SetShown(shopGUI, true);
      UpdateShop();
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- the time shop

void CauldronpairView::UpdateShop() {
  // Runs every frame in the shop, so the price follows a purchase without a call from
  // OnShop_OnBuy.
  if (Text* label = shopGUIBuySelectButtonLabel.Get())
    label->SetText(std::to_string(cauldron::SecondPrice(GetInitialMatchTime())));
}

void CauldronpairView::OnShop_OnBuy() {
  MainController* c = controller();
  const float time = GetInitialMatchTime();
  if (!c || !cauldron::CanBuySecond(time, MainController::GetGoldCollected(c->coinsCollected))) {
    Play(notEnoughCoinsSound.Get());
    return;
  }
  // Prices are in gold and the purse in coins, 100 to a gold, so a price of 3 takes 300. The price
  // comes from the time before the purchase.
  c->GiveCoins(-cauldron::SecondPrice(time) * 100);
  SetInitialMatchTime(time + 1);
  Play(purchaseSound.Get());
  // At the cap there is no more to buy, so going from 89 to 90 s closes the shop at once.
  if (GetInitialMatchTime() >= cauldron::kMaxMatchTime) {
    SetShown(shopGUI, false);
    EnterStateWithoutCounter(State::EndGame);
  } else {
    for (const Ref<ParticleSystem>& particles : shopGUIBuyParticles)
      if (ParticleSystem* p = particles.Get()) p->Play();
  }
}

void CauldronpairView::OnShop_Close() {
  PlayGUIClickSound();
  SetShown(shopGUI, false);
  EnterStateWithoutCounter(State::EndGame);
}

// One badge while a second can be bought; the end view passes it on as its number of shop items.
int CauldronpairView::GetNumberOfNotifications() {
  const MainController* c = controller();
  if (!c) return 0;
  return cauldron::CanBuySecond(GetInitialMatchTime(), MainController::GetGoldCollected(c->coinsCollected)) ? 1 : 0;
}

// ---------------------------------------------------------------- scene data

void CauldronpairView::TierData::Fields(FieldTable<TierData>& t) {
  t.Add("paths", &TierData::paths);
  t.Add("tierBaseScore", &TierData::tierBaseScore);
  t.Add("tierBaseCoins", &TierData::tierBaseCoins);
}

// Scene keys for the members. Clock, score and tier progress are absent because Intro sets them
// afresh for each match.
void CauldronpairView::Fields(FieldTable<CauldronpairView>& t) {
  t.Base<GameBaseView>();
  t.Add("tiers", &CauldronpairView::tiers);
  t.Add("tutorialPath1", &CauldronpairView::tutorialPath1);
  t.Add("tutorialPath2", &CauldronpairView::tutorialPath2);
  t.Add("redBoiler", &CauldronpairView::redBoiler);
  t.Add("blueBoiler", &CauldronpairView::blueBoiler);
  t.Add("background", &CauldronpairView::background);
  t.Add("backgroundParticles", &CauldronpairView::backgroundParticles);
  t.Add("moon", &CauldronpairView::moon);
  t.Add("hat", &CauldronpairView::hat);
  t.Add("hatLight", &CauldronpairView::hatLight);
  t.Add("timer", &CauldronpairView::timer);
  t.Add("timerDigits", &CauldronpairView::timerDigits);
  t.Add("inGameScore", &CauldronpairView::inGameScore);
  t.Add("inGameScoreDigits", &CauldronpairView::inGameScoreDigits);
  t.Add("multiplierDigits", &CauldronpairView::multiplierDigits);
  t.Add("multiplierIcon", &CauldronpairView::multiplierIcon);
  t.Add("levelTransitionFX", &CauldronpairView::levelTransitionFX);
  t.Add("levelTransitionFXParticles", &CauldronpairView::levelTransitionFXParticles);
  t.Add("backgroundSoundSource", &CauldronpairView::backgroundSoundSource);
  t.Add("timerSoundSource", &CauldronpairView::timerSoundSource);
  t.Add("levelCompleteSoundSource", &CauldronpairView::levelCompleteSoundSource);
  t.Add("purchaseSound", &CauldronpairView::purchaseSound);
  t.Add("notEnoughCoinsSound", &CauldronpairView::notEnoughCoinsSound);
  t.Add("gameInGameView", &CauldronpairView::gameInGameView);
  t.Add("gameEndGameView", &CauldronpairView::gameEndGameView);
  t.Add("gameTutorialView", &CauldronpairView::gameTutorialView);
  t.Add("shopGUI", &CauldronpairView::shopGUI);
  t.Add("shopGUIBuySelectButtonLabel", &CauldronpairView::shopGUIBuySelectButtonLabel);
  t.Add("shopGUIBuyParticles", &CauldronpairView::shopGUIBuyParticles);
}

}  // namespace tf
