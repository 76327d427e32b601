#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ease.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace qv {

inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline double TweenLerp(double a, double b, float t) { return a + (b - a) * t; }
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) {
  return Vector2::LerpUnclamped(a, b, t);
}
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) {
  return Vector3::LerpUnclamped(a, b, t);
}
inline Vector4 TweenLerp(const Vector4& a, const Vector4& b, float t) {
  return Vector4::LerpUnclamped(a, b, t);
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
  return Color::LerpUnclamped(a, b, t);
}
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t) {
  return Quaternion::SlerpUnclamped(a, b, t);
}

class TweenBase {
public:
  virtual ~TweenBase() = default;
  virtual void Begin() = 0;             // reads the current value
  virtual void Apply(float eased) = 0;  // eased fraction, may overshoot 0..1
  virtual void Finish() = 0;            // lands exactly on the target

  Ref<Object> owner;
  bool hasOwner = false;
  float duration = 0.0f;
  float delay = 0.0f;
  double elapsed = 0.0;
  bool begun = false;
  bool unscaled = false;
  int createdFrame = 0;
  Ease ease = Ease::OutQuad;
  std::function<float(float)> customEase;
  std::function<void()> onComplete;
};

// A running tween. Every setter returns the handle so calls chain; a handle to
// a finished or killed tween is inert.
class TweenHandle {
public:
  TweenHandle() = default;
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(std::function<float(float)> ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& SetUnscaled(bool unscaled);
  // The tween is dropped (never run, never completed) once its owner is destroyed.
  TweenHandle& SetOwner(Object* owner);
  // Stops the tween; with `complete` it jumps to the target and runs its completion.
  void Kill(bool complete = false);
  bool IsActive() const;

  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
};

// Tweens advance once per frame in game time, after Update, starting with the
// frame after they were made; the eased value at elapsed e is
// lerp(start, target, ease(e / duration)), and the last step sets the target exactly.
class Tween {
public:
  template <class T>
  static TweenHandle To(Object* owner, std::function<T()> getter, std::function<void(T)> setter,
                        T target, float duration) {
    struct Typed final : TweenBase {
      std::function<T()> get;
      std::function<void(T)> set;
      T from{}, to{};
      void Begin() override { from = get(); }
      void Apply(float e) override { set(TweenLerp(from, to, e)); }
      void Finish() override { set(to); }
    };
    auto t = std::make_unique<Typed>();
    t->get = std::move(getter);
    t->set = std::move(setter);
    t->to = target;
    t->duration = duration > 0 ? duration : 0.0f;
    if (owner) {
      t->owner = Ref<Object>(owner);
      t->hasOwner = true;
    }
    return Add(std::move(t));
  }

  static void KillAll(bool complete = false);
  // Kills every tween owned by `owner`; returns how many.
  static int Kill(Object* owner, bool complete = false);
  static int activeCount();

  // Frame-loop entry point.
  static void AdvanceAll();

private:
  static TweenHandle Add(std::unique_ptr<TweenBase> t);
};

}  // namespace qv
