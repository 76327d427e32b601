// Draw calls for a screen full of notes and glyph work for a screen full of
// unchanged labels: both must stay flat however much is on screen.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

// Builds one scene and measures it in stages, each adding to the last: first frame, sprites alone,
// steady frames, then whole engine frames with input. Failures are gathered in ok at the end, so
// one run reports them all, while a missing GL context ends it at once.
int main() {
  constexpr int kW = 1280, kH = 720, kSprites = 2000, kLabels = 200, kFrames = 60;
  constexpr unsigned kMaxDrawCalls = 4;
  OffscreenContext ctx(kW, kH);
  if (!ctx.ok()) {
    std::fprintf(stderr, "bench_render: no GL context (%s); run with SDL_VIDEODRIVER=offscreen\n",
                 ctx.error().c_str());
    return 1;
  }
  Screen::SetResolution(kW, kH);

  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform().SetPosition(Vector3(0, 0, -14));
  camGo->AddComponent<Camera>();

  std::uint8_t pixels[16 * 16 * 4];
  for (int i = 0; i < 16 * 16; ++i) {
    pixels[i * 4] = 255, pixels[i * 4 + 1] = 200, pixels[i * 4 + 2] = 80, pixels[i * 4 + 3] = 255;
  }
  // Every sprite shares this one texture, which is what lets 2,000 of them fit in four draw calls.
  auto sprite = Sprite::Create(Texture::FromPixels(16, 16, pixels), 64);
  unsigned seed = 12345;
  // A fixed seed repeats the sequence on each run. Unsigned overflow wraps, the division drops the
  // weak low bits, and the result lies in [0, 1): the first draw leaves 3554416254, then 54236,
  // then 4236, giving 0.4236.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) / 65536 % 10000 / 10000.0f; };
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = GameObject::Create("Note");
    go->transform().SetPosition(Vector3(next() * 16 - 8, next() * 9 - 4.5f, next() * 30));
    go->transform().SetEulerAngles(Vector3(0, 0, next() * 360));
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetColor(Color(1, 1, 1, 0.5f + next() * 0.5f));
  }

  GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
  canvasGo->AddComponent<Canvas>();
  for (int i = 0; i < kLabels; ++i) {
    GameObject* go = GameObject::Create<RectTransform>("Label", &canvasGo->transform());
    // The cast is unchecked and relies on the object having been created with a RectTransform.
    auto& rt = static_cast<RectTransform&>(go->transform());
    rt.SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt.SetPivot(Vector2(0, 0));
    rt.SetSizeDelta(Vector2(120, 24));
    // Ten columns by twenty rows: label 57 sits at column 7, row 5, so (896, 170). The integer
    // division must come before the cast. The last label ends at (1272, 670), inside the 1280 by
    // 720 screen.
    rt.SetAnchoredPosition(
        Vector2(static_cast<float>(i % 10) * 128, static_cast<float>(i / 10) * 34));
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(18);
    text->SetText((i % 2 ? "谱师：" : "Score ") + std::to_string(i));
  }

  Renderer::RenderFrame();
  const auto firstFrameGlyphs = GraphicsDevice::glyphRasterisations();
  // Reset only after the first count is read. The later count then also covers the frames around
  // the canvas toggle, so labels that rasterise again on coming back fail the check.
  GraphicsDevice::ResetGlyphRasterisations();
  // Canvases draw in their own batch run per label texture; count the world alone.
  unsigned worldDrawCalls = 0;
  canvasGo->SetActive(false);
  Renderer::RenderFrame();
  // Read before the next RenderFrame, since the figure describes the last frame only.
  worldDrawCalls = static_cast<unsigned>(Renderer::lastFrameDrawCalls());
  canvasGo->SetActive(true);

  Renderer::RenderFrame();  // settle buffers after the canvas came back
  const long long allocationsBefore = qv::testing::HeapAllocations();
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) Renderer::RenderFrame();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      kFrames;
  const auto laterGlyphs = GraphicsDevice::glyphRasterisations();
  // Taken before any printing, so that output cannot add to the count.
  const long long frameAllocations = qv::testing::HeapAllocations() - allocationsBefore;

  std::printf("bench_render: %d sprites sharing one texture: %u draw calls (limit %u)\n", kSprites,
              worldDrawCalls, kMaxDrawCalls);
  std::printf(
      "bench_render: %d unchanged labels: %llu glyphs rasterised in the first frame, %llu in the "
      "next %d\n",
      kLabels, static_cast<unsigned long long>(firstFrameGlyphs),
      static_cast<unsigned long long>(laterGlyphs), kFrames);
  std::printf(
      "bench_render: whole frame %.2f ms (%llu draw calls), %lld heap allocations in %d frames\n",
      ms, static_cast<unsigned long long>(Renderer::lastFrameDrawCalls()), frameAllocations,
      kFrames);
  // Whole frames with the interface live: a pointer sweeping over buttons and
  // an animator pulsing one of them.
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto pulse = std::make_shared<AnimationClip>("Pulse");
  // Looping keeps the pulse going for the whole run, which is 90 steps of 1/60 s, or 1.5 s.
  pulse->SetWrapMode(WrapMode::Loop);
  pulse->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 1.2f));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Pulse", pulse);
  for (int i = 0; i < 8; ++i) {
    GameObject* go = GameObject::Create<RectTransform>("Button", &canvasGo->transform());
    auto& rt = static_cast<RectTransform&>(go->transform());
    rt.SetAnchors(Vector2(0, 1), Vector2(0, 1));
    rt.SetPivot(Vector2(0, 1));
    rt.SetSizeDelta(Vector2(150, 60));
    // Buttons are 150 wide and 160 apart, and reach from 10 to 70 below the top edge, so the
    // pointer fed at kH - 40 crosses them.
    rt.SetAnchoredPosition(Vector2(static_cast<float>(i) * 160, -10));
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    if (i == 0) go->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
  }
  // Input is fed between BeginFrame and EndFrame, ahead of the Step that uses it. The button is
  // down for one frame in twenty: frame 50 presses at x = 1850 % 1280 = 570, within button 3 (480
  // to 630), and frame 51 releases at 607, still within it.
  auto frame = [](int f) {
    Input::BeginFrame();
    Input::FeedMousePosition(static_cast<float>(f * 37 % kW), static_cast<float>(kH - 40));
    Input::FeedMouseButton(0, f % 20 == 10);
    Input::EndFrame();
    Engine::Step(1.0 / 60.0);
  };
  // Warm-up includes the press at frame 10, so first-use allocations of the click path stay out of
  // the count. Counting carries on from frame 30 to keep the sweep unbroken.
  for (int f = 0; f < 30; ++f) frame(f);
  const long long loopBefore = qv::testing::HeapAllocations();
  for (int f = 30; f < 30 + kFrames; ++f) frame(f);
  const long long loopAllocations = qv::testing::HeapAllocations() - loopBefore;
  std::printf(
      "bench_render: %d whole frames with pointer events and an animator: %lld heap allocations\n",
      kFrames, loopAllocations);

  bool ok = true;
  if (loopAllocations != 0) {
    std::printf("bench_render: FAIL a steady interface frame allocates\n");
    ok = false;
  }
  // Zero draw calls also fail, because an empty picture would otherwise pass the limit.
  if (worldDrawCalls > kMaxDrawCalls || worldDrawCalls == 0) {
    std::printf("bench_render: FAIL sprite draw calls\n");
    ok = false;
  }
  // A first frame without glyphs fails too: it would mean no label was drawn or the counter does
  // not count, and the later zero would prove nothing.
  if (laterGlyphs != 0 || firstFrameGlyphs == 0) {
    std::printf("bench_render: FAIL glyph rasterisation after the first frame\n");
    ok = false;
  }
  if (frameAllocations != 0) {
    std::printf("bench_render: FAIL a steady frame allocates\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
