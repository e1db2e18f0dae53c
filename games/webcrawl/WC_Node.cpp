/*
 * Keeps one web node's coin, glow and tap sphere in step with the round. The constructor adds the
 * sphere and AttachModels later adds the visible copies; until then the coin and glow steps do
 * nothing, because their references are empty. Reset starts a round, after which a start node has
 * to be marked again, since Reset shows its coin. During play, Update switches glow and tap sphere
 * by the same flag.
 */
#include "games/webcrawl/WC_Node.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "games/webcrawl/WC_CoinGlow.h"
#include "games/webcrawl/WC_WebGraph.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

WC_Node::WC_Node(std::string nodeName, Transform& nodeRoot) : name(std::move(nodeName)), root(&nodeRoot) {
  auto* sphere = nodeRoot.gameObject().AddComponent<SphereCollider>();
  sphere->radius = kColliderRadius;
  // Off from the start, so no tap hits the node before Update makes it a destination.
  sphere->SetEnabled(false);
  collider = sphere;
}

void WC_Node::AttachModels(const GameObject& coinTemplate, const std::shared_ptr<Material>& bodyMaterial,
                           const std::shared_ptr<Material>& digitsMaterial, const GameObject& glowTemplate) {
  Transform* parent = root.Get();
  if (!parent || HasModels()) return;
  GameObject* coin = SharedFunctions::AttachTemplate(*parent, coinTemplate);
  coin->SetActive(true);
  // The coin faces the camera whatever the node's turn: its spin clip stays off.
  if (auto* animation = coin->GetComponent<Animation>()) animation->SetEnabled(false);
  coin->transform().SetRotation(Quaternion(1, 0, 0, 0));
  if (Transform* body = coin->transform().Find(kCoinBodyPath))
    if (auto* r = body->gameObject().GetComponent<Renderer>(); r && bodyMaterial) r->SetSharedMaterial(bodyMaterial);
  // The list holds at most one renderer. It stays empty when the digit board is missing, and
  // SplitDigit in Reset then gets no board to write on.
  coinModelDigits.clear();
  if (Transform* digit = coin->transform().Find(kCoinDigitPath)) {
    if (auto* r = digit->gameObject().GetComponent<Renderer>()) {
      if (digitsMaterial) r->SetSharedMaterial(digitsMaterial);
      coinModelDigits.emplace_back(r);
    }
  }
  coinModel = coin;

  GameObject* glow = SharedFunctions::AttachTemplate(*parent, glowTemplate);
  glow->SetActive(true);
  glow->transform().SetRotation(Quaternion(1, 0, 0, 0));
  coinGlow = glow->GetComponent<WC_CoinGlow>();
}

void WC_Node::ShowCoin(bool shown) {
  if (GameObject* coin = coinModel.Get()) coin->SetActive(shown);
}

void WC_Node::Reset() {
  isStartNode = false;
  ShowCoin(true);
  // A draw of 0.8, for example, falls between 0.75 and 0.9 and makes a coin of 3. A node that
  // becomes a start node gets a value too; just its coin is hidden.
  coinValue = WC_WebGraph::CoinValue(Random::Value());
  SharedFunctions::SplitDigit(coinValue, coinModelDigits, true, true);
  if (WC_CoinGlow* glow = coinGlow.Get()) glow->Reset();
  if (SphereCollider* c = collider.Get()) c->SetEnabled(false);
  isActive = true;
}

void WC_Node::SetIsStartNode(bool value) {
  isStartNode = value;
  ShowCoin(false);  // a start node shows no coin
}

void WC_Node::SetActive(bool value) {
  isActive = value;
  ShowCoin(value);
  // A broken-off node is no longer updated: its glow goes with it rather than stay lit.
  if (!value)
    if (WC_CoinGlow* glow = coinGlow.Get()) glow->gameObject().SetActive(false);
}

std::int32_t WC_Node::OnCollectCoin() {
  ShowCoin(false);
  if (WC_CoinGlow* glow = coinGlow.Get()) glow->gameObject().SetActive(false);
  return coinValue;
}

Vector3 WC_Node::GetPosition() const {
  Transform* t = root.Get();
  // Without an object the node reports the origin.
  return t ? t->position() : Vector3(0);
}

void WC_Node::Update(bool isDestination, const Color& glowColor) {
  if (WC_CoinGlow* glow = coinGlow.Get()) glow->UpdateGlow(isDestination, glowColor);
  if (SphereCollider* c = collider.Get()) c->SetEnabled(isDestination);
}

void WC_Node::LateUpdate() {
  if (GameObject* coin = coinModel.Get()) coin->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
}

}  // namespace tf
