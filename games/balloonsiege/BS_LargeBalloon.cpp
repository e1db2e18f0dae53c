/*
 * Runs a bomb's fuse off an animation clip and shows its state through glow and sound.
 * internalInit collects the renderers and starts the clip, then each Update reads the clip's time,
 * sets its speed from the hold state and derives one glow value from that speed. The glow feeds
 * back: Update writes it to the gradients, and Glow reads it from the first one on the next frame.
 */
#include "games/balloonsiege/BS_LargeBalloon.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/balloonsiege/BS_SiegeRules.h"
#include "games/balloonsiege/BalloonsiegeView.h"
#include "shell/controller/MainController.h"
#include "toolkit/FingerManager.h"
#include "toolkit/SharedFunctions.h"

#include <string_view>

namespace tf {

namespace {

// A name as written in the model, also on a copy ("(Clone)") of it.
bool IsNamed(const GameObject& object, std::string_view name) {
  // The length test admits just one seven-character suffix, so "BombGlow(Clone)" matches
  // "BombGlow" but "BombGlow2(Clone)" does not.
  const std::string& n = object.name();
  return n == name || (n.size() == name.size() + 7 && n.starts_with(name) && n.ends_with("(Clone)"));
}

}  // namespace

void BS_LargeBalloon::internalInit() {
  if (GameObject* owner = gameObject().world().FindWithTag("MainController"))
    mainController = owner->GetComponent<MainController>();
  GameObject* model = mesh.Get();
  if (!model) return;
  if (Transform* glow = model->transform().Find(kGlowPath)) balloonGlow = glow->gameObject().GetComponent<Renderer>();
  // Emptied first so that a repeated init does not list the same renderers twice.
  gradients.clear();
  for (Renderer* r : model->GetComponentsInChildren<Renderer>(true)) {
    if (IsNamed(r->gameObject(), "BigBaloon") || IsNamed(r->gameObject(), "BombGlow")) continue;
    // The cap is tested after the name filter, so the body and the glow do not use up places.
    if (static_cast<int>(gradients.size()) == kMaxGradients) break;
    gradients.push_back(r);
  }
  if (auto* animation = model->GetComponent<Animation>(); animation && animation->Play()) {
    if (AnimationState* fuse = Fuse()) fuse->wrapMode = WrapMode::ClampForever;
  }
}

AnimationState* BS_LargeBalloon::Fuse() const {
  GameObject* model = mesh.Get();
  auto* animation = model ? model->GetComponent<Animation>() : nullptr;
  if (!animation || !animation->clip) return nullptr;
  // Null here means no model, no animation or no default clip; Update then skips the burst and the
  // speed but still works out the glow.
  return animation->GetState(animation->clip->name);
}

bool BS_LargeBalloon::IsHeld() const {
  BalloonsiegeView* view = BalloonsiegeView::Of(mainController.Get());
  FingerManager* fingers = view ? view->fingerManager.Get() : nullptr;
  if (!fingers) return false;
  // The slot must hold this very object; holding one of its children does not count.
  for (const FingerData& slot : fingers->fingersData)
    if (slot.attachedGO.Get() == &gameObject()) return true;
  return false;
}

float BS_LargeBalloon::Glow() const {
  // One gradient is enough because Update gives them all the same value. If its renderer or
  // material is gone, ownGlow carries on from the last frame.
  if (!gradients.empty())
    if (Renderer* first = gradients.front().Get())
      if (auto material = first->sharedMaterial()) return material->GetFloat(kBlendProperty);
  return ownGlow;
}

void BS_LargeBalloon::Update() {
  AnimationState* fuse = Fuse();
  if (fuse && fuse->normalizedTime() >= 1) Destroy();

  const float speed = siege::FuseSpeed(IsHeld(), tutorialHoldState);
  if (fuse) fuse->speed = speed;
  // Held from a glow of 0 with a 0.02 s frame, the lerp step is 0.1, so a becomes 0.1 and the
  // volume 0.9; the next frame gives 0.19.
  const float a = siege::FuseGlow(Glow(), speed, Time::deltaTime());
  ownGlow = a;
  if (Renderer* glow = balloonGlow.Get()) SharedFunctions::SetAlpha(*glow, a);
  for (const Ref<Renderer>& gradient : gradients)
    if (Renderer* r = gradient.Get())
      if (auto material = r->material()) material->SetFloat(kBlendProperty, a);
  if (AudioSource* timer = timerSoundSource.Get()) timer->SetVolume(1 - a);
}

void BS_LargeBalloon::Fields(FieldTable<BS_LargeBalloon>& t) {
  t.Base<BS_BalloonBase>();
  t.Add("timerSoundSource", &BS_LargeBalloon::timerSoundSource);
  t.Add("tutorialHoldState", &BS_LargeBalloon::tutorialHoldState);
}

TF_REGISTER_COMPONENT(BS_LargeBalloon);

}  // namespace tf
