// Helpers Paperraid's pieces share for their models. Clip files are named "<model>_<state>"
// (pr_house_idle, pr_plane_destroy); AttachModel registers every clip of the model's Animation
// under its state name too ("idle", "destroy"), which is what the pieces play.
#pragma once

#include <string>
#include <string_view>

namespace tf {

class Animation;
class GameObject;
class Transform;

namespace PR_Model {

// Copies the template under `parent` (switched on) and names its clips by state.
GameObject* Attach(Transform& parent, const GameObject* templateObject);
// The model's Animation (on the model or the first below it), or null.
Animation* AnimationOf(GameObject* model);
// "idle" for "pr_house_idle": the part after the last '_'.
std::string StateName(std::string_view clipName);
void NameClips(Animation& animation);
// True when the named state exists and plays.
bool Plays(Animation* animation, std::string_view state);
// True when the named state has run to its end (normalized time >= 1 while clamped).
bool Ended(Animation* animation, std::string_view state);

}  // namespace PR_Model

}  // namespace tf
