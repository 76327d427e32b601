#include "content/scenes/MenuLayout.h"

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
RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }
}  // namespace

std::shared_ptr<Sprite> MenuLayout::Picture(const std::string& resourcePath) {
  return resourcePath.empty() ? nullptr : Resources::Load<Sprite>(resourcePath);
}

GameObject* MenuLayout::Canvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create<RectTransform>(name);
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(Vector2(Width, Height));
  auto* match = go->AddComponent<QV::GameUI::Global::AutoMatchSize>();
  match->max = 1.0f;  // wider than 4:3: keep the height
  match->min = 0.0f;  // 4:3 and narrower: keep the width
  go->AddComponent<qv::Canvas>()->SetSortingOrder(sortingOrder);
  return go;
}

GameObject* MenuLayout::Ui(const std::string& name, GameObject* parent, Vector2 anchorMin,
                           Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create<RectTransform>(name, parent ? &parent->transform() : nullptr);
  RectTransform& rt = Rt(go);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

GameObject* MenuLayout::At(const std::string& name, GameObject* parent, Vector2 anchor,
                           Vector2 position, Vector2 size) {
  return Ui(name, parent, anchor, anchor, anchor, position, size);
}

GameObject* MenuLayout::Fill(const std::string& name, GameObject* parent, Vector2 inset) {
  return Ui(name, parent, Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(0, 0),
            inset * -2.0f);
}

Image* MenuLayout::AddImage(GameObject* go, const std::string& sprite, Color color) {
  auto* image = go->AddComponent<Image>();
  image->SetSprite(Picture(sprite));
  image->SetColor(color);
  return image;
}

Text* MenuLayout::Label(GameObject* parent, const std::string& text, int size, TextAnchor align,
                        Color color) {
  auto* t = Fill("Text", parent)->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(color);
  t->SetRaycastTarget(false);
  return t;
}

Button* MenuLayout::TextButton(const std::string& name, GameObject* parent, Vector2 anchor,
                               Vector2 position, Vector2 size, const std::string& caption,
                               Color color, int fontSize) {
  GameObject* go = At(name, parent, anchor, position, size);
  AddImage(go, "UI/RoundedRect", color);
  auto* button = go->AddComponent<Button>();
  Label(go, caption, fontSize, TextAnchor::MiddleCenter);
  return button;
}

Button* MenuLayout::IconButton(const std::string& name, GameObject* parent, Vector2 anchor,
                               Vector2 position, const std::string& icon) {
  GameObject* go = At(name, parent, anchor, position, Vector2(72, 72));
  AddImage(go, "UI/RoundedRect", Color(0, 0, 0, 0.45f));
  auto* button = go->AddComponent<Button>();
  AddImage(Fill("Icon", go, Vector2(14, 14)), icon)->SetRaycastTarget(false);
  return button;
}

}  // namespace qv::content
