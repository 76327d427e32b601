#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

namespace qv {

// Templates by resource path ("Note/Tap"). Content registers from static
// initialisers, so lookups are by exact path.
class TemplateRegistry {
public:
  // Re-registering a path replaces its builder (and says so in the log).
  static bool Register(std::string path, Template::Builder builder);
  static std::optional<Template> Find(std::string_view path);
  static bool Contains(std::string_view path);
  static std::vector<std::string> paths();
  static void Clear();
};

}  // namespace qv
