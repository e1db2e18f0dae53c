// Paperraid's props and effects: explosions, the blast sphere, fireworks, the repair effect,
// balloons, the river, the sky and the plain chunk streamer.
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/paperraid/PR_Baloon.h"
#include "games/paperraid/PR_BomberHeal.h"
#include "games/paperraid/PR_CannonBallExplosion.h"
#include "games/paperraid/PR_ChunkMaker.h"
#include "games/paperraid/PR_Explosion.h"
#include "games/paperraid/PR_ExplosionSphere.h"
#include "games/paperraid/PR_GardenRiver.h"
#include "games/paperraid/PR_Model.h"
#include "games/paperraid/PR_PieceRules.h"
#include "games/paperraid/PR_PyroRocketFireworks.h"
#include "games/paperraid/PR_Skybox.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

TF_REGISTER_COMPONENT(PR_Explosion);
TF_REGISTER_COMPONENT(PR_CannonBallExplosion);
TF_REGISTER_COMPONENT(PR_ExplosionSphere);
TF_REGISTER_COMPONENT(PR_PyroRocketFireworks);
TF_REGISTER_COMPONENT(PR_BomberHeal);
TF_REGISTER_COMPONENT(PR_Baloon);
TF_REGISTER_COMPONENT(PR_GardenRiver);
TF_REGISTER_COMPONENT(PR_Skybox);
TF_REGISTER_COMPONENT(PR_ChunkMaker);

// --- explosions

void PR_Explosion::Fields(FieldTable<PR_Explosion>& t) { t.Add("explosionSounds", &PR_Explosion::explosionSounds); }

// Function-local static behind a reference, so all explosions read and write one value, and Awake
// can store through the call.
int& PR_Explosion::LastSoundIndex() {
  static int last = 1;
  return last;
}

// The removal is scheduled before the sound checks, so an explosion without sounds still goes
// after its life time.
void PR_Explosion::Awake() {
  World::Current().Destroy(&gameObject(), kLifeTime);
  const int n = static_cast<int>(explosionSounds.size());
  if (n == 0) return;
  playedIndex = PR_Rules::PickExplosionSound(n, LastSoundIndex());
  // Stored even when the drawn entry's reference turns out to be empty, so the next explosion
  // compares against this index either way.
  LastSoundIndex() = playedIndex;
  if (AudioSource* s = explosionSounds[static_cast<size_t>(playedIndex)].Get()) s->Play();
}

void PR_CannonBallExplosion::Fields(FieldTable<PR_CannonBallExplosion>&) {}

void PR_CannonBallExplosion::Awake() { World::Current().Destroy(&gameObject(), kLifeTime); }

void PR_ExplosionSphere::Fields(FieldTable<PR_ExplosionSphere>&) {}

// The fade target is the material's own colour with alpha 0, so only the alpha changes. It must be
// read here, before Update starts to alter the colour. Without a Renderer the sphere only grows.
void PR_ExplosionSphere::Awake() {
  if (Renderer* r = GetComponent<Renderer>()) {
    targetColor = r->material()->color();
    targetColor.a = 0;
  }
}

void PR_ExplosionSphere::Update() {
  const float dt = Time::deltaTime();
  Transform& t = transform();
  // Share of the remaining distance covered this frame. At 0.02 s it is 0.2, so a scale of 0 goes
  // to 0.4, then 0.72. The clamp keeps a frame longer than 0.1 s from overshooting the target.
  const float ks = std::clamp(10.0f * dt, 0.0f, 1.0f);
  t.SetLocalScale(t.localScale() + (Vector3(2, 2, 2) - t.localScale()) * ks);
  if (Renderer* r = GetComponent<Renderer>()) {
    auto m = r->material();
    const float kc = std::clamp(5.0f * dt, 0.0f, 1.0f);
    m->SetColor(m->color() + (targetColor - m->color()) * kc);
  }
  // Each step covers only a share of the rest, so the scale nears 2 without reliably reaching it;
  // hence the threshold just below. Growing from 0 at 0.02 s per frame takes 21 frames, when about
  // 11% of the starting alpha is left.
  if (t.localScale().x >= 1.98f) World::Current().Destroy(&gameObject());
}

void PR_PyroRocketFireworks::Fields(FieldTable<PR_PyroRocketFireworks>& t) {
  t.Add("sounds", &PR_PyroRocketFireworks::sounds);
  t.Add("audioSource", &PR_PyroRocketFireworks::audioSource);
}

// The audioSource set in the scene wins over one on the same object. With neither, or with no clip
// on the source after SetClip, the rocket stays silent.
void PR_PyroRocketFireworks::Awake() {
  if (sounds.empty()) return;
  AudioSource* source = audioSource.Get() ? audioSource.Get() : GetComponent<AudioSource>();
  const std::string& name = sounds[static_cast<size_t>(PR_Rules::EngineDraw(static_cast<int>(sounds.size())))];
  if (!source) return;
  source->SetClip(name);
  if (AudioClipPtr clip = source->clip()) SharedFunctions::PlayOneShot(*source, clip, 1.0f);
}

// --- repair effect

void PR_BomberHeal::Fields(FieldTable<PR_BomberHeal>& t) {
  t.Add("fxAnimationTemplate", &PR_BomberHeal::fxAnimationTemplate);
  t.Add("fxTemplate", &PR_BomberHeal::fxTemplate);
}

namespace {

// Walks the tree and hangs one effect under each node whose name starts with "Particle"
// ("Particle_1" matches, "MyParticle" does not). A null template attaches nothing.
void AttachUnderParticles(Transform& node, const GameObject* fxTemplate) {
  for (Transform* child : std::vector<Transform*>(node.children())) {
    if (child->gameObject().name().rfind("Particle", 0) == 0) {
      if (GameObject* fx = PR_Model::Attach(*child, fxTemplate))
        for (TrailRenderer* trail : fx->GetComponentsInChildren<TrailRenderer>(true)) trail->Clear();
      // Matched nodes are not descended into. Otherwise the effect just attached would be searched
      // too, and one holding a "Particle" node of its own would be attached inside itself without
      // end.
      continue;
    }
    AttachUnderParticles(*child, fxTemplate);
  }
}

}  // namespace

// The effects are attached before the animation starts, so they move with its nodes from the
// beginning.
void PR_BomberHeal::Awake() {
  fxAnimation = PR_Model::Attach(transform(), fxAnimationTemplate.Get());
  if (GameObject* copy = fxAnimation.Get()) {
    AttachUnderParticles(copy->transform(), fxTemplate.Get());
    if (Animation* a = PR_Model::AnimationOf(copy)) a->Play();
  }
}

// --- props

void PR_Baloon::Fields(FieldTable<PR_Baloon>& t) { t.Add("meshTemplate", &PR_Baloon::meshTemplate); }

void PR_Baloon::Awake() {
  PR_Model::Attach(transform(), meshTemplate.Get());
  // Drawn once per balloon, so neighbours rise at different steady rates.
  speed = Random::Range(0.0f, kMaxSpeed);
}

void PR_Baloon::Update() {
  Transform& t = transform();
  t.SetPosition(t.position() + Vector3(0, speed * Time::deltaTime(), 0));
}

void PR_GardenRiver::Fields(FieldTable<PR_GardenRiver>& t) { t.Add("meshTemplate", &PR_GardenRiver::meshTemplate); }

void PR_GardenRiver::Awake() {
  GameObject* model = PR_Model::Attach(transform(), meshTemplate.Get());
  // A model without a "River" child leaves the reference empty, and Update then does nothing.
  Transform* r = model ? model->transform().Find("River") : nullptr;
  river = r ? r->gameObject().GetComponent<Renderer>() : nullptr;
}

void PR_GardenRiver::Update() {
  // The offset comes from total engine time instead of a running sum, so every river shows the
  // same phase whenever it was created.
  if (Renderer* r = river.Get()) r->material()->SetMainTextureOffset(Vector2(-Time::time(), 0));
}

void PR_Skybox::Fields(FieldTable<PR_Skybox>&) {}

void PR_Skybox::Awake() {
  if (Animation* a = GetComponent<Animation>()) {
    if (a->clip && a->Play()) {
      // The state is slowed to a tenth after Play succeeds: a clip of 10 s then takes 100 s.
      if (AnimationState* s = a->GetState(a->clip->name)) s->speed = 0.1f;
    }
  }
  for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true)) {
    const std::string& n = r->gameObject().name();
    if (n == "Clouds") r->material()->SetRenderQueue(1001);
    if (n == "Sky") r->material()->SetRenderQueue(1000);
  }
}

// --- the plain chunk streamer

void PR_ChunkMaker::Fields(FieldTable<PR_ChunkMaker>& t) {
  t.Add("mainCamera", &PR_ChunkMaker::mainCamera);
  t.Add("chunkTemplate", &PR_ChunkMaker::chunkTemplate);
  t.Add("chunkDistance", &PR_ChunkMaker::chunkDistance);
  t.Add("viewDistance", &PR_ChunkMaker::viewDistance);
}

// A view distance of 0 is replaced once, so later changes to the camera's far clip are not
// followed. Stepping at once lays the ground before the first Update.
void PR_ChunkMaker::Awake() {
  if (viewDistance == 0 && mainCamera.Get()) viewDistance = mainCamera->farClipPlane;
  Step();
}

void PR_ChunkMaker::Update() { Step(); }

void PR_ChunkMaker::Step() {
  const Camera* camera = mainCamera.Get();
  const GameObject* templ = chunkTemplate.Get();
  // A chunkDistance of 0 or less has to stop here, because nextPosition would never pass the limit
  // and the loop below would not end.
  if (!camera || !templ || chunkDistance <= 0) return;
  const float cameraZ = camera->transform().position().z;
  // nextPosition persists between calls, so no position is laid twice. With distance 300, view
  // 1000 and the camera at z 0, chunks go to 0, 300, 600 and 900; the one at 1200 follows when the
  // camera reaches 200.
  while (nextPosition <= cameraZ + viewDistance) {
    GameObject* chunk = World::Current().Instantiate(*templ, Vector3(0, 0, nextPosition), Quaternion(1, 0, 0, 0));
    if (chunk && !chunk->activeSelf()) chunk->SetActive(true);
    chunks.push_back(chunk);
    nextPosition += chunkDistance;
  }
  // A chunk goes once the camera is more than one chunkDistance past its position: the one at 0
  // goes beyond z 300. Empty references, including a failed creation above, are dropped in the
  // same pass.
  std::erase_if(chunks, [&](const Ref<GameObject>& c) {
    GameObject* g = c.Get();
    if (!g) return true;
    if (g->transform().position().z + chunkDistance < cameraZ) {
      World::Current().Destroy(g);
      return true;
    }
    return false;
  });
}

}  // namespace tf
