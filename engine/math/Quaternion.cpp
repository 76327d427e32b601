/*
 * Builds, blends and applies rotations stored as unit quaternions, and reads them back as Euler
 * angles. Degenerate input such as a zero axis yields identity instead of NaN. The fallbacks
 * chain: LookRotation hands parallel vectors to FromToRotation, which hands opposite vectors to
 * AngleAxis. RotateTowards measures with Angle, then steps with SlerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/math/Mathf.h"

namespace qv {

namespace {
// A quaternion stores half the angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071).
Quaternion AxisRotation(int axis, float deg) {
  const float h = deg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(h), c = std::cos(h);
  if (axis == 0) return {s, 0, 0, c};
  if (axis == 1) return {0, s, 0, c};
  return {0, 0, s, c};
}

// Maps onto [0, 360): -90 becomes 270 and 725 becomes 5.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod can leave 360 - tiny, which prints and compares as 360
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first, so z turns before x and x before y.
  return AxisRotation(1, yDeg) * AxisRotation(0, xDeg) * AxisRotation(2, zDeg);
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  const Vector3 n = axis.normalized();
  // normalized() returns exact zero for very short vectors, so comparing with 0 is reliable.
  if (n.sqrMagnitude() == 0.0f) return identity();
  const float h = angleDeg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

glm::mat3 Quaternion::ToMatrix() const { return glm::mat3_cast(glm()); }

Quaternion Quaternion::FromMatrix(const glm::mat3& m) {
  return Quaternion(glm::quat_cast(m)).normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  // This operand order makes up +y and forward +z give right +x; swapping it would mirror the
  // basis.
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Up parallel to forward: any right vector will do, pick a stable one.
    return FromToRotation(Vector3::forward(), f);
  }
  r = r.normalized();
  const Vector3 u = Vector3::Cross(f, r);
  glm::mat3 m;
  // GLM indexes columns first, so each assignment sets where one local axis ends up.
  m[0] = r.glm();
  m[1] = u.glm();
  m[2] = f.glm();
  return FromMatrix(m);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  const float d = Vector3::Dot(a, b);
  // Opposite vectors have no unique turning axis and would leave almost nothing to normalise
  // below, so turn 180 degrees about a perpendicular.
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // Normalising (cross, 1 + dot) halves the angle without trigonometry: perpendicular inputs give
  // a vector part and w of 0.7071 each.
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::fabs(Dot(a, b));
  // Treats gaps below about 0.16 degrees as none, and keeps acos away from rounded values above 1.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return Quaternion(glm::slerp(a.glm(), b.glm(), t)).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  const float s = Dot(a, b) < 0 ? -1.0f : 1.0f;  // shortest way round
  return Quaternion(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                    a.w + (s * b.w - a.w) * t)
      .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  const Vector3 q(x, y, z);
  const Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
  const glm::mat3 m = ToMatrix();  // m[col][row]
  const float m12 = m[2][1];
  // Rounding can push the sine just past 1, where asin returns NaN.
  const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  ex = std::asin(sx);
  if (std::fabs(sx) < 0.9999f) {
    // Both arguments carry the same cos(x) factor, which atan2 cancels. As asin keeps x within 90
    // degrees of level, Euler(100, 0, 0) reads back as (80, 180, 180).
    ey = std::atan2(m[2][0], m[2][2]);
    ez = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: y and z turn about the same axis; keep it all in y.
    ey = std::atan2(-m[0][2], m[0][0]);
    ez = 0.0f;
  }
  return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
          WrapDegrees(ez * Mathf::Rad2Deg)};
}

}  // namespace qv
