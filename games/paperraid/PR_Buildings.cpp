// Buildings, cannons, cannon balls, bombs, pyro buildings, rockets and coin drops.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/paperraid/PR_Bomb.h"
#include "games/paperraid/PR_Building.h"
#include "games/paperraid/PR_Cannon.h"
#include "games/paperraid/PR_CannonBullet.h"
#include "games/paperraid/PR_CoinDrop.h"
#include "games/paperraid/PR_Model.h"
#include "games/paperraid/PR_PieceRules.h"
#include "games/paperraid/PR_Player.h"
#include "games/paperraid/PR_PlayerCollider.h"
#include "games/paperraid/PR_PyroBuilding.h"
#include "games/paperraid/PR_PyroFactory.h"
#include "games/paperraid/PR_PyroRocket.h"
#include "games/paperraid/PR_PyroWorkshop.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

// Runs Paperraid's ground targets and whatever flies between them and the plane. A building
// attaches its model as it awakes, then calls a hook in which subclasses look up nodes inside that
// model. Bombs and rockets both end in PR_Bomb::Blast, which calls Destroy on the buildings in
// reach, and Destroy pays the coins and the score. Pyro buildings launch rockets from their
// destroy hook and those blast in turn, so one bomb can start a chain. Cannons aim at the current
// plane, and their balls report a hit to its collider. One-shot flags stop a wreck, blast or ball
// from acting twice.
TF_REGISTER_COMPONENT(PR_Building);
TF_REGISTER_COMPONENT(PR_Cannon);
TF_REGISTER_COMPONENT(PR_CannonBullet);
TF_REGISTER_COMPONENT(PR_Bomb);
TF_REGISTER_COMPONENT(PR_PyroBuilding);
TF_REGISTER_COMPONENT(PR_PyroFactory);
TF_REGISTER_COMPONENT(PR_PyroWorkshop);
TF_REGISTER_COMPONENT(PR_PyroRocket);
TF_REGISTER_COMPONENT(PR_CoinDrop);

namespace {

// A null template gives null, so callers can pass optional scene references straight in but must
// check the result. The copy is switched on because a template may itself be inactive.
GameObject* Spawn(const GameObject* templ, const Vector3& position, const Quaternion& rotation) {
  if (!templ) return nullptr;
  GameObject* copy = World::Current().Instantiate(*templ, position, rotation);
  if (copy && !copy->activeSelf()) copy->SetActive(true);
  return copy;
}

// Null root and missing path both give null, which lets callers chain lookups on a model that was
// never attached.
GameObject* Child(GameObject* root, const char* path) {
  if (!root) return nullptr;
  Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void PlayParticles(GameObject* root) {
  if (!root) return;
  for (ParticleSystem* p : root->GetComponentsInChildren<ParticleSystem>(true)) p->Play();
}

}  // namespace

// --- PR_Building

void PR_Building::Fields(FieldTable<PR_Building>& t) {
  // The strings are the keys for the scene data, so renaming a member is harmless but renaming a
  // key cuts it off from its stored value.
  t.Add("meshTemplate", &PR_Building::meshTemplate);
  t.Add("coinDropTemplate", &PR_Building::coinDropTemplate);
  t.Add("score", &PR_Building::score);
  t.Add("coins", &PR_Building::coins);
}

MainController* PR_Building::Controller() {
  GameObject* c = GameObject::FindWithTag("MainController");
  return c ? c->GetComponent<MainController>() : nullptr;
}

Animation* PR_Building::MeshAnimation() const { return PR_Model::AnimationOf(mesh.Get()); }

// The order matters: the model has to be attached before internalStart, because the cannon,
// factory and workshop search it there for their smoke nodes.
void PR_Building::Awake() {
  mesh = PR_Model::Attach(transform(), meshTemplate.Get());
  if (Animation* a = MeshAnimation()) {
    if (a->clip && PR_Model::StateName(a->clip->name) == "destroy") {
      a->Stop();
      // Destroy enables the component again before it plays the clip, so the wreck animation still
      // works after this.
      a->SetEnabled(false);
    } else {
      if (a->GetState("idle")) SharedFunctions::SampleAnimation(*a, "idle", Random::Range(0.0f, 1.0f));
      a->Play();
    }
  }
  internalStart();
}

int PR_Building::RewardNow() const {
  // In the default rounding mode nearbyint sends halves to the even neighbour: 2.5 adjusted coins
  // pay 2, while 3.5 pay 4.
  return static_cast<int>(std::nearbyint(MainController::GetAdjustedCoins(static_cast<float>(coins))));
}

// Without a model this returns before the flag is set, so nothing is paid. The object itself stays
// in the world afterwards; only its state changes.
void PR_Building::Destroy() {
  if (isDestroyed_ || !mesh.Get()) return;
  // Set before the hook and the payout, so a call that comes back here while they run ends at the
  // check above.
  isDestroyed_ = true;
  internalDestroy();
  if (Animation* a = MeshAnimation()) {
    a->SetEnabled(true);
    a->Play("destroy");
  }
  // Worked out once, so the number shown on the coin drop and the amount put in the purse cannot
  // differ.
  const int reward = RewardNow();
  if (GameObject* drop = Spawn(coinDropTemplate.Get(), transform().position(), Quaternion(1, 0, 0, 0)))
    if (PR_CoinDrop* c = drop->GetComponent<PR_CoinDrop>()) c->Init(reward);
  if (MainController* controller = Controller()) controller->GiveCoins(reward);
  if (PR_Player* plane = PR_Player::Current()) plane->AddScore(static_cast<float>(score));
}

// --- PR_Cannon

void PR_Cannon::Fields(FieldTable<PR_Cannon>& t) {
  // Brings in the inherited building fields; without it the model, coin drop, score and coins of a
  // cannon would not be in its table.
  t.Base<PR_Building>();
  t.Add("bulletTemplate", &PR_Cannon::bulletTemplate);
  t.Add("shootEffectTemplate", &PR_Cannon::shootEffectTemplate);
  t.Add("shootSound", &PR_Cannon::shootSound);
  t.Add("shotsLeft", &PR_Cannon::shotsLeft);
}

Vector3 PR_Cannon::CalculateInterceptCourse(const Vector3& p, const Vector3& v, const Vector3& q, float s) {
  return PR_Rules::CalculateInterceptCourse(p, v, q, s);
}

// The "Smoke" node serves twice: the shot effect hangs on it, and TryShoot launches the ball from
// its position.
void PR_Cannon::internalStart() {
  smokeDummy = Child(mesh.Get(), "Smoke");
  if (GameObject* s = smokeDummy.Get(); s && shootEffectTemplate.Get())
    shootEffect = PR_Model::Attach(s->transform(), shootEffectTemplate.Get());
}

// Fires at most one ball per call and returns whether a shot was used. There is no delay between
// shots here: with shotsLeft at 3, three successive qualifying updates fire all three.
bool PR_Cannon::TryShoot(const Vector3& planePosition, bool inGame) {
  if (shotsLeft <= 0 || !inGame || IsDestroyed()) return false;
  // Only the distance ahead along z counts. Once the plane has passed the cannon the difference is
  // negative, so this test no longer holds fire.
  if (transform().position().z - planePosition.z > kFiringDistance) return false;
  --shotsLeft;
  const Vector3 from = smokeDummy.Get() ? smokeDummy->transform().position() : transform().position();
  GameObject* ball = Spawn(bulletTemplate.Get(), from, Quaternion(1, 0, 0, 0));
  lastBullet = ball;
  // The speed given to the intercept calculation must be the one the ball is launched with below,
  // or the lead on the moving plane would be wrong.
  const Vector3 course = CalculateInterceptCourse(planePosition, PlaneVelocity(), from, kBulletSpeed);
  if (ball) {
    // A zero course has no direction and normalizing it would give NaN, so such a ball gets no
    // push.
    if (Rigidbody* body = ball->GetComponent<Rigidbody>(); body && glm::length(course) > 0)
      body->AddForce(glm::normalize(course) * kBulletSpeed, ForceMode::VelocityChange);
  }
  PlayParticles(shootEffect.Get());
  if (AudioSource* s = shootSound.Get()) s->Play();
  return true;
}

void PR_Cannon::Update() {
  PR_Player* plane = PR_Player::Current();
  if (!plane) return;
  TryShoot(plane->transform().position(), PR_Player::ViewInGame());
}

// --- PR_CannonBullet

void PR_CannonBullet::Fields(FieldTable<PR_CannonBullet>& t) {
  t.Add("meshTemplate", &PR_CannonBullet::meshTemplate);
  t.Add("damage", &PR_CannonBullet::damage);
}

void PR_CannonBullet::Awake() { PR_Model::Attach(transform(), meshTemplate.Get()); }

void PR_CannonBullet::Update() {
  if (gone_) return;
  timeInAir += Time::deltaTime();
  if (timeInAir >= kLifeTime) {
    // Marks the ball as spent, so a touch reported after its time is up no longer hurts the plane.
    gone_ = true;
    World::Current().Destroy(&gameObject());
  }
}

// Returns true when the ball is finished, whether by this touch or earlier, and false when it
// flies on. Both the collision and the trigger callback lead here, so the flag makes the first
// contact the only one that counts.
bool PR_CannonBullet::OnTouch(GameObject& other) {
  if (gone_) return true;
  // Looked up on the first touch and then shared by all balls.
  static const int buildings = World::Current().NameToLayer("Buildings");
  // Objects on this layer do not stop a ball, so it can leave a cannon standing on that layer and
  // cross other buildings.
  if (other.layer() == buildings) return false;
  // Has to come before HitBy: if the plane's handling leads back to this ball, the check at the
  // top ends it.
  gone_ = true;
  // The plane hears of the hit from the ball as well (it destroys the ball when it takes it).
  if (auto* planeCollider = other.GetComponent<PR_PlayerCollider>()) planeCollider->HitBy(gameObject());
  World::Current().Destroy(&gameObject());
  return true;
}

void PR_CannonBullet::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject) OnTouch(*collision.gameObject);
}

void PR_CannonBullet::OnTriggerEnter(Collider& other) { OnTouch(other.gameObject()); }

// --- PR_Bomb

void PR_Bomb::Fields(FieldTable<PR_Bomb>& t) {
  t.Add("meshTemplate", &PR_Bomb::meshTemplate);
  t.Add("explosionTemplate", &PR_Bomb::explosionTemplate);
  t.Add("explosionRadius", &PR_Bomb::explosionRadius);
}

// Collects the targets into a list first, so what Destroy spawns or changes later cannot disturb
// the search.
std::vector<GameObject*> PR_Bomb::BuildingsInReach(const Vector3& centre, float radius) {
  std::vector<GameObject*> out;
  for (GameObject* g : World::Current().FindGameObjectsWithTag("Buildings"))
    if (PR_Rules::InBlast(centre, g->transform().position(), radius)) out.push_back(g);
  return out;
}

int PR_Bomb::Blast(const Vector3& centre, float radius, const GameObject* explosionTemplate) {
  if (explosionTemplate) Spawn(explosionTemplate, centre, explosionTemplate->transform().rotation());
  int destroyed = 0;
  for (GameObject* g : BuildingsInReach(centre, radius)) {
    PR_Building* b = g->GetComponent<PR_Building>();
    // Destroyed buildings stay in the world and can be found by a later blast; skipping them keeps
    // them out of the returned count.
    if (!b || b->IsDestroyed()) continue;
    b->Destroy();
    ++destroyed;
  }
  return destroyed;
}

void PR_Bomb::Awake() { PR_Model::Attach(transform(), meshTemplate.Get()); }

void PR_Bomb::Update() {
  // A fast bomb may already be some way below zero when this is first seen. That does not shift
  // the blast, since reach is measured on the ground plane.
  if (exploded_ || transform().position().y > 0) return;
  exploded_ = true;
  Blast(transform().position(), explosionRadius, explosionTemplate.Get());
  // Takes the bomb out of play at once, whenever the world carries out the destruction requested
  // next.
  gameObject().SetActive(false);
  World::Current().Destroy(&gameObject());
}

// --- pyro buildings

void PR_PyroBuilding::Fields(FieldTable<PR_PyroBuilding>& t) {
  t.Base<PR_Building>();
  t.Add("rocketTemplate", &PR_PyroBuilding::rocketTemplate);
  t.Add("destroySound", &PR_PyroBuilding::destroySound);
  t.Add("rockets", &PR_PyroBuilding::rockets);
}

void PR_PyroBuilding::internalDestroy() {
  // An empty list has no valid index to draw, so the sound is skipped; the rockets launch either
  // way.
  if (!destroySound.empty()) {
    const size_t i = static_cast<size_t>(PR_Rules::EngineDraw(static_cast<int>(destroySound.size())));
    if (AudioSource* s = destroySound[i].Get()) s->Play();
  }
  // All start from the same point; they part because each rocket takes its own flight from the
  // shared bag when it awakes.
  for (int i = 0; i < rockets; ++i) Spawn(rocketTemplate.Get(), transform().position(), Quaternion(1, 0, 0, 0));
}

void PR_PyroFactory::Fields(FieldTable<PR_PyroFactory>& t) {
  t.Base<PR_PyroBuilding>();
  t.Add("smokeEffectTemplate", &PR_PyroFactory::smokeEffectTemplate);
}

void PR_PyroFactory::internalStart() {
  // A chimney missing from the model is passed over and the other still gets its smoke.
  for (const char* path : {"Reactor/Chimney1/Smoke1", "Reactor/Chimney2/Smoke2"}) {
    GameObject* node = Child(mesh.Get(), path);
    if (!node) continue;
    GameObject* smoke = PR_Model::Attach(node->transform(), smokeEffectTemplate.Get());
    PlayParticles(smoke);
    smokes.push_back(smoke);
  }
}

void PR_PyroWorkshop::Fields(FieldTable<PR_PyroWorkshop>& t) {
  t.Base<PR_PyroBuilding>();
  t.Add("smokeEffectTemplate", &PR_PyroWorkshop::smokeEffectTemplate);
}

void PR_PyroWorkshop::internalStart() {
  if (GameObject* node = Child(mesh.Get(), "Chimney/Smoke")) {
    smoke = PR_Model::Attach(node->transform(), smokeEffectTemplate.Get());
    PlayParticles(smoke.Get());
  }
}

// --- PR_PyroRocket

void PR_PyroRocket::Fields(FieldTable<PR_PyroRocket>& t) {
  t.Add("meshTemplate", &PR_PyroRocket::meshTemplate);
  t.Add("fxTemplates", &PR_PyroRocket::fxTemplates);
  t.Add("explosionTemplate", &PR_PyroRocket::explosionTemplate);
  t.Add("trailEffectTemplate", &PR_PyroRocket::trailEffectTemplate);
  t.Add("explosionRadius", &PR_PyroRocket::explosionRadius);
}

// One bag for all rockets, created on first use, so the flights are dealt out across buildings and
// not per building.
PR_ShuffleBag<Ref<GameObject>>& PR_PyroRocket::FxLeft() {
  static PR_ShuffleBag<Ref<GameObject>> bag;
  return bag;
}

void PR_PyroRocket::Awake() {
  PR_ShuffleBag<Ref<GameObject>>& bag = FxLeft();
  // Refilled only when empty, and from the list of the rocket that finds it so; the next rockets
  // draw from that filling even if their own list differs.
  if (bag.Empty()) bag.Fill(fxTemplates);
  if (bag.Empty()) return;
  flightTemplate = bag.Take();
  fx = PR_Model::Attach(transform(), flightTemplate.Get());
  // The flight animation moves this node, while the rocket object stays where it was spawned. The
  // model and trail therefore hang on the node, and Update reads the height and blast centre from
  // it.
  rocketNode = Child(fx.Get(), "RocketRotation/RocketNode");
  if (GameObject* node = rocketNode.Get()) {
    PR_Model::Attach(node->transform(), meshTemplate.Get());
    PR_Model::Attach(node->transform(), trailEffectTemplate.Get());
  }
  if (Animation* a = PR_Model::AnimationOf(fx.Get())) a->Play();
}

void PR_PyroRocket::Update() {
  if (exploded_) return;
  // Undone every frame, so any turn of the effect's root is dropped and the flight follows the
  // rocket object's own orientation.
  if (GameObject* f = fx.Get()) f->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
  GameObject* node = rocketNode.Get();
  if (!node || node->transform().position().y > 0) return;
  exploded_ = true;
  PR_Bomb::Blast(node->transform().position(), explosionRadius, explosionTemplate.Get());
  gameObject().SetActive(false);
  World::Current().Destroy(&gameObject());
}

// --- PR_CoinDrop

void PR_CoinDrop::Fields(FieldTable<PR_CoinDrop>& t) { t.Add("coinSilverTemplate", &PR_CoinDrop::coinSilverTemplate); }

// Must be called after spawning: it attaches the coin model and also schedules the drop's removal.
// It only displays the value; the building pays the purse.
void PR_CoinDrop::Init(int value) {
  reward = value;
  coinModel = PR_Model::Attach(transform(), coinSilverTemplate.Get());
  GameObject* model = coinModel.Get();
  GameObject* single = Child(model, "Coin/DigitSingle");
  GameObject* d1 = Child(model, "Coin/Digit1");
  GameObject* d2 = Child(model, "Coin/Digit2");
  auto renderer = [](GameObject* g) { return g ? g->GetComponent<Renderer>() : nullptr; };
  // A value of 7 lights the single centred board alone, while 25 hides it and uses the two digit
  // boards.
  if (value < 10) {
    if (single) single->SetActive(true);
    if (d1) d1->SetActive(false);
    if (d2) d2->SetActive(false);
    std::vector<Renderer*> board{renderer(single)};
    SharedFunctions::SplitDigit(value, board, false, true);
  } else {
    if (single) single->SetActive(false);
    if (d1) d1->SetActive(true);
    if (d2) d2->SetActive(true);
    std::vector<Renderer*> board{renderer(d1), renderer(d2)};
    SharedFunctions::SplitDigit(value, board, false, true);
  }
  // The drop lasts as long as its model's default clip, or one second if there is none.
  float life = 1;
  if (Animation* a = PR_Model::AnimationOf(model)) {
    if (a->clip) life = a->clip->length;
    a->Play();
  }
  World::Current().Destroy(&gameObject(), life);
}

}  // namespace tf
