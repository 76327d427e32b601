/*
 * Creates the shared chart record on first use, then returns it.
 */
#include "game/playback/MapLoadSO.h"

namespace Data {

std::shared_ptr<MapLoadSO> MapLoadSO::Shared() {
  static const std::shared_ptr<MapLoadSO> shared = std::make_shared<MapLoadSO>();
  return shared;
}

}  // namespace Data
