/*
 * Runs one frame as a chain: cameras sort their visible sprites into the shared batch, usable
 * full-screen passes hand the picture between two off-screen targets, and overlays go on top in
 * the window. All state sits in one function-local State, including GL objects that are dropped
 * when the context generation changes. RenderFrame must create the batch before any camera draws,
 * since DrawCamera dereferences it directly. If the off-screen targets can't be made, the cameras
 * draw straight to the window and the passes are left out.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {
namespace {

struct Overlay {
  int id;
  int order;
  std::function<void(int, int)> draw;
};

// One visible sprite for the current camera. The quad is built once during culling and kept, so
// sorting and drawing need not build it again.
struct Drawn {
  const SpriteRenderer* renderer;
  float depth;
  SpriteVertex quad[4];
};

struct State {
  bool installed = false;
  std::vector<Overlay> overlays;
  int nextOverlay = 1;
  std::uint64_t lastDrawCalls = 0;
  std::unique_ptr<SpriteBatch> batch;
  std::unique_ptr<RenderTexture> targets[2];
  std::vector<Drawn> scratch;
  unsigned generation = 0;
};

State& S() {
  static State state;
  return state;
}

void DrawCamera(const Camera& camera, int width, int height) {
  State& s = S();
  const Rect r = camera.pixelRect();
  const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor box, so without this a camera covering half
  // the window would clear all of it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  if (camera.clearFlags() == CameraClearFlags::SolidColor) {
    const Color& c = camera.backgroundColor();
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags() == CameraClearFlags::Depth) {
    // Colour is kept, so this camera draws over what earlier cameras left. With any other flag
    // nothing is cleared.
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const glm::mat4 view = camera.worldToCameraMatrix();
  const glm::mat4 viewProjection = camera.projectionMatrix() * view;
  auto& drawn = s.scratch;
  drawn.clear();
  const unsigned mask = camera.cullingMask();
  for (const SpriteRenderer* sr : SpriteRenderer::allEnabled()) {
    // Layer 5 tests bit 32 of the mask. Masking with 31 keeps the shift within the width of the
    // integer.
    if (!(mask & (1u << (sr->gameObject().layer() & 31)))) continue;
    drawn.emplace_back();
    Drawn& d = drawn.back();
    // The quad is built in place at the end of the list, and the entry is taken back if the sprite
    // has nothing to draw.
    if (!sr->BuildQuad(d.quad)) {
      drawn.pop_back();
      continue;
    }
    d.renderer = sr;
    // Corners 0 and 2 are opposite each other, so their average is the centre of the quad.
    const glm::vec4 centre =
        view * glm::vec4((d.quad[0].x + d.quad[2].x) * 0.5f, (d.quad[0].y + d.quad[2].y) * 0.5f,
                         (d.quad[0].z + d.quad[2].z) * 0.5f, 1.0f);
    d.depth = centre.z;
    // View depth grows away from the camera. Perspective cameras drop sprites whose centre is
    // nearer than the near plane, with a small tolerance; orthographic ones keep them.
    if (d.depth < camera.nearClipPlane() - 1e-3f && !camera.orthographic()) drawn.pop_back();
  }
  // Order first, then far to near so transparent sprites cover what lies
  // behind them, then creation order so equal sprites never flicker.
  std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
    if (a.renderer->sortingOrder() != b.renderer->sortingOrder())
      return a.renderer->sortingOrder() < b.renderer->sortingOrder();
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.renderer->creationOrder() < b.renderer->creationOrder();
  });
  SpriteBatch& batch = *s.batch;
  batch.Begin(&viewProjection[0][0]);
  for (const Drawn& d : drawn)
    batch.Draw(d.renderer->sprite()->texture().get(), d.renderer->drawMaterial(), d.quad);
  batch.End();
  // Later clears and full-screen draws would otherwise be cut to this camera's rectangle.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
}

// A pass whose shader cannot be built is skipped rather than leaving the
// screen black.
bool Usable(const FullScreenPass* p) {
  // Asking for program() compiles a shader that was made without a context, so this test can do GL
  // work the first time.
  return p->material() && p->material()->shader() && p->material()->shader()->program() != 0;
}

}  // namespace

void Renderer::EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  // The list is cleared but not freed between cameras, so its storage is reused from frame to
  // frame.
  s.scratch.reserve(4096);
  FrameHooks::Add(FramePhase::Render, [] { RenderFrame(); });
  DisplaySettings::Install();
}

SpriteBatch& Renderer::batch() {
  State& s = S();
  if (!s.batch) s.batch = std::make_unique<SpriteBatch>();
  return *s.batch;
}

void Renderer::TargetSize(int* width, int* height) {
  *width = Screen::width();
  *height = Screen::height();
  // With no usable Screen size and no current window, the values stay non-positive and RenderFrame
  // gives up.
  if (*width > 0 && *height > 0) return;
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, width, height);
}

void Renderer::SetDefaultState() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE as its source factor so that opaque areas stay opaque: 0.5 drawn over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::RenderFrame() {
  if (!GraphicsDevice::HasContext()) return;
  State& s = S();
  batch();
  if (s.generation != GraphicsDevice::contextGeneration()) {
    // A new context: what we held belongs to the old one.
    s.batch->Abandon();
    for (auto& t : s.targets)
      if (t) t->Abandon(), t.reset();
    s.generation = GraphicsDevice::contextGeneration();
  }
  int width = 0, height = 0;
  TargetSize(&width, &height);
  if (width <= 0 || height <= 0) return;
  const std::uint64_t callsBefore = GraphicsDevice::drawCalls();
  SetDefaultState();

  bool passes = false;
  for (const FullScreenPass* p : FullScreenPass::allEnabled())
    if (Usable(p)) passes = true;
  if (passes) {
    for (auto& t : s.targets)
      if (!t || t->width() != width || t->height() != height)
        t = RenderTexture::Create(width, height);
    // Both targets are needed even for a single pass, and if either is null this frame goes
    // without passes.
    passes = s.targets[0] && s.targets[1];
  }
  if (passes) {
    s.targets[0]->Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    GraphicsDevice::BindTarget(0, width, height);
  }

  for (const Camera* camera : Camera::allCameras()) DrawCamera(*camera, width, height);

  if (passes) {
    // The scene starts in target 0. With three usable passes, the first reads 0 and writes 1, the
    // second reads 1 and writes 0, and the third reads 0 and writes the window. Usable passes are
    // counted beforehand so that the last one is known.
    int source = 0;
    const auto& all = FullScreenPass::allEnabled();
    size_t remaining = 0;
    for (const FullScreenPass* p : all)
      if (Usable(p)) ++remaining;
    // A pass replaces every pixel it covers; blending would mix in what the target held before.
    glDisable(GL_BLEND);
    for (const FullScreenPass* p : all) {
      if (!Usable(p)) continue;
      if (--remaining == 0)
        GraphicsDevice::BindTarget(0, width, height);
      else
        s.targets[1 - source]->Bind();
      SpriteBatch::DrawFullScreen(s.targets[source]->texture().get(), p->material().get());
      source = 1 - source;
    }
    SetDefaultState();
  }

  GraphicsDevice::BindTarget(0, width, height);
  // Callbacks must not add or remove overlays, because this loop is walking the same vector.
  for (const Overlay& o : s.overlays) o.draw(width, height);
  s.lastDrawCalls = GraphicsDevice::drawCalls() - callsBefore;
}

int Renderer::AddOverlay(int order, std::function<void(int, int)> draw) {
  State& s = S();
  const int id = s.nextOverlay++;
  // upper_bound places a new overlay after those of equal order, so ties draw in the order they
  // were added.
  auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                             [](int o, const Overlay& x) { return o < x.order; });
  s.overlays.insert(at, Overlay{id, order, std::move(draw)});
  return id;
}

void Renderer::RemoveOverlay(int id) {
  auto& o = S().overlays;
  o.erase(std::remove_if(o.begin(), o.end(), [id](const Overlay& x) { return x.id == id; }),
          o.end());
}

std::uint64_t Renderer::lastFrameDrawCalls() { return S().lastDrawCalls; }

}  // namespace qv
