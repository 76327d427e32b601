/*
 * Turns elapsed time into eased progress. The three-argument Evaluate settles zero durations and
 * out-of-range times first, then picks a formula by curve; the range overload calls it three times
 * to cut out and rescale a stretch of the same curve. The bounce cases go to Bounce, where the in
 * and in-out forms are both built from EaseOut. Nothing is stored between calls.
 */
#include "game/util/EaseUtility.h"

#include <cmath>

namespace QV::Utils {

namespace {

constexpr float kPiOver2 = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Trig and powers of two go through double and back, so the curves land on the
// same floats on every platform we ship to.
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Pow2(float x) { return static_cast<float>(std::pow(2.0, static_cast<double>(x))); }

float OutQuad(float t) { return -t * (t - 2.0f); }

}  // namespace

float EaseUtility::Evaluate(Ease easeType, float time, float duration) {
  if (duration == 0.0f) return 1.0f;
  const float t = time / duration;
  // Clamping before the switch keeps t within 0 to 1, so the circular cases do not take the square
  // root of a negative number.
  if (t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;

  switch (easeType) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - Cos(t * kPiOver2);
    case Ease::OutSine: return Sin(t * kPiOver2);
    case Ease::InOutSine: return (Cos(time * kPi / duration) - 1.0f) * -0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: {
      // Here a runs from 0 to 2, one unit for each half. At time 3 of 4, a is 1.5 and b is 0.5,
      // which gives 0.875.
      const float a = time / (duration * 0.5f);
      if (a < 1.0f) return 0.5f * a * a;
      const float b = a - 1.0f;
      return -0.5f * (b * (b - 2.0f) - 1.0f);
    }
    case Ease::InCubic:
    // The Back curves share the cubic formulas, so they do not overshoot.
    case Ease::InBack: return t * t * t;
    case Ease::OutCubic:
    case Ease::OutBack: {
      const float b = t - 1.0f;
      return b * b * b + 1.0f;
    }
    case Ease::InOutCubic:
    case Ease::InOutBack: {
      const float a = time / (duration * 0.5f);
      if (a < 1.0f) return 0.5f * a * a * a;
      const float b = a - 2.0f;
      return 0.5f * (b * b * b + 2.0f);
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float b = t - 1.0f;
      return -(b * b * b * b - 1.0f);
    }
    case Ease::InOutQuart: {
      const float a = time / (duration * 0.5f);
      if (a < 1.0f) return 0.5f * a * a * a * a;
      const float b = a - 2.0f;
      return -0.5f * (b * b * b * b - 2.0f);
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float b = t - 1.0f;
      return b * b * b * b * b + 1.0f;
    }
    case Ease::InOutQuint: {
      const float a = time / (duration * 0.5f);
      if (a < 1.0f) return 0.5f * a * a * a * a * a;
      const float b = a - 2.0f;
      return 0.5f * (b * b * b * b * b + 2.0f);
    }
    case Ease::InExpo:
      // The formula gives 2^-10, about 0.001, at time 0, so the start is pinned to exactly 0.
      if (time == 0.0f) return 0.0f;
      return Pow2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
      // The formula ends near 0.999, so times this close to the end snap to 1. The tolerance is in
      // the units of time, not a fraction of the duration.
      if (std::fabs(time - duration) < 0.0001f) return 1.0f;
      return 1.0f - Pow2(-10.0f * time / duration);
    case Ease::InOutExpo: {
      if (time == 0.0f) return 0.0f;
      if (std::fabs(time - duration) < 0.0001f) return 1.0f;
      const float a = time / (duration * 0.5f);
      if (a < 1.0f) return 0.5f * Pow2(10.0f * (a - 1.0f));
      return 0.5f * (2.0f - Pow2(-10.0f * (a - 1.0f)));
    }
    case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: {
      const float b = t - 1.0f;
      return std::sqrt(1.0f - b * b);
    }
    case Ease::InOutCirc: {
      const float a = time / (duration * 0.5f);
      if (a < 1.0f) return -0.5f * (std::sqrt(1.0f - a * a) - 1.0f);
      const float b = a - 2.0f;
      return 0.5f * (std::sqrt(1.0f - b * b) + 1.0f);
    }
    case Ease::InElastic: {
      if (time == 0.0f) return 0.0f;
      const float u = t - 1.0f;
      if (std::fabs(u) < 0.0001f) return 1.0f;
      // One swing lasts 0.3 of the duration. The quarter-period shift puts the sine at its peak
      // when u is 0, so the growing wave arrives at 1.
      const float p = 0.3f * duration;
      return Pow2(10.0f * u) * Sin((u * duration - p / 4.0f) * -kTwoPi / p);
    }
    case Ease::OutElastic: {
      if (time == 0.0f) return 0.0f;
      if (std::fabs(t - 1.0f) < 0.0001f) return 1.0f;
      // The same shift makes the sine -1 at the start, so the sum begins at 0, then swings around
      // 1 as the power of two shrinks.
      const float p = 0.3f * duration;
      return Pow2(-10.0f * t) * Sin((t * duration - p / 4.0f) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (time == 0.0f) return 0.0f;
      const float a = time / (duration * 0.5f);
      if (std::fabs(a - 2.0f) < 0.0001f) return 1.0f;
      const float p = 0.45000002f * duration;
      const float u = a - 1.0f;
      // At the midpoint u is 0 and the wave is -1, so both branches below give 0.5 and the halves
      // join.
      const float wave = Sin((u * duration - p / 4.0f) * kTwoPi / p);
      if (a < 1.0f) return -0.5f * Pow2(10.0f * u) * wave;
      return 0.5f * Pow2(-10.0f * u) * wave + 1.0f;
    }
    case Ease::InBounce: return Bounce::EaseIn(time, duration);
    case Ease::OutBounce: return Bounce::EaseOut(time, duration);
    case Ease::InOutBounce: return Bounce::EaseInOut(time, duration);
  }
  // Values saved by older builds or typed by hand fall back to a gentle curve
  // rather than a jump.
  return OutQuad(t);
}

float EaseUtility::Evaluate(Ease easeType, float time, float duration, float startRange,
                            float endRange) {
  const float lo = Evaluate(easeType, startRange, 1.0f);
  const float hi = Evaluate(easeType, endRange, 1.0f);
  // Maps time into the chosen stretch. With InQuad, range 0.5 to 1 and time 1 of 2, inner is 1.5;
  // the curve gives 0.5625, and rescaling from 0.25..1 gives about 0.417.
  const float inner = duration * startRange + (endRange - startRange) * time;
  return (Evaluate(easeType, inner, duration) - lo) / (hi - lo);
}

// The out curve played backwards and turned upside down.
float EaseUtility::Bounce::EaseIn(float time, float duration, float, float) {
  return 1.0f - EaseOut(duration - time, duration);
}

float EaseUtility::Bounce::EaseOut(float time, float duration, float, float) {
  // This is 2.75 squared, so the first arc reaches 1 at 4/11. Each later arc is the same parabola,
  // moved sideways and raised so that neighbours meet at about 1; at u = 0.5 the second gives
  // about 0.766.
  constexpr float k = 7.5625f;
  float u = time / duration;
  if (u < 0.36363637f) return k * u * u;
  if (u < 0.72727275f) {
    u -= 0.54545456f;
    return k * u * u + 0.75f;
  }
  if (u < 0.90909094f) {
    u -= 0.8181818f;
    return k * u * u + 0.9375f;
  }
  u -= 0.95454544f;
  return k * u * u + 0.984375f;
}

float EaseUtility::Bounce::EaseInOut(float time, float duration, float, float) {
  // Each half runs a whole bounce at double speed and half height; both meet at 0.5.
  if (time < duration * 0.5f) return (1.0f - EaseOut(duration - 2.0f * time, duration)) * 0.5f;
  return EaseOut(2.0f * time - duration, duration) * 0.5f + 0.5f;
}

}  // namespace QV::Utils
