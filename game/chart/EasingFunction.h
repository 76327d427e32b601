#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/chart/EasingType.h"

namespace Main {

// The one easing library of the game: note motion, bonds, fades, the play
// screen and the animation kit all go through it, so a curve looks the same
// everywhere. Everything is single precision on purpose; charts were tuned
// against these exact values.
class EasingFunction {
public:
  // Eased fraction of t along curve; Linear and unknown curve numbers give t.
  static float CurveUnit(float t, Map::EasingType curve);

  // Unclamped: t outside 0..1 extrapolates.
  static float Curve(float from, float to, float t, Map::EasingType curve);
  static qv::Vector2 Curve(const qv::Vector2& from, const qv::Vector2& to, float t,
                           Map::EasingType curve);
  static qv::Vector3 Curve(const qv::Vector3& from, const qv::Vector3& to, float t,
                           Map::EasingType curve);

  // Integer powers go through powf rather than repeated multiplication: the
  // two differ in the last bit and the curves must match to the bit.
  // x to the fourth as powf gives it, mostly without calling it. Over 0 to 1
  // the product in double is the power within a hair, and rounded to float it
  // is powf's own result except where it lies within 0.0017 of a float step
  // of a midpoint between two floats (found by trying every float there);
  // away from midpoints, with a margin six times that, it is taken. Anything
  // else is powf's.
  static float FourthPower(float x) {
    if (x >= 0x1p-30f && x <= 1.0f) {
      const double square = static_cast<double>(x) * x;
      const double power = square * square;
      const float rounded = static_cast<float>(power);
      // A power of two has a smaller step below it: left to powf.
      if ((std::bit_cast<uint32_t>(rounded) & 0x007fffffu) != 0) {
        // Rounding to float drops the power's 29 lowest bits: they are where
        // it lies between two floats, in 2^-29 of a step, and half-way is
        // 2^28. Taken when 0.02 of a half step or more from half-way.
        constexpr int64_t kHalfWay = int64_t{1} << 28;
        constexpr int64_t kMargin = kHalfWay - 263066746;  // 0.98 of a half step
        const int64_t dropped =
            static_cast<int64_t>(std::bit_cast<uint64_t>(power) & 0x1fffffffu) - kHalfWay;
        if (dropped >= kMargin || dropped <= -kMargin) return rounded;
      }
    }
    return std::pow(x, 4.0f);
  }

  // Inline: a flying note takes two a frame.
  static float Lerp(float from, float to, float t) { return from + (to - from) * t; }
  static qv::Vector2 Lerp(const qv::Vector2& from, const qv::Vector2& to, float t) {
    return {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)};
  }
  static qv::Vector3 Lerp(const qv::Vector3& from, const qv::Vector3& to, float t) {
    return {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)};
  }

  static float Linear(float t);
  static float InSine(float t);
  static float OutSine(float t);
  static float InOutSine(float t);
  static float InQuad(float t);
  static float OutQuad(float t);
  static float InOutQuad(float t);
  static float InCubic(float t);
  static float OutCubic(float t);
  static float InOutCubic(float t);
  static float InQuart(float t);
  // Inline: every flying note eases by it every frame.
  static float OutQuart(float t) { return 1.0f - FourthPower(1.0f - t); }
  static float InOutQuart(float t);
  static float InQuint(float t);
  static float OutQuint(float t);
  static float InOutQuint(float t);
  static float InExpo(float t);
  static float OutExpo(float t);
  static float InOutExpo(float t);
  static float InCirc(float t);
  static float OutCirc(float t);
  static float InOutCirc(float t);
  static float InBack(float t);
  static float OutBack(float t);
  static float InOutBack(float t);
  static float InElastic(float t);
  static float OutElastic(float t);
  static float InOutElastic(float t);
  static float InBounce(float t);
  static float OutBounce(float t);
  static float InOutBounce(float t);

  static float InPow(float t, int exp);
  static float OutPow(float t, int exp);
  static float InOutPow(float t, int exp);
};

}  // namespace Main
