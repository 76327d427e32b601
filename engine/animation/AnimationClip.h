#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"

namespace qv {

class GameObject;

enum class WrapMode { Once, Loop, ClampForever };

// Curves over time, each bound to a property of an object found by its path
// below the animated object ("" is the object itself, "Panel/Title" a
// grandchild). Properties are named like "localScale.x", "CanvasGroup.alpha" or
// "Graphic.color.a"; see AnimationClip::RegisterProperty for the full list and
// for adding more.
class AnimationClip {
public:
  using Setter = std::function<void(GameObject&, float)>;

  explicit AnimationClip(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  bool isLooping() const { return wrapMode_ == WrapMode::Loop; }
  // The time of the last key over all curves, unless set longer.
  float length() const;
  void SetLength(float seconds) { length_ = seconds; }

  // Returns false (and binds nothing) for a property nobody registered, so a
  // typo in a template shows up at once rather than as an animation that does nothing.
  bool SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);

  // Applies every curve at `time` (wrapped or clamped as the wrap mode says).
  void SampleAnimation(GameObject& root, float time) const {
    SampleAnimation(root, time, wrapMode_);
  }
  void SampleAnimation(GameObject& root, float time, WrapMode mode) const;

  // A call made when playback passes `time` (seconds into the clip), given the
  // animated object: how a clip switches an object off at its end or tells a
  // component it has finished.
  void AddEvent(float time, std::function<void(GameObject&)> fn);
  // Runs the events whose time lies in (from, to] of play time, wrapping
  // round a looping clip; `from` below zero includes the events at 0.
  void FireEvents(GameObject& root, float from, float to, WrapMode mode) const;
  // The time the curves are evaluated at for a play time.
  float WrapTime(float time) const { return WrapTime(time, wrapMode_); }
  float WrapTime(float time, WrapMode mode) const;

  // The property table. Built-in: localPosition.x|y|z, localScale.x|y|z,
  // localEulerAngles.x|y|z, active, SpriteRenderer.color.r|g|b|a,
  // Graphic.color.r|g|b|a, CanvasGroup.alpha, RectTransform.anchoredPosition.x|y,
  // RectTransform.sizeDelta.x|y, Image.fillAmount.
  static void RegisterProperty(const std::string& property, Setter setter);
  static bool IsPropertyKnown(const std::string& property);

private:
  struct Binding {
    std::string path;
    std::string property;
    AnimationCurve curve;
    const Setter* setter;
  };
  std::string name_;
  WrapMode wrapMode_ = WrapMode::Once;
  float length_ = 0;
  std::vector<Binding> bindings_;
  struct Event {
    float time;
    std::function<void(GameObject&)> fn;
  };
  std::vector<Event> events_;
};

}  // namespace qv
