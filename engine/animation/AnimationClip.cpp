/*
 * Drives properties of a tree of objects from keyed curves and runs timed callbacks. A table
 * shared by all clips maps property names to setter functions; SetCurve looks a name up once and
 * keeps a pointer to its setter, so sampling only wraps the time, finds each target by path and
 * passes on the evaluated value. Sampling works on wrapped time, while FireEvents takes unwrapped
 * play time so it can count laps. A custom property has to be registered before a curve can be
 * bound to it.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qv {
namespace {

using Setter = AnimationClip::Setter;

float& Axis(Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& Axis(Vector2& v, int i) { return i == 0 ? v.x : v.y; }
float& Channel(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

// The vector and colour setters read the whole value, replace one component and write it back, so
// separate curves for x and y leave each other's result alone. Setters that need a component do
// nothing on an object without it.
std::map<std::string, Setter, std::less<>> BuiltIn() {
  std::map<std::string, Setter, std::less<>> m;
  const char* xyz[] = {"x", "y", "z"};
  const char* rgba[] = {"r", "g", "b", "a"};
  for (int i = 0; i < 3; ++i) {
    // The index is captured by value because the setter outlives this loop.
    m[std::string("localPosition.") + xyz[i]] = [i](GameObject& go, float v) {
      Vector3 p = go.transform().localPosition();
      Axis(p, i) = v;
      go.transform().SetLocalPosition(p);
    };
    m[std::string("localScale.") + xyz[i]] = [i](GameObject& go, float v) {
      Vector3 s = go.transform().localScale();
      Axis(s, i) = v;
      go.transform().SetLocalScale(s);
    };
    m[std::string("localEulerAngles.") + xyz[i]] = [i](GameObject& go, float v) {
      Vector3 e = go.transform().localEulerAngles();
      Axis(e, i) = v;
      go.transform().SetLocalEulerAngles(e);
    };
  }
  for (int i = 0; i < 4; ++i) {
    m[std::string("SpriteRenderer.color.") + rgba[i]] = [i](GameObject& go, float v) {
      if (auto* sr = go.GetComponent<SpriteRenderer>()) {
        Color c = sr->color();
        Channel(c, i) = v;
        sr->SetColor(c);
      }
    };
    m[std::string("Graphic.color.") + rgba[i]] = [i](GameObject& go, float v) {
      if (auto* g = go.GetComponent<Graphic>()) {
        Color c = g->color();
        Channel(c, i) = v;
        g->SetColor(c);
      }
    };
  }
  for (int i = 0; i < 2; ++i) {
    m[std::string("RectTransform.anchoredPosition.") + xyz[i]] = [i](GameObject& go, float v) {
      if (auto* rt = dynamic_cast<RectTransform*>(&go.transform())) {
        Vector2 p = rt->anchoredPosition();
        Axis(p, i) = v;
        rt->SetAnchoredPosition(p);
      }
    };
    m[std::string("RectTransform.sizeDelta.") + xyz[i]] = [i](GameObject& go, float v) {
      if (auto* rt = dynamic_cast<RectTransform*>(&go.transform())) {
        Vector2 s = rt->sizeDelta();
        Axis(s, i) = v;
        rt->SetSizeDelta(s);
      }
    };
  }
  m["CanvasGroup.alpha"] = [](GameObject& go, float v) {
    if (auto* g = go.GetComponent<CanvasGroup>()) g->SetAlpha(v);
  };
  m["Image.fillAmount"] = [](GameObject& go, float v) {
    if (auto* img = go.GetComponent<Image>()) img->SetFillAmount(v);
  };
  // Curves carry only floats, so the switch lies above the midpoint: exactly 0.5 still means
  // inactive.
  m["active"] = [](GameObject& go, float v) { go.SetActive(v > 0.5f); };
  return m;
}

std::map<std::string, Setter, std::less<>>& Properties() {
  // Built on first use, so a RegisterProperty call made during static initialisation still finds
  // the built-in entries in place.
  static std::map<std::string, Setter, std::less<>> properties = BuiltIn();
  return properties;
}

// Walks "A/B/C" below `root` without building strings, since clips sample every frame.
GameObject* FindPath(GameObject& root, std::string_view path) {
  Transform* t = &root.transform();
  // For "Panel/Title" the first pass matches "Panel" and leaves "Title"; the second finds no slash
  // and leaves an empty path, which ends the loop. An empty path gives the root itself, a missing
  // name gives null, and the first of several children with the same name wins.
  while (!path.empty() && t) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    Transform* next = nullptr;
    for (int i = 0, n = t->childCount(); i < n && !next; ++i)
      if (t->GetChild(i)->gameObject().name() == part) next = t->GetChild(i);
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

void AnimationClip::RegisterProperty(const std::string& property, Setter setter) {
  // Assigning to an existing name keeps its map node, so curves already bound to it use the new
  // setter from then on.
  Properties()[property] = std::move(setter);
}

bool AnimationClip::IsPropertyKnown(const std::string& property) {
  return Properties().find(property) != Properties().end();
}

bool AnimationClip::SetCurve(const std::string& path, const std::string& property,
                             AnimationCurve curve) {
  auto& props = Properties();
  auto it = props.find(property);
  if (it == props.end()) {
    Debug::LogError("Animation clip '" + name_ + "': no animatable property '" + property + "'");
    return false;
  }
  for (auto& b : bindings_) {
    if (b.path == path && b.property == property) {
      b.curve = std::move(curve);
      return true;
    }
  }
  // The setter's address stays valid because std::map does not move its entries when others are
  // inserted, and nothing here erases one.
  bindings_.push_back(Binding{path, property, std::move(curve), &it->second});
  return true;
}

float AnimationClip::length() const {
  // SetLength can extend a clip but not cut it short: a length of 1 with a last key at 2 gives 2.
  float longest = length_;
  for (const auto& b : bindings_)
    if (b.curve.length() > 0) longest = std::max(longest, b.curve[b.curve.length() - 1].time);
  return longest;
}

float AnimationClip::WrapTime(float time, WrapMode mode) const {
  const float len = length();
  if (len <= 0) return 0;
  if (mode == WrapMode::Loop) {
    // fmod keeps the sign of the time: -0.5 in a clip of 2 seconds stays -0.5 and is moved to 1.5.
    // A time equal to the length gives 0, the start of the next lap.
    float t = std::fmod(time, len);
    return t < 0 ? t + len : t;
  }
  return std::clamp(time, 0.0f, len);
}

void AnimationClip::SampleAnimation(GameObject& root, float time, WrapMode mode) const {
  const float t = WrapTime(time, mode);
  for (const auto& b : bindings_)
    if (GameObject* target = FindPath(root, b.path)) (*b.setter)(*target, b.curve.Evaluate(t));
}

void AnimationClip::AddEvent(float time, std::function<void(GameObject&)> fn) {
  events_.push_back(Event{time, std::move(fn)});
  // The stable sort keeps events with the same time in the order they were added.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
}

void AnimationClip::FireEvents(GameObject& root, float from, float to, WrapMode mode) const {
  // Paused or backward play covers no interval here and fires nothing.
  if (events_.empty() || to <= from) return;
  const float len = length();
  if (mode != WrapMode::Loop || len <= 0) {
    for (const auto& e : events_)
      if (e.time > from && e.time <= to) e.fn(root);
    return;
  }
  // Walk whole laps so a long frame still fires every event it passed, in order.
  float lapStart = std::floor(std::max(from, 0.0f) / len) * len;
  if (from < 0) lapStart = 0;
  // With a length of 2, an event at 1 and an interval from 1.5 to 4.5, the laps start at 0, 2 and
  // 4 and put the event at 1, 3 and 5; only 3 lies inside.
  for (; lapStart <= to; lapStart += len) {
    for (const auto& e : events_) {
      const float at = lapStart + e.time;
      if (at > from && at <= to) e.fn(root);
    }
  }
}

}  // namespace qv
