// A camera component: perspective or orthographic projection from its object's transform
// (left-handed: it looks along its +z, y up), a viewport on the screen, clearing, culling by
// layer and draw order by depth. The projections below need no GL and work the same headless.
// Screen points are pixels with origin bottom-left (Screen::width() x Screen::height()); the z of
// a screen or viewport point is the distance in front of the camera along its forward axis.
// Viewport points are 0..1 across the camera's own rect.
// Camera::main() is the first enabled camera on an active object tagged "MainCamera" (lowest
// depth first); allCameras() lists every enabled camera of the current world by depth.
// A render offset (a local position and rotation applied after the transform, e.g. a camera
// shake) moves only what is drawn: the GL view and the draw list's culling and sorting use
// renderViewProjectionMatrix() and the render pose; worldToCameraMatrix, the ray and point
// conversions and CalculateFrustumPlanes(camera) keep the transform, so touch targets stay put.
// Before and after drawing, the renderer calls onPreRender/onPostRender and the
// OnPreRender/OnPostRender of every CameraHook component on the camera's object (the place to
// switch fog off for one camera, for instance).
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/Rect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tf {

template <typename T>
class FieldTable;

// Skybox has no sky of its own here: it clears to backgroundColor like SolidColor.
enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// Per-camera render state the hooks may change for the duration of one camera's drawing.
struct CameraRenderState {
  bool fogEnabled = true;  // and'ed with the scene's fog
};

class Camera : public Component {
  TF_COMPONENT(Camera)

 public:
  bool orthographic = false;
  float fieldOfView = 60;       // vertical, degrees
  float orthographicSize = 5;   // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;              // lower draws first
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  Rect rect{0, 0, 1, 1};        // normalized viewport, origin bottom-left
  int cullingMask = -1;         // bit n draws layer n; -1 draws every layer

  std::function<void(Camera&)> onPreRender;
  std::function<void(Camera&)> onPostRender;
  CameraRenderState renderState;

  static Camera* main();
  static std::vector<Camera*> allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
  // Enabled cameras of one world by depth (ties in enable order).
  static std::vector<Camera*> AllIn(World& world);

  // Pixel rectangle of the viewport on the current Screen (origin bottom-left).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;  // GL clip space, z in -1..1
  Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // The render offset, in the camera's local frame (see the top of this file).
  void SetRenderOffset(const Vector3& localPosition, const Quaternion& localRotation);
  void ClearRenderOffset() { *hasRenderOffset_ = false; }
  bool hasRenderOffset() const { return *hasRenderOffset_; }
  // The pose and matrices drawing uses: the transform's, moved by the render offset.
  Vector3 renderPosition() const;
  Quaternion renderRotation() const;
  Matrix4 renderWorldToCameraMatrix() const;
  Matrix4 renderViewProjectionMatrix() const { return projectionMatrix() * renderWorldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point (perspective: from the eye's direction; orthographic:
  // parallel to forward).
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
  }

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  static void Fields(FieldTable<Camera>& t);

 private:
  Transient<bool> hasRenderOffset_;
  Transient<Vector3> renderOffsetPosition_;
  Transient<Quaternion> renderOffsetRotation_;
};

// Components on a camera's object that want to hear about its drawing derive from this too.
class CameraHook {
 public:
  virtual ~CameraHook() = default;
  virtual void OnPreRender(Camera&) {}
  virtual void OnPostRender(Camera&) {}
};

struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;  // plane: dot(normal, p) + distance = 0; the positive side is inside
  float GetDistanceToPoint(const Vector3& p) const { return Dot(normal, p) + distance; }
};

class GeometryUtility {
 public:
  // Left, right, bottom, top, near, far; normals point into the frustum.
  static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
  static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4& viewProjection);
  // True when the box is inside or crosses every plane (conservative: may keep boxes just
  // outside a frustum corner).
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace tf
