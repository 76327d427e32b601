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
// scene builders without any GL context and still get their sizes. A picture
// file is decoded then too, not when it is loaded: its size comes from the
// file's header, and a run that never draws it (any headless play) never pays
// for decoding a full-screen background.
class Texture {
public:
  // A PNG file: the header is read now, the pixels when the texture is first
  // drawn. Returns nullptr and logs the reason for a missing file or one whose
  // header is not a PNG's. Pixels that turn out not to decode are logged on
  // that first draw, and the texture then draws nothing.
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
  // The file's pixels have been decoded (always true for textures made from pixels).
  bool decoded() const { return source_.empty(); }
  // Picture files decoded in this process, for checking that a run decodes
  // only what it draws.
  static long filesDecoded();

private:
  friend class RenderTexture;
  Texture(unsigned id, int width, int height) : id_(id), width_(width), height_(height) {}
  mutable unsigned id_;
  mutable unsigned generation_ = 0;            // of the context the name belongs to
  mutable std::vector<std::uint8_t> pending_;  // bottom row first, until uploaded
  mutable std::string source_;                 // a file still to decode
  // Fills pending_ from source_; false (logged) when the file no longer
  // decodes to the size its header promised.
  bool DecodeSource() const;
  FilterMode filter_ = FilterMode::Bilinear;
  int width_, height_;
  std::string name_;
};

}  // namespace qv
