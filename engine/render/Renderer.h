#pragma once

#include <cstdint>
#include <functional>

namespace qv {

class SpriteBatch;

// Draws a frame: world cameras, then full-screen passes, then overlays (the
// interface's canvases). Installs itself as the Render frame hook the first
// time anything drawable is enabled, and draws nothing while no GL context is
// current, so headless runs of the same scenes cost no GL work.
class Renderer {
public:
  static void EnsureInstalled();
  // What the Render hook runs; tests may call it directly.
  static void RenderFrame();
  // Overlays draw after the passes, lowest order first, into the window's
  // framebuffer with the size in pixels given.
  static int AddOverlay(int order, std::function<void(int width, int height)> draw);
  static void RemoveOverlay(int id);
  // Draw calls the last RenderFrame issued.
  static std::uint64_t lastFrameDrawCalls();
  // The batch shared by every drawer in the frame.
  static SpriteBatch& batch();
  // Size in pixels being drawn to: the Screen's, else the current window's drawable.
  static void TargetSize(int* width, int* height);
  // Blending used for everything: straight alpha, keeping destination alpha sane.
  static void SetDefaultState();
};

}  // namespace qv
