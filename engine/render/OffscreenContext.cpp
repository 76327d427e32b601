/*
 * Builds a hidden window and its GL context in the constructor, step by step. A failed step stores
 * SDL's message and returns, leaving context_ null so that ok() is false. The destructor releases
 * the context before its window.
 */
#include "engine/render/OffscreenContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/render/GraphicsDevice.h"

namespace qv {

OffscreenContext::OffscreenContext(int width, int height) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // SDL reads these attributes when the window and context are created, so they are set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  window_ = SDL_CreateWindow("Quill Verse", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  GraphicsDevice::NewContext();
  // Records the window's size, so targetWidth() and targetHeight() are right before the first
  // draw.
  GraphicsDevice::BindTarget(0, width, height);
}

OffscreenContext::~OffscreenContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace qv
