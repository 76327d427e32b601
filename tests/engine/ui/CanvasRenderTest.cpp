/*
 * Draws UI canvases into an offscreen context and checks pixels, screen rects and a rasterisation
 * counter. Each test opens the context first, builds a canvas that fits in it with the fixture
 * helpers, then renders and reads Pixels. Several tests run a table of cases in one context; they
 * rely on the clear in Render, and on switching the last case's objects off or overwriting its
 * settings, so that nothing carries over into the next case. Coordinates are pixels from the
 * bottom left.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <utility>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/engine/ui/UiFixture.h"

namespace qv {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::Near;
using test::Pixels;
using test::Rt;

// Nothing but the canvas draws, so the background is the cleared black.
void Render(int w, int h) {
  // The clear has to come before the frame. Tests render repeatedly in one context, and pixels of
  // the previous case would otherwise stay lit where the next expects black.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Renderer::RenderFrame();
}

// Each pair of points lies within the 100 by 100 image, one in either half, so the dark one tests
// the unfilled part and not the space around the image.
TEST(CanvasRender, FilledImageAtHalfCoversHalfItsRect) {
  OffscreenContext ctx(200, 100);
  QV_REQUIRE_CONTEXT(ctx);
  GameObject* canvas = MakeCanvas(200, 100);
  struct Case {
    Image::FillMethod method;
    // 0 fills from the left or the bottom, 1 from the right or the top.
    int origin;
    int insideX, insideY, outsideX, outsideY;
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 25, 50, 75, 50},
      {Image::FillMethod::Horizontal, 1, 75, 50, 25, 50},
      {Image::FillMethod::Vertical, 0, 50, 25, 50, 75},
      {Image::FillMethod::Vertical, 1, 50, 75, 50, 25},
  };
  for (const auto& c : cases) {
    GameObject* go = MakeRect("Fill", canvas, Vector2(0, 0), Vector2(0, 0), Vector2(100, 100));
    auto* image = go->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(0.5f);
    Render(200, 100);
    Pixels px(200, 100);
    EXPECT_TRUE(Near(px.At(c.insideX, c.insideY), {255, 255, 255, -1}))
        << int(c.method) << c.origin;
    EXPECT_TRUE(Near(px.At(c.outsideX, c.outsideY), {0, 0, 0, -1})) << int(c.method) << c.origin;
    const Rect drawn = image->DrawnScreenRect();
    // Half of 100 * 100 is 5000 whichever axis is filled, so one check serves all four cases.
    EXPECT_FLOAT_EQ(drawn.width * drawn.height, 5000.0f);
    // Left active, this half would still be drawn in the next case and light its dark point.
    go->SetActive(false);
  }
}

// One dial fills the canvas, so the sweep turns about (50, 50). It is reused, which is why each
// case sets origin, direction and amount anew.
TEST(CanvasRender, RadialFillSweepsFromItsOrigin) {
  OffscreenContext ctx(100, 100);
  QV_REQUIRE_CONTEXT(ctx);
  GameObject* canvas = MakeCanvas(100, 100);
  auto* image = test::MakeStretched("Dial", canvas)->AddComponent<Image>();
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Radial360);
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    // In the first case (30, 10) and (10, 30) lie on either side of the corner diagonal, so both
    // parts of the quarter are tested; a sweep turning the wrong way would light (70, 10).
    std::vector<std::pair<int, int>> lit, dark;
  } cases[] = {
      // From the bottom, clockwise: a quarter covers the lower left.
      {0, true, 0.25f, {{30, 10}, {10, 30}}, {{70, 10}, {10, 70}, {70, 70}}},
      // Half from the bottom clockwise is the left half.
      {0, true, 0.5f, {{10, 50}, {30, 80}, {30, 20}}, {{80, 50}, {70, 80}}},
      // Counter-clockwise it is the right half.
      {0, false, 0.5f, {{90, 50}, {70, 80}}, {{20, 50}, {30, 80}}},
      // From the top, clockwise, three quarters leave the upper left dark.
      {2, true, 0.75f, {{80, 80}, {80, 20}, {20, 20}}, {{20, 80}}},
      {0, true, 0.0f, {}, {{50, 20}, {20, 50}}},
      {0, true, 1.0f, {{5, 5}, {95, 95}, {50, 50}}, {}},
  };
  for (const auto& c : cases) {
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    Render(100, 100);
    Pixels px(100, 100);
    for (auto [x, y] : c.lit)
      EXPECT_TRUE(Near(px.At(x, y), {255, 255, 255, -1}))
          << c.origin << c.clockwise << c.amount << " at " << x << "," << y;
    for (auto [x, y] : c.dark)
      EXPECT_TRUE(Near(px.At(x, y), {0, 0, 0, -1}))
          << c.origin << c.clockwise << c.amount << " at " << x << "," << y;
  }
}

// Alphas multiply along the chain of parents. Over black, the child under one group shows 0.5 *
// 255, about 128; the grandchild under two shows 0.5 * 0.5 * 255, about 64.
TEST(CanvasRender, CanvasGroupAlphaMultipliesIntoItsChildren) {
  OffscreenContext ctx(100, 100);
  QV_REQUIRE_CONTEXT(ctx);
  GameObject* canvas = MakeCanvas(100, 100);
  GameObject* outer = test::MakeStretched("Outer", canvas);
  auto* group = outer->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  GameObject* child = MakeRect("Child", outer, Vector2(0, 0), Vector2(0, 0), Vector2(50, 100));
  child->AddComponent<Image>();
  GameObject* inner = MakeRect("Inner", outer, Vector2(0, 0), Vector2(50, 0), Vector2(50, 100));
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* grandchild = test::MakeStretched("Grandchild", inner);
  grandchild->AddComponent<Image>();
  Render(100, 100);
  Pixels px(100, 100);
  EXPECT_TRUE(Near(px.At(25, 50), {128, 128, 128, -1}));
  EXPECT_TRUE(Near(px.At(75, 50), {64, 64, 64, -1}));
}

// A covers 0 to 60 and B 30 to 90 on both axes, so (45, 45) is in the overlap and (10, 10) belongs
// to A alone.
TEST(CanvasRender, LaterSiblingsDrawOnTop) {
  OffscreenContext ctx(100, 100);
  QV_REQUIRE_CONTEXT(ctx);
  GameObject* canvas = MakeCanvas(100, 100);
  GameObject* a = MakeRect("A", canvas, Vector2(0, 0), Vector2(0, 0), Vector2(60, 60));
  a->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
  GameObject* b = MakeRect("B", canvas, Vector2(0, 0), Vector2(30, 30), Vector2(60, 60));
  b->AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
  Render(100, 100);
  Pixels px(100, 100);
  EXPECT_TRUE(Near(px.At(45, 45), {0, 255, 0, -1}));
  EXPECT_TRUE(Near(px.At(10, 10), {255, 0, 0, -1}));
}

TEST(CanvasRender, CornerAnchorsKeepAWidgetInItsCornerAtEveryAspect) {
  struct Case {
    int w, h;
  } cases[] = {{1280, 720}, {1024, 768}, {640, 360}, {800, 600}};
  // One context big enough for all; each case draws into its bottom-left corner.
  OffscreenContext ctx(1280, 768);
  QV_REQUIRE_CONTEXT(ctx);
  for (const auto& c : cases) {
    GameObject* canvas = MakeCanvas(c.w, c.h, Vector2(1280, 720), 0.5f);
    // Taken from the canvas and not worked out again, so the checks hold whatever rule sets it. A
    // scale of 0.5 on the 640 px canvas would put the right edge at 640 - 10 * 0.5 = 635.
    const float scale = canvas->GetComponent<Canvas>()->scaleFactor();
    // The anchor serves as the pivot too: the position runs from the canvas's top right to the
    // widget's own top right, so (-10, -10) leaves a gap of 10 units.
    GameObject* corner =
        MakeRect("TopRight", canvas, Vector2(1, 1), Vector2(-10, -10), Vector2(60, 40));
    corner->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    GameObject* other =
        MakeRect("BottomLeft", canvas, Vector2(0, 0), Vector2(10, 10), Vector2(60, 40));
    other->AddComponent<Image>()->SetColor(Color(0, 1, 0, 1));
    const Rect r = Rt(corner).GetScreenRect();
    EXPECT_NEAR(r.x + r.width, c.w - 10 * scale, 1e-2f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.y + r.height, c.h - 10 * scale, 1e-2f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.width, 60 * scale, 1e-2f);
    Render(c.w, c.h);
    Pixels px(c.w, c.h);
    // Steps over the gap and two pixels into the widget: at scale 1 and width 1280, x = 1268 lies
    // in the red span 1210 to 1270.
    const int inset = static_cast<int>(10 * scale) + 2;
    EXPECT_TRUE(Near(px.At(c.w - inset, c.h - inset), {255, 0, 0, -1})) << c.w << "x" << c.h;
    EXPECT_TRUE(Near(px.At(inset, inset), {0, 255, 0, -1})) << c.w << "x" << c.h;
    EXPECT_TRUE(Near(px.At(c.w / 2, c.h / 2), {0, 0, 0, -1}));
    canvas->SetActive(false);
  }
}

TEST(CanvasRender, TextDrawsGlyphsForLatinAndChinese) {
  OffscreenContext ctx(400, 100);
  QV_REQUIRE_CONTEXT(ctx);
  GameObject* canvas = MakeCanvas(400, 100);
  for (const std::string s : {"Quill Verse", "谱师：曲绘："}) {
    GameObject* go = test::MakeStretched("Label", canvas);
    auto* text = go->AddComponent<Text>();
    text->SetText(s);
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleCenter);
    Render(400, 100);
    Pixels px(400, 100);
    int lit = 0, columns = 0;
    for (int x = 0; x < 400; ++x) {
      bool any = false;
      // The comma puts both actions under the if. The threshold of 128 leaves out faint
      // antialiased edges.
      for (int y = 0; y < 100; ++y)
        if (px.At(x, y).r > 128) ++lit, any = true;
      columns += any;
    }
    EXPECT_GT(lit, 400) << s;
    // Six or eleven glyphs spread over the line, not one blob or box.
    EXPECT_GT(columns, 100) << s;
    const Rect drawn = text->drawnScreenRect();
    EXPECT_GT(drawn.width, 180) << s;
    EXPECT_NEAR(drawn.x + drawn.width / 2, 200, 1.0f) << s;
    go->SetActive(false);
  }
}

TEST(CanvasRender, BoldTextIsHeavierThanNormal) {
  OffscreenContext ctx(400, 100);
  QV_REQUIRE_CONTEXT(ctx);
  GameObject* canvas = MakeCanvas(400, 100);
  auto* text = test::MakeStretched("Label", canvas)->AddComponent<Text>();
  text->SetText("Combo 谱");
  text->SetFontSize(40);
  auto lit = [&] {
    Render(400, 100);
    Pixels px(400, 100);
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 400; ++x) n += px.At(x, y).r > 128;
    return n;
  };
  const int normal = lit();
  text->SetFontStyle(FontStyle::Bold);
  const int bold = lit();
  // Integer form of more than 10 percent heavier: a normal count of 1000 asks for over 1100.
  EXPECT_GT(bold, normal * 11 / 10);
}

TEST(CanvasRender, UnchangedTextIsNotRasterisedAgain) {
  OffscreenContext ctx(200, 100);
  QV_REQUIRE_CONTEXT(ctx);
  GameObject* canvas = MakeCanvas(200, 100);
  auto* text = test::MakeStretched("Label", canvas)->AddComponent<Text>();
  text->SetText("Score 0");
  Render(200, 100);
  // Comes after the first frame, whose glyphs have to be rasterised and would otherwise be
  // counted.
  GraphicsDevice::ResetGlyphRasterisations();
  for (int i = 0; i < 5; ++i) Render(200, 100);
  EXPECT_EQ(GraphicsDevice::glyphRasterisations(), 0u);
  // The digit 1 is not in the old text, so a new glyph is needed. This also shows that the counter
  // works, without which the zero above would mean little.
  text->SetText("Score 1");
  Render(200, 100);
  EXPECT_GT(GraphicsDevice::glyphRasterisations(), 0u);
}

}  // namespace
}  // namespace qv
