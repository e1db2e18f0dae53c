/*
 * Shows and hides one strand by its web object's active flag and fades its glow, leaving out
 * whichever of the two is not set.
 */
#include "games/webcrawl/WC_Link.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "games/webcrawl/WC_CoinGlow.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void WC_Link::Reset() {
  if (GameObject* web = spiderWeb.Get()) web->SetActive(true);
  if (Renderer* glow = spiderWebGlow.Get()) SharedFunctions::SetAlpha(*glow, 0);
}

bool WC_Link::IsActive() const {
  // A strand without an object counts as inactive, so WebcrawlView::UpdateWeb passes it over.
  GameObject* web = spiderWeb.Get();
  return web && web->activeSelf();
}

void WC_Link::SetActive(bool value) {
  if (GameObject* web = spiderWeb.Get()) web->SetActive(value);
}

void WC_Link::Update(bool isDestination, const Color& glowColor) {
  if (Renderer* glow = spiderWebGlow.Get()) WC_CoinGlow::AnimateGlow(*glow, isDestination, glowColor);
}

}  // namespace tf
