/*
 * Takes a bomb through its spawn, idle and explode clips, with the playing clip serving as its
 * state. Update advances the clips, lets physics move the body only while idle, gives it random
 * pushes whose strength depends on the play time, and destroys the object once the explosion has
 * played through. Splash starts that explosion. Each frame the positions of three model nodes are
 * also turned into the material's alpha and texture offset.
 */
#include "games/bubbleburst/BB_Bomb.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/bubbleburst/BB_Pieces.h"
#include "games/bubbleburst/BB_Rules.h"
#include "games/bubbleburst/BubbleburstView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

namespace {

// Gives null for a missing model as well as a missing path, so callers have one pointer to check.
Transform* Node(GameObject* model, const char* path) {
  return model ? model->transform().Find(path) : nullptr;
}

}  // namespace

bool BB_Bomb::IsAlive() const {
  if (gameObject().isDestroyed()) return false;
  Animation* animation = bb::ModelAnimation(model.Get());
  return animation && animation->IsPlaying(kIdleClip);
}

bool BB_Bomb::IsExploding() const {
  Animation* animation = bb::ModelAnimation(model.Get());
  return animation && animation->IsPlaying(kExplodeClip);
}

void BB_Bomb::Awake() {
  if (const GameObject* original = modelTemplate.Get()) model = SharedFunctions::AttachTemplate(transform(), *original);
  GameObject* m = model.Get();
  alphaNode = Node(m, "BombSpawnAlpha");
  uNode = Node(m, "BombSpawnOffsetU");
  vNode = Node(m, "BombSpawnOffsetV");
  if (Transform* body = Node(m, "BombBody")) bombBody = &body->gameObject();
  if (const GameObject* eyes = eyeEffectTemplate.Get())
    for (const char* path : {"BombBody/EyeFlashNode1", "BombBody/EyeFlashNode2"})
      if (Transform* node = Node(m, path)) SharedFunctions::AttachTemplate(*node, *eyes);
  // Keeps physics from moving the bomb while it spawns; Update sets this again every frame from
  // IsAlive.
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->isKinematic = true;
  if (GameObject* owner = gameObject().world().FindWithTag("MainController"))
    mainController = owner->GetComponent<MainController>();
}

void BB_Bomb::Start() { bb::PlayClampForever(model.Get(), kSpawnClip); }

// Without a view the time counts as 0, so pushes are worked out as at the start of play.
float BB_Bomb::PlayTime() const {
  const BubbleburstView* view = BubbleburstView::Of(mainController.Get());
  return view ? view->time : 0.0f;
}

void BB_Bomb::Update() {
  if (gameObject().isDestroyed()) return;
  if (Animation* animation = bb::ModelAnimation(model.Get())) {
    // The clip change comes before IsAlive is read below, so a bomb that has just gone idle is
    // released to physics in the same frame.
    if (bb::HasPlayedThrough(*animation, kSpawnClip)) animation->Play(kIdleClip);
    if (bb::HasPlayedThrough(*animation, kExplodeClip)) {
      gameObject().world().Destroy(&gameObject());
      return;
    }
  }
  const bool alive = IsAlive();
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->isKinematic = !alive;
  ApplyAnimatedMaterial();

  // Runs down during the spawn clip too, so the first push can come in the first idle frame.
  nextImpulseTime -= Time::deltaTime();
  if (alive && nextImpulseTime <= 0) {
    const float force = BB_Rules::BombPush(PlayTime(), initialForce, finalForce);
    if (auto* body = gameObject().GetComponent<Rigidbody>())
      body->AddForce(Random::InsideUnitSphere() * force, ForceMode::Impulse);
    nextImpulseTime = Random::Range(0.1f, 0.5f);
  }
}

void BB_Bomb::ApplyAnimatedMaterial() {
  GameObject* body = bombBody.Get();
  if (!body) return;
  // A node's local x carries the value, scaled by -100: x = -0.005 gives alpha 0.5 and x = -0.01
  // gives 1. A missing node means fully opaque, or no offset on that axis.
  const float alpha = alphaNode ? alphaNode->localPosition().x * -100.0f : 1.0f;
  const Vector2 offset(uNode ? uNode->localPosition().x * -100.0f : 0.0f,
                       vNode ? vNode->localPosition().x * -100.0f : 0.0f);
  auto apply = [&](Renderer& renderer) {
    SharedFunctions::SetAlpha(renderer, alpha);
    if (auto material = renderer.material()) material->SetMainTextureOffset(offset);
  };
  if (auto* renderer = body->GetComponent<Renderer>()) apply(*renderer);
  // Looks at direct children only, and just those wearing one of the two named materials follow
  // the animation; the others keep their look.
  for (Transform* child : body->transform().children()) {
    auto* renderer = child->gameObject().GetComponent<Renderer>();
    if (!renderer) continue;
    const auto material = renderer->sharedMaterial();
    if (material && (material->name == kRecolouredMaterial || material->name == kRecolouredMaterialCopy)) apply(*renderer);
  }
}

// An idle bomb explodes on any call, a spawning one only with shockwave set, and one already
// exploding ignores both. The object outlives this call, as Update removes it when the clip ends.
void BB_Bomb::Splash(bool shockwave) {
  if (gameObject().isDestroyed()) return;
  if (!(IsAlive() || (shockwave && !IsExploding()))) return;
  // From here IsExploding holds and IsAlive does not, so a further call during the explosion makes
  // no second splash, and Update makes the body kinematic again.
  bb::PlayClampForever(model.Get(), kExplodeClip);
  if (const GameObject* original = splashTemplate.Get()) {
    GameObject* splash = gameObject().world().Instantiate(*original, transform().position() - Vector3(0, 0.5f, 0),
                                                          IdentityQuat());
    // The draw needs at least one texture; with an empty list the splash keeps the template's own.
    if (!splashTextures.empty())
      if (auto* renderer = splash->GetComponentInChildren<Renderer>(true))
        if (auto material = renderer->material())
          material->SetMainTexture(
              splashTextures[static_cast<size_t>(Random::Range(0, static_cast<int>(splashTextures.size())))]);
  }
}

// The model, its nodes and the controller are missing here because Awake looks them up.
void BB_Bomb::Fields(FieldTable<BB_Bomb>& t) {
  t.Add("initialForce", &BB_Bomb::initialForce);
  t.Add("finalForce", &BB_Bomb::finalForce);
  t.Add("nextImpulseTime", &BB_Bomb::nextImpulseTime);
  t.Add("modelTemplate", &BB_Bomb::modelTemplate);
  t.Add("eyeEffectTemplate", &BB_Bomb::eyeEffectTemplate);
  t.Add("splashTemplate", &BB_Bomb::splashTemplate);
  t.Add("splashTextures", &BB_Bomb::splashTextures);
}

TF_REGISTER_COMPONENT(BB_Bomb);

}  // namespace tf
