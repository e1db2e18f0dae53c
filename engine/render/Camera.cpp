/*
 * Computes a camera's matrices, converts points between world, viewport and screen, and tests
 * boxes against the frustum. Enabling a camera puts it into a shared registry, and disabling or
 * destroying it takes it out; the static lookups filter that list by world and sort it by depth on
 * each call. World and screen points convert by way of viewport points, with pixelRect tying those
 * to the current Screen. The render methods use the same view calculation with the offset pose.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// Enabled cameras of every world, in enable order.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// A null world matches no camera, so without a current world main() returns null and allCameras()
// an empty list. The result is a copy, so callers may enable or disable cameras while walking it.
std::vector<Camera*> WorldCameras(World* w) {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (&c->gameObject().world() == w && c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() { std::erase(Registry(), this); }

// Covers a camera destroyed while still registered; erasing one that is already gone does nothing.
Camera::~Camera() { std::erase(Registry(), this); }

void Camera::Fields(FieldTable<Camera>& t) {
  t.Add("orthographic", &Camera::orthographic);
  t.Add("fieldOfView", &Camera::fieldOfView);
  t.Add("orthographicSize", &Camera::orthographicSize);
  t.Add("nearClipPlane", &Camera::nearClipPlane);
  t.Add("farClipPlane", &Camera::farClipPlane);
  t.Add("depth", &Camera::depth);
  t.AddEnum("clearFlags", &Camera::clearFlags,
            {{"Skybox", CameraClearFlags::Skybox},
             {"SolidColor", CameraClearFlags::SolidColor},
             {"DepthOnly", CameraClearFlags::DepthOnly},
             {"Nothing", CameraClearFlags::Nothing}});
  t.Add("backgroundColor", &Camera::backgroundColor);
  // [x, y, width, height], normalized.
  t.AddProperty<Vector4>(
      "rect", [](const Camera& c) { return Vector4(c.rect.x, c.rect.y, c.rect.width, c.rect.height); },
      [](Camera& c, const Vector4& v) { c.rect = Rect(v.x, v.y, v.z, v.w); });
  t.Add("cullingMask", &Camera::cullingMask);
}

TF_REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
  for (Camera* c : WorldCameras(World::CurrentOrNull()))
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllIn(World& world) { return WorldCameras(&world); }

std::vector<Camera*> Camera::allCameras() { return WorldCameras(World::CurrentOrNull()); }

Rect Camera::pixelRect() const {
  // The viewport is clipped to the screen, as a GL viewport would be.
  Rect r = rect.Intersection(Rect(0, 0, 1, 1));
  // A rect of (0.5, 0, 1, 1) is first cut to (0.5, 0, 0.5, 1); on a 1000 x 800 screen that gives
  // 500 x 800 pixels starting at x = 500.
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  return Rect(r.x * sw, r.y * sh, r.width * sw, r.height * sh);
}

// An empty viewport still reports one pixel here, while pixelRect keeps its zero size.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The view matrix is the inverse of the pose. A unit quaternion's conjugate is its inverse, and
  // the translation by -position applies to a point before the rotation. The object's scale plays
  // no part.
  Matrix4 rInv = glm::mat4_cast(glm::conjugate(t.rotation()));
  return glm::translate(rInv, -t.position());
}

void Camera::SetRenderOffset(const Vector3& localPosition, const Quaternion& localRotation) {
  *hasRenderOffset_ = true;
  *renderOffsetPosition_ = localPosition;
  *renderOffsetRotation_ = localRotation;
}

Vector3 Camera::renderPosition() const {
  const Transform& t = transform();
  // The offset is in local axes, so the transform's rotation has to turn it before it is added.
  return *hasRenderOffset_ ? t.position() + t.rotation() * *renderOffsetPosition_ : t.position();
}

Quaternion Camera::renderRotation() const {
  const Transform& t = transform();
  return *hasRenderOffset_ ? t.rotation() * *renderOffsetRotation_ : t.rotation();
}

Matrix4 Camera::renderWorldToCameraMatrix() const {
  if (!*hasRenderOffset_) return worldToCameraMatrix();
  Matrix4 rInv = glm::mat4_cast(glm::conjugate(renderRotation()));
  return glm::translate(rInv, -renderPosition());
}

Matrix4 Camera::projectionMatrix() const {
  // With both fields at 0 the planes become 0.00001 and about 0.00011, so neither projection
  // divides by zero.
  float n = std::max(nearClipPlane, 1e-5f);
  float f = std::max(farClipPlane, n + 1e-4f);
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 view = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  // In perspective, w is 0 for a point level with the eye, and negative behind it, where x and y
  // come out mirrored. Callers need the returned z, the view depth, to tell whether a point is in
  // front.
  float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f, d = v.z;
  Vector3 view;
  if (orthographic) {
    view = Vector3(nx * orthographicSize * aspect(), ny * orthographicSize, d);
  } else {
    // The angle is clamped as in projectionMatrix, so this stays the inverse of
    // WorldToViewportPoint. At 90 degrees t is 1, so at depth 10 the top edge (ny = 1) lies 10
    // units above the axis.
    float t = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    view = Vector3(nx * d * t * aspect(), ny * d * t, d);
  }
  const Transform& tr = transform();
  return tr.position() + tr.rotation() * view;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  Vector3 origin = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
  if (orthographic) return Ray(origin, transform().forward());
  // The eye, the near-plane point and the target lie on one line, so this difference is the
  // direction; it needs a nearClipPlane above zero.
  return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  return CalculateFrustumPlanes(camera.viewProjectionMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4& m) {
  // glm stores columns, so a row is gathered from all four. A point is inside when -w <= x <= w in
  // clip space; the left half of that is dot(r3 + r0, p) >= 0, and the other planes follow in the
  // same way.
  auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vector4 eq[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> planes;
  for (int i = 0; i < 6; ++i) {
    Vector3 n(eq[i]);
    float len = glm::length(n);
    // A degenerate matrix can give a plane without a normal; it is kept as it is rather than
    // divided by zero.
    if (len < 1e-20f) len = 1;
    planes[i].normal = n / len;
    planes[i].distance = eq[i].w / len;
  }
  return planes;
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // r is how far the box reaches along the normal. Extents (1, 2, 3) against normal (0, 1, 0)
    // give 2, so a box centred 1.5 outside still counts (-1.5 + 2 >= 0), and one centred 2.5
    // outside does not.
    float r = glm::dot(glm::abs(p.normal), b.extents);
    if (p.GetDistanceToPoint(b.center) + r < 0) return false;
  }
  return true;
}

}  // namespace tf
