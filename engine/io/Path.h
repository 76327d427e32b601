#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Path strings use '/' only: the game runs on POSIX file systems.
class Path {
public:
  // Joins parts with one '/'; a rooted later part ("/x") discards everything
  // before it, and empty parts are skipped.
  static std::string Combine(std::string_view a, std::string_view b);
  template <typename... Rest>
  static std::string Combine(std::string_view a, std::string_view b, std::string_view c,
                             const Rest&... rest) {
    return Combine(Combine(a, b), c, rest...);
  }

  static bool IsPathRooted(std::string_view path);
  // Folder part: "a/b/c.txt" -> "a/b", "c.txt" -> "", "/c" -> "/", "/" -> "".
  static std::string GetDirectoryName(std::string_view path);
  // Name after the last '/': "a/b.txt" -> "b.txt", "a/" -> "".
  static std::string GetFileName(std::string_view path);
  // "a/b.c.txt" -> "b.c".
  static std::string GetFileNameWithoutExtension(std::string_view path);
  // Extension with its dot: "a/b.c.txt" -> ".txt", "a/b" -> "", "a.b/c" -> "".
  static std::string GetExtension(std::string_view path);
  // Absolute "file://" address with every byte outside the unreserved set
  // (and '/') percent-encoded; relative paths are taken from the working folder.
  static std::string ToFileUri(std::string_view path);
  // Back from a "file://" address (host empty or "localhost"); nullopt for
  // anything else or a broken escape.
  static std::optional<std::string> FromFileUri(std::string_view uri);
  // `relative` joined onto `folder` if what it names (following every
  // symbolic link that exists on the way) stays inside that folder (also a
  // link's target): the resolved path. Nullopt for a rooted path, a path
  // that climbs out with "..", or a link that leads elsewhere. For paths
  // taken from files, which must not reach what their folder does not hold.
  static std::optional<std::string> Inside(std::string_view folder, std::string_view relative);
};

}  // namespace qv
