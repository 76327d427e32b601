/*
 * Checks for a current GL context and binds framebuffers, keeping the viewport and the recorded
 * target size in step.
 */
#include "engine/render/GraphicsDevice.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace qv {

bool GraphicsDevice::HasContext() { return SDL_GL_GetCurrentContext() != nullptr; }

void GraphicsDevice::BindTarget(unsigned framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  targetWidth_ = width;
  targetHeight_ = height;
}

}  // namespace qv
