#pragma once

#include <string>
#include <vector>

#include "engine/io/IoResult.h"

namespace qv {

class Directory {
public:
  static bool Exists(const std::string& path);
  // Creates the folder and every missing parent; succeeds if it already exists.
  static IoResult CreateDirectory(const std::string& path);
  // Regular files in the folder whose names match the pattern ('*' any run,
  // '?' one character; nothing else is special, so "[v2]" matches itself).
  // Sorted by name, as paths combined with the folder; empty when it is missing.
  static std::vector<std::string> GetFiles(const std::string& folder,
                                           const std::string& pattern = "*",
                                           bool recursive = false);
  // Sub-folders, sorted, as combined paths.
  static std::vector<std::string> GetDirectories(const std::string& folder);
  // Copies a folder tree; existing files in the target are left alone.
  static IoResult Copy(const std::string& from, const std::string& to);
  static bool MatchesPattern(const std::string& name, const std::string& pattern);
};

}  // namespace qv
