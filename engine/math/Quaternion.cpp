#include "engine/math/Quaternion.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace qv {
namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a tiny negative lands on 360 after the add; keep the range half-open.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

glm::mat4 Quaternion::ToMatrix() const { return glm::mat4_cast(glm()); }

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const glm::quat qx = glm::angleAxis(xDeg * kDeg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(yDeg * kDeg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(zDeg * kDeg2Rad, glm::vec3(0, 0, 1));
    return Quaternion(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    return Quaternion(glm::angleAxis(angleDeg * kDeg2Rad, n.glm()));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right vector works, pick one that keeps +x where it can.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
        r = Vector3::Cross(f, r);
    }
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m;
    m[0] = r.glm();
    m[1] = u.glm();
    m[2] = f.glm();
    return Quaternion(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis at right angles to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) { return Quaternion(glm::inverse(q.glm())); }

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion(glm::slerp(a.glm(), b.glm(), t));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // Take the short way round.
    const float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion q(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                       a.w + (s * b.w - a.w) * t);
    return q.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(glm()));
    // glm is column-major: m[col][row]. Rotation = Ry * Rx * Rz.
    const float r12 = m[2][1];
    float ex, ey, ez;
    if (std::fabs(r12) < 0.9999995f) {
        ex = std::asin(-r12);
        ey = std::atan2(m[2][0], m[2][2]);
        ez = std::atan2(m[0][1], m[1][1]);
    } else {
        // Pitched straight up or down: z and y turn about the same axis, fold it all into y.
        ex = r12 < 0 ? 1.5707963267948966f : -1.5707963267948966f;
        ey = std::atan2(-m[0][2], m[0][0]);
        ez = 0.0f;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    angleDeg = 2.0f * std::acos(std::fmin(std::fabs(q.w), 1.0f)) * kRad2Deg;
    const float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    const float sign = q.w < 0 ? -1.0f : 1.0f;
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s * sign, q.y / s * sign, q.z / s * sign);
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) { return Quaternion(a.glm() * b.glm()); }

Vector3 operator*(const Quaternion& q, const Vector3& v) { return Vector3(q.glm() * v.glm()); }

}  // namespace qv
