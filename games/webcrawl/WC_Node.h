// One coin node of the spider web as the scene shows it: the node's object (a child of the web's
// "CoinsRoot"), the coin copy with its one-digit board, the glow around it while it is a
// destination, and its tap target. WebcrawlView builds one per node when it is initialised and
// drives it each round; which node is where in the web is WC_WebGraph's business.
// Rules:
// - The tap target (a sphere collider of radius 2 on the node's object) is enabled exactly
//   while the node is a destination of the spider to move.
// - The coin and glow copies are made once, the first time the view is shown (AttachModels),
//   so the launch does not build a coin for every node of a game nobody has opened yet.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class GameObject;
class Material;
class Renderer;
class SphereCollider;
class Transform;
class WC_CoinGlow;

class WC_Node {
 public:
  static constexpr float kColliderRadius = 2.0f;
  static constexpr const char* kCoinBodyPath = "CoinRotate/CoinSilver";
  static constexpr const char* kCoinDigitPath = "CoinRotate/CoinSilver/SingleDigit";

  // The record of a scene child of "CoinsRoot" (named as the node); adds its tap target.
  WC_Node(std::string name, Transform& root);

  std::string name;
  bool isStartNode = false;
  std::int32_t coinValue = 1;
  Ref<Transform> root;
  Ref<GameObject> coinModel;
  std::vector<Ref<Renderer>> coinModelDigits;  // the one-digit board
  Ref<WC_CoinGlow> coinGlow;
  Ref<SphereCollider> collider;
  bool isActive = true;

  // Makes the coin and glow copies under the node (once; later calls do nothing).
  void AttachModels(const GameObject& coinTemplate, const std::shared_ptr<Material>& bodyMaterial,
                    const std::shared_ptr<Material>& digitsMaterial, const GameObject& glowTemplate);
  bool HasModels() const { return coinModel.Get() != nullptr; }

  // A new round: a fresh coin (one uniform draw), the glow off, the node active.
  void Reset();
  void SetIsStartNode(bool value);
  void SetActive(bool value);
  // The coin is taken: coin and glow hidden; returns what it paid.
  std::int32_t OnCollectCoin();
  Vector3 GetPosition() const;
  void Update(bool isDestination, const Color& glowColor);
  void LateUpdate();

 private:
  void ShowCoin(bool shown);
};

}  // namespace tf
