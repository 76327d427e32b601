#pragma once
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
  static float OutQuart(float t);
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
