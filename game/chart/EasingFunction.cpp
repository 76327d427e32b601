/*
 * Turns a progress fraction t into an eased fraction and blends floats or vectors by it. Curve
 * asks CurveUnit for the fraction, CurveUnit picks a formula by curve number, and the cubic,
 * quartic and quintic cases share InPow, OutPow and InOutPow. The InOut forms that branch at 0.5
 * run a half-size ease-in below it and a half-size ease-out from there on. Nothing here keeps
 * state, so calls may come in any order.
 */
#include "game/chart/EasingFunction.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Main {

namespace {

constexpr float Pi = 3.1415927f;
constexpr float C1 = 1.70158f;
constexpr float C2 = 2.5949095f;  // C1 * 1.525
// One more than C1, so that InBack ends on C3 - C1 = 1.
constexpr float C3 = C1 + 1.0f;
constexpr float C4 = 2.0943952f;  // 2 pi / 3
constexpr float C5 = 1.3962634f;  // 2 pi / 4.5
// 121/16, which makes BounceN * (4/11)^2 equal 1: the first arc of OutBounce reaches full height
// just where it ends.
constexpr float BounceN = 7.5625f;

// "t is 1" is asked as t - 1 == 0: charts were timed against exactly this
// test, so the values that take the end branch must not change.
bool IsOne(float t) { return t - 1.0f == 0.0f; }

// Exponent 4 takes the shortcut that gives powf's own result; the rest call powf. The exponent is
// a whole number, so a negative base is allowed: OutBack at t = 0.5 asks for Pow(-0.5, 3), which
// is -0.125.
float Pow(float x, int exp) {
  return exp == 4 ? EasingFunction::FourthPower(x) : std::pow(x, static_cast<float>(exp));
}
float Pow2(float x) { return std::pow(2.0f, x); }

}  // namespace

float EasingFunction::CurveUnit(float t, Map::EasingType curve) {
  using Map::EasingType;
  switch (curve) {
    case EasingType::InSine: return InSine(t);
    case EasingType::OutSine: return OutSine(t);
    case EasingType::InOutSine: return InOutSine(t);
    case EasingType::InQuad: return InQuad(t);
    case EasingType::OutQuad: return OutQuad(t);
    case EasingType::InOutQuad: return InOutQuad(t);
    case EasingType::InCubic: return InPow(t, 3);
    case EasingType::OutCubic: return OutPow(t, 3);
    case EasingType::InOutCubic: return InOutPow(t, 3);
    case EasingType::InQuart: return InPow(t, 4);
    case EasingType::OutQuart: return OutPow(t, 4);
    case EasingType::InOutQuart: return InOutPow(t, 4);
    case EasingType::InQuint: return InPow(t, 5);
    case EasingType::OutQuint: return OutPow(t, 5);
    case EasingType::InOutQuint: return InOutPow(t, 5);
    case EasingType::InExpo: return InExpo(t);
    case EasingType::OutExpo: return OutExpo(t);
    case EasingType::InOutExpo: return InOutExpo(t);
    case EasingType::InCirc: return InCirc(t);
    case EasingType::OutCirc: return OutCirc(t);
    case EasingType::InOutCirc: return InOutCirc(t);
    case EasingType::InBack: return InBack(t);
    case EasingType::OutBack: return OutBack(t);
    case EasingType::InOutBack: return InOutBack(t);
    case EasingType::InElastic: return InElastic(t);
    case EasingType::OutElastic: return OutElastic(t);
    case EasingType::InOutElastic: return InOutElastic(t);
    case EasingType::InBounce: return InBounce(t);
    case EasingType::OutBounce: return OutBounce(t);
    case EasingType::InOutBounce: return InOutBounce(t);
    default: return t;  // Linear, and curve numbers from newer or broken charts
  }
}

float EasingFunction::Curve(float from, float to, float t, Map::EasingType curve) {
  // The fraction may leave 0..1 even while t is inside it, as the Back and Elastic curves do, so
  // the result can pass beyond from or to.
  return from + (to - from) * CurveUnit(t, curve);
}

qv::Vector2 EasingFunction::Curve(const qv::Vector2& from, const qv::Vector2& to, float t,
                                  Map::EasingType curve) {
  // Eased once and shared by both axes, so the point stays on the straight line between from and
  // to.
  const float u = CurveUnit(t, curve);
  return {from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u};
}

qv::Vector3 EasingFunction::Curve(const qv::Vector3& from, const qv::Vector3& to, float t,
                                  Map::EasingType curve) {
  const float u = CurveUnit(t, curve);
  return {from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u, from.z + (to.z - from.z) * u};
}

float EasingFunction::Linear(float t) { return t; }
float EasingFunction::InSine(float t) { return 1.0f - std::cos(t * Pi * 0.5f); }
float EasingFunction::OutSine(float t) { return std::sin(t * Pi * 0.5f); }
float EasingFunction::InOutSine(float t) { return (std::cos(t * Pi) - 1.0f) * -0.5f; }
float EasingFunction::InQuad(float t) { return t * t; }
float EasingFunction::OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float EasingFunction::InOutQuad(float t) {
  // At t = 0.75 the second half gives 1 - 0.5^2 * 0.5 = 0.875, the mirror of 0.125 at t = 0.25.
  return t < 0.5f ? 2.0f * t * t : 1.0f - Pow(2.0f - 2.0f * t, 2) * 0.5f;
}
float EasingFunction::InCubic(float t) { return InPow(t, 3); }
float EasingFunction::OutCubic(float t) { return OutPow(t, 3); }
float EasingFunction::InOutCubic(float t) { return InOutPow(t, 3); }
float EasingFunction::InQuart(float t) { return InPow(t, 4); }
float EasingFunction::InOutQuart(float t) { return InOutPow(t, 4); }
float EasingFunction::InQuint(float t) { return InPow(t, 5); }
float EasingFunction::OutQuint(float t) { return OutPow(t, 5); }
float EasingFunction::InOutQuint(float t) { return InOutPow(t, 5); }

float EasingFunction::InPow(float t, int exp) { return Pow(t, exp); }
float EasingFunction::OutPow(float t, int exp) { return 1.0f - Pow(1.0f - t, exp); }
float EasingFunction::InOutPow(float t, int exp) {
  // With exp 3, t = 0.25 gives 0.5^3 * 0.5 = 0.0625 and t = 0.75 gives 1 - 0.0625 = 0.9375. Both
  // branches come to 0.5 at the middle, so there is no jump.
  return t < 0.5f ? Pow(2.0f * t, exp) * 0.5f : 1.0f - Pow(2.0f - 2.0f * t, exp) * 0.5f;
}

// The power alone would start at 2^-10, about 0.001, so zero is answered apart. OutExpo has the
// same gap at its other end, where it would stop at about 0.999.
float EasingFunction::InExpo(float t) { return t == 0.0f ? 0.0f : Pow2(10.0f * t - 10.0f); }
float EasingFunction::OutExpo(float t) { return IsOne(t) ? 1.0f : 1.0f - Pow2(-10.0f * t); }
float EasingFunction::InOutExpo(float t) {
  if (t == 0.0f) return 0.0f;
  if (IsOne(t)) return 1.0f;
  return t < 0.5f ? Pow2(20.0f * t - 10.0f) * 0.5f : (2.0f - Pow2(10.0f - 20.0f * t)) * 0.5f;
}

// At t = 0.6 this is 1 - sqrt(0.64) = 0.2. The root needs t within -1..1 and gives NaN beyond;
// OutCirc likewise needs 0..2.
float EasingFunction::InCirc(float t) { return 1.0f - std::sqrt(1.0f - Pow(t, 2)); }
float EasingFunction::OutCirc(float t) { return std::sqrt(1.0f - Pow(t - 1.0f, 2)); }
float EasingFunction::InOutCirc(float t) {
  return t < 0.5f ? (1.0f - std::sqrt(1.0f - Pow(2.0f * t, 2))) * 0.5f
                  : (std::sqrt(1.0f - Pow(2.0f - 2.0f * t, 2)) + 1.0f) * 0.5f;
}

// Dips below zero before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088.
float EasingFunction::InBack(float t) { return C3 * t * t * t - C1 * t * t; }
float EasingFunction::OutBack(float t) {
  return 1.0f + C3 * Pow(t - 1.0f, 3) + C1 * Pow(t - 1.0f, 2);
}
float EasingFunction::InOutBack(float t) {
  // At the middle the bracket is 1 in the first branch and -1 in the second, and both come to 0.5.
  return t < 0.5f
             ? Pow(2.0f * t, 2) * ((C2 + 1.0f) * 2.0f * t - C2) * 0.5f
             : (Pow(2.0f * t - 2.0f, 2) * ((C2 + 1.0f) * (2.0f * t - 2.0f) + C2) + 2.0f) * 0.5f;
}

float EasingFunction::InElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (IsOne(t)) return 1.0f;
  // The power swells from 2^-10 to 1 while the sine swings, so the early waves are tiny: t = 0.5
  // gives about -0.016.
  return -Pow2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * C4);
}
float EasingFunction::OutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (IsOne(t)) return 1.0f;
  return Pow2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * C4) + 1.0f;
}
float EasingFunction::InOutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (IsOne(t)) return 1.0f;
  // At t = 0.5 the sine's angle is -1.125 * C5, a quarter turn back, so the sine is -1 and both
  // branches give 0.5.
  return t < 0.5f ? -Pow2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * C5) * 0.5f
                  : Pow2(10.0f - 20.0f * t) * std::sin((20.0f * t - 11.125f) * C5) * 0.5f + 1.0f;
}

float EasingFunction::InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float EasingFunction::OutBounce(float t) {
  // Four parabolas split at 4/11, 8/11 and 10/11. Each reaches 1 at its right end, so the curve is
  // continuous apart from rounding.
  if (t < 0.36363637f) return BounceN * t * t;
  if (t < 0.72727275f) {
    // Centred on 6/11 with its low point at 0.75; at either end u is 2/11 in size, which adds the
    // missing 0.25.
    const float u = t - 0.54545456f;
    return BounceN * u * u + 0.75f;
  }
  if (t < 0.90909094f) {
    const float u = t - 0.8181818f;
    return BounceN * u * u + 0.9375f;
  }
  const float u = t - 0.95454544f;
  return BounceN * u * u + 0.984375f;
}
float EasingFunction::InOutBounce(float t) {
  // Mirrored halves: t = 0.25 uses OutBounce(0.5) = 0.765625 and gives about 0.117, and t = 0.75
  // gives about 0.883.
  return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                  : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
}

}  // namespace Main
