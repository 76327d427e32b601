#pragma once

#include <optional>
#include <string>

#include "engine/io/IoResult.h"

namespace qv {

class File {
public:
  // Whole file as bytes; nullopt when it is missing, a folder or unreadable.
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Replaces the file atomically (temporary file in the same folder, fsync,
  // rename), so a crash leaves either the old or the new contents, never half.
  // Temporaries that a writer killed mid-write left beside the target are
  // removed by the next write. The parent folder must exist.
  static IoResult WriteAllText(const std::string& path, const std::string& text);
  // True for a regular file (not a folder).
  static bool Exists(const std::string& path);
  static bool Delete(const std::string& path);
  // Renames within a file system; used to move a broken file aside.
  static IoResult Move(const std::string& from, const std::string& to);
};

}  // namespace qv
