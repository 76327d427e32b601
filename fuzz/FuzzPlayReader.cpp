// The play reader, which skips what gameplay never looks at, on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/chart/ChartReader.h"
#include "game/chart/QvTqv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Map::ChartParseResult fast = Map::ChartReader::Read(text, true, true);
  Map::ChartParseResult slow = Map::ChartReader::Read(text, true, false);
  if (bool(fast) != bool(slow)) std::abort();
  return 0;
}
