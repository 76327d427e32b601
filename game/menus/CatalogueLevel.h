#pragma once
#include <string>

namespace QV::Gameplay::Managers {

// A level of the catalogue named on a command line as "CHAPTER/SONG/TIER"
// ("Chapter1/Paper Lantern/Twist"; the tutorial's chapter is "NULL"), handed
// over to the next play as the level select would hand it.
class CatalogueLevel {
public:
  // False, with the reason in *error, when the chapter, the song or the tier
  // is not in the catalogue or the level does not offer the tier.
  static bool HandOver(const std::string& name, std::string* error);
};

}  // namespace QV::Gameplay::Managers
