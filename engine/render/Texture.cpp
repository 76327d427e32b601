/*
 * Holds pixels on the CPU until a GL name is first asked for, then uploads them and frees the
 * copy. A texture starts either with a file path, whose header alone has been read, or with pixels
 * already flipped into pending_; id() brings both to the same upload. The context generation
 * stored with the name tells whether it still belongs to the current context, and everything that
 * uses or deletes the name checks it first. The fields id() changes are mutable because drawing
 * works with const textures.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"

namespace qv {

namespace {

std::atomic<long> decodeCount{0};

// The size a PNG's header gives, without decoding it: the signature, then the
// IHDR chunk with width and height as big-endian words.
bool ReadPngSize(const std::string& path, int* width, int* height, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot be opened";
    return false;
  }
  unsigned char h[24];
  const std::size_t got = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
  // and the height (4), hence the offsets 12, 16 and 20 used here and below.
  if (got < sizeof h || std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) {
    *error = "is not a PNG picture";
    return false;
  }
  // Bytes are widened to 32 bits unsigned before shifting, so a high first byte cannot run into a
  // sign bit. The bytes 00 00 02 80 give 640.
  auto word = [&](int at) {
    return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
           (std::uint32_t{h[at + 2]} << 8) | std::uint32_t{h[at + 3]};
  };
  const std::uint32_t w = word(16), ht = word(20);
  // PNG allows 2^31-1; past what a GL texture can hold the header is not believed.
  if (w == 0 || ht == 0 || w > 65536 || ht > 65536) {
    *error = "has a picture size of " + std::to_string(w) + "x" + std::to_string(ht);
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(ht);
  return true;
}

// The file's pixels, bottom row first as GL reads them.
bool DecodeFile(const std::string& path, int width, int height, std::vector<std::uint8_t>* out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Debug::LogError("Texture '" + path + "' could not be read: " + IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Debug::LogError("Texture '" + path + "' could not be converted: " + SDL_GetError());
    return false;
  }
  const bool sameSize = rgba->w == width && rgba->h == height;
  // The size was already given out from the header, and the upload uses it, so a picture of
  // another size is refused and `out` is left untouched.
  if (!sameSize) {
    Debug::LogError("Texture '" + path + "' decoded to " + std::to_string(rgba->w) + "x" +
                    std::to_string(rgba->h) + ", not the " + std::to_string(width) + "x" +
                    std::to_string(height) + " of its header");
  } else {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    out->resize(stride * static_cast<std::size_t>(height));
    // Reads rows from the end: with a height of 3, output row 0 comes from picture row 2. The
    // source steps by pitch, which may include padding, and the output by the tight stride.
    for (int y = 0; y < height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(height - 1 - y) * rgba->pitch;
      std::copy(row, row + stride, out->begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
  }
  SDL_FreeSurface(rgba);
  // Counts decoded pictures, including one refused for its size, but not a file that failed to
  // load.
  ++decodeCount;
  return sameSize;
}

}  // namespace

long Texture::filesDecoded() { return decodeCount.load(); }

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
  int width = 0, height = 0;
  std::string error;
  if (!ReadPngSize(path, &width, &height, &error)) {
    Debug::LogError("Texture '" + path + "' could not be read: it " + error);
    return nullptr;
  }
  auto texture = std::shared_ptr<Texture>(new Texture(0, width, height));
  texture->source_ = path;
  texture->SetName(path);
  return texture;
}

bool Texture::DecodeSource() const {
  // The path is given up before decoding, so a file that fails is tried and logged once rather
  // than at every draw; later calls find neither a source nor pixels.
  const std::string path = std::move(source_);
  source_.clear();
  return DecodeFile(path, width_, height_, &pending_);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba,
                                             FilterMode filter) {
  // Callers must be ready for null, which is the answer to an empty size or missing pixels.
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
  if (id_ || !GraphicsDevice::HasContext()) return id_;
  if (!source_.empty() && !DecodeSource()) return 0;
  // Nothing is left to upload after a failed decode, or when the context was replaced after an
  // upload, since the pixels were freed then. The name stays 0.
  if (pending_.empty()) return id_;
  generation_ = GraphicsDevice::contextGeneration();
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows are tightly packed, and this setting is shared by the whole context. Left at 8 by other
  // code, it would make GL read the 12-byte rows of a 3-pixel-wide texture as 16 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pending_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLint f = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // Only level 0 exists, and GL's default minifying filter wants mipmaps; without this the texture
  // would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pending_);
  return id_;
}

// Made again after a context change, so fetch it for each use: an earlier one that had been
// uploaded has no pixels left to upload again.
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
  // Remembered for a later upload; a texture that already has a live name is also changed at once,
  // which leaves it bound.
  filter_ = mode;
  if (!id_ || generation_ != GraphicsDevice::contextGeneration()) return;
  const GLint f = mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

Texture::~Texture() {
  // A name from an old context may by now denote another texture in the new one, so it is left
  // alone.
  if (id_ && GraphicsDevice::HasContext() && generation_ == GraphicsDevice::contextGeneration())
    glDeleteTextures(1, &id_);
}

}  // namespace qv
