#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Map {

// File access for chart files: the readers need BOM-aware decoding and a
// reason when a file cannot be opened; writing goes through the engine's
// atomic file write so a crash never leaves half a chart behind.
class ChartFile {
public:
  // The file's bytes, undecoded: the chart reader decodes every chart text
  // itself (Decode), so a chart read from a file, from memory or by the game
  // is taken or refused alike. Returns nullopt and sets `error` when the file
  // cannot be opened or read.
  static std::optional<std::string> ReadText(const std::filesystem::path& path, std::string& error);
  // One byte-order mark picks the encoding (UTF-8, UTF-16 or UTF-32, either
  // byte order) and is dropped; without one the bytes are taken as UTF-8. A
  // second mark is not skipped: it is text, and no JSON starts with it.
  // UTF-16/32 text is converted into `storage` and `text` points there.
  // False (and `error`) when UTF-16/32 text is broken.
  static bool Decode(std::string_view& text, std::string& storage, std::string& error);
  // Decode for a text of its own.
  static std::optional<std::string> DecodeText(std::string bytes, std::string& error);

  // Replaces `path` with `text`: written to a temporary file in the same
  // folder, flushed to disk, then renamed over the target. On failure the
  // target is untouched, the temporary file is removed and `error` says why.
  static bool WriteAtomically(const std::filesystem::path& path, const std::string& text,
                              std::string& error);
};

}  // namespace Map
