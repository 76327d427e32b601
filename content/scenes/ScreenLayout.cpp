/*
 * Builds UI object trees in code: a scaled canvas at the root, rects placed inside it, and images,
 * texts and buttons on those rects. The placing helpers create the object and its RectTransform,
 * and the others add components to it or to a child stretched over it. Nothing is kept between
 * calls; the parent passed in ties the pieces together, so it must exist first and must not be
 * null.
 */
#include "content/scenes/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/AutoMatchSize.h"

namespace qv::content {

namespace {
// The cast is unchecked, so it holds only for objects made with Create<RectTransform>, as every
// caller here does.
RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }
}  // namespace

GameObject* ScreenLayout::Canvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create<RectTransform>(name);
  go->SetActive(false);  // the match is chosen when it wakes, with its scaler in place
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution(Vector2(Width, Height));
  auto* match = go->AddComponent<QV::GameUI::Global::AutoMatchSize>();
  match->max = 1;  // wider than 4:3: the height decides
  match->min = 0;  // otherwise the width does
  // Qualified because plain `Canvas` would name this member function inside the class.
  go->AddComponent<qv::Canvas>()->SetSortingOrder(sortingOrder);
  go->SetActive(true);
  return go;
}

GameObject* ScreenLayout::At(const std::string& name, GameObject* parent, Vector2 anchor,
                             Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create<RectTransform>(name, &parent->transform());
  RectTransform& rt = Rt(go);
  rt.SetAnchors(anchor, anchor);
  // Pivot and anchor coincide, so offsets run from the matching corner or edge: anchor (0, 1),
  // position (24, -24) and size 64 cover 24 to 88 units from the left and from the top.
  rt.SetPivot(anchor);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

GameObject* ScreenLayout::Fill(const std::string& name, GameObject* parent, Vector2 inset) {
  GameObject* go = GameObject::Create<RectTransform>(name, &parent->transform());
  RectTransform& rt = Rt(go);
  rt.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  // With stretched anchors the size delta is added to the parent's size, so an inset of 10 gives
  // -20, 10 off each side.
  rt.SetSizeDelta(inset * -2.0f);
  return go;
}

Image* ScreenLayout::AddImage(GameObject* go, const std::string& sprite, Color color,
                              bool raycast) {
  auto* image = go->AddComponent<Image>();
  if (!sprite.empty()) image->SetSprite(Resources::Load<Sprite>(sprite));
  image->SetColor(color);
  image->SetRaycastTarget(raycast);
  return image;
}

Text* ScreenLayout::Label(GameObject* parent, const std::string& text, int size, TextAnchor align,
                          Color color, FontStyle style) {
  // The text sits on a child of its own, so the parent can carry an image; the returned component
  // belongs to that child.
  auto* t = Fill("Text", parent)->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(color);
  t->SetFontStyle(style);
  // Keeps the caption from taking presses meant for the button image beneath it.
  t->SetRaycastTarget(false);
  return t;
}

Button* ScreenLayout::TextButton(const std::string& name, GameObject* parent, Vector2 anchor,
                                 Vector2 position, Vector2 size, const std::string& caption,
                                 Color color, int fontSize) {
  GameObject* go = At(name, parent, anchor, position, size);
  Image* image = AddImage(go, "UI/RoundedRect", color, true);
  auto* button = go->AddComponent<Button>();
  button->SetTargetGraphic(image);
  Label(go, caption, fontSize, TextAnchor::MiddleCenter, Color::white(), FontStyle::Bold);
  return button;
}

Button* ScreenLayout::IconButton(const std::string& name, GameObject* parent, Vector2 anchor,
                                 Vector2 position, const std::string& icon, float size) {
  GameObject* go = At(name, parent, anchor, position, Vector2(size, size));
  Image* image = AddImage(go, "UI/RoundedRect", Color(0, 0, 0, 0.45f), true);
  auto* button = go->AddComponent<Button>();
  button->SetTargetGraphic(image);
  // Insets the icon by a fifth per side: a 64-unit button gives 12.8, leaving 38.4 for the
  // picture.
  GameObject* glyph = Fill("Icon", go, Vector2(size * 0.2f, size * 0.2f));
  AddImage(glyph, icon)->SetPreserveAspect(true);
  return button;
}

}  // namespace qv::content
