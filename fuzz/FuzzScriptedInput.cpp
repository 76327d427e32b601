// Touch scripts on any bytes: refused with a reason, or fed to the input
// state from start to end.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::ScriptedInput::ReadOptions options;
  options.earliestTime = -std::numeric_limits<double>::infinity();
  std::string error;
  std::optional<qv::ScriptedInput> script = qv::ScriptedInput::FromJson(text, options, &error);
  if (!script) return 0;
  script->SetAngleResolver([](float degrees, std::optional<float> r, float& x, float& y) {
    x = degrees;
    y = r.value_or(1.0f);
  });
  qv::Input::Reset();
  for (int frame = 0; frame < 8; ++frame) {
    qv::Input::BeginFrame();
    script->Apply(frame < 7 ? frame * 0.5 : std::numeric_limits<double>::infinity());
    qv::Input::EndFrame();
  }
  qv::Input::Reset();
  return 0;
}
