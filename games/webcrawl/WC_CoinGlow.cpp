/*
 * Fades and drifts a glow's texture and switches its sparkles on and off. baseAwake finds the
 * renderer and particle system, UpdateGlow drives both once per frame, and AnimateGlow does the
 * renderer's part without any object state, so other glows can share it. The fade's progress lives
 * in the material's alpha, which Reset returns to 0.
 */
#include "games/webcrawl/WC_CoinGlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>

namespace tf {

void WC_CoinGlow::Fields(FieldTable<WC_CoinGlow>& t) {
  t.Base<InstantiateModel>();
  t.Add("modelRenderer", &WC_CoinGlow::modelRenderer);
  t.Add("particleSystem", &WC_CoinGlow::particleSystem);
}

void WC_CoinGlow::baseAwake() {
  GameObject* m = model.Get();
  if (!m) return;
  modelRenderer = m->GetComponent<Renderer>();
  m->transform().SetRotation(Quaternion(1, 0, 0, 0));
  particleSystem = gameObject().GetComponentInChildren<ParticleSystem>(true);
  // The sparkles draw after the ring and the other transparent things of the web.
  if (ParticleSystem* p = particleSystem.Get())
    if (auto material = p->material()) material->SetRenderQueue(kParticleQueue);
}

void WC_CoinGlow::AnimateGlow(Renderer& renderer, bool isDestination, const Color& glowColor) {
  const float dt = Time::deltaTime();
  auto material = renderer.material();
  const float alpha = material ? material->color().a : 0.0f;
  // At 0.02 s per frame the factor is 0.14, so alpha goes 0, 0.14, 0.26 toward 1. The clamp keeps
  // a frame longer than 1/7 s from overshooting the target.
  const float k = std::clamp(kFadeRate * dt, 0.0f, 1.0f);
  SharedFunctions::SetAlpha(renderer, alpha + ((isDestination ? 1.0f : 0.0f) - alpha) * k);
  if (!renderer.enabled() || !material) return;
  Vector2 offset = material->mainTextureOffset();
  offset.x = std::fmod(offset.x + kDriftRate * dt, 1.0f);
  material->SetMainTextureOffset(offset);
  // Alpha is read back from the material so that recolouring keeps the fade step just made.
  material->SetColor(Color(glowColor.r, glowColor.g, glowColor.b, material->color().a));
}

void WC_CoinGlow::UpdateGlow(bool isDestination, const Color& glowColor) {
  if (ParticleSystem* p = particleSystem.Get()) {
    if (isDestination && !p->isPlaying()) p->Play();
    if (!isDestination && p->isPlaying()) p->Stop();
  }
  if (Renderer* r = modelRenderer.Get()) AnimateGlow(*r, isDestination, glowColor);
}

void WC_CoinGlow::Reset() {
  if (Renderer* r = modelRenderer.Get()) SharedFunctions::SetAlpha(*r, 0);
  gameObject().SetActive(true);
}

TF_REGISTER_COMPONENT(WC_CoinGlow);

}  // namespace tf
