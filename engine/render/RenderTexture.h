#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace qv {

// A texture that can be drawn into: the world is rendered into one of these
// when full-screen image passes follow it.
class RenderTexture {
public:
  static std::unique_ptr<RenderTexture> Create(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  unsigned framebuffer() const { return framebuffer_; }
  void Bind() const;
  // Forgets GL names that belonged to a context that is gone.
  void Abandon();

private:
  RenderTexture(std::shared_ptr<Texture> texture, unsigned fb, unsigned depth)
      : texture_(std::move(texture)), framebuffer_(fb), depth_(depth) {}
  std::shared_ptr<Texture> texture_;
  unsigned framebuffer_;
  unsigned depth_;
  unsigned generation_ = 0;
};

}  // namespace qv
