/*
 * Checks the arithmetic that turns anchors, pivot, position, size and scale into rectangles, with
 * screen coordinates that start at the bottom left and grow upwards. Tests build rects under a
 * canvas of known size and compare the result with values worked out by hand. The last test lets
 * the canvas itself scale, and checks that its root still covers the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace qv {
namespace {

using test::MakeCanvas;
using test::Rt;

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// A rect's size is its anchor span plus the size delta, and its pivot sits at the anchor point
// plus the position. For "centred, moved" the anchor is (400, 300), the pivot lands on (420, 290),
// and taking off half of 100x50 gives the corner (370, 265). For "stretched with insets" the span
// is 800x600, so the delta (-40, -20) leaves 760x580.
TEST(RectLayout, AnchorsPivotSizeAndPositionPlaceTheRect) {
  GameObject* canvas = MakeCanvas(800, 600);
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
      {"centred, moved",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {20, -10},
       {100, 50},
       {370, 265, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {10, 10, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {690, 540, 100, 50}},
      {"stretched with insets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {20, 10, 760, 580}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 520, 800, 80}},
      {"pivot off centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {100, 50},
       {400, 250, 100, 50}},
  };
  for (const auto& c : cases) {
    GameObject* go = GameObject::Create<RectTransform>(c.what, &canvas->transform());
    RectTransform& rt = Rt(go);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.size);
    ExpectRect(rt.GetScreenRect(), c.screen, c.what);
  }
}

TEST(RectLayout, ChildrenFollowTheirParentsScaleAndOffset) {
  GameObject* canvas = MakeCanvas(800, 600);
  GameObject* panel =
      test::MakeRect("Panel", canvas, Vector2(0, 0), Vector2(100, 100), Vector2(200, 100));
  // The child's top-right corner is pinned to the panel's at (300, 200), so its own corner is (300
  // - 50, 200 - 20) = (250, 180).
  GameObject* child = test::MakeRect("Child", panel, Vector2(1, 1), Vector2(0, 0), Vector2(50, 20));
  ExpectRect(Rt(child).GetScreenRect(), Rect(250, 180, 50, 20), "child in the parent's top-right");
  // Scale about the panel's pivot (its bottom-left here) carries the child along.
  panel->transform().SetLocalScale(Vector3(2, 2, 1));
  ExpectRect(Rt(panel).GetScreenRect(), Rect(100, 100, 400, 200), "scaled panel");
  ExpectRect(Rt(child).GetScreenRect(), Rect(400, 260, 100, 40), "child of the scaled panel");
  // Moving through the transform moves the rect as well.
  panel->transform().SetLocalScale(Vector3(1, 1, 1));
  // The local position is added to the anchored place instead of replacing it: (100 + 30, 100 -
  // 20) = (130, 80).
  panel->transform().SetLocalPosition(Vector3(30, -20, 0));
  ExpectRect(Rt(panel).GetScreenRect(), Rect(130, 80, 200, 100), "moved by local position");
  // Local points are measured from the pivot, here the panel's bottom left, so (230, 130) - (130,
  // 80) = (100, 50).
  const Vector2 local = Rt(panel).ScreenToLocalPoint(Vector2(230, 130));
  EXPECT_NEAR(local.x, 100, 1e-3f);
  EXPECT_NEAR(local.y, 50, 1e-3f);
}

TEST(RectLayout, NativeSizeFollowsTheSpritesPixels) {
  GameObject* canvas = MakeCanvas(800, 600);
  std::vector<std::uint8_t> pixels(64 * 32 * 4, 255);
  auto image = test::MakeRect("Icon", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(10, 10))
                   ->AddComponent<Image>();
  // At 200 pixels per unit the sprite is 0.32 by 0.16 units, and the expected size is 100 canvas
  // units for each of those: 32x16. The rect starts at 10x10, so the result can't be left over
  // from its creation.
  image->SetSprite(Sprite::Create(Texture::FromPixels(64, 32, pixels.data()), 200));
  image->SetNativeSize();
  const Rect r = Rt(&image->gameObject()).rect();
  EXPECT_FLOAT_EQ(r.width, 32);
  EXPECT_FLOAT_EQ(r.height, 16);
}

// Match 0 takes the width ratio and 1 the height ratio; between them the blend is geometric. For
// 1024x768 the ratios are 0.8 and 1.0667, so match 0.5 gives their root, about 0.9238, where a
// plain average would give 0.9333 and fail the tolerance.
TEST(RectLayout, ScalerBlendsWidthAndHeightRatios) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1280, 720, 0.5f, 1.0f},
      {1920, 1080, 0.5f, 1.5f},
      {1024, 768, 0.0f, 0.8f},
      {1024, 768, 1.0f, 768.0f / 720.0f},
      {1024, 768, 0.5f, std::sqrt(0.8f * 768.0f / 720.0f)},
  };
  for (const auto& c : cases) {
    GameObject* canvas = MakeCanvas(c.w, c.h, Vector2(1280, 720), c.match);
    const float s = canvas->GetComponent<Canvas>()->scaleFactor();
    EXPECT_NEAR(s, c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    // The root covers the screen in canvas units.
    const Rect root = Rt(canvas).rect();
    EXPECT_NEAR(root.width * s, static_cast<float>(c.w), 1e-2f);
    EXPECT_NEAR(root.height * s, static_cast<float>(c.h), 1e-2f);
    // MakeCanvas creates a new root for each case, so the old one is switched off before the
    // screen changes size again.
    canvas->SetActive(false);
  }
}

}  // namespace
}  // namespace qv
