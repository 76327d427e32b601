/*
 * Creates the rects, labels, buttons, sliders and screen frame that menu scenes are assembled
 * from. Ui makes every rect but the canvas root, with At and Fill as shorthands for a fixed point
 * and a stretched area, and the larger pieces are stacked from these. Images and texts that only
 * decorate have raycasts switched off, so a press falls through to the control behind them. A
 * scene calls MakeScreen first, since the other pieces need its canvas as their parent.
 */
#include "content/scenes/MenuUi.h"

#include "content/scenes/PersistentObjects.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace qv::content::menu {

// No path is a plain colour, not a missing picture.
std::shared_ptr<Sprite> Picture(const std::string& path) {
  return path.empty() ? nullptr : Resources::Load<Sprite>(path);
}

GameObject* Ui(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
               Vector2 pivot, Vector2 position, Vector2 size) {
  // A null parent makes a root object. Creating it with a RectTransform is what makes the cast in
  // Rt valid.
  GameObject* go = GameObject::Create<RectTransform>(name, parent ? &parent->transform() : nullptr);
  RectTransform& rt = Rt(go);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

// The anchor doubles as the pivot, so offsets run from the matching corner: anchor (1, 1) with
// position (-36, -36) puts the rect's top right corner 36 units in from the parent's.
GameObject* At(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
               Vector2 size) {
  return Ui(name, parent, anchor, anchor, anchor, position, size);
}

// With stretched anchors the size is a difference from the parent's, hence the factor of -2: an
// inset of 14 in a parent 72 wide gives 72 - 28 = 44, centred.
GameObject* Fill(const std::string& name, GameObject* parent, Vector2 inset) {
  return Ui(name, parent, Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(0, 0),
            inset * -2.0f);
}

Image* Panel(GameObject* go, Color color, const std::string& sprite) {
  auto* image = go->AddComponent<Image>();
  image->SetColor(color);
  if (!sprite.empty()) image->SetSprite(Picture(sprite));
  image->SetRaycastTarget(false);
  return image;
}

// The text goes on a child of its own that fills `parent`, so a parent that already carries an
// Image can be labelled. To place a label, size the parent.
Text* Label(GameObject* parent, const std::string& text, int size, TextAnchor align, Color color) {
  auto* t = Fill("Text", parent)->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(color);
  t->SetRaycastTarget(false);
  return t;
}

Text* Bold(Text* label) {
  label->SetFontStyle(FontStyle::Bold);
  return label;
}

Button* MakeButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, const std::string& caption, int fontSize, Color face) {
  GameObject* go = At(name, parent, anchor, position, size);
  auto* image = go->AddComponent<Image>();
  image->SetSprite(Picture("UI/Button"));
  image->SetColor(face);
  auto* button = go->AddComponent<Button>();
  // The face is named as the target graphic, the image the button tints to show its state.
  button->SetTargetGraphic(image);
  if (!caption.empty()) Label(go, caption, fontSize, TextAnchor::MiddleCenter);
  return button;
}

Slider* MakeSlider(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* w = At("Slider", parent, anchor, position, size);
  // The whole strip takes presses, not only the thin track.
  auto* hit = w->AddComponent<Image>();
  hit->SetColor(Color(0, 0, 0, 0));
  // The track spans 0.38 to 0.62 of the height, 24% of it: 12 units in a strip 50 high.
  GameObject* track = Ui("Background", w, Vector2(0, 0.38f), Vector2(1, 0.62f), Vector2(0.5f, 0.5f),
                         Vector2(0, 0), Vector2(0, 0));
  Panel(track, Color(0.3f, 0.32f, 0.45f, 1), "UI/SliderTrack");
  GameObject* fillArea = Fill("Fill Area", track);
  GameObject* fill = Fill("Fill", fillArea);
  Panel(fill, Palette::Accent, "UI/SliderTrack");
  GameObject* handleArea = Fill("Handle Slide Area", w);
  // The anchors stretch the handle to the strip's full height and its width is set to size.y,
  // which keeps the knob square at any strip size.
  GameObject* handle = Ui("Handle", handleArea, Vector2(0, 0), Vector2(0, 1), Vector2(0.5f, 0.5f),
                          Vector2(0, 0), Vector2(size.y, 0));
  auto* knob = Panel(handle, Color(1, 1, 1, 1), "UI/SliderHandle");
  auto* slider = w->AddComponent<Slider>();
  slider->SetFillRect(&Rt(fill));
  slider->SetHandleRect(&Rt(handle));
  slider->SetTargetGraphic(knob);
  return slider;
}

Screen MakeScreen(const std::string& name, Color backdrop) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vector3(0, 0, -10));
  auto* camera = cam->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetBackgroundColor(backdrop);
  // The run's event system and transition overlay come with the persistent objects.
  PersistentObjects::Ensure();

  Screen s;
  s.canvas = GameObject::Create<RectTransform>(name + " Canvas");
  auto* scaler = s.canvas->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution(Vector2(ReferenceWidth, ReferenceHeight));
  // A match of 1 scales by height alone: the canvas stays 1080 units high and only its width
  // changes with the screen's shape.
  scaler->SetMatchWidthOrHeight(1);
  s.canvas->AddComponent<Canvas>();
  s.background = Fill("Background", s.canvas);
  Panel(s.background, backdrop);
  return s;
}

TitleBar MakeTitleBar(GameObject* canvas, const std::string& title, float height) {
  GameObject* bar = Ui("Title Bar", canvas, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                       Vector2(0, 0), Vector2(0, height));
  // The bar takes pointers, so what scrolls beneath it cannot be pressed through it.
  bar->AddComponent<Image>()->SetColor(Palette::Bar);
  GameObject* line =
      Ui("Rule", bar, Vector2(0, 0), Vector2(1, 0), Vector2(0.5f, 0), Vector2(0, 0), Vector2(0, 3));
  Panel(line, Color(Palette::Accent.r, Palette::Accent.g, Palette::Accent.b, 0.5f));
  Button* back = MakeButton(bar, "Back", Vector2(0, 0.5f), Vector2(40, 0), Vector2(110, 96), "", 34,
                            Color(1, 1, 1, 0.1f));
  Panel(At("Icon", &back->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(80, 80)),
        Palette::Ink, "UI/Icon/Back");
  // The pivot is on the left edge, so the title starts at 170, 20 past the back button's right
  // edge at 40 + 110 = 150. Being 200 narrower than the bar, it stops 30 short of the right end.
  GameObject* name = Ui("Title", bar, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0.5f),
                        Vector2(170, 0), Vector2(-200, 0));
  Label(name, title, 56, TextAnchor::MiddleLeft);
  return {bar, back};
}

}  // namespace qv::content::menu
