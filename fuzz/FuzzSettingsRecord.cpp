// The stored settings record: any text gives settings, and what it gives
// writes out and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "game/data/GlobalSettings.h"

using QV::Global::GlobalSettings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const GlobalSettings read = GlobalSettings::FromJson(text, &problems);
  const std::string stored = read.ToJson();
  std::vector<std::string> again;
  if (GlobalSettings::FromJson(stored, &again).ToJson() != stored || !again.empty()) std::abort();
  return 0;
}
