/*
 * Overwrites scene placement and camera values once, from serialized fields, depending on the
 * device checks in SharedFunctions. The X... components test for the tall screen in Start and
 * leave the object as authored when it fails. ObjectTransformFix has no such exit: it picks one of
 * three records in Awake and always writes it.
 */
#include "toolkit/ScreenFitters.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

namespace {
// Looks up the component beside the fitter and logs the object's path when it is missing. The
// caller still gets null and must test it; `what` serves the message alone.
template <typename T>
T* Required(const Component& fitter, const char* what) {
  T* c = fitter.GetComponent<T>();
  if (!c) LogErrorF("{} on {}: no {} to adjust", fitter.TypeName(), fitter.transform().Path(), what);
  return c;
}
}  // namespace

void XOrthoCameraAdjust::Start() {
  if (!SharedFunctions::IsIphoneX()) return;
  if (auto* camera = Required<Camera>(*this, "Camera")) camera->orthographicSize = orthographicSize;
}

void XPerspectiveCameraAdjust::Start() {
  if (!SharedFunctions::IsIphoneX()) return;
  if (auto* camera = Required<Camera>(*this, "Camera")) camera->fieldOfView = fieldOfView;
}

void XRectTransformAdjust::Start() {
  if (!SharedFunctions::IsIphoneX()) return;
  auto* rect = Required<RectTransform>(*this, "RectTransform");
  // Leaving before either write keeps the scale from changing on an object whose position cannot
  // be set.
  if (!rect) return;
  transform().SetLocalScale(scale);
  // The anchored position is two-dimensional, so position.z has no effect here.
  rect->anchoredPosition = Vector2(position.x, position.y);
}

void XTransformAdjust::Start() {
  if (!SharedFunctions::IsIphoneX()) return;
  transform().SetLocalPosition(position);
}

// The tests run in order and the iPad wins. The tall screen shares the iPhone 5 record, and
// iPhone4Transform is the fallback for whatever matches no test.
const ObjectTransformFix::TransformData& ObjectTransformFix::Chosen() const {
  if (SharedFunctions::IsIPAD()) return iPadTransform;
  if (SharedFunctions::IsIphone5() || SharedFunctions::IsIphoneX()) return iPhone5Transform;
  return iPhone4Transform;
}

// Position and scale are both replaced, so a record left at its defaults moves the object to its
// parent's origin at scale 1.
void ObjectTransformFix::Awake() {
  const TransformData& d = Chosen();
  transform().SetLocalPosition(d.position);
  transform().SetLocalScale(d.scale);
}

void XOrthoCameraAdjust::Fields(FieldTable<XOrthoCameraAdjust>& t) {
  t.Add("orthographicSize", &XOrthoCameraAdjust::orthographicSize);
}
void XPerspectiveCameraAdjust::Fields(FieldTable<XPerspectiveCameraAdjust>& t) {
  t.Add("fieldOfView", &XPerspectiveCameraAdjust::fieldOfView);
}
void XRectTransformAdjust::Fields(FieldTable<XRectTransformAdjust>& t) {
  t.Add("position", &XRectTransformAdjust::position);
  t.Add("scale", &XRectTransformAdjust::scale);
}
void XTransformAdjust::Fields(FieldTable<XTransformAdjust>& t) { t.Add("position", &XTransformAdjust::position); }
void ObjectTransformFix::TransformData::Fields(FieldTable<TransformData>& t) {
  t.Add("position", &TransformData::position);
  t.Add("scale", &TransformData::scale);
}
void ObjectTransformFix::Fields(FieldTable<ObjectTransformFix>& t) {
  t.Add("iPadTransform", &ObjectTransformFix::iPadTransform);
  t.Add("iPhone4Transform", &ObjectTransformFix::iPhone4Transform);
  t.Add("iPhone5Transform", &ObjectTransformFix::iPhone5Transform);
}

TF_REGISTER_COMPONENT(XOrthoCameraAdjust);
TF_REGISTER_COMPONENT(XPerspectiveCameraAdjust);
TF_REGISTER_COMPONENT(XRectTransformAdjust);
TF_REGISTER_COMPONENT(XTransformAdjust);
TF_REGISTER_COMPONENT(ObjectTransformFix);
// TransformData is a plain record inside a component, so it is registered as a record, apart from
// the components above.
TF_REGISTER_RECORD(ObjectTransformFix::TransformData);

}  // namespace tf
