#pragma once

#include <glm/mat4x4.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace qv {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// Looks along its transform's +z. Screen points are in pixels with the origin
// at the bottom left of the whole screen; z of a screen point is the distance
// in world units in front of the camera.
class Camera : public Behaviour {
public:
  // The enabled camera tagged "MainCamera", else the first enabled one.
  static Camera* main();
  // Enabled cameras in drawing order (depth, then creation).
  static const std::vector<Camera*>& allCameras();

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  // Half the view's height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float value) { orthographicSize_ = value; }
  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float value) { fieldOfView_ = value; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float value) { near_ = value; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float value) { far_ = value; }
  // Width over height; follows the screen and viewport unless set.
  float aspect() const;
  void SetAspect(float value) { aspect_ = value; }
  void ResetAspect() { aspect_ = 0; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& value) { backgroundColor_ = value; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags value) { clearFlags_ = value; }
  float depth() const { return depth_; }
  // Cameras draw in rising depth; later ones over earlier ones.
  void SetDepth(float value);
  // Viewport in normalised screen coordinates.
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& value) { rect_ = value; }
  // Bit mask of the object layers (GameObject::layer, 0..31) this camera draws.
  unsigned cullingMask() const { return cullingMask_; }
  void SetCullingMask(unsigned value) { cullingMask_ = value; }

  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // The line of sight through a screen point, from the near plane outwards:
  // parallel rays for an orthographic camera, rays from the eye otherwise.
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

private:
  static void Sort();
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float aspect_ = 0;
  Color backgroundColor_ = Color(0.19f, 0.30f, 0.47f, 1.0f);
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  float depth_ = 0;
  Rect rect_ = Rect(0, 0, 1, 1);
  unsigned cullingMask_ = ~0u;
  unsigned long long order_ = 0;
};

}  // namespace qv
