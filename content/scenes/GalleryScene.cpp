// A scene that shows every interface widget, sprites under both kinds of
// camera, a full-screen pass and Latin and Chinese text in one picture, so a
// glance at its screenshot tells whether rendering still works.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/MenuUi.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace qv::content {
namespace {

using menu::Fill;
using menu::Rt;
using menu::Ui;

// Builds the gallery in code and registers that builder under a scene name. Two generated sprites
// come first; the world uses both, and the interface reuses the disc for its round parts. Two
// cameras share the world by layer, so a sprite must be put on the layer of the camera meant to
// show it. The two numbers here are bit positions that get shifted into culling masks: layer 1
// becomes mask 2 and layer 2 becomes mask 4. The interface rows create their child parts before
// the widget that is given pointers to them.
constexpr int kPerspectiveLayer = 1;
constexpr int kOrthographicLayer = 2;

// A soft disc, drawn here so the gallery needs no picture files.
std::shared_ptr<Sprite> DiscSprite(int size, float ppu) {
  // Four bytes a pixel, red to alpha. The cast comes first so the whole product is worked out in
  // size_t, not int.
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
  // The centre falls between pixels for an even size: 64 gives 31.5, which keeps the disc
  // symmetric. The size must be above 1, because c is the divisor below.
  const float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance as a share of the radius: 0 at the centre, 1 at the middle of an edge, about 1.41
      // in a corner.
      const float d = std::hypot(x - c, y - c) / c;
      // Fades the rim over roughly two pixels at any size. For 64 the factor is 16, so alpha stays
      // full up to d = 0.9375 and reaches 0 at d = 1; the corners go negative and are clamped to
      // 0.
      const float a = std::clamp((1.0f - d) * size * 0.25f, 0.0f, 1.0f);
      const float ring = d > 0.7f ? 1.0f : 0.85f;
      std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      // Equal channels keep the disc grey, 255 on the outer ring and 216 inside, so the hue comes
      // from the colour set on the renderer or image.
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 * ring);
      p[3] = static_cast<std::uint8_t>(255 * a);
    }
  return Sprite::Create(Texture::FromPixels(size, size, px.data()), ppu);
}

std::shared_ptr<Sprite> SquareSprite() {
  std::vector<std::uint8_t> px(16 * 16 * 4, 255);
  // Darkens a one-pixel border to grey 160 so that overlapping squares keep a visible edge. Alpha
  // is left at the 255 the buffer was filled with.
  for (int i = 0; i < 16 * 16; ++i) {
    const int x = i % 16, y = i / 16;
    if (x == 0 || y == 0 || x == 15 || y == 15) px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = 160;
  }
  // 16 pixels at 16 pixels per unit make the square one world unit wide before scaling.
  return Sprite::Create(Texture::FromPixels(16, 16, px.data()), 16);
}

// Puts the text on a child that fills the parent less the inset, so the parent stays free to carry
// its own image and widget component.
Text* Label(GameObject* parent, const std::string& s, int size, TextAnchor align,
            Color color = Color(1, 1, 1, 1), Vector2 inset = Vector2(10, 0)) {
  auto* t = Fill("Text", parent, inset)->AddComponent<Text>();
  t->SetText(s);
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(color);
  // The label lies over its widget, so it must not take the pointer events meant for the button or
  // field beneath.
  t->SetRaycastTarget(false);
  return t;
}

// One row of the widget column: a caption on the left, the widget's rect on the right.
GameObject* Row(GameObject* column, int index, const std::string& caption) {
  // Rows step down 62 units from the column's top. With widgets 44 high that leaves a gap of 18;
  // row 7 starts at -454.
  const float y = -20 - index * 62.0f;
  GameObject* cap = Ui("Caption", column, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                       Vector2(16, y), Vector2(150, 44));
  Label(cap, caption, 20, TextAnchor::MiddleLeft, Color(0.85f, 0.9f, 1, 1), Vector2(0, 0));
  // Stretches with the column: 480 wide less 186 gives 294, running from x = 170 to 464 and
  // leaving 16 on the right, the same margin the caption has on the left.
  return Ui("Widget", column, Vector2(0, 1), Vector2(1, 1), Vector2(0, 1), Vector2(170, y),
            Vector2(-186, 44));
}

void BuildWorld(const std::shared_ptr<Sprite>& disc, const std::shared_ptr<Sprite>& square) {
  // Perspective: a lane of notes running away from a camera at z = -14.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vector3(0, 3, -14));
  cam->transform().SetEulerAngles(Vector3(12, 0, 0));
  auto* perspective = cam->AddComponent<Camera>();
  perspective->SetBackgroundColor(Color(0.07f, 0.08f, 0.16f, 1));
  perspective->SetCullingMask(1u << kPerspectiveLayer);
  const Color lanes[] = {Color(0.35f, 0.8f, 1, 1), Color(1, 0.55f, 0.7f, 1),
                         Color(1, 0.85f, 0.3f, 1), Color(0.5f, 1, 0.6f, 1)};
  // Four lanes by sixteen rows. The remainder picks lane and colour, the quotient the depth: i = 5
  // lands in lane 1 at x = -1.5, row 1 at z = 3, and the last row is at z = 45.
  for (int i = 0; i < 64; ++i) {
    GameObject* note = GameObject::Create("Note");
    note->SetLayer(kPerspectiveLayer);
    note->transform().SetPosition(
        Vector3(-4.5f + (i % 4) * 3.0f, 0, static_cast<float>(i / 4) * 3.0f));
    // A quarter turn about x lays the upright sprite flat on the lane.
    note->transform().SetEulerAngles(Vector3(90, 0, 0));
    auto* sr = note->AddComponent<SpriteRenderer>();
    sr->SetSprite(disc);
    sr->SetColor(lanes[i % 4]);
  }
  // The step of 2 makes side take -1 and 1 and skip 0, giving an edge at x = -6.5 and one at 6.5,
  // outside the outer notes at 4.5.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 24; ++i) {
      GameObject* post = GameObject::Create("Lane Edge");
      post->SetLayer(kPerspectiveLayer);
      post->transform().SetPosition(Vector3(side * 6.5f, 0, i * 2.5f));
      post->transform().SetEulerAngles(Vector3(90, 0, 0));
      // After the turn the sprite's height runs along the lane, so each dash is 1.2 long and the
      // spacing of 2.5 leaves a gap of 1.3.
      post->transform().SetLocalScale(Vector3(0.15f, 1.2f, 1));
      auto* sr = post->AddComponent<SpriteRenderer>();
      sr->SetSprite(square);
      sr->SetColor(Color(0.6f, 0.65f, 0.9f, 0.8f));
    }

  // Orthographic: an inset of flat sprites with order, tint and alpha.
  GameObject* inset = GameObject::Create("Inset Camera");
  // The inset's sprites sit around x = 100, well away from the lane, and this camera is centred on
  // them.
  inset->transform().SetPosition(Vector3(100, 0, -10));
  auto* ortho = inset->AddComponent<Camera>();
  ortho->SetOrthographic(true);
  ortho->SetOrthographicSize(2.5f);
  // Puts the inset after the main camera, whose depth is left at its default, so the lane view
  // does not cover it.
  ortho->SetDepth(1);
  ortho->SetRect(Rect(0.015f, 0.03f, 0.3f, 0.3f));
  ortho->SetBackgroundColor(Color(0.16f, 0.12f, 0.22f, 1));
  ortho->SetCullingMask(1u << kOrthographicLayer);
  const Color tints[] = {Color(1, 0.3f, 0.3f, 1), Color(0.3f, 1, 0.4f, 0.7f),
                         Color(0.3f, 0.5f, 1, 0.5f)};
  for (int i = 0; i < 3; ++i) {
    GameObject* s = GameObject::Create("Square");
    s->SetLayer(kOrthographicLayer);
    // The squares are 1.6 wide but only 1.4 apart, so neighbours overlap. That overlap is what
    // shows order and alpha at work.
    s->transform().SetPosition(Vector3(98.6f + i * 1.4f, -0.4f + i * 0.4f, 0));
    s->transform().SetEulerAngles(Vector3(0, 0, i * 15.0f));
    s->transform().SetLocalScale(Vector3(1.6f, 1.6f, 1));
    auto* sr = s->AddComponent<SpriteRenderer>();
    sr->SetSprite(square);
    sr->SetColor(tints[i]);
    // All three share z = 0, so depth cannot decide which is in front; the order makes each later,
    // more transparent square lie over the one before.
    sr->SetSortingOrder(i);
  }
  GameObject* dot = GameObject::Create("Disc");
  dot->SetLayer(kOrthographicLayer);
  dot->transform().SetPosition(Vector3(102.6f, 1.3f, 0));
  auto* dsr = dot->AddComponent<SpriteRenderer>();
  dsr->SetSprite(disc);
  dsr->SetColor(Color(1, 0.9f, 0.4f, 1));

  // Full-screen pass: a vignette with a faint warm grade over the world only.
  auto shader =
      Shader::Create("Gallery/Vignette", Shader::FullScreenVertexSource(), R"(#version 330 core
in vec2 v_UV;
uniform sampler2D u_MainTex;
uniform float u_Strength;
uniform vec4 u_Tint;
out vec4 o_Color;
void main() {
  vec3 c = texture(u_MainTex, v_UV).rgb;
  float d = distance(v_UV, vec2(0.5));
  float v = 1.0 - u_Strength * smoothstep(0.3, 0.8, d);
  o_Color = vec4(c * v * u_Tint.rgb, 1.0);
}
)");
  // If no shader comes back the pass is left out, and the rest of the gallery is still built.
  if (shader) {
    auto material = std::make_shared<Material>(shader);
    // Up to 0.3 from the centre nothing darkens. In a corner, d is about 0.71, smoothstep gives
    // about 0.91, and the picture keeps 1 - 0.75 * 0.91, about 32% of its brightness.
    material->SetFloat("u_Strength", 0.75f);
    // Lifts red by 5% and lowers blue by 5%. The shader reads just the rgb part, so the alpha here
    // has no effect.
    material->SetColor("u_Tint", Color(1.05f, 1.0f, 0.95f, 1));
    GameObject::Create("Vignette")->AddComponent<FullScreenPass>()->SetMaterial(material);
  }
}

// Lays out a title, a column of eight rows on the right and a credits card at the bottom. Row
// indexes are written by hand, so a new row needs the next free index or it will lie on top of
// another.
void BuildInterface(const std::shared_ptr<Sprite>& disc) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution(Vector2(1280, 720));
  scaler->SetMatchWidthOrHeight(0.5f);
  canvas->AddComponent<Canvas>();

  GameObject* title = Ui("Title", canvas, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                         Vector2(24, -16), Vector2(760, 60));
  Label(title, "Quill Verse · Gallery 组件一览", 40, TextAnchor::MiddleLeft, Color(1, 1, 1, 1),
        Vector2(0, 0));

  // The widget column.
  GameObject* column = Ui("Widgets", canvas, Vector2(1, 0), Vector2(1, 1), Vector2(1, 0.5f),
                          Vector2(-20, 0), Vector2(480, -40));
  column->AddComponent<Image>()->SetColor(Color(0.05f, 0.06f, 0.1f, 0.82f));

  {  // Button
    GameObject* w = Row(column, 0, "Button");
    auto* bg = w->AddComponent<Image>();
    bg->SetColor(Color(0.25f, 0.55f, 1, 1));
    w->AddComponent<Button>();
    Label(w, "开始游戏 Start", 22, TextAnchor::MiddleCenter);
  }
  {  // Slider
    GameObject* w = Row(column, 1, "Slider");
    // The anchors take the middle fifth of the row's height, so the track is 8.8 units thick while
    // the handle keeps the full 44.
    GameObject* track = Ui("Background", w, Vector2(0, 0.4f), Vector2(1, 0.6f), Vector2(0.5f, 0.5f),
                           Vector2(0, 0), Vector2(0, 0));
    track->AddComponent<Image>()->SetColor(Color(0.3f, 0.3f, 0.35f, 1));
    GameObject* fillArea = Fill("Fill Area", track);
    GameObject* fill = Fill("Fill", fillArea);
    fill->AddComponent<Image>()->SetColor(Color(0.4f, 0.85f, 1, 1));
    GameObject* handleArea = Fill("Handle Slide Area", w, Vector2(0, 0));
    GameObject* handle = Ui("Handle", handleArea, Vector2(0, 0), Vector2(0, 1), Vector2(0.5f, 0.5f),
                            Vector2(0, 0), Vector2(30, 0));
    auto* knob = handle->AddComponent<Image>();
    knob->SetSprite(disc);
    auto* slider = w->AddComponent<Slider>();
    slider->SetFillRect(&Rt(fill));
    slider->SetHandleRect(&Rt(handle));
    slider->SetTargetGraphic(knob);
    // Set last, when the slider already has the fill and handle that show the value.
    slider->SetValue(0.62f);
  }
  {  // Scrollbar
    GameObject* w = Row(column, 2, "Scrollbar");
    Rt(w).SetSizeDelta(Vector2(-186, 24));
    // The rect hangs from its top edge, so cutting the height from 44 to 24 would leave it high in
    // the row; moving it down by half the difference, 10, centres it again.
    Rt(w).SetAnchoredPosition(Rt(w).anchoredPosition() - Vector2(0, 10));
    w->AddComponent<Image>()->SetColor(Color(0.3f, 0.3f, 0.35f, 1));
    GameObject* area = Fill("Sliding Area", w, Vector2(2, 2));
    GameObject* handle = Fill("Handle", area);
    auto* img = handle->AddComponent<Image>();
    img->SetColor(Color(0.85f, 0.85f, 0.9f, 1));
    auto* bar = w->AddComponent<Scrollbar>();
    bar->SetHandleRect(&Rt(handle));
    bar->SetTargetGraphic(img);
    bar->SetSize(0.3f);
    bar->SetValue(0.35f);
  }
  {  // Text input
    GameObject* w = Row(column, 3, "InputField");
    w->AddComponent<Image>()->SetColor(Color(0.95f, 0.95f, 0.97f, 1));
    // Placeholder and typed text are two labels over the same area, and the field is told below
    // which is which.
    Text* placeholder =
        Label(w, "玩家名称…", 20, TextAnchor::MiddleLeft, Color(0.5f, 0.5f, 0.55f, 1));
    Text* text = Label(w, "", 20, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.12f, 1));
    auto* field = w->AddComponent<InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->SetTextWithoutNotify("Quill 羽毛笔");
  }
  {  // Dropdown
    GameObject* w = Row(column, 4, "Dropdown");
    w->AddComponent<Image>()->SetColor(Color(0.95f, 0.95f, 0.97f, 1));
    Text* caption = Label(w, "", 20, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.12f, 1));
    Label(w, "▼", 18, TextAnchor::MiddleRight, Color(0.3f, 0.3f, 0.35f, 1));
    auto* dropdown = w->AddComponent<Dropdown>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"Easy 简单", "Hard 困难", "Chaos 混沌"});
    // Counts from zero, so 1 picks "Hard 困难". The options have to be added first for the index to
    // refer to one.
    dropdown->SetValueWithoutNotify(1);
  }
  {  // Filled image
    GameObject* w = Row(column, 5, "Image (fill)");
    Rt(w).SetSizeDelta(Vector2(-186, 24));
    Rt(w).SetAnchoredPosition(Rt(w).anchoredPosition() - Vector2(0, 10));
    w->AddComponent<Image>()->SetColor(Color(0.25f, 0.25f, 0.3f, 1));
    auto* bar = Fill("Progress", w)->AddComponent<Image>();
    bar->SetColor(Color(1, 0.7f, 0.3f, 1));
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(0.65f);
  }
  {  // Canvas group at half alpha, animated by an animator that loops a pulse
    GameObject* w = Row(column, 6, "CanvasGroup");
    auto* group = w->AddComponent<CanvasGroup>();
    // Fades the image and its label together: both are set opaque, and the group halves them as
    // one.
    group->SetAlpha(0.5f);
    w->AddComponent<Image>()->SetColor(Color(0.6f, 0.3f, 1, 1));
    Label(w, "半透明 alpha 0.5", 20, TextAnchor::MiddleCenter);
  }
  {  // A badge whose scale an animator pulses
    GameObject* w = Row(column, 7, "Animator");
    GameObject* badge = Ui("Badge", w, Vector2(0, 0.5f), Vector2(0, 0.5f), Vector2(0, 0.5f),
                           Vector2(0, 0), Vector2(160, 40));
    badge->AddComponent<Image>()->SetColor(Color(0.2f, 0.8f, 0.5f, 1));
    Label(badge, "PERFECT", 20, TextAnchor::MiddleCenter);
    auto pulse = std::make_shared<AnimationClip>("Pulse");
    pulse->SetWrapMode(WrapMode::Loop);
    // The first and last keys are both 1, so the loop restarts without a jump.
    AnimationCurve curve;
    curve.AddKey(0, 1);
    curve.AddKey(0.5f, 1.12f);
    curve.AddKey(1, 1);
    pulse->SetCurve("", "localScale.x", curve);
    // Sharing one curve keeps the badge's proportions. Its pivot is on the left edge, so it grows
    // to the right, from 160 to about 179 at the peak.
    pulse->SetCurve("", "localScale.y", curve);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Pulse", pulse);
    badge->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);

    // A radial fill beside it, as a song's progress ring.
    GameObject* dial = Ui("Progress Ring", w, Vector2(1, 0.5f), Vector2(1, 0.5f), Vector2(1, 0.5f),
                          Vector2(0, 0), Vector2(48, 48));
    auto* ringBack = dial->AddComponent<Image>();
    ringBack->SetSprite(disc);
    ringBack->SetColor(Color(0.3f, 0.3f, 0.35f, 1));
    auto* ring = Fill("Fill", dial)->AddComponent<Image>();
    ring->SetSprite(disc);
    ring->SetColor(Color(1, 0.7f, 0.3f, 1));
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    // The origin is passed as a plain int whose meaning depends on the fill method, so Origin360
    // has to go with Radial360. At 0.7 the orange disc covers 252 degrees over the grey one.
    ring->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    ring->SetFillAmount(0.7f);
  }

  // Credits, as a song's info card shows them.
  GameObject* card = Ui("Credits", canvas, Vector2(0, 0), Vector2(0, 0), Vector2(0, 0),
                        Vector2(424, 22), Vector2(330, 150));
  // At the reference size the inset camera ends at x = 403 and the widget column starts at 780, so
  // the card, from 424 to 754, fits between them.
  card->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));
  GameObject* lines = Fill("Lines", card, Vector2(12, 8));
  Label(lines, "曲名：羽翼之诗 Quill Verse\n谱师：Quill\n曲绘：Sumi\n难度：Hard 12", 22,
        TextAnchor::UpperLeft, Color(1, 1, 1, 1), Vector2(0, 0));
}

// A 64-pixel disc at 64 pixels per unit is one world unit wide, the same as the square, so scales
// mean the same for both.
void BuildGallery() {
  auto disc = DiscSprite(64, 64);
  auto square = SquareSprite();
  BuildWorld(disc, square);
  BuildInterface(disc);
}

// The constant exists so that its initialiser runs at start-up and registers the builder before
// the scene is asked for by name.
const bool kRegistered = [] {
  SceneManager::Register("Scenes/GalleryScene", BuildGallery);
  return true;
}();

}  // namespace
}  // namespace qv::content
