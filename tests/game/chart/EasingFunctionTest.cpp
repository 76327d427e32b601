/*
 * Pins the easing curves in three ways: single points to the last bit, whole functions against
 * powf, and every curve number against a double-precision reference. Most tests call a curve
 * function directly, while the reference test goes through CurveUnit, which picks the curve by its
 * number. Curve and Lerp are then checked for applying the eased fraction between two end values,
 * for plain floats and for vectors. Input outside 0 to 1 is part of the contract: it is not
 * clamped.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "game/chart/EasingFunction.h"

using Main::EasingFunction;
using Map::EasingType;

namespace {

// Values that must come out to the last bit.
TEST(EasingFunction, GivenValuesAreExact) {
  // One point of one curve. The curve is a plain function pointer, so the name is carried along
  // for the failure message.
  struct Case {
    const char* name;
    float (*fn)(float);
    float t;
    float expected;
  };
  // The OutBounce points fall on its first three arcs; at 0.25 that is 7.5625 * 0.0625 =
  // 0.47265625. OutElastic at 0.5 is 2^-5 * sin(510 degrees) + 1 = 0.03125 * 0.5 + 1. The two Expo
  // points need their special case, since the bare formulas miss the ends by 2^-10.
  const Case cases[] = {
      {"OutBounce", EasingFunction::OutBounce, 0.25f, 0.47265625f},
      {"OutBounce", EasingFunction::OutBounce, 0.5f, 0.765625f},
      {"OutBounce", EasingFunction::OutBounce, 0.75f, 0.97265625f},
      {"InOutQuad", EasingFunction::InOutQuad, 0.25f, 0.125f},
      {"InOutQuad", EasingFunction::InOutQuad, 0.75f, 0.875f},
      {"OutElastic", EasingFunction::OutElastic, 0.5f, 1.015625f},
      {"OutExpo", EasingFunction::OutExpo, 1.0f, 1.0f},
      {"InExpo", EasingFunction::InExpo, 0.0f, 0.0f},
      {"InQuad", EasingFunction::InQuad, -0.5f, 0.25f},  // no clamping
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.t), c.expected) << c.name << "(" << c.t << ")";
}

TEST(EasingFunction, GivenApproximateValues) {
  // InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975. The margin is under two float
  // steps at the larger result below, so there is room for rounding and little else.
  EXPECT_NEAR(EasingFunction::InBack(0.5f), -0.0876975f, 5e-8f);
  EXPECT_NEAR(EasingFunction::InSine(0.5f), 0.2928932f, 5e-8f);
}

TEST(EasingFunction, CurveUnitPassesLinearAndUnknownCurvesThrough) {
  // A number that names no curve, above or below the known ones, behaves like Linear instead of
  // failing.
  EXPECT_EQ(EasingFunction::CurveUnit(0.3f, static_cast<EasingType>(99)), 0.3f);
  EXPECT_EQ(EasingFunction::CurveUnit(0.3f, static_cast<EasingType>(-1)), 0.3f);
  EXPECT_EQ(EasingFunction::CurveUnit(0.3f, EasingType::Linear), 0.3f);
}

// The ends that are special-cased must hold exactly, and t = 1 is asked as
// t - 1 == 0.
TEST(EasingFunction, SpecialCasedEndsAreExact) {
  // The bare formulas do not reach these ends: InElastic at 0 would give about -0.00049 and
  // InOutExpo at 0 about 0.00049. Without the special cases an animation would begin or end
  // slightly off its value.
  for (auto fn : {EasingFunction::InElastic, EasingFunction::OutElastic,
                  EasingFunction::InOutElastic, EasingFunction::InOutExpo}) {
    EXPECT_EQ(fn(0.0f), 0.0f);
    EXPECT_EQ(fn(1.0f), 1.0f);
  }
  // Negative zero compares equal to zero and so takes the special case as well. The check does
  // too, so the sign of the result is left open.
  EXPECT_EQ(EasingFunction::InElastic(-0.0f), 0.0f);
}

TEST(EasingFunction, IntegerPowersUsePowfNotMultiplication) {
  // Both are within an ulp of each other; the charts were authored against powf.
  for (float t : {0.1f, 0.3f, 0.7f, 0.9f, 0.123f}) {
    EXPECT_EQ(EasingFunction::InCubic(t), std::pow(t, 3.0f));
    EXPECT_EQ(EasingFunction::OutQuart(t), 1.0f - std::pow(1.0f - t, 4.0f));
    // The order of the float operations matters as much as powf does: 16 * t^5 is the same curve
    // on paper but may round differently.
    EXPECT_EQ(EasingFunction::InOutQuint(t), t < 0.5f
                                                 ? std::pow(2.0f * t, 5.0f) * 0.5f
                                                 : 1.0f - std::pow(2.0f - 2.0f * t, 5.0f) * 0.5f);
  }
}

TEST(EasingFunction, TheFourthPowerIsPowfsToTheLastBit) {
  // The quartic curves take a short way to x^4 on 0 to 1; it must give what
  // powf gives, bit for bit, there and everywhere else. Every 61st float of
  // 0 to 1 (about seventeen million, among them thousands of the places
  // where the product in double rounds the other way from powf), then the
  // edges and what lies outside.
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  // Mismatches are counted, not reported one by one, so a wrong formula does not print millions of
  // failures.
  long differ = 0;
  // For positive floats the bit patterns rise with the value, so stepping through integers walks
  // from 0 to 1 and covers the tiny subnormal values too. The stride steps over 1.0 itself, which
  // is why the list below asks for it.
  for (uint32_t u = 0; u <= bits(1.0f); u += 61) {
    const float x = std::bit_cast<float>(u);
    differ += bits(EasingFunction::InQuart(x)) != bits(std::pow(x, 4.0f)) ? 1 : 0;
  }
  EXPECT_EQ(differ, 0);
  const float inf = std::numeric_limits<float>::infinity();
  // Both zeros and both infinities are here, as are negative inputs, whose sign the even power
  // removes. The subnormal 1e-40 underflows to zero and 1e30 overflows to infinity. Comparing bits
  // makes the sign of a zero count.
  for (float x : {0.0f, -0.0f, 1.0f, 0.5f, 0.25f, 0x1p-30f, 0x1p-31f, 1e-40f, 0.9999999f,
                  1.0000001f, 2.0f, -0.5f, -3.0f, 1e30f, inf, -inf}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(bits(EasingFunction::InQuart(x)), bits(std::pow(x, 4.0f)));
  }
  // NaN is asked apart, because it has many bit patterns and the comparison above would demand one
  // of them.
  EXPECT_TRUE(std::isnan(EasingFunction::InQuart(std::numeric_limits<float>::quiet_NaN())));
}

TEST(EasingFunction, OutOfRangeInputExtrapolates) {
  // 1 - 1.5^2 is negative, so the square root has no real result.
  EXPECT_TRUE(std::isnan(EasingFunction::InCirc(1.5f)));
  // The fraction 2 runs past the end, 0 + 10 * 2 = 20, and below -1 runs before the start, 1 + 2 *
  // -1 = -1.
  EXPECT_EQ(EasingFunction::Curve(0.0f, 10.0f, 2.0f, EasingType::Linear), 20.0f);
  EXPECT_EQ(EasingFunction::Lerp(1.0f, 3.0f, -1.0f), -1.0f);
  // NaN goes to the second branch of the half-way split and stays NaN.
  EXPECT_TRUE(std::isnan(EasingFunction::InOutQuad(std::numeric_limits<float>::quiet_NaN())));
}

// Every curve, through the dispatcher, against the textbook formulas in
// double precision: catches a wrong formula, constant or curve number.
TEST(EasingFunction, EveryCurveFollowsItsFormula) {
  // c1 sets how far the Back curves overshoot, and c3 = c1 + 1 makes InBack end on exactly c3 - c1
  // = 1. c4 and c5 turn x into the sine angle of the elastic curves: with x * 10, c4 gives one
  // full wave for each 0.3 of x.
  const double pi = 3.14159265358979323846, c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1,
               c4 = 2 * pi / 3, c5 = 2 * pi / 4.5;
  // Four parabolas of equal steepness. Each reaches 1 at its right end, at 1/d, 2/d, 2.5/d and 1,
  // so neighbours join without a jump, and the dips between them rise from 0.75 to 0.9375 to
  // 0.984375.
  auto bounce = [](double x) {
    const double n = 7.5625, d = 2.75;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
    if (x < 2.5 / d) return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
    return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
  };
  using std::pow, std::sin, std::cos, std::sqrt;
  // The index is the numeric value of EasingType, so the order is what is being tested. Linear is
  // 0, then each family takes three places as In, Out and InOut: sine from 1, the powers two to
  // five from 4, Expo from 16, Circ from 19, Back from 22, Elastic from 25 and Bounce from 28.
  const std::function<double(double)> reference[31] = {
      [](double x) { return x; },
      [&](double x) { return 1 - cos(x * pi / 2); },
      [&](double x) { return sin(x * pi / 2); },
      [&](double x) { return -(cos(pi * x) - 1) / 2; },
      [](double x) { return x * x; },
      [](double x) { return 1 - (1 - x) * (1 - x); },
      [](double x) { return x < 0.5 ? 2 * x * x : 1 - pow(-2 * x + 2, 2) / 2; },
      [](double x) { return pow(x, 3); },
      [](double x) { return 1 - pow(1 - x, 3); },
      [](double x) { return x < 0.5 ? 4 * pow(x, 3) : 1 - pow(-2 * x + 2, 3) / 2; },
      [](double x) { return pow(x, 4); },
      [](double x) { return 1 - pow(1 - x, 4); },
      [](double x) { return x < 0.5 ? 8 * pow(x, 4) : 1 - pow(-2 * x + 2, 4) / 2; },
      [](double x) { return pow(x, 5); },
      [](double x) { return 1 - pow(1 - x, 5); },
      [](double x) { return x < 0.5 ? 16 * pow(x, 5) : 1 - pow(-2 * x + 2, 5) / 2; },
      [](double x) { return x == 0 ? 0 : pow(2, 10 * x - 10); },
      [](double x) { return x == 1 ? 1 : 1 - pow(2, -10 * x); },
      [](double x) {
        return x == 0    ? 0
               : x == 1  ? 1
               : x < 0.5 ? pow(2, 20 * x - 10) / 2
                         : (2 - pow(2, -20 * x + 10)) / 2;
      },
      [](double x) { return 1 - sqrt(1 - x * x); },
      [](double x) { return sqrt(1 - (x - 1) * (x - 1)); },
      [](double x) {
        return x < 0.5 ? (1 - sqrt(1 - 4 * x * x)) / 2 : (sqrt(1 - pow(-2 * x + 2, 2)) + 1) / 2;
      },
      [&](double x) { return c3 * x * x * x - c1 * x * x; },
      [&](double x) { return 1 + c3 * pow(x - 1, 3) + c1 * pow(x - 1, 2); },
      [&](double x) {
        return x < 0.5 ? (pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                       : (pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
      },
      [&](double x) {
        return x == 0 ? 0 : x == 1 ? 1 : -pow(2, 10 * x - 10) * sin((x * 10 - 10.75) * c4);
      },
      [&](double x) {
        return x == 0 ? 0 : x == 1 ? 1 : pow(2, -10 * x) * sin((x * 10 - 0.75) * c4) + 1;
      },
      [&](double x) {
        return x == 0    ? 0
               : x == 1  ? 1
               : x < 0.5 ? -(pow(2, 20 * x - 10) * sin((20 * x - 11.125) * c5)) / 2
                         : (pow(2, -20 * x + 10) * sin((20 * x - 11.125) * c5)) / 2 + 1;
      },
      [&](double x) { return 1 - bounce(1 - x); },
      [&](double x) { return bounce(x); },
      [&](double x) { return x < 0.5 ? (1 - bounce(1 - 2 * x)) / 2 : (1 + bounce(2 * x - 1)) / 2; },
  };
  // The bound must match the size of the reference table: a curve added to one and not the other
  // goes untested or reads past the array.
  for (int curve = 0; curve <= 30; ++curve) {
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      // The reference gets the float already rounded, not i / 20 in double, so the difference
      // measures the curve and not the rounding of its input.
      const double expected = reference[curve](static_cast<double>(t));
      EXPECT_NEAR(EasingFunction::CurveUnit(t, static_cast<EasingType>(curve)), expected, 2e-6)
          << "curve " << curve << " at t=" << t;
    }
  }
}

TEST(EasingFunction, CurveAndLerpWorkComponentwiseOnVectors) {
  // InOutQuad at 0.25 is 0.125, and each component moves that share of its own distance: 0 + 10 *
  // 0.125, 10 + 10 * 0.125 and -4 + 8 * 0.125.
  const qv::Vector3 v = EasingFunction::Curve(qv::Vector3(0, 10, -4), qv::Vector3(10, 20, 4), 0.25f,
                                              EasingType::InOutQuad);
  EXPECT_EQ(v.x, 1.25f);
  EXPECT_EQ(v.y, 11.25f);
  EXPECT_EQ(v.z, -3.0f);
  const qv::Vector2 w = EasingFunction::Lerp(qv::Vector2(0, 2), qv::Vector2(4, -2), 0.5f);
  EXPECT_EQ(w.x, 2.0f);
  EXPECT_EQ(w.y, 0.0f);
  // OutBounce at 0.5 is 0.765625, so the component with twice the distance gets 1.53125.
  const qv::Vector2 b =
      EasingFunction::Curve(qv::Vector2(0, 0), qv::Vector2(1, 2), 0.5f, EasingType::OutBounce);
  EXPECT_EQ(b.x, 0.765625f);
  EXPECT_EQ(b.y, 1.53125f);
}

}  // namespace
