// The treasury's chest, opened as a music box: it plays a tune on its strings, the player
// repeats it on the seven buttons of its lid, and a correct tune opens it over one of four
// artifacts whose touch pays gold by the tune's length. It lives on the copy of the view's
// treasury chest template, made each time the treasury opens (TombpathView's Shop state).
// Rules:
// - When created: the tune's length comes from the view's normalised level, read after the
//   won level has been counted; the artifact and every note are drawn from the engine's
//   random source (notes 0 to 5: the seventh string is never asked, touching it is wrong).
//   The strings are copies of `stringTemplate` under the lid's nodes "String1".."String7",
//   each given `stringAnimatorTemplate`; the button colliders copies of
//   `buttonColliderTemplate` under "Lever<n>/Button<n>"; every glow starts at alpha 0.
// - When it starts: the camera's "MusicBox_Intro" at the chest, the chest's "open",
//   "OpenSound".
// - Each frame: string texture offsets follow their "StringOffset" nodes (negated x); button
//   glows fade by 0.85 a second (down to 0); the chest glow's offset x falls by the frame time
//   and, below -1, becomes x / 2 + 1. In "openIdle" the box plays its tune (TP_MusicTune),
//   then tests a tap's ray against the buttons 0 to 6 in turn: the next note advances the
//   player, another button sounds every string, a fail clip other than the last and sends the
//   tune back to the box. The whole tune repeated: "finalOpen", "MusicBox_Complete",
//   "FinalOpenSound". In "finalOpenIdle" the first tap while an artifact shows pays
//   OnTreasureFound(Gold(length), 0) once, hides the artifacts and the chest glow and plays
//   "MusicBox_Outro" and "TakeTreasureSound".
// - Close (for the scene's controls) acts only in "openIdle": "MusicBox_Exit", "quit",
//   "CloseSound".
// - Missing nodes are logged once when the chest is created and left out; the chest then
//   plays on with what it has.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "games/tombpath/TP_MusicTune.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AnimatorController;
class AudioSource;
class Collider;
class MainController;
class Renderer;
class TP_CameraController;
class TombpathView;

class TP_MusicChest : public Component {
  TF_COMPONENT(TP_MusicChest)

 public:
  static constexpr int kStrings = TP_MusicTune::kStrings;
  static constexpr const char* kLid = "Chest/ChestLid/";
  static constexpr const char* kChestGlow = "Chest/ChestGlow";
  static constexpr const char* kArtifactPaths[4] = {"Chest/ItemScarabAmulet", "Chest/ItemAnkhAmulet",
                                                    "Chest/ItemCanopicJar", "Chest/ItemStatue"};

  // --- scene data
  Ref<GameObject> stringTemplate;
  std::shared_ptr<AnimatorController> stringAnimatorTemplate;
  Ref<GameObject> buttonColliderTemplate;
  std::vector<std::string> failSounds;    // clip names of the sound library
  std::vector<std::string> stringSounds;  // one clip per string

  // --- found and made when created
  Ref<MainController> mainController;
  Ref<TombpathView> tombpathView;
  Ref<TP_CameraController> cameraController;
  Ref<GameObject> model;
  Ref<Animator> animator;  // the model's chest graph
  Ref<AudioSource> openSound, finalOpenSound, closeSound, failSound, stringSound, takeTreasureSound;
  std::array<Ref<GameObject>, kStrings> stringModels;
  std::array<Ref<Renderer>, kStrings> stringMesh;
  std::array<Ref<GameObject>, kStrings> stringOffset;
  std::array<Ref<Renderer>, kStrings> buttonGlow;
  std::array<float, kStrings> buttonGlowAlpha{};
  std::array<Ref<Collider>, kStrings> buttonCollider;
  std::array<Ref<GameObject>, 4> artifacts;
  int artifactType = 0;
  Ref<Renderer> chestGlow;

  // --- the tune
  int musicSequanceLength = -1;  // -1 until the chest is created
  TP_MusicTune tune;
  bool isOpened = false;

  void PlayString(int stringID);
  void Close();
  // The chest's graph state now, by name.
  bool IsInState(const char* name) const;
  // The button a screen point's ray meets first in the order 0 to 6, or -1.
  int ButtonAt(const Vector3& screenPoint) const;
  Vector3 ChestPosition() const;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Fields(FieldTable<TP_MusicChest>& t);

 private:
  void PlayersTurn();
  void TakeArtifact();
  void PlayCinematic(const char* name);
};

}  // namespace tf
