/*
 * Dresses a runner for a round, then turns touches, contacts and time into its velocity, sounds
 * and effects. Init has to come first: it fills the references that the other methods read and
 * lets Update run. From then on Update polls the touches and writes to the rigidbody, while the
 * collision and trigger callbacks report what the runner hits. The two sides meet in
 * isTouchingGround, which permits jumps and step sounds, and in the rigidbody's kinematic flag,
 * which marks drowning and blocks both touch reactions. A missing model, effect, sound source or
 * view is skipped, so a partly set up runner still works.
 */
#include "games/hopchords/HC_Character.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/hopchords/HC_LandingImpact.h"
#include "games/hopchords/HC_Platform.h"
#include "games/hopchords/HC_Rules.h"
#include "games/hopchords/HopchordsView.h"
#include "shell/controller/MainController.h"
#include "toolkit/InputTouchWrapper.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <string_view>

namespace tf {

TF_REGISTER_COMPONENT(HC_Character);
TF_REGISTER_RECORD(HC_Character::EnivormentChords);

namespace {

constexpr const char* kOptionalRoot = "LevelUpFXRoot/RunnerBody/";
constexpr const char* kSecondTexture = "_MainTex2";

// The optional parts of the runner's model and the character ids that show each.
struct OptionalPart {
  // Relative to kOptionalRoot, so "Knot" is looked up as "LevelUpFXRoot/RunnerBody/Knot". The path
  // must match the model's node names, since Init silently passes over a node it can't find.
  const char* path;
  std::initializer_list<int> ids;
};
// Init goes through the whole table for one character id and switches each part on or off. Id 3,
// for instance, shows the knot and Eyelash2 and hides the other three; an id in none of the lists
// hides all five.
const OptionalPart kOptionalParts[] = {
    {"Knot", {2, 3, 5, 6, 9}},
    {"EyeLower/Eyelash1", {4, 6}},
    {"EyeLower/Eyelash2", {3, 8}},
    {"EyeLower/Eyelash4", {1, 9}},
    {"Eyelash3", {2, 7}},
};

// Accepts the bare name and the name with the " (Instance)" suffix, so a renderer's own copy of a
// material is recognised as well as the shared one.
bool IsMaterial(const Material& m, std::string_view name) {
  const std::string& n = m.name;
  return n == name || n == std::string(name) + " (Instance)";
}

}  // namespace

void HC_Character::EnivormentChords::Fields(FieldTable<EnivormentChords>& t) { t.Add("chords", &EnivormentChords::chords); }

// Lists the scene data only. What Init sets up and the running state stay out, because they are
// rebuilt or changed at run time.
void HC_Character::Fields(FieldTable<HC_Character>& t) {
  t.Add("modelTemplate", &HC_Character::modelTemplate);
  t.Add("animatorTemplate", &HC_Character::animatorTemplate);
  t.Add("jumpFXTemplate", &HC_Character::jumpFXTemplate);
  t.Add("landingImpactFXTemplate", &HC_Character::landingImpactFXTemplate);
  t.Add("bubblesFXTemplate", &HC_Character::bubblesFXTemplate);
  t.Add("fallInWaterFXTemplate", &HC_Character::fallInWaterFXTemplate);
  t.Add("pitchMultipliers", &HC_Character::pitchMultipliers);
  t.Add("environmentChords", &HC_Character::environmentChords);
  t.Add("jumpSounds", &HC_Character::jumpSounds);
  t.Add("stepSounds", &HC_Character::stepSounds);
  t.Add("jumpAudioSource", &HC_Character::jumpAudioSource);
  t.Add("stepAudioSource", &HC_Character::stepAudioSource);
}

// ------------------------------------------------------------------ dressing

void HC_Character::Init(MainController* controller, int characterID, int environment, std::shared_ptr<Texture> texture,
                        const std::string& sound, const Color& color, PlaySide side) {
  mainController = controller;
  playSide = side;
  characterColorTexture = texture;
  environmentID = environment;
  GameObject& self = gameObject();
  audioSource = self.GetComponent<AudioSource>();
  // An empty sound name leaves the source with the clip it already has.
  if (AudioSource* a = audioSource.Get(); a && !sound.empty())
    a->SetClip(AudioSystem::Of(self.world()).Clip(sound));

  // Init can run again on the same runner, so the previous model goes first. colorFX is cleared
  // with it, or Update would go on scrolling a material of the old model when the new one has no
  // "ColorFX".
  if (GameObject* old = model.Get()) self.world().Destroy(old);
  model = nullptr;
  colorFX = nullptr;
  if (const GameObject* source = modelTemplate.Get()) {
    GameObject* copy = SharedFunctions::AttachTemplate(transform(), *source);
    copy->SetActive(true);
    model = copy;
    for (Renderer* r : copy->GetComponentsInChildren<Renderer>(true)) {
      // Materials are told apart by name: "Bubble" and "ColorFX" take the character's texture in
      // their second slot, "Limbs" as the main texture, and others stay as they are. ColorFX is
      // also kept for Update to scroll; if several match, the last one found is kept.
      for (const std::shared_ptr<Material>& m : r->materials()) {
        if (!m) continue;
        if (IsMaterial(*m, "Bubble")) {
          m->SetTexture(kSecondTexture, texture);
        } else if (IsMaterial(*m, "ColorFX")) {
          colorFX = m;
          m->SetTexture(kSecondTexture, texture);
        } else if (IsMaterial(*m, "Limbs")) {
          m->SetMainTexture(texture);
        }
      }
    }
    for (const OptionalPart& part : kOptionalParts) {
      Transform* node = copy->transform().Find(std::string(kOptionalRoot) + part.path);
      if (!node) continue;
      node->gameObject().SetActive(std::find(part.ids.begin(), part.ids.end(), characterID) != part.ids.end());
    }
  }

  if (!gravity) {
    ConstantForce* force = self.GetComponent<ConstantForce>();
    if (!force) force = self.AddComponent<ConstantForce>();
    force->force = Vector3(0, side == PlaySide::Bottom ? -kGravity : kGravity, 0);
    gravity = force;
  }

  Animator* a = nullptr;
  if (GameObject* m = model.Get()) {
    a = m->GetComponent<Animator>();
    if (!a) a = m->AddComponent<Animator>();
    if (animatorTemplate) {
      // The controller is set before Rebind, so that the animator binds to the new model with the
      // graph it is about to play.
      a->runtimeAnimatorController = animatorTemplate;
      a->Rebind();
    }
  }
  // Stored even when null, so that a dressing without a model does not keep the animator of the
  // destroyed one.
  animator = a;
  rigidbody = self.GetComponent<Rigidbody>();
  trailFX = self.GetComponentInChildren<ParticleSystem>(true);
  if (ParticleSystem* trail = trailFX.Get()) {
    // Only the hue comes from the caller; the material keeps its own alpha, so the trail stays as
    // transparent as it was made.
    if (Renderer* r = trail->gameObject().GetComponent<Renderer>())
      if (std::shared_ptr<Material> m = r->material()) m->SetColor(Color(color.r, color.g, color.b, m->color().a));
  }
  initialized_ = true;
}

// ------------------------------------------------------------------ notes and touches

float HC_Character::NotePitch(int platformHeight) const {
  // Two lookups in a row: the height row picks an entry of the environment's chord, and that entry
  // picks the multiplier. With chords {0, 2, 4} row 1 gives index 2, so the result is
  // pitchMultipliers[2]. Each index is checked before use, and a bad one yields the neutral pitch
  // 1.
  if (environmentID < 0 || environmentID >= static_cast<int>(environmentChords.size())) return 1;
  const std::vector<std::int32_t>& chords = environmentChords[static_cast<size_t>(environmentID)].chords;
  if (platformHeight < 0 || platformHeight >= static_cast<int>(chords.size())) return 1;
  const int c = chords[static_cast<size_t>(platformHeight)];
  if (c < 0 || c >= static_cast<int>(pitchMultipliers.size())) return 1;
  return pitchMultipliers[static_cast<size_t>(c)];
}

void HC_Character::PlayLandingSound(int platformHeight, float delay) {
  AudioSource* a = audioSource.Get();
  if (!a) return;
  // The pitch is set before the active check, so an inactive source still has the right pitch for
  // later; only the playing is skipped.
  a->SetPitch(NotePitch(platformHeight));
  if (!a->isActiveAndEnabled()) return;
  if (delay != 0)
    a->PlayDelayed(delay);
  else
    a->Play();
}

HopchordsView* HC_Character::View() const {
  MainController* c = mainController.Get();
  // Null without a controller or when the view is of another type; InGame then answers false,
  // which turns off jumps and landing notes.
  return c ? dynamic_cast<HopchordsView*>(c->GetGameView(MainController::State::Hopchords)) : nullptr;
}

bool HC_Character::InGame() const {
  HopchordsView* v = View();
  return v && v->GetState() == GameBaseView::State::InGame;
}

namespace {

// The touches to read: none while the desktop's pointer stands in for a touch with its button
// up (the wrapper then reports a cancelled touch at the screen's corner every frame, which would
// read as a release in the bottom half).
int TouchCount() {
  // The frame in which the button goes up must still pass, because it carries the release that
  // IsTouchEnd waits for.
  if (InputTouchWrapper::IsEmulatingTouch() && !Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) return 0;
  return InputTouchWrapper::GetTouchCount();
}

}  // namespace

// Any one new touch in the runner's half is enough, and touches in the other half are ignored, so
// two players can share the screen. A finger held down counts only in the frame it lands.
bool HC_Character::IsTouchBegan() const {
  if (!InGame()) return false;
  const HC_Rules::Half mine = playSide == PlaySide::Bottom ? HC_Rules::Half::Bottom : HC_Rules::Half::Top;
  const float height = static_cast<float>(Screen::height());
  const int count = TouchCount();
  for (int i = 0; i < count; ++i)
    if (InputTouchWrapper::GetPhase(i) == TouchPhase::Began &&
        HC_Rules::TouchHalf(InputTouchWrapper::GetPosition(i).y, height) == mine)
      return true;
  return false;
}

// Unlike IsTouchBegan this answers true outside InGame. One finger lifted in the runner's half is
// enough, even while another still rests there.
bool HC_Character::IsTouchEnd() const {
  if (!InGame()) return true;
  const HC_Rules::Half mine = playSide == PlaySide::Bottom ? HC_Rules::Half::Bottom : HC_Rules::Half::Top;
  const float height = static_cast<float>(Screen::height());
  const int count = TouchCount();
  for (int i = 0; i < count; ++i) {
    const TouchPhase p = InputTouchWrapper::GetPhase(i);
    if ((p == TouchPhase::Ended || p == TouchPhase::Canceled) &&
        HC_Rules::TouchHalf(InputTouchWrapper::GetPosition(i).y, height) == mine)
      return true;
  }
  return false;
}

// The kinematic flag is the only record of drowning; OnTriggerEnter sets it, so any other code
// that makes the body kinematic would also stop jumps and releases.
bool HC_Character::IsDrowning() const {
  const Rigidbody* rb = rigidbody.Get();
  return rb && rb->isKinematic;
}

Vector3 HC_Character::Up() const { return playSide == PlaySide::Bottom ? Vector3(0, 1, 0) : Vector3(0, -1, 0); }

// Starts one unit to the "up" side of the runner and looks down without a length limit, hitting
// layer 13 alone (mask 1 << 13 = 8192). A hit therefore means that there is floor somewhere below,
// not that the runner stands on it.
bool HC_Character::GroundRay() const {
  const Vector3 up = Up();
  RaycastHit hit;
  return Physics::Raycast(transform().position() + up, -up, hit, Physics::kInfinity, 1 << kFloorLayer);
}

// ------------------------------------------------------------------ each frame

void HC_Character::PlayRandom(const Ref<AudioSource>& source, const std::vector<std::string>& clips) {
  AudioSource* a = source.Get();
  // The empty check guards the draw below, which needs at least one clip to index.
  if (!a || clips.empty()) return;
  const std::string& name = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  SharedFunctions::PlayOneShot(*a, AudioSystem::Of(gameObject().world()).Clip(name), 1.0f);
}

// The copy becomes a sibling of the runner, not a child, so a puff or ring stays where it was made
// while the runner moves on.
GameObject* HC_Character::PutUnderParent(const Ref<GameObject>& effect) {
  const GameObject* source = effect.Get();
  if (!source) return nullptr;
  Transform* parent = transform().parent();
  GameObject* copy = gameObject().world().Instantiate(*source, transform().position(), source->transform().rotation(), parent);
  copy->SetActive(true);
  return copy;
}

void HC_Character::Update() {
  if (!initialized_) return;
  const float dt = Time::deltaTime();
  Animator* a = animator.Get();
  if (colorFX) {
    const bool running = a && a->GetCurrentAnimatorStateInfo(0).IsName("Run");
    Vector2 offset = colorFX->GetTextureOffset("_MainTex");
    // The texture scrolls twice as fast in the "Run" state: at 60 frames a second about 0.033 a
    // frame against 0.017.
    offset.x += (running ? 2.0f : 1.0f) * dt;
    colorFX->SetTextureOffset("_MainTex", offset);
  }
  if (!isTouchingGround) timeInAir += dt;
  // The ray has no length limit, so it can only take the flag away: over a gap it finds no floor
  // and clears it, while above a platform the collision callbacks decide.
  if (!GroundRay()) isTouchingGround = false;
  if (a) a->SetBool("IsTouchingGround", isTouchingGround);

  Rigidbody* rb = rigidbody.Get();
  const bool bottom = playSide == PlaySide::Bottom;
  const bool drowning = IsDrowning();
  if (rb && IsTouchBegan() && isTouchingGround && !drowning) {
    Vector3 v = rb->velocity();
    v.y = kJumpStartVelocity;
    rb->SetVelocity(v);
    rb->AddForce(Vector3(0, bottom ? kJumpForce : -kJumpForce, 0));
    PutUnderParent(jumpFXTemplate);
    PlayRandom(jumpAudioSource, jumpSounds);
    timeInAir = 0;
  }
  if (rb && IsTouchEnd() && !drowning) {
    Vector3 v = rb->velocity();
    v.y = std::min(0.0f, v.y);
    rb->SetVelocity(v);
    rb->AddForce(Vector3(0, bottom ? -kReleaseForce : kReleaseForce, 0));
  }
  // Written every frame, so a bump that slows the runner or pushes it sideways is undone in the
  // next one. Only the vertical speed is left to the forces.
  if (rb) rb->SetVelocity(Vector3(0, rb->velocity().y, bottom ? -kRunSpeed : kRunSpeed));

  // The timer keeps falling in the air, so after a jump longer than the interval a step sounds in
  // the first grounded frame. On the ground a step comes about every 3.24 units (15 * 0.216).
  timeTillNextStepSound -= dt;
  if (timeTillNextStepSound <= 0 && isTouchingGround) {
    timeTillNextStepSound = kStepInterval;
    PlayRandom(stepAudioSource, stepSounds);
  }
}

// ------------------------------------------------------------------ contacts

void HC_Character::OnCollisionStay(const Collision&) { isTouchingGround = true; }

void HC_Character::OnCollisionExit(const Collision&) { isTouchingGround = false; }

void HC_Character::OnCollisionEnter(const Collision& collision) {
  // Rechecked by ray because a contact may also come from the side; with no floor below, the hit
  // is no landing and gives neither ring nor note.
  isTouchingGround = GroundRay();
  HC_Platform* platform = collision.gameObject ? collision.gameObject->GetComponent<HC_Platform>() : nullptr;
  if (!platform || platform->platformID == 0 || !InGame() || !isTouchingGround) return;
  // The ring is tinted right after it is created, before its short clip gets going.
  if (GameObject* impact = PutUnderParent(landingImpactFXTemplate))
    if (HC_LandingImpact* fx = impact->GetComponent<HC_LandingImpact>()) fx->Init(characterColorTexture);
  PlayLandingSound(platform->heightID, 0);
}

// Nothing filters the collider, so touching any trigger drowns the runner. The early return keeps
// a second trigger from repeating the animation and effects.
void HC_Character::OnTriggerEnter(Collider& other) {
  if (IsDrowning()) return;
  if (Animator* a = animator.Get()) a->SetTrigger("Drown");
  if (Rigidbody* rb = rigidbody.Get()) rb->isKinematic = true;
  Vector3 p = transform().position();
  // Brings the runner level with the trigger's origin, so it floats at that height however deep it
  // had fallen in this step.
  p.y = other.transform().position().y;
  transform().SetPosition(p);
  World& world = gameObject().world();
  if (const GameObject* source = bubblesFXTemplate.Get()) {
    GameObject* copy = SharedFunctions::AttachTemplate(transform(), *source);
    copy->SetActive(true);
    bubblesFX = copy;
  }
  if (const GameObject* source = fallInWaterFXTemplate.Get()) {
    // Parented to the runner itself, unlike the jump and landing effects.
    GameObject* copy = world.Instantiate(*source, transform().position(), source->transform().rotation(), &transform());
    copy->SetActive(true);
    fallInWaterFX = copy;
  }
  if (ParticleSystem* trail = trailFX.Get()) trail->Stop();
}

}  // namespace tf
