/*
 * Builds a canvas that scales with the screen and the pressable pieces that go on it. A button is
 * one object holding both a rounded image and a Button, placed through menu::At, so its anchor is
 * also its pivot. Captions and icons sit on child objects that ignore pointers, which leaves the
 * face to take the press.
 */
#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"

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

// An empty `sprite` gives a null picture, so the image shows as a flat sheet of `color`. Raycasts
// are left as the Image has them, unlike in menu::Panel.
Image* MenuLayout::AddImage(GameObject* go, const std::string& sprite, Color color) {
  auto* image = go->AddComponent<Image>();
  image->SetSprite(menu::Picture(sprite));
  image->SetColor(color);
  return image;
}

Button* MenuLayout::TextButton(const std::string& name, GameObject* parent, Vector2 anchor,
                               Vector2 position, Vector2 size, const std::string& caption,
                               Color color, int fontSize) {
  GameObject* go = menu::At(name, parent, anchor, position, size);
  AddImage(go, "UI/RoundedRect", color);
  auto* button = go->AddComponent<Button>();
  menu::Label(go, caption, fontSize, TextAnchor::MiddleCenter);
  return button;
}

Button* MenuLayout::IconButton(const std::string& name, GameObject* parent, Vector2 anchor,
                               Vector2 position, const std::string& icon) {
  GameObject* go = menu::At(name, parent, anchor, position, Vector2(72, 72));
  AddImage(go, "UI/RoundedRect", Color(0, 0, 0, 0.45f));
  auto* button = go->AddComponent<Button>();
  // The inset of 14 on each side leaves an icon of 72 - 28 = 44 units square.
  AddImage(menu::Fill("Icon", go, Vector2(14, 14)), icon)->SetRaycastTarget(false);
  return button;
}

}  // namespace qv::content
