// The records file: whatever it reads must write out as a file that reads
// back to the same store, or the next start would move the player's records
// aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/data/DataContainers.h"

using QV::Global::DataContainers;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<DataContainers::Data> read = DataContainers::FromJson(text);
  if (!read) return 0;
  std::optional<DataContainers::Data> again =
      DataContainers::FromJson(DataContainers::ToJson(*read));
  if (!again || DataContainers::ToJson(*again) != DataContainers::ToJson(*read)) std::abort();
  return 0;
}
