/*
 * Renders small scenes into an offscreen context and compares single pixels with positions and
 * colours worked out by hand. A drawing test opens the context, sets Screen to the same size,
 * builds cameras and sprites through the helpers, calls Renderer::RenderFrame and then constructs
 * Pixels, which reads the framebuffer at that moment. Scene objects are not handed to the
 * renderer: creating them is enough for the next frame to pick them up. A few tests open no
 * context and cover camera maths, the sprite list, the headless path and resource loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace qv {
namespace {

using test::Near;
using test::Pixels;

constexpr int kW = 320, kH = 180;

// The last argument is pixels per unit, so four texels span 4 / (4 / worldSize) = worldSize units;
// for 0.4 that is 10 pixels per unit. White texels leave the renderer's colour as set. Each call
// makes a new texture.
std::shared_ptr<Sprite> SolidSprite(float worldSize) {
  const std::uint8_t white[4 * 4 * 4] = {
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  return Sprite::Create(Texture::FromPixels(4, 4, white), 4.0f / worldSize);
}

// Blue marks the places where no sprite was drawn. No rotation is set, so the camera looks along
// +z and must stand at a lower z than its subject.
Camera* MakeCamera(bool orthographic, Vector3 position) {
  GameObject* go = GameObject::Create("Camera");
  go->transform().SetPosition(position);
  auto* cam = go->AddComponent<Camera>();
  cam->SetOrthographic(orthographic);
  cam->SetBackgroundColor(Color(0, 0, 1, 1));
  return cam;
}

SpriteRenderer* MakeSprite(Vector3 at, float size, Color color, int order = 0) {
  GameObject* go = GameObject::Create("Sprite");
  go->transform().SetPosition(at);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->SetSprite(SolidSprite(size));
  sr->SetColor(color);
  sr->SetSortingOrder(order);
  return sr;
}

// Where a point lands, worked out by hand from the camera's definition rather
// than through the code under test.
Vector2 ExpectedPerspective(Vector3 world, Vector3 eye, float fovDeg) {
  const float depth = world.z - eye.z;
  // Dividing by 360 rather than 180 halves the angle while turning it into radians. With 60
  // degrees and depth 14, halfH is about 8.08 and halfW 14.37, so world (3, -1.5) lands near pixel
  // (193.4, 73.3).
  const float halfH = depth * std::tan(fovDeg * 3.14159265f / 360.0f);
  // Runs left to right in float; kW / kH alone would be integer division and give 1.
  const float halfW = halfH * kW / kH;
  return Vector2(kW * 0.5f * (1 + (world.x - eye.x) / halfW),
                 kH * 0.5f * (1 + (world.y - eye.y) / halfH));
}

TEST(SceneRender, PerspectiveCameraPlacesASpriteWhereTheMathsSays) {
  OffscreenContext ctx(kW, kH);
  QV_REQUIRE_CONTEXT(ctx);
  Screen::SetResolution(kW, kH);
  const Vector3 eye(0, 0, -14);
  Camera* cam = MakeCamera(false, eye);
  const Vector3 at(3, -1.5f, 0);
  MakeSprite(at, 0.4f, Color(1, 0, 0, 1));
  Renderer::RenderFrame();
  Pixels px(kW, kH);
  const Vector2 want = ExpectedPerspective(at, eye, cam->fieldOfView());
  const Vector3 got = cam->WorldToScreenPoint(at);
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  // z comes back as the distance in front of the camera, 0 - (-14), not as world z.
  EXPECT_NEAR(got.z, 14.0f, 1e-4f);
  // An expected alpha of -1 makes Near skip that channel; the casts pick the pixel that contains
  // the point.
  EXPECT_TRUE(Near(px.At(static_cast<int>(want.x), static_cast<int>(want.y)), {255, 0, 0, -1}));
  // 0.4 units at 14 units away is about 4.5 px: 5 px off the centre is background.
  EXPECT_TRUE(Near(px.At(static_cast<int>(want.x) + 5, static_cast<int>(want.y)), {0, 0, 255, -1}));
  EXPECT_TRUE(Near(px.At(kW / 2, kH / 2), {0, 0, 255, -1}));
}

TEST(SceneRender, OrthographicCameraPlacesASpriteWhereTheMathsSays) {
  OffscreenContext ctx(kW, kH);
  QV_REQUIRE_CONTEXT(ctx);
  Screen::SetResolution(kW, kH);
  Camera* cam = MakeCamera(true, Vector3(1, 0, -10));
  cam->SetOrthographicSize(4.5f);  // 180 px over 9 units: 20 px per unit
  // z = 5 puts the sprite 15 units away, which must not change its size under an orthographic
  // camera.
  MakeSprite(Vector3(-2, 2, 5), 1.0f, Color(0, 1, 0, 1));
  Renderer::RenderFrame();
  Pixels px(kW, kH);
  // x: 160 + (-2 - 1) * 20 = 100; y: 90 + 2 * 20 = 130; 20 px square.
  EXPECT_TRUE(Near(px.At(100, 130), {0, 255, 0, -1}));
  // The square covers x 90 to 110 and y 120 to 140: two points just inside opposite corners, then
  // three about two pixels outside.
  EXPECT_TRUE(Near(px.At(91, 121), {0, 255, 0, -1}));
  EXPECT_TRUE(Near(px.At(108, 138), {0, 255, 0, -1}));
  EXPECT_TRUE(Near(px.At(88, 130), {0, 0, 255, -1}));
  EXPECT_TRUE(Near(px.At(112, 130), {0, 0, 255, -1}));
  EXPECT_TRUE(Near(px.At(100, 142), {0, 0, 255, -1}));
  const Vector3 screen = cam->WorldToScreenPoint(Vector3(-2, 2, 5));
  EXPECT_NEAR(screen.x, 100, 1e-3f);
  EXPECT_NEAR(screen.y, 130, 1e-3f);
}

// Needs no context, since the conversions use just the camera and the Screen size. The turned
// camera makes them undo a rotation as well as an offset.
TEST(SceneRender, ScreenToWorldInvertsWorldToScreenAtADepth) {
  Screen::SetResolution(kW, kH);
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera(ortho, Vector3(0.5f, 2, -14));
    cam->transform().SetEulerAngles(Vector3(20, -10, 5));
    // z is the depth. It stays above zero because at depth 0 all pixels of a perspective camera
    // meet in the eye and could not be told apart again.
    for (Vector3 screen : {Vector3(0, 0, 3), Vector3(160, 90, 14), Vector3(300, 20, 40)}) {
      const Vector3 world = cam->ScreenToWorldPoint(screen);
      const Vector3 back = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, screen.x, 2e-3f) << ortho;
      EXPECT_NEAR(back.y, screen.y, 2e-3f) << ortho;
      EXPECT_NEAR(back.z, screen.z, 2e-3f) << ortho;
    }
  }
}

// Half-transparent red over blue gives 0.5 * 255 = 127.5 in both channels, hence 128. The tint
// multiplies white texels, so 0.2, 0.4 and 0.6 become 51, 102 and 153.
TEST(SceneRender, ColourAndAlphaBlendAsSet) {
  OffscreenContext ctx(kW, kH);
  QV_REQUIRE_CONTEXT(ctx);
  Screen::SetResolution(kW, kH);
  Camera* cam = MakeCamera(true, Vector3(0, 0, -10));
  cam->SetOrthographicSize(4.5f);
  MakeSprite(Vector3(-4, 0, 0), 2, Color(1, 0, 0, 0.5f));          // over blue
  // Created before the white sprite, so creation order alone would leave white on top; the sorting
  // order has to make yellow win.
  MakeSprite(Vector3(4, 0, 0), 2, Color(1, 1, 0, 1), 1);           // on top, order 1
  MakeSprite(Vector3(4, 0, 0), 2, Color(1, 1, 1, 1), 0);           // under it
  MakeSprite(Vector3(0, 0, 0), 2, Color(0.2f, 0.4f, 0.6f, 1.0f));  // tint
  Renderer::RenderFrame();
  Pixels px(kW, kH);
  EXPECT_TRUE(Near(px.At(160 - 80, 90), {128, 0, 128, -1}));
  EXPECT_TRUE(Near(px.At(160 + 80, 90), {255, 255, 0, -1}));
  EXPECT_TRUE(Near(px.At(160, 90), {51, 102, 153, -1}));
}

TEST(SceneRender, FullScreenPassRunsOverTheWorldButNotAfterwards) {
  OffscreenContext ctx(kW, kH);
  QV_REQUIRE_CONTEXT(ctx);
  Screen::SetResolution(kW, kH);
  MakeCamera(true, Vector3(0, 0, -10))->SetOrthographicSize(4.5f);
  MakeSprite(Vector3(0, 0, 0), 2, Color(1, 0, 0, 1));
  auto shader = Shader::Create("Test/Invert", Shader::FullScreenVertexSource(), R"(#version 330 core
in vec2 v_UV;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() { vec4 c = texture(u_MainTex, v_UV); o_Color = vec4(1.0 - c.rgb, 1.0); }
)");
  ASSERT_TRUE(shader);
  GameObject* go = GameObject::Create("Effect");
  auto* pass = go->AddComponent<FullScreenPass>();
  pass->SetMaterial(std::make_shared<Material>(shader));
  Renderer::RenderFrame();
  {
    Pixels px(kW, kH);
    // The sprite covers x 140 to 180 and y 70 to 110. The second point is plain background, so its
    // change shows that the pass reaches beyond the sprite.
    EXPECT_TRUE(Near(px.At(160, 90), {0, 255, 255, -1}));  // inverted red
    EXPECT_TRUE(Near(px.At(10, 10), {255, 255, 0, -1}));   // inverted blue
  }
  pass->SetEnabled(false);
  Renderer::RenderFrame();
  Pixels px(kW, kH);
  EXPECT_TRUE(Near(px.At(160, 90), {255, 0, 0, -1}));
}

TEST(SceneRender, ManySpritesOfOneTextureShareOneDrawCall) {
  OffscreenContext ctx(kW, kH);
  QV_REQUIRE_CONTEXT(ctx);
  Screen::SetResolution(kW, kH);
  MakeCamera(false, Vector3(0, 0, -14));
  // Shared by all 500 objects; MakeSprite would give each its own texture and rule out a single
  // draw call.
  auto sprite = SolidSprite(0.1f);
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("Note");
    // 25 columns by 20 rows: i = 26 gives (-11, -9, 0.26). The differing depths must not split the
    // batch either.
    go->transform().SetPosition(
        Vector3(static_cast<float>(i % 25) - 12, static_cast<float>(i / 25) - 10, i * 0.01f));
    go->AddComponent<SpriteRenderer>()->SetSprite(sprite);
  }
  Renderer::RenderFrame();
  EXPECT_EQ(Renderer::lastFrameDrawCalls(), 1u);
  // A second texture in the middle of the order splits the run, no more.
  MakeSprite(Vector3(0, 0, 0), 1, Color(1, 1, 1, 1), 1);
  Renderer::RenderFrame();
  // The counter covers the last frame alone; a running total would read 1 + 2 = 3.
  EXPECT_EQ(Renderer::lastFrameDrawCalls(), 2u);
}

// With no context open, RenderFrame has to come back with a count of zero although a camera and a
// sprite exist.
TEST(SceneRender, HeadlessFrameDrawsNothingAndDoesNotCrash) {
  Screen::SetResolution(kW, kH);
  MakeCamera(false, Vector3(0, 0, -14));
  MakeSprite(Vector3(0, 0, 0), 1, Color(1, 1, 1, 1));
  Renderer::RenderFrame();
  EXPECT_EQ(Renderer::lastFrameDrawCalls(), 0u);
}

TEST(SceneRender, TheDrawListKeepsCreationOrderThroughSwitchingOffAndOn) {
  SpriteRenderer* a = MakeSprite(Vector3(0, 0, 0), 1, Color(1, 1, 1, 1));
  SpriteRenderer* b = MakeSprite(Vector3(0, 0, 0), 1, Color(1, 1, 1, 1));
  SpriteRenderer* c = MakeSprite(Vector3(0, 0, 0), 1, Color(1, 1, 1, 1));
  // Reads the list afresh on each call and keeps just the three sprites made here, so other
  // entries cannot upset the comparison.
  const auto listed = [&] {
    std::vector<const SpriteRenderer*> ours;
    for (const SpriteRenderer* sr : SpriteRenderer::allEnabled())
      if (sr == a || sr == b || sr == c) ours.push_back(sr);
    return ours;
  };
  using List = std::vector<const SpriteRenderer*>;
  EXPECT_EQ(listed(), (List{a, b, c}));
  b->SetEnabled(false);
  EXPECT_EQ(listed(), (List{a, c}));
  // Off and on again before anyone reads the list: once, in its place.
  a->SetEnabled(false);
  a->SetEnabled(true);
  b->SetEnabled(true);
  EXPECT_EQ(listed(), (List{a, b, c}));
  c->gameObject().SetActive(false);
  a->gameObject().SetActive(false);
  EXPECT_EQ(listed(), (List{b}));
  for (const SpriteRenderer* sr : SpriteRenderer::allEnabled()) EXPECT_NE(sr, nullptr);
}

// Both sprites sit at the origin, so either camera would draw both if the masks did not part them.
// Viewport rects are fractions of the screen: each half is 160 px wide, with centres at x = 80 and
// 240.
TEST(SceneRender, CamerasDrawOnlyTheirLayersInsideTheirViewports) {
  OffscreenContext ctx(kW, kH);
  QV_REQUIRE_CONTEXT(ctx);
  Screen::SetResolution(kW, kH);
  Camera* left = MakeCamera(true, Vector3(0, 0, -10));
  left->SetRect(Rect(0, 0, 0.5f, 1));
  left->SetCullingMask(1u << 1);
  Camera* right = MakeCamera(true, Vector3(0, 0, -10));
  right->SetRect(Rect(0.5f, 0, 0.5f, 1));
  right->SetCullingMask(1u << 2);
  right->SetBackgroundColor(Color(0, 0, 0, 1));
  MakeSprite(Vector3(0, 0, 0), 1, Color(1, 0, 0, 1))->gameObject().SetLayer(1);
  MakeSprite(Vector3(0, 0, 0), 1, Color(0, 1, 0, 1))->gameObject().SetLayer(2);
  Renderer::RenderFrame();
  Pixels px(kW, kH);
  EXPECT_TRUE(Near(px.At(80, 90), {255, 0, 0, -1}));
  EXPECT_TRUE(Near(px.At(240, 90), {0, 255, 0, -1}));
  // These points flank the seam at x = 160 and show that each camera clears its own half.
  EXPECT_TRUE(Near(px.At(150, 90), {0, 0, 255, -1}));
  EXPECT_TRUE(Near(px.At(170, 90), {0, 0, 0, -1}));
  // Screen points of a viewport camera are still whole-screen pixels.
  EXPECT_NEAR(right->WorldToScreenPoint(Vector3(0, 0, 0)).x, 240.0f, 1e-3f);
}

TEST(SceneRender, ASecondContextInOneProcessStillDraws) {
  Screen::SetResolution(kW, kH);
  // Created before a context exists, so the GL program cannot be built at this point.
  auto tint = Shader::Create("Test/Green", Shader::FullScreenVertexSource(), R"(#version 330 core
in vec2 v_UV;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() { o_Color = vec4(texture(u_MainTex, v_UV).r, 1.0, 0.0, 1.0); }
)");
  // The same scene built twice, each time in a fresh context; the shader
  // object outlives the first context and builds again in the second.
  for (int round = 0; round < 2; ++round) {
    OffscreenContext ctx(kW, kH);
    QV_REQUIRE_CONTEXT(ctx);
    Engine::Reset();
    GameObject::Create("Effect")->AddComponent<FullScreenPass>()->SetMaterial(
        std::make_shared<Material>(tint));
    MakeCamera(true, Vector3(0, 0, -10))->SetOrthographicSize(4.5f);
    MakeSprite(Vector3(0, 0, 0), 2, Color(1, 0, 0, 1));
    Renderer::RenderFrame();
    Pixels px(kW, kH);
    // The shader copies the scene's red and forces green to full, so yellow proves that the scene
    // reached the pass in this context.
    EXPECT_TRUE(Near(px.At(160, 90), {255, 255, 0, -1})) << "round " << round;
    EXPECT_TRUE(Near(px.At(10, 10), {0, 255, 0, -1})) << "round " << round;
  }
}

TEST(SceneRender, F11TogglesFullScreenOfTheGameWindow) {
  OffscreenContext ctx(kW, kH);
  QV_REQUIRE_CONTEXT(ctx);
  Renderer::EnsureInstalled();
  ASSERT_FALSE(DisplaySettings::fullScreen());
  // One keystroke over two frames, down then up, with the hooks run after each. If the release
  // toggled too, the stroke would undo itself and fail the first check.
  auto press = [] {
    Input::BeginFrame();
    Input::FeedKey(KeyCode::F11, true);
    Input::EndFrame();
    FrameHooks::Run(FramePhase::BeginFrame);
    Input::BeginFrame();
    Input::FeedKey(KeyCode::F11, false);
    Input::EndFrame();
    FrameHooks::Run(FramePhase::BeginFrame);
  };
  press();
  EXPECT_TRUE(DisplaySettings::fullScreen());
  press();
  EXPECT_FALSE(DisplaySettings::fullScreen());
}

TEST(SceneRender, SpritesLoadFromResourcesEvenHeadless) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "qv_render_resources";
  fs::create_directories(root / "Skin");
  std::vector<std::uint8_t> picture(6 * 3 * 4, 200);
  ASSERT_TRUE(Screenshot::WritePng((root / "Skin" / "Tap.png").string(), 6, 3, picture));
  Resources::SetRoot(root.string());
  auto sprite = Resources::Load<Sprite>("Skin/Tap");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name(), "Tap");
  EXPECT_FLOAT_EQ(sprite->rect().width, 6);
  // 3 pixels give 0.03 units, so a loaded picture uses 100 pixels per unit.
  EXPECT_FLOAT_EQ(sprite->size().y, 0.03f);
  EXPECT_EQ(Resources::Load<Sprite>("Skin/Missing"), nullptr);
  fs::remove_all(root);
}

}  // namespace
}  // namespace qv
