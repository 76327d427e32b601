#pragma once
#include <memory>
#include <string>

#include "game/chart/QvTqv.h"

namespace Data {

// Carries one chart from the screen that picks it to the editor scene.
// Whoever opens a chart fills both members; the editor's loader reads them
// and empties them again.
class MapLoadSO {
public:
  std::string filePath;
  std::shared_ptr<Map::QvTqv> map;

  // The record editor scenes hand over through by default: scenes share no
  // objects, so it lives for the whole run.
  static std::shared_ptr<MapLoadSO> Shared();
};

}  // namespace Data
