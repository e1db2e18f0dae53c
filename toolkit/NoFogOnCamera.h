// Draws one camera without fog while the other cameras keep it (menus and overlays over a
// foggy game scene): on the camera of its object, just before that camera draws, it remembers
// the scene's fog switch (the active scene's settings) in revertFogState and turns fog off;
// just after the camera has drawn it puts the remembered value back. Only while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class NoFogOnCamera : public Component, public CameraHook {
  TF_COMPONENT(NoFogOnCamera)

 public:
  bool revertFogState = false;

  void OnPreRender(Camera& camera) override;
  void OnPostRender(Camera& camera) override;

  static void Fields(FieldTable<NoFogOnCamera>& t);
};

}  // namespace tf
