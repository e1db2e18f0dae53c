// A self-removing particle effect: each frame it asks its particle system whether it is still
// alive and destroys its object once it is not. Balloonsiege's pieces leave one where they
// appear; Bubbleburst's blob splash derives from it. Objects carrying it are tagged
// "BS_ItemSplash" in the scene data, so the views that make them can sweep what is left when
// they hide.
// Rules:
// - The particle system is the one on this object, else the first below it.
// - An effect without a particle system shows nothing and is removed in its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class ParticleSystem;

class BS_ItemSplash : public Component {
  TF_COMPONENT(BS_ItemSplash)

 public:
  static constexpr const char* kTag = "BS_ItemSplash";

  void Update() override;

  static void Fields(FieldTable<BS_ItemSplash>& t);

 protected:
  // The particle system whose life decides this effect's.
  ParticleSystem* Particles() const;
};

}  // namespace tf
