// The full chart reader on any bytes: it must refuse or read, never crash,
// and both of its walks must agree; a chart it reads must write out as text
// that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/chart/ChartReader.h"
#include "game/chart/QvTqv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Map::ChartParseResult fast = Map::ChartReader::Read(text, false, true);
  Map::ChartParseResult slow = Map::ChartReader::Read(text, false, false);
  if (bool(fast) != bool(slow)) std::abort();
  if (!fast) return 0;
  const std::string saved = fast.map->Save();
  if (!Map::ChartReader::Read(saved, false)) std::abort();
  return 0;
}
