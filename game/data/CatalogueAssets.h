#pragma once
#include <memory>
#include <string>

namespace qv {
class Sprite;
}

namespace QV::Data {

// The pictures the catalogue names by resource path. They are fetched when a
// screen shows them; the resource cache keeps one copy per path.
class CatalogueAssets {
public:
  // Null for an empty path or a picture that is not there.
  static std::shared_ptr<qv::Sprite> LoadSprite(const std::string& path);
};

}  // namespace QV::Data
