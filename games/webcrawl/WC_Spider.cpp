/*
 * Builds a dressed spider under its own object and then drives its clips. Init must come first: it
 * sets the model, rotation dummy and animation references that the other methods read, and until
 * then Play and LateUpdate do nothing and the clip queries return false or 0. The look is made by
 * showing one part of each kind and hiding the rest, so parts are addressed by their path in the
 * model.
 */
#include "games/webcrawl/WC_Spider.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/webcrawl/WC_DuelRules.h"
#include "toolkit/SharedFunctions.h"

#include <string>

namespace tf {

namespace {

void ShowPart(Transform& root, const std::string& path, bool shown) {
  // A missing part is logged and skipped, so the remaining parts are still set.
  if (Transform* part = root.Find(path))
    part->gameObject().SetActive(shown);
  else
    LogErrorF("WC_Spider: the model has no {}", path);
}

// Every renderer below `root`, inactive parts too (a hidden body may be shown by a later id).
void ForEachRenderer(GameObject& root, const std::function<void(Renderer&)>& fn) {
  for (Renderer* r : root.GetComponentsInChildren<Renderer>(true)) fn(*r);
}

void SetLayerEverywhere(GameObject& root, int layer) {
  root.SetLayer(layer);
  // The recursion follows the child lists, so nested parts get the layer as well as the direct
  // children.
  for (Transform* child : root.transform().children()) SetLayerEverywhere(child->gameObject(), layer);
}

}  // namespace

void WC_Spider::Fields(FieldTable<WC_Spider>& t) {
  t.Add("modelTemplate", &WC_Spider::modelTemplate);
  t.Add("colors", &WC_Spider::colors);
  t.Add("model", &WC_Spider::model);
  t.Add("rotationDummy", &WC_Spider::rotationDummy);
  t.Add("animation", &WC_Spider::animation);
}

void WC_Spider::Init(int spiderID, int layer) {
  const GameObject* templ = modelTemplate.Get();
  if (!templ) {
    LogErrorF("WC_Spider on {}: no modelTemplate", transform().Path());
    return;
  }
  GameObject* copy = SharedFunctions::AttachTemplate(transform(), *templ);
  copy->SetActive(true);
  model = copy;
  rotationDummy = copy->transform().Find(kRotationDummy);
  animation = copy->GetComponent<Animation>();

  // Three cases fail here: a negative id, one past the end of the list and an empty slot.
  const bool hasColor = spiderID >= 0 && spiderID < static_cast<int>(colors.size()) && colors[static_cast<size_t>(spiderID)];
  if (hasColor) {
    const std::shared_ptr<Texture>& texture = colors[static_cast<size_t>(spiderID)];
    ForEachRenderer(*copy, [&](Renderer& r) {
      if (auto material = r.material()) material->SetMainTexture(texture);
    });
  }
  // Everything of the spider on one layer: only that player's light takes it.
  SetLayerEverywhere(*copy, layer);
  gameObject().SetLayer(layer);

  using namespace WC_DuelRules;
  // Variant 3, for example, shows SpiderBody1, SpiderLegsFat and Eyes2 and hides the other four
  // parts.
  const Look look = LookOf(spiderID);
  Transform& root = copy->transform();
  const std::string legs = kLegsPath;
  const std::string body = kBodyPath;
  ShowPart(root, legs + "SpiderLegsThin", look.legs == Legs::Thin);
  ShowPart(root, legs + "SpiderLegsFat", look.legs == Legs::Fat);
  ShowPart(root, body + "SpiderBody1", look.body == Body::Body1);
  ShowPart(root, body + "SpiderBody2", look.body == Body::Body2);
  ShowPart(root, body + "Eyes1", look.eyes == Eyes::Eyes1);
  ShowPart(root, body + "Eyes2", look.eyes == Eyes::Eyes2);
  ShowPart(root, body + "Eyes3", look.eyes == Eyes::Eyes3);
}

void WC_Spider::Play(std::string_view clip) {
  // A clip the model does not have is ignored, which leaves the current one running.
  if (Animation* a = animation.Get(); a && a->GetState(clip)) a->Play(clip);
}

bool WC_Spider::IsPlaying(std::string_view clip) const {
  Animation* a = animation.Get();
  return a && a->IsPlaying(clip);
}

float WC_Spider::NormalizedTime(std::string_view clip) const {
  Animation* a = animation.Get();
  AnimationState* s = a ? a->GetState(clip) : nullptr;
  return s ? s->normalizedTime() : 0.0f;
}

void WC_Spider::LateUpdate() {
  if (Transform* dummy = rotationDummy.Get()) {
    dummy->SetLocalRotation(Euler(kLean, 0, 0));
    dummy->SetLocalPosition(Vector3(0));
  }
}

TF_REGISTER_COMPONENT(WC_Spider);

}  // namespace tf
