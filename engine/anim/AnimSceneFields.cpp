// Scene-file fields of Animator and Animation, and the state lookup the scene checker uses
// ("does this Animator have a state called X": short name or "Layer.state"; for Animation,
// a clip of that name).
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneChecks.h"

namespace tf {

// Binds scene-file keys to members. The keys need not match the member names: "controller" fills
// runtimeAnimatorController.
void Animator::Fields(FieldTable<Animator>& t) {
  t.Add("controller", &Animator::runtimeAnimatorController);
  t.Add("speed", &Animator::speed);
  t.AddEnum("cullingMode", &Animator::cullingMode,
            {{"AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate},
             {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms},
             {"CullCompletely", AnimatorCullingMode::CullCompletely}});
  t.AddEnum("updateMode", &Animator::updateMode,
            {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
}

void Animation::Fields(FieldTable<Animation>& t) {
  t.Add("clips", &Animation::clips);
  t.Add("clip", &Animation::clip);
  t.Add("playAutomatically", &Animation::playAutomatically);
  // Animation accepts one more name than Animator: "BasedOnRenderers" gives the same value as
  // "CullCompletely", so code that reads the member can't tell the two apart.
  t.AddEnum("cullingMode", &Animation::cullingMode,
            {{"AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate},
             {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms},
             {"CullCompletely", AnimatorCullingMode::CullCompletely},
             {"BasedOnRenderers", AnimatorCullingMode::CullCompletely}});
  t.AddEnum("updateMode", &Animation::updateMode,
            {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
}

TF_REGISTER_COMPONENT(Animator);
TF_REGISTER_COMPONENT(Animation);

namespace {

// The constant exists for its initializer, which runs during static initialization and registers
// both queries; nothing here reads the value, hence maybe_unused.
const bool kStateQueriesRegistered [[maybe_unused]] = [] {
  RegisterStateQuery("Animator", [](const Component& c, std::string_view state) {
    const auto* a = dynamic_cast<const Animator*>(&c);
    return a && a->HasState(state);
  });
  // Looks through the clip fields themselves instead of the runtime states: the component is const
  // here, and GetState may build states. Empty slots in clips are skipped, and the default clip
  // counts even when it is not in the list.
  RegisterStateQuery("Animation", [](const Component& c, std::string_view state) {
    const auto* a = dynamic_cast<const Animation*>(&c);
    if (!a) return false;
    for (auto& clip : a->clips)
      if (clip && clip->name == state) return true;
    return a->clip && a->clip->name == state;
  });
  return true;
}();

}  // namespace
}  // namespace tf
