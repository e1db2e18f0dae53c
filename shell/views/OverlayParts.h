// Small helpers the shared overlays (intro countdown, winner cups, end screens) have in common:
// restarting and reading their default clips, playing particle lists, tinting materials, the
// button click and finding the controller. Only the overlays in this folder use them.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace tf {

class AudioSource;
class GameObject;
class MainController;
class ParticleSystem;
class Renderer;

namespace overlay {

// Stops the default clip of the object's clip animation and plays it again from its start,
// held at its last pose (clamp-forever) so that its normalized time reaches 1 and stays.
void RestartDefaultClip(GameObject& object);
// Normalized time of the default clip while it plays; 1 when there is no clip animation, no
// default clip or it is not playing, so a missing clip never holds a game up.
float DefaultClipProgress(GameObject& object);
void PlayAll(const std::vector<Ref<ParticleSystem>>& systems);
// The colour of the renderer's own material (nothing without one).
void SetMaterialColor(Renderer* renderer, const Color& color);
void PlayIfPresent(AudioSource* source);
void StopIfPlaying(AudioSource* source);
// The controller's button click.
void PlayGuiClick(MainController* controller);
// The MainController of the object's world, found by its tag; null when there is none.
MainController* FindController(const GameObject& anyObject);
// Landscape: the screen is wider than tall.
bool IsLandscape();

}  // namespace overlay
}  // namespace tf
