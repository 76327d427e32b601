/*
 * Pairs a colour texture with a framebuffer and a depth-stencil buffer of the same size, so a
 * scene can be drawn off screen and then sampled. Create stamps both the texture and the wrapper
 * with the current context generation. The destructor compares that stamp, and deletes the
 * framebuffer and depth buffer only in the context that made them.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"

namespace qv {

std::unique_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
  if (!GraphicsDevice::HasContext() || width <= 0 || height <= 0) return nullptr;
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; only level 0 exists here, so without this the
  // texture would sample as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  auto texture = std::shared_ptr<Texture>(new Texture(id, width, height));
  texture->generation_ = GraphicsDevice::contextGeneration();
  texture->SetName("RenderTexture");

  unsigned fb = 0, depth = 0;
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Unbinding before the status is tested leaves framebuffer 0 bound on success and on failure
  // alike, so callers must Bind the result before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogError("Render texture " + std::to_string(width) + "x" + std::to_string(height) +
                    " is incomplete");
    // The texture needs no delete call here because its shared_ptr already owns the name.
    glDeleteFramebuffers(1, &fb);
    glDeleteRenderbuffers(1, &depth);
    return nullptr;
  }
  auto made = std::unique_ptr<RenderTexture>(new RenderTexture(std::move(texture), fb, depth));
  made->generation_ = GraphicsDevice::contextGeneration();
  return made;
}

void RenderTexture::Abandon() {
  framebuffer_ = depth_ = 0;
  texture_->id_ = 0;
}

RenderTexture::~RenderTexture() {
  if (!GraphicsDevice::HasContext() || generation_ != GraphicsDevice::contextGeneration()) {
    // A new context can reuse the same numbers, so the stale name is cleared instead of deleted.
    // The Texture is shared, so other holders see the zero too.
    texture_->id_ = 0;
    return;
  }
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depth_);
}

void RenderTexture::Bind() const { GraphicsDevice::BindTarget(framebuffer_, width(), height()); }

}  // namespace qv
