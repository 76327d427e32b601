#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

enum class FilterMode { Point, Bilinear };

// An RGBA8 GL texture. Rows are stored bottom row first, as GL reads them, so
// texture coordinate (0,0) is the bottom-left pixel of the picture. Pixels are
// uploaded the first time the texture is drawn: headless runs load sprites in
// scene builders without any GL context and still get their sizes.
class Texture {
public:
  // Decodes a PNG (or any format SDL2_image reads). Returns nullptr and logs the
  // reason for a missing or unreadable file.
  static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
  // `rgba` holds width*height pixels, top row first (as pictures are written).
  static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba,
                                             FilterMode filter = FilterMode::Bilinear);
  // A 1x1 opaque white texture: untextured quads use it so that they batch with sprites.
  static std::shared_ptr<Texture> White();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The GL name, uploading the pixels first if needed; 0 without a context.
  unsigned id() const;
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  void SetFilterMode(FilterMode mode);

private:
  friend class RenderTexture;
  Texture(unsigned id, int width, int height) : id_(id), width_(width), height_(height) {}
  mutable unsigned id_;
  mutable unsigned generation_ = 0;            // of the context the name belongs to
  mutable std::vector<std::uint8_t> pending_;  // bottom row first, until uploaded
  FilterMode filter_ = FilterMode::Bilinear;
  int width_, height_;
  std::string name_;
};

}  // namespace qv
