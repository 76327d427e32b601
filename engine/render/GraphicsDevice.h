#pragma once

#include <cstdint>

namespace qv {

// Process-wide counters and the GL state the renderer needs to know about.
// The counters are what the benchmarks and tests read: they are the only
// honest way to know whether batching and text caching do their job.
class GraphicsDevice {
public:
  // True when a GL context is current on this thread. Headless runs have none,
  // and the renderer then quietly draws nothing.
  static bool HasContext();

  static void CountDrawCall() { ++drawCalls_; }
  static void CountGlyphRasterisation() { ++rasterisations_; }
  static std::uint64_t drawCalls() { return drawCalls_; }
  static std::uint64_t glyphRasterisations() { return rasterisations_; }
  static void ResetDrawCalls() { drawCalls_ = 0; }
  static void ResetGlyphRasterisations() { rasterisations_ = 0; }

  // Changes whenever a new GL context takes over (a test opening a second
  // offscreen context, say): GL names from before mean nothing in it, so the
  // engine's own shared objects are made again.
  static unsigned contextGeneration() { return generation_; }
  static void NewContext() { ++generation_; }

  // Size in pixels of the framebuffer currently bound for drawing.
  static int targetWidth() { return targetWidth_; }
  static int targetHeight() { return targetHeight_; }
  // Binds a framebuffer (0 = the window) and remembers its size.
  static void BindTarget(unsigned framebuffer, int width, int height);

private:
  static inline std::uint64_t drawCalls_ = 0;
  static inline std::uint64_t rasterisations_ = 0;
  static inline int targetWidth_ = 0;
  static inline int targetHeight_ = 0;
  static inline unsigned generation_ = 0;
};

}  // namespace qv
