#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The few ways the editor's two screens lay out interface pieces, so both
// look alike and neither spells out rectangles by hand.
namespace QV::Editor::Ui {

inline qv::RectTransform& Rt(qv::GameObject* go) {
  return static_cast<qv::RectTransform&>(go->transform());
}

inline const qv::Color Panel = qv::Color(0.08f, 0.09f, 0.13f, 0.94f);
inline const qv::Color Button = qv::Color(0.22f, 0.34f, 0.6f, 1);
inline const qv::Color Field = qv::Color(0.93f, 0.94f, 0.97f, 1);
inline const qv::Color Ink = qv::Color(0.1f, 0.1f, 0.13f, 1);
inline const qv::Color Light = qv::Color(0.92f, 0.94f, 1, 1);
inline const qv::Color Dim = qv::Color(0.62f, 0.66f, 0.78f, 1);

// A screen canvas laid out for 1280 x 720, scaled to the window.
inline qv::GameObject* Canvas(const char* name, int sortingOrder = 0) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>(name);
  auto* scaler = go->AddComponent<qv::CanvasScaler>();
  scaler->SetReferenceResolution(qv::Vector2(1280, 720));
  scaler->SetMatchWidthOrHeight(0.5f);
  go->AddComponent<qv::Canvas>()->SetSortingOrder(sortingOrder);
  return go;
}

// A rectangle anchored at one point of its parent (0..1 each way), with its
// pivot at the same point, `position` away from it.
inline qv::GameObject* Box(const std::string& name, qv::GameObject* parent, qv::Vector2 anchor,
                           qv::Vector2 position, qv::Vector2 size) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>(name, &parent->transform());
  qv::RectTransform& rt = Rt(go);
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(anchor);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

// A rectangle spanning its parent from `min` to `max` (fractions), inset by pixels.
inline qv::GameObject* Span(const std::string& name, qv::GameObject* parent, qv::Vector2 min,
                            qv::Vector2 max, qv::Vector2 inset = qv::Vector2(0, 0)) {
  qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>(name, &parent->transform());
  qv::RectTransform& rt = Rt(go);
  rt.SetAnchors(min, max);
  rt.SetSizeDelta(inset * -2.0f);
  return go;
}

inline qv::Text* Label(qv::GameObject* parent, const std::string& s, int size,
                       qv::TextAnchor align = qv::TextAnchor::MiddleLeft, qv::Color color = Light) {
  auto* t = Span("Text", parent, qv::Vector2(0, 0), qv::Vector2(1, 1), qv::Vector2(8, 0))
                ->AddComponent<qv::Text>();
  t->SetText(s);
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(color);
  t->SetRaycastTarget(false);
  return t;
}

inline qv::Image* Fill(qv::GameObject* go, qv::Color color) {
  auto* image = go->AddComponent<qv::Image>();
  image->SetColor(color);
  return image;
}

// A coloured rectangle with a caption: the look of every button here.
inline qv::GameObject* Pressable(const std::string& name, qv::GameObject* parent,
                                 qv::Vector2 anchor, qv::Vector2 position, qv::Vector2 size,
                                 const std::string& caption, qv::Color color = Button) {
  qv::GameObject* go = Box(name, parent, anchor, position, size);
  Fill(go, color);
  Label(go, caption, 18, qv::TextAnchor::MiddleCenter);
  return go;
}

inline qv::Dropdown* Choice(const std::string& name, qv::GameObject* parent, qv::Vector2 anchor,
                            qv::Vector2 position, qv::Vector2 size,
                            const std::vector<std::string>& options) {
  qv::GameObject* go = Box(name, parent, anchor, position, size);
  Fill(go, Field);
  qv::Text* caption = Label(go, "", 18, qv::TextAnchor::MiddleLeft, Ink);
  Label(go, "▼", 14, qv::TextAnchor::MiddleRight, Ink);
  auto* dropdown = go->AddComponent<qv::Dropdown>();
  dropdown->SetCaptionText(caption);
  dropdown->SetFontSize(18);
  dropdown->AddOptions(options);
  dropdown->SetValueWithoutNotify(0);
  return dropdown;
}

}  // namespace QV::Editor::Ui
