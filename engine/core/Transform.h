#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace qv {

// Position, rotation and scale relative to the parent; world values are
// derived on demand from the chain of parents, so nothing goes stale.
class Transform : public Component {
public:
  Transform() = default;
  ~Transform() override = default;

  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose by default, as moving an object between holders should not make it jump.
  // Refused (error in the log) when `parent` is this transform or one of its children.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr (and an error in the log) out of range.
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();

  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); }
  // For a turn worked out to be of unit length already: a square root and
  // four divisions less, for what moves every frame.
  void SetLocalUnitRotation(const Quaternion& q) { localRotation_ = q; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // Product of the scales up the chain; exact unless a parent is both rotated and scaled unevenly.
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
  }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, bool relativeToSelf = true);
  void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);

protected:
  // T * R * S of the stored local values: a point is scaled, then rotated, then moved. Interface
  // layout does not come through here: a RectTransform places itself on screen from its anchors.
  virtual glm::mat4 LocalMatrix() const;
  virtual void OnParentChanged() {}
  virtual void OnChildrenChanged() {}

private:
  friend class GameObject;
  friend class World;
  void RemoveChild(Transform* child);

  std::vector<Transform*> children_;
  // The parent beside the pose: placing a child reads the one and writes the
  // other, and thousands of objects are placed every frame.
  Transform* parent_ = nullptr;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3(1, 1, 1);
};

}  // namespace qv
