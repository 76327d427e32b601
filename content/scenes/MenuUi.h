#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The pieces the menu screens are built from: rects, labels, buttons,
// sliders and the screen frame (camera, event system, a canvas laid out on a
// 1920x1080 reference that keeps its height, so a 4:3 screen sees the same
// layout 1440 units wide).
namespace qv::content::menu {

constexpr float ReferenceWidth = 1920, ReferenceHeight = 1080;
// The narrowest screen we lay out for (4:3 at the reference height).
constexpr float SafeWidth = 1440;

struct Palette {
  static constexpr Color Backdrop = Color(0.06f, 0.07f, 0.14f, 1);
  static constexpr Color Bar = Color(0.09f, 0.1f, 0.2f, 1);
  static constexpr Color Row = Color(1, 1, 1, 0.06f);
  static constexpr Color Ink = Color(0.93f, 0.94f, 1, 1);
  static constexpr Color Soft = Color(0.7f, 0.74f, 0.88f, 1);
  static constexpr Color Accent = Color(0.42f, 0.78f, 1, 1);
  static constexpr Color ButtonFace = Color(0.3f, 0.42f, 0.78f, 1);
};

inline RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

std::shared_ptr<Sprite> Picture(const std::string& path);

// A rect with its anchors, pivot, position and size.
GameObject* Ui(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
               Vector2 pivot, Vector2 position, Vector2 size);
// A rect of fixed size anchored (and pivoted) at one point of its parent.
GameObject* At(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
               Vector2 size);
// A rect filling its parent, less `inset` on every side.
GameObject* Fill(const std::string& name, GameObject* parent, Vector2 inset = Vector2(0, 0));
// A plain (or pictured) image that pointers pass through.
Image* Panel(GameObject* go, Color color, const std::string& sprite = "");
Text* Label(GameObject* parent, const std::string& text, int size, TextAnchor align,
            Color color = Palette::Ink);
// The same label in the heavy face, for numbers and titles read at a glance.
Text* Bold(Text* label);
// A button with a face picture and a centred caption.
Button* MakeButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, const std::string& caption, int fontSize = 34,
                   Color face = Palette::ButtonFace);
// A horizontal slider with a track, a fill and a round handle, 0..1.
Slider* MakeSlider(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size);

struct Screen {
  GameObject* canvas = nullptr;
  GameObject* background = nullptr;
};
// The run's persistent objects, a camera, a canvas and a full-screen backdrop.
Screen MakeScreen(const std::string& name, Color backdrop = Palette::Backdrop);
struct TitleBar {
  GameObject* bar = nullptr;
  Button* back = nullptr;
};
// The bar at the top with a back button and a title.
TitleBar MakeTitleBar(GameObject* canvas, const std::string& title, float height = 150);

}  // namespace qv::content::menu
