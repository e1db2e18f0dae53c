/*
 * Turns touches into the progress of one eyeball along its path and makes the laid scene follow
 * it. Init lays the pieces onto a pair; after that Update reads the finger, and LateUpdate samples
 * the eye clip at the progress reached and moves the eyeball. The shared state is fingerID (-1 for
 * none) and progressNormalized, which the pieces in CP_BoilerParts.cpp poll for themselves.
 * Destroy clears root, and both passes then do nothing until the next Init.
 */
#include "games/cauldronpair/CP_Boiler.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/cauldronpair/CP_BoilerParts.h"
#include "games/cauldronpair/CauldronpairView.h"
#include "shell/controller/MainController.h"
#include "toolkit/InputTouchWrapper.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(CP_Boiler);

namespace {

constexpr float kRayLength = 1000.0f;
constexpr float kOffsetReturn = 6.0f;  // the path texture's return to rest, per second
constexpr const char* kBlendValue = "_BlendValue";

// A sound already playing is left alone, so this can be called every frame; PlayOnce calls Play
// regardless and is for single events.
void PlayIfIdle(AudioSource* sound) {
  if (sound && sound->isActiveAndEnabled() && !sound->isPlaying()) sound->Play();
}
void PlayOnce(AudioSource* sound) {
  if (sound && sound->isActiveAndEnabled()) sound->Play();
}
void StopIfPlaying(AudioSource* sound) {
  if (sound && sound->isPlaying()) sound->Stop();
}

std::shared_ptr<Material> PathMaterial(GameObject* path) {
  auto* renderer = path ? path->GetComponent<MeshRenderer>() : nullptr;
  return renderer ? renderer->material() : nullptr;
}

}  // namespace

void CP_Boiler::Start() {
  // With no tagged controller the field is left as it was, and a view of another type casts to
  // null. OnFingerLost tests it, so a failure is then counted without telling a view.
  if (GameObject* tagged = gameObject().world().FindWithTag("MainController"))
    if (auto* controller = tagged->GetComponent<MainController>())
      cauldronpairView = dynamic_cast<CauldronpairView*>(controller->GetGameView(MainController::State::Cauldronpair));
}

Collider* CP_Boiler::StartCollider() const {
  GameObject* start = pathStart.Get();
  return start ? start->GetComponent<Collider>() : nullptr;
}

Collider* CP_Boiler::EndCollider() const {
  GameObject* end = pathEnd.Get();
  return end ? end->GetComponent<Collider>() : nullptr;
}

// ---------------------------------------------------------------- laying

void CP_Boiler::Init(GameObject& pairRoot, const std::string& pathPrefix) {
  // Clears root alone. The other references are set anew below, to null where a slot or template
  // is missing, so none still points at an earlier pair.
  Destroy();
  root = &pairRoot;
  prefix = pathPrefix;
  Transform& rootTransform = pairRoot.transform();

  pathStart = nullptr;
  if (Transform* slot = rootTransform.Find(prefix + "Start"); slot && pathStartTemplate) {
    pathStart = SharedFunctions::AttachTemplate(*slot, *pathStartTemplate);
    // Init puts textures on the model and effect that the piece's Awake made, so Awake has to have
    // run by now; otherwise they are skipped silently.
    if (auto* start = pathStart->GetComponent<CP_BoilerStart>()) start->Init(this, idleEffectTexture, eyeTexture);
  }
  pathEnd = nullptr;
  if (Transform* slot = rootTransform.Find(prefix + "Finish"); slot && pathEndTemplate) {
    pathEnd = SharedFunctions::AttachTemplate(*slot, *pathEndTemplate);
    if (auto* end = pathEnd->GetComponent<CP_BoilerEnd>()) end->boiler = this;
  }

  dragPositionDummy = rootTransform.Find(prefix + "Eye");
  Transform* pathTransform = rootTransform.Find(prefix + "Path");
  path = pathTransform ? &pathTransform->gameObject() : nullptr;
  pathCollider = nullptr;
  if (GameObject* p = path.Get()) {
    auto* filter = p->GetComponent<MeshFilter>();
    // The collision triangles are found by the render mesh's name. Without them pathCollider stays
    // null, and a drag is lost once the finger leaves the start and end areas.
    std::shared_ptr<const TriangleMesh> triangles =
        filter && filter->mesh ? Assets::Get<TriangleMesh>(filter->mesh->name) : nullptr;
    if (triangles) {
      auto* collider = p->AddComponent<MeshCollider>();
      collider->mesh = triangles;
      pathCollider = collider;
    } else {
      LogWarning("CP_Boiler: " + pairRoot.name() + "/" + prefix + "Path has no mesh to drag on");
    }
  }

  if (auto* animation = pairRoot.GetComponent<Animation>()) {
    const std::string clip = prefix + "Eye";
    if (AnimationState* state = animation->GetState(clip)) {
      // Limits the clip to this prefix's eye node, so the other path's clip can run beside it on
      // the same Animation. Speed 0 stops it advancing by itself, since PlaceDrag sets its time.
      state->AddMixingTransform(prefix + "Eye");
      state->speed = 0;
    }
    animation->Blend(clip, 1, 0);
  }

  drag = dragTemplate ? SharedFunctions::AttachTemplate(rootTransform, *dragTemplate) : nullptr;
  if (GameObject* d = drag.Get()) {
    if (auto* part = d->GetComponent<CP_BoilerDrag>()) part->Init(this, dragEffectTexture, trailEffectTexture, eyeTexture);
    if (Transform* dummy = dragPositionDummy.Get()) {
      const Vector3 at = dummy->position();
      // Only x and z follow the dummy; the eyeball keeps its own height.
      d->transform().SetPosition(Vector3(at.x, d->transform().position().y, at.z));
    }
  }
  fingerID = -1;
  progressNormalized = 0;
  numFailures = 0;
}

// Lets go of the pair without deleting its objects; finger and progress keep their values until
// the next Init.
void CP_Boiler::Destroy() { root = nullptr; }

// A boiler without a pair counts as finished, so a check over several boilers is not held up by an
// unlaid one.
bool CP_Boiler::IsFinished() const { return !root || progressNormalized >= 1; }

void CP_Boiler::Tutorial_OnDragStart() {
  // Any id but -1 reads as dragging, here and in the pieces; the tutorial skips the finger test,
  // so this one is not matched to a touch.
  fingerID = 1;
  PlayOnce(dragStartSoundSource.Get());
}

// ---------------------------------------------------------------- the finger

void CP_Boiler::SetBlendValue(float value) {
  if (std::shared_ptr<Material> material = PathMaterial(path.Get())) material->SetFloat(kBlendValue, value);
}

void CP_Boiler::OnFingerLost() {
  // Tested before the reset below, as it needs the progress at which the drag was lost: 0.3 is a
  // failure, 0.05 just starts over.
  if (cauldron::IsFailure(progressNormalized)) {
    if (CauldronpairView* view = cauldronpairView.Get()) view->OnFailure();
    ++numFailures;
  }
  fingerID = -1;
  progressNormalized = 0;
  SetBlendValue(0);
  PlayOnce(dragLostSoundSource.Get());
}

void CP_Boiler::ProcessFingerTouch(Camera& camera) {
  const int count = InputTouchWrapper::GetTouchCount();
  for (int n = 0; n < count; ++n) {
    const std::int32_t id = InputTouchWrapper::GetFingerID(n);
    const auto phase = static_cast<cauldron::Phase>(InputTouchWrapper::GetPhase(n));
    // Rebuilt from the fields for each touch and written back before OnFingerLost, so a drag lost
    // by one touch leaves the boiler free for a began touch later in the same loop.
    cauldron::Drag state{fingerID, progressNormalized};
    cauldron::TouchHits hits;
    if (cauldron::NeedsHits(state, id, phase)) {
      const Vector2 at = InputTouchWrapper::GetPosition(n);
      const Ray ray = camera.ScreenPointToRay(Vector3(at.x, at.y, 0));
      // Start and end are tested by their bounding boxes; the path needs a real raycast, which
      // gives the texture coordinate under the finger.
      if (Collider* start = StartCollider()) hits.onStart = start->bounds().IntersectRay(ray);
      if (phase != cauldron::Phase::Began) {
        RaycastHit hit;
        if (MeshCollider* onPath = pathCollider.Get(); onPath && onPath->Raycast(ray, hit, kRayLength)) {
          hits.onPath = true;
          hits.pathV = hit.textureCoord.y;
        }
        if (Collider* end = EndCollider()) hits.onEnd = end->bounds().IntersectRay(ray);
      }
    }
    const cauldron::TouchOutcome outcome = cauldron::ApplyTouch(state, id, phase, hits);
    fingerID = state.fingerID;
    progressNormalized = state.progress;
    if (outcome == cauldron::TouchOutcome::Began) PlayIfIdle(dragStartSoundSource.Get());
    else if (outcome == cauldron::TouchOutcome::Lost) OnFingerLost();
  }
}

// ---------------------------------------------------------------- each frame

void CP_Boiler::Update() {
  if (!root) return;
  // Taken before the finger test, so the sound below plays only in the frame that crosses 0.95:
  // 0.93 to 0.96 plays it, 0.96 to 0.97 does not.
  const float before = progressNormalized;
  if (!isTutorialEnabled)
    if (Camera* camera = mainCamera.Get()) ProcessFingerTouch(*camera);
  if (before < cauldron::kEndReachedProgress && progressNormalized >= cauldron::kEndReachedProgress)
    PlayOnce(dragCompleteSoundSource.Get());

  const bool dragging = fingerID != -1;
  if (std::shared_ptr<Material> material = PathMaterial(path.Get())) {
    Vector2 offset = material->mainTextureOffset();
    // While dragging, the texture slides with the progress, to -0.25 at 0.5. Afterwards each frame
    // takes off 6 * deltaTime of what is left, a tenth at 60 frames a second; the cap at 1 keeps a
    // frame longer than 1/6 s from overshooting 0.
    offset.y = dragging ? progressNormalized * -0.5f : Lerp(offset.y, 0.0f, std::min(1.0f, kOffsetReturn * Time::deltaTime()));
    material->SetMainTextureOffset(offset);
  }
  const bool finished = IsFinished();
  // At progress 1 the drag sound gives way to the idle one even with the finger still down.
  if (dragging && !finished) PlayIfIdle(dragSoundSource.Get());
  else StopIfPlaying(dragSoundSource.Get());
  if (finished) PlayIfIdle(dragCompleteIdleSoundSource.Get());
  else StopIfPlaying(dragCompleteIdleSoundSource.Get());
}

void CP_Boiler::LateUpdate() {
  if (root) PlaceDrag();
}

void CP_Boiler::PlaceDrag() {
  GameObject* pair = root.Get();
  if (!pair) return;
  if (auto* animation = pair->GetComponent<Animation>()) {
    if (AnimationState* state = animation->GetState(prefix + "Eye")) {
      state->SetNormalizedTime(progressNormalized);
      // Sample applies the pose at once, so the dummy's position read below belongs to this
      // frame's progress.
      animation->Sample();
    }
  }
  GameObject* d = drag.Get();
  Transform* dummy = dragPositionDummy.Get();
  if (d && dummy) {
    const Vector3 at = dummy->position();
    d->transform().SetPosition(Vector3(at.x, d->transform().position().y, at.z));
  }
}

void CP_Boiler::Fields(FieldTable<CP_Boiler>& t) {
  t.Add("mainCamera", &CP_Boiler::mainCamera);
  t.Add("idleEffectTexture", &CP_Boiler::idleEffectTexture);
  t.Add("dragEffectTexture", &CP_Boiler::dragEffectTexture);
  t.Add("trailEffectTexture", &CP_Boiler::trailEffectTexture);
  t.Add("eyeTexture", &CP_Boiler::eyeTexture);
  t.Add("dragTemplate", &CP_Boiler::dragTemplate);
  t.Add("pathStartTemplate", &CP_Boiler::pathStartTemplate);
  t.Add("pathEndTemplate", &CP_Boiler::pathEndTemplate);
  t.Add("dragLostSoundSource", &CP_Boiler::dragLostSoundSource);
  t.Add("dragCompleteSoundSource", &CP_Boiler::dragCompleteSoundSource);
  t.Add("dragStartSoundSource", &CP_Boiler::dragStartSoundSource);
  t.Add("dragSoundSource", &CP_Boiler::dragSoundSource);
  t.Add("dragCompleteIdleSoundSource", &CP_Boiler::dragCompleteIdleSoundSource);
}

}  // namespace tf
