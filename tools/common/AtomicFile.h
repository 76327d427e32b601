#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qvtools {

// Generated files replace committed ones in place; a crash mid-write must
// never leave a half file that a later run or the game would pick up.
class AtomicFile {
public:
  // A sibling temporary path for writers that need a file name (libraries
  // that open files themselves). Creates the parent folders.
  static std::filesystem::path TempFor(const std::filesystem::path& target);
  // Flushes the temporary file to disk and renames it over the target.
  // Returns false (and removes the temporary) when that fails.
  static bool Commit(const std::filesystem::path& temp, const std::filesystem::path& target,
                     std::string* error);
  static bool Write(const std::filesystem::path& target, std::string_view bytes,
                    std::string* error);
};

}  // namespace qvtools
