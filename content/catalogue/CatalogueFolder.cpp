#include <filesystem>

#include "game/data/Catalogue.h"

namespace {

// The catalogue files sit beside this source file and are read in place, the
// way the game reads its resources from the source checkout. A test or tool
// that named another folder first keeps it.
const bool kCatalogueFolderRegistered = [] {
  if (QV::Data::Catalogue::Folder().empty()) {
    QV::Data::Catalogue::SetFolder(std::filesystem::path(__FILE__).parent_path().string());
  }
  return true;
}();

}  // namespace
