/*
 * Builds sprites from a texture region, a whole texture or a picture file, and registers the file
 * route as the .png loader. The shorter routes all end in the Create that takes a rectangle, which
 * does the checking, so a null texture from a failed load simply comes out as a null sprite.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Debug.h"
#include "engine/io/Resources.h"

namespace qv {
bool RegisterSpriteLoader() {
  // The static initialiser runs once however often this is called, so the loader is registered a
  // single time.
  static const bool registered = [] {
    Resources::RegisterLoader<Sprite>(
        {".png"}, [](const std::string& fullPath) { return Sprite::LoadFromFile(fullPath); });
    return true;
  }();
  return registered;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!texture || !(pixelsPerUnit > 0)) return nullptr;
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.width > texture->width() || rect.y + rect.height > texture->height()) {
    Debug::LogError("Sprite rect lies outside its texture '" + texture->name() + "'");
    return nullptr;
  }
  auto sprite = std::shared_ptr<Sprite>(new Sprite());
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  // The parameter was moved from above, so the name has to be read through the sprite.
  sprite->name_ = sprite->texture_->name();
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  if (!texture) return nullptr;
  const Rect whole(0, 0, static_cast<float>(texture->width()),
                   static_cast<float>(texture->height()));
  return Create(std::move(texture), whole, Vector2(0.5f, 0.5f), pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& path, float pixelsPerUnit) {
  auto sprite = Create(Texture::LoadFromFile(path), pixelsPerUnit);
  if (sprite) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // Only the last extension goes: "art/hero.idle.png" becomes "hero.idle". A name without a dot
    // is kept whole.
    if (dot != std::string::npos) name.resize(dot);
    sprite->SetName(name);
  }
  return sprite;
}

Sprite::~Sprite() = default;

}  // namespace qv
