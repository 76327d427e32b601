#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"

namespace qv {

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Debug::LogError("Texture '" + path + "' could not be read: " + IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Debug::LogError("Texture '" + path + "' could not be converted: " + SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<size_t>(y) * rgba->w * 4);
  }
  auto texture = FromPixels(rgba->w, rgba->h, pixels.data());
  SDL_FreeSurface(rgba);
  if (texture) texture->SetName(path);
  return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba,
                                             FilterMode filter) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  auto texture = std::shared_ptr<Texture>(new Texture(0, width, height));
  // GL wants the bottom row first; pictures come top row first.
  auto& flipped = texture->pending_;
  flipped.resize(static_cast<size_t>(width) * height * 4);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy(rgba + (height - 1 - y) * stride, rgba + (height - y) * stride,
              flipped.begin() + y * stride);
  texture->filter_ = filter;
  return texture;
}

unsigned Texture::id() const {
  // A name from a context that is gone draws nothing rather than someone else's texture.
  if (id_ && generation_ != GraphicsDevice::contextGeneration()) id_ = 0;
  if (id_ || pending_.empty() || !GraphicsDevice::HasContext()) return id_;
  generation_ = GraphicsDevice::contextGeneration();
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pending_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLint f = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  std::vector<std::uint8_t>().swap(pending_);
  return id_;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white;
  static unsigned generation = 0;
  if (white && generation != GraphicsDevice::contextGeneration()) {
    white->id_ = 0;  // a name of the old context
    white.reset();
  }
  if (!white) {
    generation = GraphicsDevice::contextGeneration();
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    white = FromPixels(1, 1, pixel, FilterMode::Point);
    if (white) white->SetName("White");
  }
  return white;
}

void Texture::SetFilterMode(FilterMode mode) {
  filter_ = mode;
  if (!id_ || generation_ != GraphicsDevice::contextGeneration()) return;
  const GLint f = mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

Texture::~Texture() {
  if (id_ && GraphicsDevice::HasContext() && generation_ == GraphicsDevice::contextGeneration())
    glDeleteTextures(1, &id_);
}

}  // namespace qv
