/*
 * Keeps local position, rotation and scale as the source of truth and derives world values lazily.
 * Setters mark the node and its descendants dirty; world getters call UpdateCache, which refreshes
 * the ancestors first. World setters convert their input into the parent's space and go through
 * the local setters. Hierarchy edits keep parent_ and children_ in step, and SetParent also tells
 * the World, so that activation follows the new parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace tf {

// Parent, children and cache are not copied: the copy starts unlinked and dirty.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

// Relies on a clean node having only clean ancestors, which UpdateCache ensures by refreshing the
// parent first. Code that writes local fields directly must set dirty_ itself.
void Transform::MarkDirty() {
  if (dirty_) return;  // descendants of a dirty node are dirty already
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateCache() const {
  if (!dirty_) return;
  // Scale applies first, then rotation, then translation: with scale 2 and position (5,0,0), the
  // local point (1,0,0) lands at (7,0,0).
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  if (parent_) {
    parent_->UpdateCache();
    world_ = parent_->world_ * local;
    // Rotation is cached apart from the matrix, where scale is mixed in; normalizing stops
    // rounding errors from building up down the chain.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::position() const {
  UpdateCache();
  return Vector3(world_[3]);
}

Quaternion Transform::rotation() const {
  UpdateCache();
  return worldRotation_;
}

// Multiplies scales per axis up the chain: 3 under a parent of 2 gives 6.
Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // The parent's rotation is taken off on the left, since UpdateCache puts it back there.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

const Matrix4& Transform::localToWorldMatrix() const {
  UpdateCache();
  return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  UpdateCache();
  return Vector3(world_ * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // Undo each level from the root down, which stays exact for zero-free scales.
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  // Undoes UpdateCache's order: translation, then rotation, then scale.
  local = glm::inverse(localRotation_) * (local - localPosition_);
  // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
  return {safeDiv(local.x, localScale_.x), safeDiv(local.y, localScale_.y), safeDiv(local.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const {
  UpdateCache();
  // With w = 0 the matrix's translation has no effect.
  return Vector3(world_ * Vector4(v, 0));
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(v, 0));
}

void Transform::Translate(const Vector3& d, Space space) {
  if (space == Space::Self)
    SetPosition(position() + TransformDirection(d));
  else
    SetPosition(position() + d);
}

void Transform::Rotate(const Vector3& euler, Space space) {
  Quaternion q = Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
  else
    SetRotation(AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = AngleAxis(degrees, axis);
  // The offset from the point swings first, then the object turns by the same angle. Half a turn
  // about up through the origin takes (1,0,0) to (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays.
  if (SqrMagnitude(d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf is true for the transform itself, so this refuses self-parenting too. A cycle would
  // make the walks up the parents endless.
  if (parent && parent->IsChildOf(*this)) {
    LogError("SetParent: " + Path() + " cannot become a child of its own descendant " + parent->Path());
    return;
  }
  // World values must be read before relinking, as they depend on the old parent chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    if (parent_) {
      Vector3 ps = parent_->lossyScale();
      auto safeDiv = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
      // A world scale of 6 under a parent of scale 2 becomes a local 3. Rotated, unevenly scaled
      // parents can still skew the result, which a per-axis scale cannot express.
      SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    } else {
      SetLocalScale(ws);
    }
  }
  gameObject().world().OnHierarchyChanged(&gameObject());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Descends one name per turn and takes the first living child that matches, without going back to
// try a sibling of the same name. Empty parts are skipped, so "a//b" equals "a/b" and an empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->gameObject().name() == part && !c->gameObject().isDestroyed()) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The limit is taken after removal: with three children, index 3 is clamped to 2, the last
  // place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::DetachChildren() {
  // SetParent removes each child from children_, so the loop needs its own copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

std::string Transform::Path() const {
  std::string p = gameObject().name();
  for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject().name() + "/" + p;
  return p;
}

}  // namespace tf
