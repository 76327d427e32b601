#pragma once
#include <string>

#include "game/data/DataContainers.h"

namespace QV::Global {

// What `quillverse records` prints: the stored bests with their scores and
// marks, and the rating list with the overall rating.
class RecordsReport {
public:
  static std::string Text(const DataContainers::Data& data, const std::string& file);
  // One compact JSON object, for scripts.
  static std::string Json(const DataContainers::Data& data, const std::string& file);
};

}  // namespace QV::Global
