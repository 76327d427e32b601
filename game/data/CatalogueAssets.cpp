/*
 * Fetches sprites through the engine's resource loader, which is not asked at all when the path is
 * empty.
 */
#include "game/data/CatalogueAssets.h"

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"

namespace QV::Data {

std::shared_ptr<qv::Sprite> CatalogueAssets::LoadSprite(const std::string& path) {
  if (path.empty()) return nullptr;
  return qv::Resources::Load<qv::Sprite>(path);
}

}  // namespace QV::Data
