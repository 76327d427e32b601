/*
 * Computes an object's pose and edits its place in the tree. Only local values are stored, so
 * world reads climb parent_ to the root, and world writes convert back into the parent's space
 * first. Re-parenting joins the two halves: it reads the world pose through the old chain,
 * relinks, writes it back through the new one, then notifies both parents and World.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {

namespace {
glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// A parent flattened to zero on an axis has no inverse there, so the local scale becomes 0 instead
// of infinity or NaN.
float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Counts the transform itself as its own child, which SetParent relies on; a null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A loop in the parent chain would make root() and each world read climb forever.
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("'" + gameObject().name() +
                    "' cannot become a child of itself or of one of its children");
    return;
  }
  // These three and wasKept below climb the current chain, so they must be read before parent_
  // changes.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Transform* old = parent_;
  const bool wasKept = root().gameObject().keepOnLoad_;
  if (old) old->RemoveChild(this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    gameObject().sceneHandle_ = parent->gameObject().sceneHandle_;
  } else {
    // A branch taken out of a kept tree stays kept.
    gameObject().keepOnLoad_ = wasKept;
  }
  if (worldPositionStays) {
    // parent_ is already the new one here, so the setters convert into its space.
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent) {
      // Per axis, a world scale of 6 under a parent scale of 2 gives a local 3.
      const Vector3 ps = parent->lossyScale();
      localScale_ = Vector3(SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                            SafeDivide(worldScale.z, ps.z));
    } else {
      localScale_ = worldScale;
    }
  }
  OnParentChanged();
  if (old) old->OnChildrenChanged();
  if (parent) parent->OnChildrenChanged();
  // Last, because it can run OnEnable or OnDisable callbacks, which must find the links and pose
  // settled.
  World::RefreshHierarchy(&gameObject());
}

void Transform::RemoveChild(Transform* child) {
  // Search from the end: children leave last-first when a tree is destroyed.
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  // A reverse iterator's base() lies one past its element: for B in [A, B, C] it is C, so one step
  // further yields B itself.
  if (it != children_.rend()) children_.erase(std::next(it).base());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform child index " + std::to_string(index) + " out of range on '" +
                    gameObject().name() + "'");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // roots keep creation order
  auto& c = parent_->children_;
  const int n = static_cast<int>(c.size());
  // The count includes this transform, so after the erase n - 1 is the end and still a valid
  // insert position. Moving A to 1 in [A, B, C] gives [B, C], then [B, A, C].
  index = std::clamp(index, 0, n - 1);
  c.erase(std::find(c.begin(), c.end(), this));
  c.insert(c.begin() + index, this);
  parent_->OnChildrenChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

Transform* Transform::Find(std::string_view name) const {
  const size_t slash = name.find('/');
  const std::string_view head = name.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // A failed path moves on to the next sibling, so "a/b" still succeeds when only the second
    // child named "a" holds a "b".
    if (Transform* t = child->Find(name.substr(slash + 1))) return t;
  }
  return nullptr;
}

// Each SetParent call removes the last child from children_, which ends the loop and keeps every
// search short.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), ToGlm(localPosition_));
  m *= glm::mat4_cast(localRotation_.glm());
  return glm::scale(m, ToGlm(localScale_));
}

glm::mat4 Transform::localToWorldMatrix() const {
  return parent_ ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

// Needs a non-zero scale on each axis all the way up, or the matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  // Solves parent * local = q. With the parent at 90 degrees about Y and q at 120, the local turn
  // is 30.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return FromGlm(glm::vec3(localToWorldMatrix() * glm::vec4(ToGlm(p), 1.0f)));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return FromGlm(glm::vec3(worldToLocalMatrix() * glm::vec4(ToGlm(p), 1.0f)));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  // With w = 0 the translation drops out, while rotation and scale still apply.
  return FromGlm(glm::vec3(localToWorldMatrix() * glm::vec4(ToGlm(v), 0.0f)));
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return FromGlm(glm::vec3(worldToLocalMatrix() * glm::vec4(ToGlm(v), 0.0f)));
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
  // TransformDirection ignores scale, so a self-relative move of 1 covers one world unit even on
  // an object scaled by 5.
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  if (relativeToSelf) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

}  // namespace qv
