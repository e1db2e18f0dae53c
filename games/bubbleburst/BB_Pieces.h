// Small helpers the pieces of Bubbleburst share: their models' clip animations (played
// clamp-forever so that the end of a clip can be seen), a random sound of a list, which
// touches count as down, and the game's camera.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <vector>

namespace tf {

class Animation;
class AudioSource;
class Camera;
class GameObject;
class MainController;

namespace bb {

// The clip animation of a piece's model (on the model's root, else the first below it).
Animation* ModelAnimation(GameObject* model);
// Plays a clip clamp-forever, so its normalized time reaches 1 at its end and stays there.
void PlayClampForever(GameObject* model, const char* clip);
// Whether that clip plays and has reached its end.
bool HasPlayedThrough(Animation& animation, const char* clip);
// One of the sources, picked uniformly, plays (none when the list is empty).
void PlayOneOf(const std::vector<Ref<AudioSource>>& sources);
// Began, Moved or Stationary.
bool IsDown(TouchPhase phase);
// The camera of Bubbleburst's view, through which touches are cast.
Camera* GameCamera(MainController* controller);

}  // namespace bb
}  // namespace tf
