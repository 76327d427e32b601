/*
 * Captures the window by reading GL pixels, turning them top row first and saving them through
 * SDL_image. A scheduled capture keeps its countdown and result in one static Pending, which an
 * EndFrame hook advances until it reads the back buffer and quits the application. Reading needs
 * the window's context to be current, and must happen before the buffers are swapped.
 */
#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/FrameHooks.h"
#include "engine/io/Application.h"
#include "engine/render/GraphicsDevice.h"

namespace qv {
namespace {
struct Pending {
  int framesLeft = 0;
  std::string path;
  int hook = 0;
  bool done = false;
  bool ok = false;
};
Pending& P() {
  static Pending p;
  return p;
}
}  // namespace

void Screenshot::ScheduleCapture(int frames, std::string path) {
  Pending& p = P();
  // A new request replaces the earlier one; leaving the old hook in place would count each frame
  // twice.
  if (p.hook) FrameHooks::Remove(p.hook);
  p = Pending{frames < 1 ? 1 : frames, std::move(path), 0, false, false};
  // EndFrame runs after the frame's drawing and before the run loop swaps
  // buffers, so the back buffer still holds the frame.
  p.hook = FrameHooks::Add(FramePhase::EndFrame, [] {
    Pending& q = P();
    // With framesLeft at 3 the first two calls return and the third captures. The hook stays
    // registered afterwards, and testing done first makes its later calls do nothing.
    if (q.done || --q.framesLeft > 0) return;
    q.ok = ReadBackBuffer(q.path);
    q.done = true;
    Application::Quit();
  });
}

bool Screenshot::captureDone() { return P().done; }
bool Screenshot::succeeded() { return P().ok; }

std::vector<std::uint8_t> Screenshot::ReadPixels(int width, int height) {
  std::vector<std::uint8_t> bottomFirst(static_cast<size_t>(width) * height * 4);
  // Rows arrive without padding, as the stride below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<std::uint8_t> topFirst(bottomFirst.size());
  const size_t stride = static_cast<size_t>(width) * 4;
  // GL delivers the bottom row first. For a height of 3, output row 0 comes from input row 2, and
  // row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::copy(bottomFirst.begin() + (height - 1 - y) * stride,
              bottomFirst.begin() + (height - y) * stride, topFirst.begin() + y * stride);
  return topFirst;
}

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgbaTopFirst) {
  // The surface borrows the caller's pixels without copying, so the vector must hold width *
  // height * 4 bytes and outlive the surface. On little-endian machines ABGR8888 means the bytes
  // lie in memory as R, G, B, A.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgbaTopFirst.data()), width,
                                         height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    Debug::LogError(std::string("Screenshot: ") + SDL_GetError());
    return false;
  }
  const std::string temporary = path + ".tmp";
  const bool saved = IMG_SavePNG(surface, temporary.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!saved) {
    Debug::LogError("Screenshot '" + path + "' could not be written: " + IMG_GetError());
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    Debug::LogError("Screenshot '" + path + "' could not be moved into place");
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool Screenshot::ReadBackBuffer(const std::string& path) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window || !GraphicsDevice::HasContext()) {
    Debug::LogError("Screenshot '" + path + "': there is no window to read");
    return false;
  }
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width <= 0 || height <= 0) return false;
  // An off-screen target may still be bound for reading, so the window's framebuffer and its back
  // buffer are selected explicitly.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  auto pixels = ReadPixels(width, height);
  // Drawing wrote alpha below one where things blended; a screenshot should look
  // like the window does, which ignores alpha.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, width, height, pixels);
}

}  // namespace qv
