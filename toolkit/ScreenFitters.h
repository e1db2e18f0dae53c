// Small components that fit a scene to the device class when they start or are created: the
// tall-screen overrides (camera size or field of view, a canvas element's placement, an
// object's position) and the per-device-class transform fix. The device checks are constants
// (SharedFunctions: the tall notched screen holds), so the X... overrides always apply and
// ObjectTransformFix always takes iPhone5Transform; the branches stay so the rule reads as
// written. A fitter whose object lacks the component it adjusts logs an error.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldTable.h"

namespace tf {

// Orthographic size of the camera on its object.
class XOrthoCameraAdjust : public Component {
  TF_COMPONENT(XOrthoCameraAdjust)
 public:
  float orthographicSize = 5;
  void Start() override;
  static void Fields(FieldTable<XOrthoCameraAdjust>& t);
};

// Vertical field of view (degrees) of the camera on its object.
class XPerspectiveCameraAdjust : public Component {
  TF_COMPONENT(XPerspectiveCameraAdjust)
 public:
  float fieldOfView = 60;
  void Start() override;
  static void Fields(FieldTable<XPerspectiveCameraAdjust>& t);
};

// Local scale and anchored position (position.x, position.y) of the canvas element.
class XRectTransformAdjust : public Component {
  TF_COMPONENT(XRectTransformAdjust)
 public:
  Vector3 position{0, 0, 0};
  Vector3 scale{1, 1, 1};
  void Start() override;
  static void Fields(FieldTable<XRectTransformAdjust>& t);
};

// Local position of its object.
class XTransformAdjust : public Component {
  TF_COMPONENT(XTransformAdjust)
 public:
  Vector3 position{0, 0, 0};
  void Start() override;
  static void Fields(FieldTable<XTransformAdjust>& t);
};

// Local position and scale by device class, set when the object is created.
class ObjectTransformFix : public Component {
  TF_COMPONENT(ObjectTransformFix)
 public:
  struct TransformData {
    Vector3 position{0, 0, 0};
    Vector3 scale{1, 1, 1};
    static void Fields(FieldTable<TransformData>& t);
  };
  TransformData iPadTransform;
  TransformData iPhone4Transform;
  TransformData iPhone5Transform;

  // The record for the current device class.
  const TransformData& Chosen() const;
  void Awake() override;
  static void Fields(FieldTable<ObjectTransformFix>& t);
};

}  // namespace tf
