/*
 * Checks rotations, scalar helpers, rectangles and four-lane floats against values worked out by
 * hand, many of them at edges such as gimbal lock, rounding ties, empty ranges, NaN and signed
 * zero. Rotations are judged by where they take a vector or by the angles they give back, not by
 * raw components, since a quaternion and its negative are the same turn.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Float4.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"

using namespace qv;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // z 90 takes +x to +y; x 90 then takes +y to +z; y 90 then takes +z to +x.
  ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3::right(), Vector3(1, 0, 0));
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3(0, 1, 0));
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3(0, 0, 1));
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3(1, 0, 0));
  // Shows the order: z takes +x to +y, which the y turn leaves alone. With y first, +x would go to
  // -z and stay there.
  ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3(0, 1, 0));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // Each x lies within 90 degrees of level and y and z within 0 to 360, the range the angles come
  // back in: 300 must return as 300, not -60.
  const Vector3 cases[] = {{10, 20, 30}, {0, 0, 0}, {45, 300, 10}, {80, 170, 350}, {0, 0, 270}};
  for (const Vector3& e : cases) {
    SCOPED_TRACE(e.x + e.y * 1000 + e.z * 1000000);
    ExpectNear(Quaternion::Euler(e).eulerAngles(), e, 2e-3f);
  }
  // Straight down: gimbal lock keeps the turn in y.
  const Quaternion down = Quaternion::Euler(90, 30, 0);
  // Here y and z turn about the same axis, so many angle triples describe one rotation. The turned
  // vectors are compared instead of the angles.
  ExpectNear(Quaternion::Euler(down.eulerAngles()) * Vector3(1, 2, 3), down * Vector3(1, 2, 3),
             5e-3f);
}

TEST(Quaternion, LookRotationFacesTheDirection) {
  // The last direction is parallel to up, so a cross product of the two is zero and gives no
  // sideways axis; the result must face it all the same.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}};
  for (const Vector3& d : dirs)
    ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
  ExpectNear(Quaternion::LookRotation(Vector3(1, 0, 0)) * Vector3::up(), Vector3(0, 1, 0));
}

TEST(Mathf, RoundingAndRanges) {
  // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 gives 2.
  EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);
  EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
  // An empty range gives 0 instead of dividing by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  // The short way round: 10 - 350 = -340, which is the same turn as +20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Rect, ContainsIsHalfOpen) {
  const Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.Contains(Vector2(0, 0)));
  EXPECT_FALSE(r.Contains(Vector2(10, 2)));
  // Negative sizes reach back from the corner, so this covers 0 to 10 by 0 to 5.
  EXPECT_TRUE(Rect(10, 5, -10, -5).Contains(Vector2(1, 1)));
  EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_EQ(Color::FromBytes(255, 0, 51), Color(1, 0, 0.2f, 1));
}

// Each lane does what the same expression on one float does, clamp included:
// a colour worked four channels at once must come out the same to the bit.
TEST(Float4, LanesMatchTheScalarArithmeticToTheBit) {
  // NaN fails both comparisons and passes through unchanged, and -0 keeps its sign because it is
  // not below 0. The lanes must do the same.
  const auto scalarClamp = [](float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[][2] = {{0.5f, 0.25f},   {1.0f, 0.9999f}, {0.0f, -1.0f},     {-0.0f, 0.0f},
                            {0.9999f, 1.0f}, {1.0f, -0.0f},   {nan, 1.0f},       {0.2f, nan},
                            {-inf, 0.5f},    {inf, -0.5f},    {1e-30f, -1e-30f}, {3.0f, 0.0f}};
  for (const auto& c : cases) {
    const Float4 v = ClampUnit(Float4{c[0], c[1], c[0], c[1]} + Float4{c[1], c[1], 0, 0} * 0.0003f);
    for (int lane = 0; lane < 4; ++lane) {
      // Lanes 2 and 3 add a zero rather than skip the sum, as the vector does: -0 + 0 is +0, which
      // the bits would show.
      const float scalar = scalarClamp(c[lane % 2] + (lane < 2 ? c[1] : 0.0f) * 0.0003f);
      // Bits are compared because NaN is unequal to itself and -0 equals +0 under ==.
      EXPECT_EQ(std::bit_cast<uint32_t>(v[lane]), std::bit_cast<uint32_t>(scalar))
          << c[0] << ", " << c[1] << " lane " << lane;
    }
  }
  const Color colour(0.1f, 0.2f, 0.3f, 0.4f);
  const Color back = StoreFloat4<Color>(LoadFloat4(colour));
  EXPECT_EQ(back.r, 0.1f);
  EXPECT_EQ(back.a, 0.4f);
}
