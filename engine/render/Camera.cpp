/*
 * Keeps the enabled cameras in one sorted list and converts points between world, viewport and
 * screen. OnEnable, OnDisable and SetDepth maintain the list that main and allCameras read. The
 * conversions work from the viewport, the aspect and the transform, read afresh on each call, so a
 * resize or a move needs no notification. Rays are built from two ScreenToWorldPoint calls.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace qv {
namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
unsigned long long nextOrder = 0;

// Built from position and rotation only, so the object's own scale cannot stretch the view.
glm::mat4 CameraToWorld(const Transform& t) {
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  glm::mat4 m = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  m[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
  return m;
}
}  // namespace

// The list is sorted, so the fallback is the enabled camera with the lowest depth.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::Sort() {
  std::stable_sort(Enabled().begin(), Enabled().end(), [](const Camera* a, const Camera* b) {
    return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->order_ < b->order_;
  });
}

void Camera::OnEnable() {
  Renderer::EnsureInstalled();
  // A fresh number on each enabling puts a re-enabled camera after others of equal depth.
  order_ = nextOrder++;
  Enabled().push_back(this);
  Sort();
}

void Camera::SetDepth(float value) {
  depth_ = value;
  Sort();
}

void Camera::OnDisable() {
  auto& cameras = Enabled();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return Rect(rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// At 1280x720 a viewport of half the width is 640x720, an aspect of about 0.89; a zero height
// gives 1.
float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(CameraToWorld(transform())); }

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic_) {
    const float h = orthographicSize_, w = orthographicSize_ * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world.x, world.y, world.z, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // For a perspective camera clip.w equals the distance view.z and must be divided out. Zero means
  // the point lies in the eye's own plane, where no projection exists, so the centre is returned.
  const float w = orthographic_ ? 1.0f : clip.w;
  if (w == 0) return Vector3(0.5f, 0.5f, view.z);
  return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
  float halfH = orthographicSize_;
  // The visible half-height grows with distance: at 60 degrees and z = 10 it is 10 * tan(30
  // degrees), about 5.77. An orthographic view keeps the same half-height at every z.
  if (!orthographic_) halfH = screen.z * std::tan(glm::radians(fieldOfView_) * 0.5f);
  const glm::vec4 view(nx * halfH * aspect(), ny * halfH, screen.z, 1.0f);
  const glm::vec4 world = CameraToWorld(transform()) * view;
  return Vector3(world.x, world.y, world.z);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const Vector3 nearPoint = ScreenToWorldPoint(Vector3(screen.x, screen.y, near_));
  // Both points share the pixel and differ only in distance, so their difference runs along its
  // line of sight.
  const Vector3 farther = ScreenToWorldPoint(Vector3(screen.x, screen.y, near_ + 1));
  return Ray(nearPoint, farther - nearPoint);
}

}  // namespace qv
