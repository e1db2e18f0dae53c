// A light component. Directional lights shine along their object's +z with a colour and an
// intensity; the lit shaders sum up to kMaxLights of them (brightest first) plus the scene's
// ambient light. A light's culling mask names the layers it lights: each renderer is lit by the
// brightest kMaxLights whose mask holds its object's layer (ambient light ignores masks). Point
// and spot types are listed for scene data but draw as nothing yet.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace tf {

template <typename T>
class FieldTable;
class World;

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  TF_COMPONENT(Light)

 public:
  static constexpr int kMaxLights = 4;

  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  int cullingMask = -1;  // bit n lights layer n; -1 lights every layer

  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

  // Enabled lights of a world, in enable order.
  static std::vector<Light*> Active(World& world);

  static void Fields(FieldTable<Light>& t);
};

}  // namespace tf
