// Position, rotation and scale of a game object relative to its parent, with the ordered list
// of children. World values are cached and recomputed when a local value up the chain changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace tf {

enum class Space { World, Self };

class Transform final : public Component {
  TF_COMPONENT(Transform)

 public:
  Transform() = default;
  Transform(const Transform& o);

  // Local values.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  // World values.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return ToEuler(rotation()); }
  // Scale as seen in the world, ignoring any skew from rotated, non-uniformly scaled parents.
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }
  void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }
  void SetUp(const Vector3& u) { SetRotation(FromToRotation(Vec3::up, u)); }

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& euler, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

  // Hierarchy. A parent that is this transform or one of its descendants is refused (logged).
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Finds a descendant by a "/"-separated path of child names (inactive children included).
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  void DetachChildren();

  // Full "/"-separated path from the root, for messages.
  std::string Path() const;

 private:
  friend class World;
  friend class GameObject;
  void MarkDirty();
  void UpdateCache() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Matrix4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
};

}  // namespace tf
