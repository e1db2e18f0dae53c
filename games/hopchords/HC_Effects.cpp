// The runner's short-lived effects, the shop preview's intro callback, and the track's pieces:
// platforms, background tiles and coins.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/hopchords/HC_Background.h"
#include "games/hopchords/HC_Character.h"
#include "games/hopchords/HC_CharacterOnShopIntroComplete.h"
#include "games/hopchords/HC_Coin.h"
#include "games/hopchords/HC_JumpFX.h"
#include "games/hopchords/HC_LandingImpact.h"
#include "games/hopchords/HC_Platform.h"
#include "games/hopchords/HopchordsView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <array>

namespace tf {

TF_REGISTER_COMPONENT(HC_JumpFX);
TF_REGISTER_COMPONENT(HC_LandingImpact);
TF_REGISTER_COMPONENT(HC_Platform);
TF_REGISTER_COMPONENT(HC_Background);
TF_REGISTER_COMPONENT(HC_Coin);
TF_REGISTER_STATE_BEHAVIOUR(HC_CharacterOnShopIntroComplete);

namespace {

// Shared by the puff, the ring and the coin: each one's lifetime hangs on a clip of this name.
constexpr const char* kIdle = "Idle";

// Returns null when no template is set; the helpers below accept a null model, so callers can pass
// the result straight on.
GameObject* CopyModel(Component& owner, const Ref<GameObject>& source) {
  const GameObject* templ = source.Get();
  if (!templ) return nullptr;
  GameObject* copy = SharedFunctions::AttachTemplate(owner.transform(), *templ);
  copy->SetActive(true);
  return copy;
}

// An Animation on the model's root wins over one deeper down.
Animation* ModelAnimation(GameObject* model) {
  if (!model) return nullptr;
  if (Animation* a = model->GetComponent<Animation>()) return a;
  return model->GetComponentInChildren<Animation>(true);
}

Renderer* RendererAt(GameObject* model, const char* path) {
  Transform* node = model ? model->transform().Find(path) : nullptr;
  return node ? node->gameObject().GetComponent<Renderer>() : nullptr;
}

// True once the model's "Idle" clip has played through (or when there is none to wait for).
bool IdleDone(const Ref<Animation>& animation) {
  // Without an animation or an "Idle" state the answer is true, so an effect with a broken model
  // goes at its first Update instead of staying for good.
  Animation* a = animation.Get();
  AnimationState* s = a ? a->GetState(kIdle) : nullptr;
  return !s || s->normalizedTime() >= 1;
}

// The clip moves the node, and its local y is read as an opacity: y 0.25 gives alpha 0.25. Either
// reference may be empty; then the renderer is left alone.
void AlphaFromNode(const Ref<Renderer>& renderer, const Ref<Transform>& node) {
  if (Renderer* r = renderer.Get())
    if (Transform* n = node.Get()) SharedFunctions::SetAlpha(*r, n->localPosition().y);
}

}  // namespace

// ------------------------------------------------------------------ jump puff

void HC_JumpFX::Fields(FieldTable<HC_JumpFX>& t) { t.Add("modelTemplate", &HC_JumpFX::modelTemplate); }

// Looks up all nodes and renderers once, so that Update need not search by name each frame. A name
// the model lacks leaves an empty reference, and that part simply doesn't fade.
void HC_JumpFX::Awake() {
  GameObject* m = CopyModel(*this, modelTemplate);
  model = m;
  animation = ModelAnimation(m);
  if (Animation* a = animation.Get()) a->Play(kIdle);
  if (m) {
    jumpFXAlpha = m->transform().Find("JumpFXAlpha");
    jumpFXImpactAlpha = m->transform().Find("JumpFXImpactAlpha");
  }
  jumpFX = RendererAt(m, "JumpFX");
  jumpFXImpact = RendererAt(m, "JumpFXImpact");
}

void HC_JumpFX::Update() {
  // Tested before the alphas are copied, so nothing is written in the frame that removes the
  // effect.
  if (IdleDone(animation)) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  AlphaFromNode(jumpFX, jumpFXAlpha);
  AlphaFromNode(jumpFXImpact, jumpFXImpactAlpha);
}

// ------------------------------------------------------------------ landing ring

void HC_LandingImpact::Fields(FieldTable<HC_LandingImpact>& t) { t.Add("modelTemplate", &HC_LandingImpact::modelTemplate); }

void HC_LandingImpact::Awake() {
  GameObject* m = CopyModel(*this, modelTemplate);
  model = m;
  animation = ModelAnimation(m);
  if (Animation* a = animation.Get()) a->Play(kIdle);
  if (m) landingImpactAlpha = m->transform().Find("LandingImpactAlpha");
  landingImpactFX = RendererAt(m, "LandingImpactFX");
}

// Needs the model that Awake copies; without it the texture is dropped silently. HC_Character
// calls this just after creating and activating the ring.
void HC_LandingImpact::Init(std::shared_ptr<Texture> texture) {
  GameObject* m = model.Get();
  Renderer* first = m ? m->GetComponentInChildren<Renderer>(true) : nullptr;
  if (first)
    if (std::shared_ptr<Material> mat = first->material()) mat->SetMainTexture(std::move(texture));
}

void HC_LandingImpact::Update() {
  if (IdleDone(animation)) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  AlphaFromNode(landingImpactFX, landingImpactAlpha);
}

// ------------------------------------------------------------------ shop preview intro

void HC_CharacterOnShopIntroComplete::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  // The animator sits on the model, which HC_Character::Init attaches to the runner, so the runner
  // is looked for one level up. Other users of the same graph have no HC_Character there and are
  // ignored.
  Transform* parent = animator.transform().parent();
  HC_Character* runner = parent ? parent->gameObject().GetComponent<HC_Character>() : nullptr;
  if (!runner) return;
  // Played before the view is looked up, so the note sounds even when there is no view whose glow
  // could be lit.
  runner->PlayLandingSound(0, 0);
  HopchordsView* view = HopchordsView::Of(runner->mainController.Get());
  if (!view) return;
  const size_t glow = runner->playSide == HC_Character::PlaySide::Top ? 0 : 1;
  if (glow < view->guiShopPlatformGlow.size())
    if (Renderer* r = view->guiShopPlatformGlow[glow].Get()) SharedFunctions::SetAlpha(*r, 1);
}

// ------------------------------------------------------------------ platform

void HC_Platform::Fields(FieldTable<HC_Platform>& t) {
  // Ids, the coin flag and the flash are left out: Init and the landings set them.
  t.Add("modelTemplate", &HC_Platform::modelTemplate);
  t.Add("modelLength", &HC_Platform::modelLength);
  t.Add("coinTemplate", &HC_Platform::coinTemplate);
}

// An id without an entry in the table gives 0, which Init turns into a collider with no depth.
float HC_Platform::GetLength() const {
  return platformID >= 0 && platformID < static_cast<int>(modelLength.size()) ? modelLength[static_cast<size_t>(platformID)]
                                                                              : 0.0f;
}

void HC_Platform::Init(int id, int height, std::shared_ptr<Texture> backgroundTexture, std::shared_ptr<Texture> characterTexture) {
  // Set before GetLength is called below, since that reads platformID and not the parameter.
  platformID = id;
  heightID = height;
  World& world = gameObject().world();
  if (GameObject* old = model.Get()) world.Destroy(old);
  model = nullptr;
  if (id >= 0 && id < static_cast<int>(modelTemplate.size())) {
    if (const GameObject* source = modelTemplate[static_cast<size_t>(id)].Get()) {
      GameObject* copy = SharedFunctions::AttachTemplate(transform(), *source);
      copy->SetActive(true);
      model = copy;
    }
  }
  const float length = GetLength();
  if (BoxCollider* box = gameObject().GetComponent<BoxCollider>()) {
    // The platform reaches from its origin toward -z, so the box is centred half a length back: a
    // length of 12 puts the centre at z -6 and covers 0 to -12. The x and y values keep what the
    // scene gave them.
    box->center = Vector3(box->center.x, box->center.y, -0.5f * length);
    box->size = Vector3(box->size.x, box->size.y, length);
  }
  GameObject* m = model.Get();
  Renderer* r = m ? m->GetComponentInChildren<Renderer>(true) : nullptr;
  renderer = r;
  if (r)
    if (std::shared_ptr<Material> mat = r->material()) {
      // _BlendValue mixes these two: the environment's texture shows at 0 and the runner's at 1,
      // the value a landing sets.
      mat->SetTexture("_MainTex", std::move(backgroundTexture));
      mat->SetTexture("_MainTex2", std::move(characterTexture));
    }
  if (GameObject* c = GameObject::FindWithTag("MainController")) mainController = c->GetComponent<MainController>();
  // Comes last because the signs are nodes of the model copied above.
  if (id == 0) SetStartSigns(GameBaseView::IsTutorialEnabled("Hopchords"));
}

void HC_Platform::SetStartSigns(bool tutorial) {
  GameObject* m = model.Get();
  if (!m) return;
  // The level number is hidden whatever the argument; only the tutorial sign follows it.
  if (Transform* level = m->transform().Find("LevelNumberRoot")) level->gameObject().SetActive(false);
  if (Transform* sign = m->transform().Find("Tutorial")) sign->gameObject().SetActive(tutorial);
}

void HC_Platform::Update() {
  if (Renderer* r = renderer.Get(); r && blendValue > 0.01f) {
    // Takes away a share of what is left, so the flash drops fast and then tails off. At 60 frames
    // a second the factor is 4/60, so 1 becomes 0.933, then 0.871, and falls below 0.01 after
    // about 67 frames, where the writes stop.
    blendValue = Lerp(blendValue, 0.0f, kFlashFade * Time::deltaTime());
    if (std::shared_ptr<Material> mat = r->material()) mat->SetFloat("_BlendValue", blendValue);
  }
  // The start platform looks at the state every frame, so its sign goes as soon as the round has a
  // winner.
  if (platformID == 0)
    if (HopchordsView* view = HopchordsView::Of(mainController.Get()); view && view->GetState() == GameBaseView::State::Winner)
      SetStartSigns(false);
}

void HC_Platform::OnCollisionEnter(const Collision& collision) {
  if (platformID == 0) return;
  if (collision.contacts.empty()) return;
  // Only the first contact is examined: it decides whether the front was hit, and it is also where
  // the coin appears.
  const ContactPoint& first = collision.contacts.front();
  const Collider* own = first.thisCollider;
  if (own && own->gameObject().name() == "FrontCollider") return;
  HopchordsView* view = HopchordsView::Of(mainController.Get());
  if (!view || view->GetState() != GameBaseView::State::InGame) return;
  blendValue = 1;
  if (Renderer* r = renderer.Get())
    if (std::shared_ptr<Material> mat = r->material()) mat->SetFloat("_BlendValue", 1);
  // Comes after the flash, so that later landings still light up the platform but end here without
  // a second coin.
  if (isCoinReceived) return;
  if (const GameObject* source = coinTemplate.Get()) {
    // Placed under the platform's parent, so the coin is not tied to the platform's own transform.
    GameObject* coin = gameObject().world().Instantiate(*source, first.point, transform().rotation(), transform().parent());
    coin->SetActive(true);
  }
  // Outside the template check, so the coin is paid even when there is no model to show for it.
  if (MainController* c = mainController.Get()) c->GiveCoins(1);
  isCoinReceived = true;
}

// ------------------------------------------------------------------ background tile

void HC_Background::Fields(FieldTable<HC_Background>& t) { t.Add("modelTemplate", &HC_Background::modelTemplate); }

void HC_Background::Init(std::shared_ptr<Texture> texture) {
  if (GameObject* old = model.Get()) gameObject().world().Destroy(old);
  GameObject* m = CopyModel(*this, modelTemplate);
  model = m;
  if (!m) return;
  // The texture is passed without a move because each renderer in the loop needs it.
  for (Renderer* r : m->GetComponentsInChildren<Renderer>(true))
    if (std::shared_ptr<Material> mat = r->material()) mat->SetMainTexture(texture);
}

// ------------------------------------------------------------------ coin

void HC_Coin::Fields(FieldTable<HC_Coin>& t) { t.Base<InstantiateModel>(); }

// Reads model, so the base class must have filled it by the time this runs.
void HC_Coin::baseAwake() {
  GameObject* m = model.Get();
  Animation* a = ModelAnimation(m);
  AnimationState* idle = a ? a->GetState(kIdle) : nullptr;
  // The removal is scheduled here and no Update is needed: it waits for the clip's length, or 1
  // second when there is no "Idle" clip.
  gameObject().world().Destroy(&gameObject(), idle ? idle->length() : 1.0f);
  if (Transform* board = m ? m->transform().Find("CoinSilver/SingleDigit") : nullptr)
    if (Renderer* digit = board->gameObject().GetComponent<Renderer>())
      SharedFunctions::SplitDigit(1, std::array<Renderer*, 1>{digit}, true, true);
}

}  // namespace tf
