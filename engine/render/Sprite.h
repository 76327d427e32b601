#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace qv {

// A region of a texture with a pivot and a scale from pixels to world units.
class Sprite {
public:
  // `rect` in texture pixels (origin bottom-left), `pivot` normalised within the
  // rect ((0.5, 0.5) is the centre). Returns nullptr for a null texture, a
  // non-positive scale or a rect outside the texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        const Vector2& pivot = Vector2(0.5f, 0.5f),
                                        float pixelsPerUnit = 100.0f);
  // The whole texture, centred.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                        float pixelsPerUnit = 100.0f);
  // Decodes a picture file into a whole-texture sprite named after the file;
  // nullptr (and a log line) when it cannot be read.
  static std::shared_ptr<Sprite> LoadFromFile(const std::string& path,
                                              float pixelsPerUnit = 100.0f);
  ~Sprite();

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Size in world units.
  Vector2 size() const {
    return Vector2(rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_);
  }
  // Texture coordinates of the rect's corners.
  float uMin() const { return rect_.x / texture_->width(); }
  float vMin() const { return rect_.y / texture_->height(); }
  float uMax() const { return (rect_.x + rect_.width) / texture_->width(); }
  float vMax() const { return (rect_.y + rect_.height) / texture_->height(); }

private:
  Sprite() = default;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_ = 100.0f;
  std::string name_;
};

// Registers the .png loader with Resources. Every file that includes this
// header runs it once at start-up, so Resources::Load<Sprite> works in any
// program that can name a Sprite, without anyone remembering a call.
bool RegisterSpriteLoader();
inline const bool kSpriteLoaderRegistered = RegisterSpriteLoader();

}  // namespace qv
