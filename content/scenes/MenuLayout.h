#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace qv {
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace qv

namespace qv::content {

// The building blocks the menu scenes are laid out with. Every menu canvas
// is 1280 x 720 units on a 16:9 screen; on a 4:3 screen it keeps the width
// and grows to 1280 x 960, so a layout anchored to the edges and the centre
// reads on both.
class MenuLayout {
public:
  static constexpr float Width = 1280, Height = 720;

  static std::shared_ptr<Sprite> Picture(const std::string& resourcePath);

  // A screen canvas that follows the screen's shape.
  static GameObject* Canvas(const std::string& name, int sortingOrder = 0);
  // A rect placed by anchors, pivot, position and size.
  static GameObject* Ui(const std::string& name, GameObject* parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size);
  // A rect of `size` whose pivot sits at `anchor` of its parent, moved by `position`.
  static GameObject* At(const std::string& name, GameObject* parent, Vector2 anchor,
                        Vector2 position, Vector2 size);
  // A rect covering its parent, inset by `inset` on every side.
  static GameObject* Fill(const std::string& name, GameObject* parent,
                          Vector2 inset = Vector2(0, 0));

  static Image* AddImage(GameObject* go, const std::string& sprite, Color color = Color::white());
  static Text* Label(GameObject* parent, const std::string& text, int size, TextAnchor align,
                     Color color = Color::white());
  // A rounded button with a caption, tinted `color`.
  static Button* TextButton(const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, Vector2 size, const std::string& caption, Color color,
                            int fontSize = 30);
  // A round icon button ("UI/Icon/Back", "UI/Icon/Settings").
  static Button* IconButton(const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, const std::string& icon);
};

}  // namespace qv::content
