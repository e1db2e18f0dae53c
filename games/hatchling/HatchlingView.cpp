// Sections: life of the view / the state pass / the egg's operations / gold pile / labels /
// menu reads and pause / scene data.
#include "games/hatchling/HatchlingView.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/hatchling/HL_EggStore.h"
#include "shell/controller/MainController.h"
#include "shell/views/LabelViewSkinned.h"
#include "toolkit/ApplicationSettings.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tf {

TF_REGISTER_COMPONENT(HatchlingView);

namespace {

constexpr float kRubDistanceShare = 0.05f;  // of the screen width, since the last counted position
constexpr float kTransparencyRise = 0.5f;   // per second of rubbing
constexpr float kEaseRate = 10;             // thermometer and sun rays
const Color kAmbient(0.2f, 0.2f, 0.2f, 1);

void SetOn(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.Get()) o->SetActive(on);
}

bool IsOn(const Ref<GameObject>& object) {
  const GameObject* o = object.Get();
  return o && o->activeSelf();
}

// A disabled or inactive source is passed over here, while Stop acts on any source that exists.
void Play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get(); s && s->isActiveAndEnabled()) s->Play();
}

void Stop(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get()) s->Stop();
}

// The path of `node` below `root`, as Animation's mixing transforms name it ("" for root).
std::string PathBelow(const Transform& root, const Transform& node) {
  // Climbs from the node to the root and puts each name in front, so a node "b" under "a" under
  // the root gives "a/b". The root's own name is left out.
  std::string path;
  for (const Transform* t = &node; t && t != &root; t = t->parent())
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

HatchlingView::HatchlingView() : GameBaseView("Hatchling", "HL") {}

HatchlingView* HatchlingView::Of(const MainController* controller) {
  return controller ? dynamic_cast<HatchlingView*>(controller->GetGameView(MainController::State::Hatchling)) : nullptr;
}

// ---------------------------------------------------------------- life of the view

void HatchlingView::internalInit() {
  // Only an unhatched egg may go through UpdateGrow: it sets the last heat time to now, which for
  // a hatched dragon would empty the pile gathered while the game was closed. SettleLastHeatTime
  // rewrites that time only when it is unreadable or in the future.
  if (!HL_EggStore::IsHatched()) UpdateGrow();
  else HL_EggStore::SettleLastHeatTime();
  Animation* animation = GuiAnimation();
  // GuiAnimation is also null when gui itself is, so this check covers the use of gui on the next
  // line.
  if (!animation) throw std::runtime_error("missing scene field 'gui' (with its Animation)");
  const Transform& root = gui->transform();
  // Puts a clip on its own layer and restricts it to the given nodes and what hangs below them, so
  // the dragon, background and thermometer clips can run side by side. A missing clip stops the
  // setup with an error, while a missing node is just left out.
  auto layer = [&](const char* clip, int index, const std::vector<const GameObject*>& nodes) {
    AnimationState* s = animation->GetState(clip);
    if (!s) throw std::runtime_error(std::string("gui lacks the clip '") + clip + "'");
    s->layer = index;
    for (const GameObject* node : nodes)
      if (node) s->AddMixingTransform(PathBelow(root, node->transform()), true);
  };
  auto objects = [](const std::vector<Ref<GameObject>>& refs) {
    std::vector<const GameObject*> out;
    for (const Ref<GameObject>& r : refs) out.push_back(r.Get());
    return out;
  };
  layer("dragon_idle", 1, {dragon.Get()});
  layer("background_idle", 2, objects(backgroundIdleAnimated));
  for (const char* clip : {"thermometerIdle1", "thermometerIdle2", "thermometerGrow"})
    layer(clip, 3, objects(thermometerAnimated));
}

void HatchlingView::internalShowView() {
  GameBaseView::internalShowView();
  // These settings belong to the active scene rather than to this view, so they are set at every
  // show.
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = kAmbient;
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);

  Play(introSoundSource);
  Play(musicSoundSource);
  Play(heartbeatSoundSource);
  SetOn(gui, true);
  SetOn(tutorialsGUI, true);
  SetOn(popupsGUI, true);
  SetOn(currentDayPopup, false);
  // The rubbing hints start hidden; StatePassNoPopup turns them on once no popup is in the way.
  for (const Ref<GameObject>& hint : tutorial1) SetOn(hint, false);

  if (Animation* animation = GuiAnimation())
    for (const char* clip : {"intro", "dragon_idle", "background_idle", "thermometerIdle2"}) animation->Play(clip);

  // Both flags must be set before UpdateView runs below, because it uses them to decide whether
  // the hatched phase still has to be started.
  shown = true;
  hatchedPhaseShown = false;
  if (!HL_EggStore::IsHatched()) {
    UpdateGrow();
    displayHeatDuration = HL_EggStore::GetHeatDuration();
  } else {
    HL_EggStore::SettleLastHeatTime();
  }
  // Asked a second time because UpdateGrow may just have hatched the egg: one stored 10 s short of
  // 270 days with an hour of warmth left comes back as a dragon and must get neither popup.
  if (HL_EggStore::IsHatched()) {
    ShowHatchedPhase();
  } else if (HL_EggStore::GetCurrentDay() == HL_EggStore::GetLastBirthday()) {
    OnCurrentDay();
  } else {
    OnBirthday();
  }

  SetOn(appQuitButton, false);
  // Brings bars, textures and phase objects up to date now, so the view does not wait for its
  // first state pass to look right.
  UpdateView();
  DisableTutorial(GameName);
  // The view stays in None while the controller's transition runs; internalUpdate moves it on to
  // InGame afterwards.
  EnterStateWithoutCounter(State::None);
}

void HatchlingView::internalHideView() {
  GameBaseView::internalHideView();
  shown = false;
  hatchedPhaseShown = false;
  Stop(musicSoundSource);
  Stop(heartbeatSoundSource);
  SetOn(gui, false);
  SetOn(tutorialsGUI, false);
  SetOn(popupsGUI, false);
  SetOn(birthDayPopup, false);
  // The pile is only switched off, not destroyed. ShowHatchedPhase finds it again through coinPile
  // and refreshes its slots at the next show.
  SetOn(coinPile, false);
  for (const Ref<ParticleSystem>& p : idleGoldParticles)
    if (ParticleSystem* s = p.Get()) s->Stop();
  Stop(dragonIdleSoundSource);
}

// The hatched phase's first frame on screen: the pile made if need be, shown and brought up
// to date, and the dragon's idle sound.
void HatchlingView::ShowHatchedPhase() {
  // Marks the phase as started, so UpdateView, which checks this flag on every pass, does not
  // restart the idle sound and rebuild the pile's display each frame.
  hatchedPhaseShown = true;
  Play(dragonIdleSoundSource);
  if (!coinPile) InstantiateCoinPile();
  SetOn(coinPile, true);
  UpdateCoinPile();
}

// ---------------------------------------------------------------- the state pass

void HatchlingView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state pass
  if (state == State::None && controller() && !controller()->IsInTransition()) EnterState(State::InGame);
}

void HatchlingView::internalUpdateState() {
  if (Input::TakeKeyDown(KeyCode::Escape)) {
    PlayGUIClickSound();
    if (MainController* c = controller()) c->TransitionToState(MainController::State::MainMenu);
    return;
  }
  // Catches a day that turns while the egg ages on screen: as the age passes 86,400 the day
  // becomes 2 while the stored birthday is still 1. OnBirthday stores the new day, so this fires
  // once per day. It comes before the popup flags are read, so the popup already blocks input in
  // this pass.
  if (!HL_EggStore::IsHatched() && HL_EggStore::GetCurrentDay() != HL_EggStore::GetLastBirthday()) OnBirthday();
  UpdateView();

  const bool dayPopup = IsDayPopupShown();
  const bool birthdayPopup = IsBirthdayPopupShown();
  SetOn(appQuitButton, !dayPopup && !birthdayPopup);

  const Vector3 pointer = Input::mousePosition();
  const bool pressed = Input::GetMouseButtonDown(0);
  if (dayPopup) {
    // The day popup has no close button: it goes away when the "Birthday" clip on popupsGUI has
    // run out. A missing clip or state closes it at once, since otherwise it would block the egg
    // for good. While it is up, the birthday popup below gets no input.
    Animation* clips = popupsGUI ? popupsGUI->GetComponent<Animation>() : nullptr;
    AnimationState* s = clips ? clips->GetState("Birthday") : nullptr;
    if (!s || !s->enabled || s->normalizedTime() >= 1) SetOn(currentDayPopup, false);
    return;
  }
  if (birthdayPopup) {
    Animator* animator = birthDayPopup->GetComponent<Animator>();
    const AnimatorStateInfo info = animator ? animator->GetCurrentAnimatorStateInfo(0) : AnimatorStateInfo{};
    // Without an animator a press on the button closes the popup directly. With one, the press
    // starts "Outro" and the popup goes off when that state has finished; presses during "Outro"
    // do nothing, so the purchase sound plays once.
    if (!animator) {
      if (pressed && RayMeets(birthdayPopupCloseButton.Get(), pointer)) SetOn(birthDayPopup, false);
    } else if (info.name == "Idle") {
      if (pressed && RayMeets(birthdayPopupCloseButton.Get(), pointer)) {
        animator->Play("Outro", 0, 0);
        if (MainController* c = controller()) Play(c->purchaseSoundSource);
      }
    } else if (info.name == "Outro" && info.normalizedTime >= 1) {
      SetOn(birthDayPopup, false);
    }
    return;
  }
  StatePassNoPopup(pointer, pressed, Input::GetMouseButton(0), Input::GetMouseButtonUp(0));
}

void HatchlingView::StatePassNoPopup(const Vector3& pointer, bool pressed, bool held, bool released) {
  const bool hatched = HL_EggStore::IsHatched();
  // The quit button is tested first and returns, so a press on it can neither rub the egg nor
  // collect gold.
  if (pressed && RayMeets(appQuitButtonRenderer.Get(), pointer)) {
    PlayGUIClickSound();
    if (MainController* c = controller()) c->TransitionToState(MainController::State::MainMenu);
    return;
  }
  Animation* animation = GuiAnimation();
  const float dt = Time::deltaTime();
  // A rub step counts only when the pointer is more than 5 % of the screen width from the last
  // counted position: 54 pixels on a 1,080 pixel screen. Smaller moves add up, because
  // lastMousePosition changes only when a step counts. UpdateView sets it to the pointer at each
  // press and runs earlier in the pass, so the press itself is never a step.
  if (!hatched && held && RayMeets(eggCollider.Get(), pointer) &&
      Distance(pointer, lastMousePosition) > kRubDistanceShare * static_cast<float>(Screen::width())) {
    lastMousePosition = pointer;
    eggTransparency = std::min(1.0f, eggTransparency + dt * kTransparencyRise);
    bool filled = false;
    // Only frames with a counted step add warmth, so holding the finger still on the egg heats
    // nothing.
    HL_EggStore::SetHeatDuration(HL_EggRules::Rub(HL_EggStore::GetHeatDuration(), dt, filled));
    // Full warmth lights the sun rays and stores the hint as done, so it stays away in later
    // sessions too.
    if (filled) {
      sunrayEnabled = true;
      HL_EggStore::SetTutorial1Enabled(0);
    }
    if (animation) animation->Play("eggrub");
  } else if (hatched && pressed && controller() && !controller()->IsInTransition() &&
             RayMeets(coinsCollider.Get(), pointer)) {
    Collect(pointer);
  }
  if (hatched && dragon) {
    // Returns the dragon to its idle clip once "GoldPickup" has ended, without cutting that clip
    // short.
    if (Animation* clips = dragon->GetComponent<Animation>(); clips && !clips->IsPlaying("GoldPickup") && !clips->IsPlaying("idle"))
      clips->Play("idle");
  }
  // Runs on every frame without a held button: a fully transparent shell is opaque again after one
  // second. While the button is held, even away from the egg, the value does not fall.
  if (!held) eggTransparency = std::max(0.0f, eggTransparency - dt);
  if (released && animation && animation->IsPlaying("eggrub")) animation->Stop("eggrub");
  // Worked out after the rub above, so the hint vanishes in the same pass in which the warmth
  // fills up.
  const bool hint = !hatched && HL_EggStore::IsTutorial1Enabled();
  for (const Ref<GameObject>& h : tutorial1) SetOn(h, hint);
}

void HatchlingView::Collect(const Vector3& pointer) {
  // The amount is read once, up front, because the label, the particles and the payment all need
  // it and UpdateLastHeatingTime below resets the pile to 0. With less than one whole coin nothing
  // happens and the time already gathered is kept.
  const int n = HL_EggStore::GetCoinsAccumulated();
  if (n <= 0) return;
  if (!coinPile) InstantiateCoinPile();
  if (const GameObject* fx = gainCoinFXTemplate.Get()) {
    Transform* parent = fx->transform().parent();
    GameObject* copy = gameObject().world().Instantiate(*fx, parent);
    copy->SetActive(true);
    if (Text* label = copy->GetComponentInChildren<Text>()) label->text = "+" + std::to_string(n);
    if (Animator* a = copy->GetComponent<Animator>()) a->SetTrigger("Show");
    if (auto* rect = copy->GetComponent<RectTransform>()) {
      // The pointer is in screen pixels but anchoredPosition is in canvas units, hence the
      // division: at a scale factor of 2 the pointer (300, 600) becomes (150, 300). The anchors go
      // to the corner (0, 0) first so that the position counts from there, and a scale of 0 or
      // less is treated as 1.
      const Canvas* canvas = parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
      const float scale = canvas ? canvas->currentScaleFactor() : 1.0f;
      rect->anchorMin = rect->anchorMax = Vector2(0, 0);
      rect->anchoredPosition = Vector2(pointer.x, pointer.y) / (scale > 0 ? scale : 1.0f);
    }
    copy->transform().SetLocalScale(Vector3(1, 1, 1));
    // The flying label is a throwaway copy that lives for one second; the template itself is not
    // touched.
    gameObject().world().Destroy(copy, 1.0f);
  }
  // A collection of 250 coins picks system 2; larger ones stop at the last system, and an empty
  // list gives -1.
  const int index = HL_EggRules::TakeGoldIndex(n, static_cast<int>(takeGoldParticles.size()));
  if (index >= 0)
    if (ParticleSystem* p = takeGoldParticles[static_cast<size_t>(index)].Get()) p->Play();
  Play(dragonTakeGoldSoundSource);
  if (dragon)
    if (Animation* clips = dragon->GetComponent<Animation>()) clips->Play("GoldPickup");
  if (MainController* c = controller()) c->GiveCoins(n);
  // The payment is made, so the pile starts again from now. This must come before UpdateCoinPile,
  // which reads the amount anew and would otherwise show the old pile.
  HL_EggStore::UpdateLastHeatingTime();
  UpdateCoinPile();
  Play(takeGoldAudioSource);
}

// Tests the pointer's ray against the bounding box, not the exact shape, so a press slightly
// beside the drawn outline can still hit. Without a camera, or with an inactive object, nothing is
// hit.
bool HatchlingView::RayMeets(const Renderer* renderer, const Vector3& pointer) const {
  const Camera* camera = mainCamera.Get();
  return camera && renderer && renderer->gameObject().activeInHierarchy() &&
         renderer->bounds().IntersectRay(camera->ScreenPointToRay(pointer));
}

bool HatchlingView::RayMeets(const Collider* collider, const Vector3& pointer) const {
  const Camera* camera = mainCamera.Get();
  return camera && collider && collider->gameObject().activeInHierarchy() &&
         collider->bounds().IntersectRay(camera->ScreenPointToRay(pointer));
}

Animation* HatchlingView::GuiAnimation() const { return gui ? gui->GetComponent<Animation>() : nullptr; }

// Both flags are needed: a popup's own flag stays on when its parent popupsGUI is switched off.
bool HatchlingView::IsDayPopupShown() const { return IsOn(currentDayPopup) && IsOn(popupsGUI); }
bool HatchlingView::IsBirthdayPopupShown() const { return IsOn(birthDayPopup) && IsOn(popupsGUI); }

// ---------------------------------------------------------------- the egg's operations

int HatchlingView::GetBirthdayReward() const { return HL_EggRules::BirthdayReward(HL_EggStore::GetCurrentDay()); }

// The pick is random and does not depend on the day. An empty list gives an empty text instead of
// an index into nothing.
std::string HatchlingView::GetTrivia(int /*day*/) const {
  if (birthdayPopupTrivia.empty()) return {};
  return birthdayPopupTrivia[static_cast<size_t>(Random::Range(0, static_cast<int>(birthdayPopupTrivia.size())))];
}

// Sets the shown warmth straight to the real one, so after an absence the thermometer text does
// not glide down from the old value.
void HatchlingView::UpdateGrow() {
  const HL_EggRules::Egg cur = HL_EggStore::UpdateGrow();
  displayHeatDuration = cur.heat;
}

// Shows the popup for the current day, pays its reward and records the day. Only the day reached
// is paid: an egg at age 80,000 with full warmth can come back at 202,400, which is day 3, and day
// 2 brings nothing of its own.
void HatchlingView::OnBirthday() {
  const int day = HL_EggStore::GetCurrentDay();
  const float factor = HL_EggStore::RewardFactor();
  SetOn(birthDayPopup, true);
  if (Animator* animator = birthDayPopup ? birthDayPopup->GetComponent<Animator>() : nullptr) animator->Play("Idle", 0, 0);
  SharedFunctions::SplitDigit(day, birthdayPopupDayDigits, true, true);
  const int shown = HL_EggRules::BirthdayGoldShown(day, factor);
  // Day 35 has a reward of 4: at factor 2 the popup shows 8 in the single slot, at 2.5 it shows 10
  // in the double slots. The unused set is switched off so the two never overlap.
  if (shown > 9) {
    SharedFunctions::SplitDigit(shown, birthdayPopupCoinDigitsDouble, false, true);
    for (const Ref<Renderer>& slot : birthdayPopupCoinDigitsSingle)
      if (slot) slot->gameObject().SetActive(false);
  } else {
    for (const Ref<Renderer>& slot : birthdayPopupCoinDigitsSingle)
      if (slot) slot->gameObject().SetActive(true);
    SharedFunctions::SplitDigit(shown, birthdayPopupCoinDigitsSingle, false, true);
    for (const Ref<Renderer>& slot : birthdayPopupCoinDigitsDouble)
      if (slot) slot->gameObject().SetActive(false);
  }
  // Paid in coins, 100 to a gold piece: day 35 at factor 2.5 pays 4 x 100 x 2.5 = 1,000.
  if (MainController* c = controller()) c->GiveCoins(HL_EggRules::BirthdayCoinsPaid(day, factor));
  birthdayPopupTriviaOfTheDay = GetTrivia(day);
  // Recording the day is what ends the birthday; without it the next state pass would open the
  // popup and pay again.
  HL_EggStore::SetLastBirthday(day);
}

void HatchlingView::OnCurrentDay() {
  SetOn(currentDayPopup, true);
  if (Animation* clips = popupsGUI ? popupsGUI->GetComponent<Animation>() : nullptr) {
    // Stopping first makes the clip start from its beginning even when it is still running, as can
    // happen when the game resumes during the popup.
    clips->Stop("Birthday");
    clips->Play("Birthday");
  }
  // Day 1 shows 270 and day 270 shows 1.
  SharedFunctions::SplitDigit(HL_EggRules::DaysLeft(HL_EggStore::GetCurrentDay()), currentDayPopupDigits, false, true);
}

// Draws the egg from the stored values and then ages it by one frame. It also runs while a popup
// is up, so warmth drains and age grows behind it. Steps 1 to 6 use the values as loaded; step 7
// replaces them, and the tint and sun rays already follow the new ones.
void HatchlingView::UpdateView() {
  const float dt = Time::deltaTime();
  const bool hatched = HL_EggStore::IsHatched();
  HL_EggRules::Egg cur = HL_EggStore::GetEgg();
  // 1. the hat and the shell
  if (eggCaped)
    if (Renderer* r = eggCaped->GetComponent<Renderer>()) SharedFunctions::SetAlpha(*r, 1 - eggTransparency);
  if (eggShell)
    if (Renderer* r = eggShell->GetComponent<Renderer>()) SharedFunctions::SetAlpha(*r, 1 - eggTransparency);
  // 2. the day bar
  if (Renderer* bar = currentDayProgressBar.Get())
    if (auto m = bar->material()) m->SetMainTextureOffset(Vector2(static_cast<float>(HL_EggRules::DayProgress(cur.age)) * -0.5f, 0));
  // 3. the thermometer
  const float warmthShare = static_cast<float>(cur.heat / HL_EggRules::kMaxHeatDuration);
  if (GameObject* bar = thermometerProgressBar.Get()) {
    // Warmth can end slightly below 0 after its last frame, and a negative scale would mirror the
    // bar. The upper end needs no limit here because Rub stops at the maximum.
    bar->transform().SetLocalScale(Vector3(std::max(0.0f, warmthShare), 1, 1));
    if (Transform* parent = bar->transform().parent())
      if (Renderer* r = parent->gameObject().GetComponent<Renderer>())
        if (auto m = r->material()) m->SetMainTexture(cur.heat > 0 ? thermometerHotTexture : thermometerColdTexture);
  }
  // Closes a share of the gap each frame: a sixth at 1/60 s. The clamp makes a frame of 0.1 s or
  // longer land on the real value instead of shooting past it.
  displayHeatDuration = displayHeatDuration + (cur.heat - displayHeatDuration) * std::clamp(static_cast<double>(dt) * kEaseRate, 0.0, 1.0);
  // 4. the embryo
  const float grown = static_cast<float>(cur.age / HL_EggRules::kBirthAge);
  // The embryo grows linearly from scale 0 to 1: at 135 days of warm age it has half its full
  // size.
  if (fetus) fetus->transform().SetLocalScale(Vector3(1, 1, 1) * grown);
  if (Renderer* r = fetusCircle.Get())
    if (auto m = r->material()) m->SetMainTextureOffset(Vector2(0, -grown * 0.95f));
  // The x position of eggInsigeVeinsTransform serves as a value channel: an x of -0.005 becomes a
  // texture offset of 0.5. Without that node the veins stay at offset 0.
  if (Renderer* r = eggInsigeVeins.Get())
    if (auto m = r->material())
      m->SetMainTextureOffset(Vector2(0, eggInsigeVeinsTransform ? eggInsigeVeinsTransform->transform().localPosition().x * -100 : 0));
  // 5. sound
  const bool sounds = ApplicationSettings::IsSoundsEnabled();
  // Music drifts towards the warmth share and the heartbeat towards the shell's transparency, so a
  // cold egg falls quiet and rubbing brings out the heart. With sounds off both go to 0 at once,
  // and they fade back in from there.
  if (AudioSource* music = musicSoundSource.Get())
    music->SetVolume(sounds ? Lerp(music->volume(), warmthShare, dt) : 0);
  if (AudioSource* heart = heartbeatSoundSource.Get())
    heart->SetVolume(sounds ? Lerp(heart->volume(), eggTransparency, dt) : 0);
  // 6. the phase
  SetOn(dragon, hatched);
  SetOn(this->egg, !hatched);
  SetOn(timerBar, !hatched);
  SetOn(bottomGUI, !hatched);
  // Reached when live ageing hatches the egg on screen: the pass that crosses 270 days still
  // counts as unhatched, and the next one starts the dragon's phase here.
  if (hatched && shown && !hatchedPhaseShown) ShowHatchedPhase();
  // 7. live ageing
  if (!hatched && cur.heat > 0) {
    // Age, warmth and last heat time must be stored together. If the time stayed behind, the next
    // catch-up would count these on-screen seconds again. The block stops at hatching, so the last
    // time it wrote becomes the start of the first gold pile.
    cur = HL_EggRules::LiveAge(cur, dt);
    HL_EggStore::SetAge(cur.age);
    HL_EggStore::SetHeatDuration(cur.heat);
    HL_EggStore::UpdateLastHeatingTime();
  }
  // 8. the tint
  const Color tint = HL_EggRules::Tint(cur.heat);
  // Only red, green and blue are replaced; each material keeps its own alpha, because the shell's
  // fading in step 1 is held there.
  for (const Ref<Renderer>& r : colorChangingObjects)
    if (r)
      if (auto m = r->material()) m->SetColor(Color(tint.r, tint.g, tint.b, m->color().a));
  // 9. the sun rays
  if (!HL_EggRules::SunraysMayShine(cur.heat)) sunrayEnabled = false;
  // The rays come on only when a rub fills the warmth and go out below 116,280 s, which is 1 h 42
  // min after a full heating. Warming the egg back above that mark without filling it does not
  // relight them.
  for (size_t i = 0; i < sunray.size(); ++i) {
    Renderer* r = sunray[i].Get();
    if (!r) continue;
    auto m = r->material();
    if (!m) continue;
    // Ray and opacity node are paired by index, and the node's x position times -100 is the alpha
    // aimed at. A ray without a node fades to 0.
    const GameObject* node = i < sunrayOpacity.size() ? sunrayOpacity[i].Get() : nullptr;
    const float target = sunrayEnabled && node ? node->transform().localPosition().x * -100 : 0;
    SharedFunctions::SetAlpha(*r, Lerp(m->color().a, target, dt * kEaseRate));
  }
  // 10. the pointer
  if (Input::GetMouseButtonDown(0)) lastMousePosition = Input::mousePosition();
}

// ---------------------------------------------------------------- gold pile

void HatchlingView::InstantiateCoinPile() {
  // Builds the pile at most once, beside the dragon's parent rather than below it. If the template
  // or either ancestor is missing, coinPile stays null, which SetOn and UpdateCoinPile accept.
  if (coinPile) return;
  const GameObject* original = coinPileTemplate.Get();
  Transform* parent = dragon ? dragon->transform().parent() : nullptr;
  Transform* grandparent = parent ? parent->parent() : nullptr;
  if (!original || !grandparent) return;
  GameObject* pile = SharedFunctions::AttachTemplate(*grandparent, *original);
  pile->SetActive(true);
  pile->transform().SetLocalScale(pile->transform().localScale() * 0.45f);
  // Each child of the pile is a slot that receives one coin, so switching a slot on or off shows
  // or hides its coin. The copies go below the slots, which leaves the list being walked
  // unchanged.
  if (const GameObject* coin = coinTemplate.Get())
    for (Transform* slot : pile->transform().children()) {
      GameObject* copy = gameObject().world().Instantiate(*coin, slot);
      copy->SetActive(true);
      copy->transform().SetLocalRotation(IdentityQuat());
    }
  coinPile = pile;
}

// Runs when the hatched phase is shown and after a collection, not every frame, so the coins on
// screen are a snapshot; Collect reads the amount afresh.
void HatchlingView::UpdateCoinPile() {
  GameObject* pile = coinPile.Get();
  if (!pile) return;
  const int a = HL_EggStore::GetCoinsAccumulated();
  const auto& slots = pile->transform().children();
  // The first slot shows from a single coin on, and slot i from i x 10 coins: 35 coins light slots
  // 0 to 3, an empty pile lights none.
  for (size_t i = 0; i < slots.size(); ++i)
    slots[i]->gameObject().SetActive(i == 0 ? a > 0 : static_cast<int>(i) <= a / 10);
  const int b = HL_EggRules::IdleGoldIndex(a, static_cast<int>(takeGoldParticles.size()));
  for (size_t i = 0; i < idleGoldParticles.size(); ++i) {
    ParticleSystem* p = idleGoldParticles[i].Get();
    if (!p) continue;
    if (static_cast<int>(i) == b) {
      // A system that is already running is left alone, so a refresh does not restart its effect.
      if (!p->isPlaying()) p->Play();
    } else {
      p->Stop();
    }
  }
}

// ---------------------------------------------------------------- labels

void HatchlingView::internalOnGUI() {
  const Camera* camera = mainCamera.Get();
  if (!camera) return;
  const bool hatched = HL_EggStore::IsHatched();
  if (!hatched) {
    if (LabelViewSkinned* l = currentDayLabel.Get())
      l->OnGUI(*camera, "DAY " + std::to_string(HL_EggStore::GetCurrentDay()));
    // The stored warmth decides whether the text appears, while the text itself shows the eased
    // value. A cold egg therefore has no thermometer text even if the eased value has not reached
    // 0 yet.
    if (HL_EggStore::GetHeatDuration() > 0)
      if (LabelViewSkinned* l = thermometerLabel.Get()) l->OnGUI(*camera, HL_EggRules::ThermometerText(displayHeatDuration));
  }
  if (IsBirthdayPopupShown()) {
    if (LabelViewSkinned* l = birthdayPopupDidYouKnowLabel.Get()) l->OnGUI(*camera, "Did you know?");
    if (LabelViewSkinned* l = birthdayPopupTriviaLabel.Get()) l->OnGUI(*camera, birthdayPopupTriviaOfTheDay);
  }
  // The first hint object stands for all of them, since StatePassNoPopup switches the whole list
  // together.
  if (!tutorial1.empty() && tutorial1.front() && tutorial1.front()->activeInHierarchy())
    if (LabelViewSkinned* l = tutorial1Label.Get()) l->OnGUI(*camera, "Rub the egg to raise its temperature");
}

// ---------------------------------------------------------------- menu reads and pause

float HatchlingView::GetAge() { return static_cast<float>(HL_EggStore::GetAge()); }
// Narrowed to float for reading only. Writing such a value back would lose the precision that the
// stored double keeps.
float HatchlingView::GetHeatDuration() { return static_cast<float>(HL_EggStore::GetHeatDuration()); }
int HatchlingView::GetCurrentDay() { return HL_EggStore::GetCurrentDay(); }
float HatchlingView::GetDayProgress() { return static_cast<float>(HL_EggStore::GetDayProgress()); }
bool HatchlingView::IsHatched() { return HL_EggStore::IsHatched(); }
int HatchlingView::GetCoinsAccumulated() { return HL_EggStore::GetCoinsAccumulated(); }

// Acts on resume only: the time away is settled as at a show, so warmth lost in the background is
// also counted as age.
void HatchlingView::OnApplicationPause(bool paused) {
  if (paused) return;
  eggTransparency = 0;
  if (!HL_EggStore::IsHatched()) {
    UpdateGrow();
    // Checked again because the catch-up may have hatched the egg; in that case no popup opens and
    // UpdateView starts the dragon's phase on its next pass.
    if (!HL_EggStore::IsHatched()) {
      if (HL_EggStore::GetCurrentDay() == HL_EggStore::GetLastBirthday()) OnCurrentDay();
      else OnBirthday();
    }
  } else {
    HL_EggStore::SettleLastHeatTime();
  }
}

// ---------------------------------------------------------------- scene data

void HatchlingView::Fields(FieldTable<HatchlingView>& t) {
  // Each string is the name under which scene data fills the member, so it has to match the scene
  // letter for letter, "eggInsigeVeins" included. Renaming a member is harmless as long as its
  // string stays.
  t.Base<GameBaseView>();
  using V = HatchlingView;
  t.Add("gui", &V::gui);
  t.Add("popupsGUI", &V::popupsGUI);
  t.Add("tutorialsGUI", &V::tutorialsGUI);
  t.Add("currentDayPopup", &V::currentDayPopup);
  t.Add("birthDayPopup", &V::birthDayPopup);
  t.Add("dragon", &V::dragon);
  t.Add("egg", &V::egg);
  t.Add("timerBar", &V::timerBar);
  t.Add("bottomGUI", &V::bottomGUI);
  t.Add("eggCaped", &V::eggCaped);
  t.Add("eggShell", &V::eggShell);
  t.Add("fetus", &V::fetus);
  t.Add("fetusCircle", &V::fetusCircle);
  t.Add("eggInsigeVeins", &V::eggInsigeVeins);
  t.Add("eggInsigeVeinsTransform", &V::eggInsigeVeinsTransform);
  t.Add("currentDayProgressBar", &V::currentDayProgressBar);
  t.Add("thermometerProgressBar", &V::thermometerProgressBar);
  t.Add("thermometerHotTexture", &V::thermometerHotTexture);
  t.Add("thermometerColdTexture", &V::thermometerColdTexture);
  t.Add("colorChangingObjects", &V::colorChangingObjects);
  t.Add("sunray", &V::sunray);
  // Entry i belongs to entry i of sunray, so the two lists must keep the same order.
  t.Add("sunrayOpacity", &V::sunrayOpacity);
  t.Add("backgroundIdleAnimated", &V::backgroundIdleAnimated);
  t.Add("thermometerAnimated", &V::thermometerAnimated);
  t.Add("eggCollider", &V::eggCollider);
  t.Add("coinsCollider", &V::coinsCollider);
  t.Add("coinPileTemplate", &V::coinPileTemplate);
  t.Add("coinTemplate", &V::coinTemplate);
  t.Add("gainCoinFXTemplate", &V::gainCoinFXTemplate);
  // Order matters: UpdateView's gold helpers choose by index, one step per 100 coins, so larger
  // effects belong later in the list.
  t.Add("takeGoldParticles", &V::takeGoldParticles);
  t.Add("idleGoldParticles", &V::idleGoldParticles);
  t.Add("introSoundSource", &V::introSoundSource);
  t.Add("musicSoundSource", &V::musicSoundSource);
  t.Add("heartbeatSoundSource", &V::heartbeatSoundSource);
  t.Add("dragonIdleSoundSource", &V::dragonIdleSoundSource);
  t.Add("dragonTakeGoldSoundSource", &V::dragonTakeGoldSoundSource);
  t.Add("takeGoldAudioSource", &V::takeGoldAudioSource);
  t.Add("currentDayLabel", &V::currentDayLabel);
  t.Add("thermometerLabel", &V::thermometerLabel);
  t.Add("tutorial1Label", &V::tutorial1Label);
  t.Add("birthdayPopupDidYouKnowLabel", &V::birthdayPopupDidYouKnowLabel);
  t.Add("birthdayPopupTriviaLabel", &V::birthdayPopupTriviaLabel);
  t.Add("tutorial1", &V::tutorial1);
  t.Add("birthdayPopupCloseButton", &V::birthdayPopupCloseButton);
  t.Add("currentDayPopupDigits", &V::currentDayPopupDigits);
  t.Add("birthdayPopupDayDigits", &V::birthdayPopupDayDigits);
  t.Add("birthdayPopupCoinDigitsSingle", &V::birthdayPopupCoinDigitsSingle);
  t.Add("birthdayPopupCoinDigitsDouble", &V::birthdayPopupCoinDigitsDouble);
  t.Add("birthdayPopupTrivia", &V::birthdayPopupTrivia);
}

}  // namespace tf
