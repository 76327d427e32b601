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

// The building blocks the play and result screens are laid out with. Their
// canvases are 1280 x 720 units on a 16:9 screen and keep the width on a 4:3
// screen (1280 x 960), so a layout tied to the edges and the centre reads on both.
class ScreenLayout {
public:
  static constexpr float Width = 1280, Height = 720;

  // A screen canvas that follows the screen's shape.
  static GameObject* Canvas(const std::string& name, int sortingOrder = 0);
  // A rect of `size` whose pivot sits at `anchor` of its parent, moved by `position`.
  static GameObject* At(const std::string& name, GameObject* parent, Vector2 anchor,
                        Vector2 position, Vector2 size);
  // A rect covering its parent, inset by `inset` on every side.
  static GameObject* Fill(const std::string& name, GameObject* parent,
                          Vector2 inset = Vector2(0, 0));
  // An image on the object; a missing picture leaves a plain colour.
  static Image* AddImage(GameObject* go, const std::string& sprite, Color color = Color::white(),
                         bool raycast = false);
  static Text* Label(GameObject* parent, const std::string& text, int size, TextAnchor align,
                     Color color = Color::white(), FontStyle style = FontStyle::Normal);
  // A rounded button with a caption.
  static Button* TextButton(const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, Vector2 size, const std::string& caption, Color color,
                            int fontSize = 28);
  // A round icon button ("UI/Icon/Back", "UI/Icon/Pause").
  static Button* IconButton(const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, const std::string& icon, float size = 64);
};

}  // namespace qv::content
