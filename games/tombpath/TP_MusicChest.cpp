/*
 * Runs the chest as a memory game whose phase is read from its animator. Awake binds the nodes and
 * draws the artifact and the notes, Start plays the opening, and Update acts on clicks according
 * to the animator's state. In "openIdle" the tune object decides whose turn it is: Update sounds
 * the notes that Play returns, and later sends clicks through ButtonAt to Touch, whose answer
 * picks sound and animation. A finished tune starts "finalOpen", and a click in "finalOpenIdle"
 * goes to TakeArtifact, which pays. Linked objects are tested at each use, since Awake may have
 * left them empty.
 */
#include "games/tombpath/TP_MusicChest.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_CameraController.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TombpathView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

TF_REGISTER_COMPONENT(TP_MusicChest);

void TP_MusicChest::Fields(FieldTable<TP_MusicChest>& t) {
  t.Add("stringTemplate", &TP_MusicChest::stringTemplate);
  t.Add("stringAnimatorTemplate", &TP_MusicChest::stringAnimatorTemplate);
  t.Add("buttonColliderTemplate", &TP_MusicChest::buttonColliderTemplate);
  t.Add("failSounds", &TP_MusicChest::failSounds);
  t.Add("stringSounds", &TP_MusicChest::stringSounds);
}

namespace {

// Skips a source that was not found, is disabled or sits on an inactive object.
void PlaySound(const Ref<AudioSource>& s) {
  if (AudioSource* source = s.Get(); source && source->isActiveAndEnabled()) source->Play();
}

}  // namespace

void TP_MusicChest::Awake() {
  // 1. Sources, model and camera controller.
  tombpathView = TP_PieceLinks::FindView(*this);
  // Without a view the controller stays empty; cinematics are then skipped and ButtonAt finds no
  // button.
  if (TombpathView* view = tombpathView.Get()) cameraController = view->cameraController;
  if (GameObject* c = gameObject().world().FindWithTag("MainController")) mainController = c->GetComponent<MainController>();
  GameObject& self = gameObject();
  openSound = TP_PieceLinks::ChildSound(self, "OpenSound");
  finalOpenSound = TP_PieceLinks::ChildSound(self, "FinalOpenSound");
  closeSound = TP_PieceLinks::ChildSound(self, "CloseSound");
  failSound = TP_PieceLinks::ChildSound(self, "FailSound");
  stringSound = TP_PieceLinks::ChildSound(self, "StringSound");
  takeTreasureSound = TP_PieceLinks::ChildSound(self, "TakeTreasureSound");
  GameObject* m = TP_PieceLinks::Node(&self, "Model");
  model = m;
  // Returning here leaves the animator empty, so IsInState is false for every name and Update
  // never reaches the tune, which has no notes yet.
  if (!m) {
    LogError("TP_MusicChest: no \"Model\" child on " + self.name());
    return;
  }
  animator = TP_PieceLinks::ModelAnimator(*m);

  // 2. The tune's length, from the level the win has already moved on.
  TombpathView* view = tombpathView.Get();
  // Without a view the level counts as 0, which gives three notes. This must run before step 5:
  // the field starts at -1, which would become a huge size in the cast there.
  musicSequanceLength = TP_MusicTune::LengthForLevel(view ? view->NormalizedLevel() : 0.0f);

  // 3. One artifact of four.
  artifactType = Random::Range(0, 4);
  // Gathers the names of all absent parts, so that a single log line can list them.
  std::string missing;
  for (size_t i = 0; i < artifacts.size(); ++i) {
    artifacts[i] = TP_PieceLinks::Node(m, kArtifactPaths[i]);
    // Leaves just the drawn artifact active. TakeArtifact later reads these active flags to tell
    // whether there is still something to take.
    if (GameObject* a = artifacts[i].Get()) a->SetActive(static_cast<int>(i) == artifactType);
    else missing += std::string(" ") + kArtifactPaths[i];
  }

  // 4. Strings, glows, colliders and the chest glow.
  for (int i = 0; i < kStrings; ++i) {
    const std::string n = std::to_string(i + 1);
    GameObject* node = TP_PieceLinks::Node(m, std::string(kLid) + "String" + n);
    // Null when either the lid's node or the template is absent; both cases are reported as a
    // missing string.
    GameObject* copy = node && stringTemplate ? SharedFunctions::AttachTemplate(node->transform(), *stringTemplate) : nullptr;
    if (copy) {
      copy->SetActive(true);
      Animator* a = copy->GetComponent<Animator>();
      if (!a) a = copy->AddComponent<Animator>();
      if (stringAnimatorTemplate) a->runtimeAnimatorController = stringAnimatorTemplate;
      stringModels[static_cast<size_t>(i)] = copy;
      // Both lookups start at the copy, not at the chest, so each string gets its own renderer and
      // offset node. Update needs the two together to move the texture.
      if (GameObject* s = TP_PieceLinks::Node(copy, "String")) stringMesh[static_cast<size_t>(i)] = s->GetComponent<Renderer>();
      stringOffset[static_cast<size_t>(i)] = TP_PieceLinks::Node(copy, "StringOffset");
    } else {
      missing += " String" + n;
    }
    const std::string button = std::string(kLid) + "Lever" + n + "/Button" + n;
    if (GameObject* glow = TP_PieceLinks::Node(m, button + "/ButtonGlow" + n)) {
      if (Renderer* r = glow->GetComponent<Renderer>()) {
        buttonGlow[static_cast<size_t>(i)] = r;
        // Matches buttonGlowAlpha, which starts at 0: Update leaves a glow alone until a note or a
        // press raises its value to 1.
        SharedFunctions::SetAlpha(*r, 0);
      }
    } else {
      missing += " ButtonGlow" + n;
    }
    GameObject* buttonNode = TP_PieceLinks::Node(m, button);
    GameObject* collider = buttonNode && buttonColliderTemplate
                               ? SharedFunctions::AttachTemplate(buttonNode->transform(), *buttonColliderTemplate)
                               : nullptr;
    if (collider) {
      collider->SetActive(true);
      buttonCollider[static_cast<size_t>(i)] = collider->GetComponent<Collider>();
    }
    // Tests the stored collider rather than the node, so an absent button node, an unset template
    // and a copy without a Collider are all reported.
    if (!buttonCollider[static_cast<size_t>(i)]) missing += " Button" + n;
  }
  if (GameObject* glow = TP_PieceLinks::Node(m, kChestGlow)) chestGlow = glow->GetComponent<Renderer>();
  if (!chestGlow) missing += std::string(" ") + kChestGlow;
  if (!missing.empty()) LogError("TP_MusicChest: the chest lacks" + missing);

  // 5. The tune: strings 0 to 5.
  tune = TP_MusicTune{};
  tune.musicSequance.resize(static_cast<size_t>(musicSequanceLength));
  // The upper bound is exclusive, so kAskedStrings = 6 gives 0 to 5. Notes are drawn
  // independently, and the same string may come twice in a row.
  for (int& note : tune.musicSequance) note = Random::Range(0, TP_MusicTune::kAskedStrings);
}

// Relies on the animator and camera controller that Awake found. Nothing in this class plays
// "openIdle": the animator graph has to get there from "open" by itself, and until then Update
// leaves the tune waiting.
void TP_MusicChest::Start() {
  PlayCinematic("MusicBox_Intro");
  if (Animator* a = animator.Get()) a->Play("open", 0, 0);
  PlaySound(openSound);
}

Vector3 TP_MusicChest::ChestPosition() const { return transform().position(); }

void TP_MusicChest::PlayCinematic(const char* name) {
  if (TP_CameraController* camera = cameraController.Get()) camera->PlayCinematic(name, ChestPosition());
}

// Looks at layer 0, the layer on which this class plays its states. Without an animator the answer
// is false, which also blocks Close and both kinds of click.
bool TP_MusicChest::IsInState(const char* name) const {
  Animator* a = animator.Get();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}

void TP_MusicChest::PlayString(int stringID) {
  if (stringID < 0 || stringID >= kStrings) return;
  // The clip list comes from scene data and may be shorter than the seven strings; a string
  // without a clip still moves, silently.
  if (AudioSource* s = stringSound.Get(); s && stringID < static_cast<int>(stringSounds.size()))
    SharedFunctions::PlayOneShot(*s, AudioSystem::Of(gameObject().world()).Clip(stringSounds[static_cast<size_t>(stringID)]), 1.0f);
  // Starts at time 0, so a note repeated while its string is still moving is seen as a new stroke.
  if (GameObject* string = stringModels[static_cast<size_t>(stringID)].Get())
    if (Animator* a = string->GetComponent<Animator>()) a->Play("play", 0, 0);
}

// The state test makes this a no-op while the chest is opening, after the tune has been completed,
// and once the graph has left "openIdle" for "quit".
void TP_MusicChest::Close() {
  if (!IsInState("openIdle")) return;
  PlayCinematic("MusicBox_Exit");
  if (Animator* a = animator.Get()) a->Play("quit", 0, 0);
  PlaySound(closeSound);
}

int TP_MusicChest::ButtonAt(const Vector3& screenPoint) const {
  TP_CameraController* controller = cameraController.Get();
  Camera* camera = controller ? controller->mainCamera.Get() : nullptr;
  if (!camera) return -1;
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  // No limit that matters: ten times the camera's far plane. (A ray of the physics' full
  // 100 km loses the precision to tell neighbouring buttons apart.)
  const float reach = std::max(1.0f, camera->farClipPlane * 10.0f);
  // Each collider is tested by itself, so other objects in front cannot block a press. The lowest
  // index wins, not the nearest hit: a ray through buttons 2 and 4 returns 2.
  for (int i = 0; i < kStrings; ++i) {
    RaycastHit hit;
    if (Collider* c = buttonCollider[static_cast<size_t>(i)].Get();
        c && c->Raycast(ray, hit, reach))
      return i;
  }
  return -1;
}

void TP_MusicChest::Update() {
  const float dt = Time::deltaTime();
  // 1-3. The strings' looks, the glows' fade and the chest glow's sweep.
  for (int i = 0; i < kStrings; ++i) {
    const size_t k = static_cast<size_t>(i);
    // The string's animation moves the offset node, and its local x drives the texture: a node at
    // x = 0.3 gives an offset of -0.3.
    if (Renderer* r = stringMesh[k].Get(); r && stringOffset[k])
      if (auto m = r->material()) m->SetMainTextureOffset(Vector2(-stringOffset[k]->transform().localPosition().x, 0));
    if (Renderer* glow = buttonGlow[k].Get(); glow && buttonGlowAlpha[k] > 0) {
      // A full glow takes 1 / 0.85, about 1.18 seconds, to vanish. That is longer than the 0.85
      // seconds between notes, so the previous button is still at about 0.28 when the next one
      // lights.
      buttonGlowAlpha[k] = std::max(0.0f, buttonGlowAlpha[k] - 0.85f * dt);
      SharedFunctions::SetAlpha(*glow, buttonGlowAlpha[k]);
    }
  }
  if (Renderer* glow = chestGlow.Get())
    if (auto m = glow->material()) {
      Vector2 offset = m->mainTextureOffset();
      offset.x -= dt;
      // For example, -1.02 becomes 0.49. After the first pass the sweep therefore runs from about
      // 0.5 down to -1, which takes about 1.5 seconds.
      if (offset.x < -1) offset.x = offset.x * 0.5f + 1;
      m->SetMainTextureOffset(offset);
    }

  if (IsInState("openIdle")) {
    // The turn is tested once per frame, before Play. A click in the frame that sounds the last
    // note is therefore dropped, and the player can begin in the next frame.
    if (tune.IsBoxPlaying()) {
      // 4. The box's turn: touches meanwhile do nothing.
      const int note = tune.Play(dt);
      // On frames between notes Play returns -1, which must not reach the arrays below.
      if (note >= 0) {
        PlayString(note);
        // The fade above has already run this frame, so the button is shown at full strength
        // before it starts to dim. The stored value and the material have to be set together.
        buttonGlowAlpha[static_cast<size_t>(note)] = 1;
        if (Renderer* glow = buttonGlow[static_cast<size_t>(note)].Get()) SharedFunctions::SetAlpha(*glow, 1);
      }
    } else if (Input::GetMouseButtonDown(0)) {
      PlayersTurn();
    }
  } else if (IsInState("finalOpenIdle") && Input::GetMouseButtonDown(0)) {
    TakeArtifact();
  }
}

void TP_MusicChest::PlayersTurn() {
  const int button = ButtonAt(Input::mousePosition());
  // A click beside the buttons is not a wrong answer and leaves the player's progress as it is.
  if (button < 0) return;
  // Touch both judges the button and changes the tune's steps, so call it once per press and
  // before asking IsRepeated.
  switch (tune.Touch(button)) {
    case TP_MusicTune::Answer::Ignored: return;
    case TP_MusicTune::Answer::Right:
    case TP_MusicTune::Answer::Complete: {
      PlayString(button);
      buttonGlowAlpha[static_cast<size_t>(button)] = 1;
      if (Renderer* glow = buttonGlow[static_cast<size_t>(button)].Get()) SharedFunctions::SetAlpha(*glow, 1);
      // True just after the last correct note. Further presses before the graph leaves "openIdle"
      // are answered with Ignored, so the finale is started once.
      if (tune.IsRepeated()) {
        if (Animator* a = animator.Get()) a->Play("finalOpen", 0, 0);
        PlayCinematic("MusicBox_Complete");
        PlaySound(finalOpenSound);
      }
      return;
    }
    case TP_MusicTune::Answer::Wrong: {
      // Touch has already restarted the tune, so the box takes its turn again from the next frame.
      // The strings are moved directly here because PlayString would also sound each one's note.
      for (const Ref<GameObject>& string : stringModels)
        if (GameObject* s = string.Get())
          if (Animator* a = s->GetComponent<Animator>()) a->Play("play", 0, 0);
      const int count = static_cast<int>(failSounds.size());
      // With four clips the draw is 0, 1 or 2. With none, FailClipChoices still gives a valid
      // range of one value and FailClip returns -1, so nothing is played.
      const int clip = TP_MusicTune::FailClip(count, Random::Range(0, TP_MusicTune::FailClipChoices(count)));
      if (AudioSource* s = failSound.Get(); s && clip >= 0)
        SharedFunctions::PlayOneShot(*s, AudioSystem::Of(gameObject().world()).Clip(failSounds[static_cast<size_t>(clip)]), 1.0f);
      return;
    }
  }
}

void TP_MusicChest::TakeArtifact() {
  bool shown = false;
  for (const Ref<GameObject>& a : artifacts)
    if (GameObject* g = a.Get(); g && g->activeSelf()) shown = true;
  // The graph may stay in "finalOpenIdle" for later clicks. Since the artifacts are hidden below,
  // those clicks stop here and the gold is paid once.
  if (!shown) return;
  if (TombpathView* view = tombpathView.Get()) view->OnTreasureFound(TP_MusicTune::Gold(musicSequanceLength), 0);
  for (const Ref<GameObject>& a : artifacts)
    if (GameObject* g = a.Get()) g->SetActive(false);
  if (Renderer* glow = chestGlow.Get()) glow->gameObject().SetActive(false);
  PlayCinematic("MusicBox_Outro");
  PlaySound(takeTreasureSound);
  isOpened = true;
}

}  // namespace tf
