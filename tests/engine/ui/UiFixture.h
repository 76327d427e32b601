#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace qv::test {

inline RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

// A root canvas covering a screen of the given size, scaled 1:1 unless a
// reference resolution is given.
inline GameObject* MakeCanvas(int width, int height, Vector2 reference = Vector2(0, 0),
                              float match = 0.5f) {
  Screen::SetResolution(width, height);
  GameObject* go = GameObject::Create<RectTransform>("Canvas");
  if (reference.x > 0) {
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(reference);
    scaler->SetMatchWidthOrHeight(match);
  }
  go->AddComponent<Canvas>();
  return go;
}

// A fixed-size rect anchored at `anchor` of its parent, with the pivot at the same point.
inline GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create<RectTransform>(name, &parent->transform());
  RectTransform& rt = Rt(go);
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(anchor);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

// A rect that fills its parent.
inline GameObject* MakeStretched(const std::string& name, GameObject* parent) {
  GameObject* go = GameObject::Create<RectTransform>(name, &parent->transform());
  Rt(go).SetAnchors(Vector2(0, 0), Vector2(1, 1));
  Rt(go).SetSizeDelta(Vector2(0, 0));
  return go;
}

// Drives the mouse (the pointer where there is no touch screen) one frame at a time.
class Mouse {
public:
  explicit Mouse(EventSystem* system) : system_(system) {}
  void Frame(float x, float y, int button = -1, bool down = false) {
    Input::BeginFrame();
    Input::FeedMousePosition(x, y);
    if (button >= 0) Input::FeedMouseButton(button, down);
    Input::EndFrame();
    system_->Process();
  }
  void MoveTo(float x, float y) { Frame(x, y); }
  void Press(float x, float y) { Frame(x, y, 0, true); }
  void Release(float x, float y) { Frame(x, y, 0, false); }
  void Click(float x, float y) {
    Press(x, y);
    Release(x, y);
  }
  // Press at one point, move in steps, release at the other.
  void Drag(Vector2 from, Vector2 to, int steps = 4) {
    Press(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      MoveTo(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    Release(to.x, to.y);
  }

private:
  EventSystem* system_;
};

inline EventSystem* MakeEventSystem() {
  return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

}  // namespace qv::test
