#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Map {

// File access for chart files: the readers need BOM-aware decoding and a
// reason when a file cannot be opened; writing goes through the engine's
// atomic file write so a crash never leaves half a chart behind.
class ChartFile {
public:
  // The file as UTF-8 text. A byte-order mark picks the encoding (UTF-8,
  // UTF-16 or UTF-32, either byte order) and is dropped; without one the
  // bytes are taken as UTF-8. Returns nullopt and sets `error` when the file
  // cannot be opened or read, or its UTF-16/32 text is broken.
  static std::optional<std::string> ReadText(const std::filesystem::path& path, std::string& error);
  // The same decoding for bytes already in memory.
  static std::optional<std::string> DecodeText(std::string bytes, std::string& error);

  // Replaces `path` with `text`: written to a temporary file in the same
  // folder, flushed to disk, then renamed over the target. On failure the
  // target is untouched, the temporary file is removed and `error` says why.
  static bool WriteAtomically(const std::filesystem::path& path, const std::string& text,
                              std::string& error);
};

}  // namespace Map
