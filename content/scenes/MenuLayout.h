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

// What the entry, main, map and select screens add to the shared menu
// pieces (MenuUi.h): their canvas is 1280 x 720 units on a 16:9 screen and
// keeps the width on a 4:3 screen, growing to 1280 x 960, so a layout
// anchored to the edges and the centre reads on both; and the pressable
// faces of their buttons.
class MenuLayout {
public:
  static constexpr float Width = 1280, Height = 720;

  // A screen canvas that follows the screen's shape.
  static GameObject* Canvas(const std::string& name, int sortingOrder = 0);
  // An image that takes presses (a button's face); menu::Panel for one that does not.
  static Image* AddImage(GameObject* go, const std::string& sprite, Color color = Color::white());
  // A rounded button with a caption, tinted `color`.
  static Button* TextButton(const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, Vector2 size, const std::string& caption, Color color,
                            int fontSize = 30);
  // A round icon button ("UI/Icon/Back", "UI/Icon/Settings").
  static Button* IconButton(const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, const std::string& icon);
};

}  // namespace qv::content
