/*
 * Moves chart text between disk and memory. ReadText returns raw bytes, Decode turns them into
 * UTF-8 by their byte-order mark, and WriteAtomically hands finished text to the engine's file
 * writer. Failures come back as an empty result or false, with the reason in `error`.
 */
#include "game/chart/ChartFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/io/File.h"

namespace Map {

namespace {

// Expects a valid code point, which both converters check first. 0xE9 takes the two-byte branch
// and becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// `start` skips the mark, but byte positions in errors still count from the start of the text,
// mark included.
std::optional<std::string> FromUtf16(const std::string& bytes, size_t start, bool bigEndian,
                                     std::string& error) {
  if ((bytes.size() - start) % 2 != 0) {
    error = "UTF-16 text has an odd number of bytes";
    return std::nullopt;
  }
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = start; i < bytes.size(); i += 2) {
    uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // The length test must come first, since unit(i + 2) reads bytes i + 2 and i + 3.
      if (i + 3 >= bytes.size() || unit(i + 2) < 0xDC00 || unit(i + 2) > 0xDFFF) {
        error = "UTF-16 text has an unpaired surrogate at byte " + std::to_string(i);
        return std::nullopt;
      }
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      // Skips the low half; the loop's own step skips the high one.
      i += 2;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      error = "UTF-16 text has an unpaired surrogate at byte " + std::to_string(i);
      return std::nullopt;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::optional<std::string> FromUtf32(const std::string& bytes, bool bigEndian, std::string& error) {
  if (bytes.size() % 4 != 0) {
    error = "UTF-32 text is not a whole number of characters";
    return std::nullopt;
  }
  std::string out;
  // Starts at 4 to leave out the mark.
  for (size_t i = 4; i < bytes.size(); i += 4) {
    uint32_t cp = 0;
    for (int k = 0; k < 4; ++k) {
      // Takes the most significant byte first in either byte order, so the shift below works for
      // both.
      const auto b = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
      cp = cp << 8 | b;
    }
    // Surrogates are refused here even in pairs, as UTF-32 holds whole code points.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      error = "UTF-32 text has an invalid character at byte " + std::to_string(i);
      return std::nullopt;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace

bool ChartFile::Decode(std::string_view& text, std::string& storage, std::string& error) {
  // Clean UTF-8 is by far the common case and is never copied.
  const auto starts = [&](std::initializer_list<unsigned char> prefix) {
    if (text.size() < prefix.size()) return false;
    size_t i = 0;
    for (unsigned char c : prefix)
      if (static_cast<unsigned char>(text[i++]) != c) return false;
    return true;
  };
  std::optional<std::string> converted;
  // UTF-32 LE starts like UTF-16 LE, so it is tested first.
  if (starts({0xFF, 0xFE, 0x00, 0x00}))
    converted = FromUtf32(std::string(text), false, error);
  else if (starts({0x00, 0x00, 0xFE, 0xFF}))
    converted = FromUtf32(std::string(text), true, error);
  else if (starts({0xEF, 0xBB, 0xBF})) {
    // Only the view moves past the mark; `storage` stays unused and `text` still points into the
    // caller's bytes.
    text.remove_prefix(3);
    return true;
  } else if (starts({0xFF, 0xFE}))
    converted = FromUtf16(std::string(text), 2, false, error);
  else if (starts({0xFE, 0xFF}))
    converted = FromUtf16(std::string(text), 2, true, error);
  else
    return true;
  if (!converted) return false;
  storage = std::move(*converted);
  // From here `text` is valid only while `storage` lives and stays unchanged.
  text = storage;
  return true;
}

std::optional<std::string> ChartFile::DecodeText(std::string bytes, std::string& error) {
  std::string_view text = bytes;
  std::string storage;
  if (!Decode(text, storage, error)) return std::nullopt;
  // Copies because the view points into `bytes` or `storage`, and both end with this call.
  return std::string(text);
}

std::optional<std::string> ChartFile::ReadText(const std::filesystem::path& path,
                                               std::string& error) {
  std::error_code ec;
  // Tested first because some systems open a folder as a stream and fail only on reading. With
  // `ec` the test doesn't throw, and a missing path goes on to the open error below.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot open " + path.string() + ": it is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file sets the fail bit on `buffer`, not the bad bit on `in`, so it is returned as an
  // empty string rather than an error.
  if (in.bad()) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return std::move(buffer).str();
}

bool ChartFile::WriteAtomically(const std::filesystem::path& path, const std::string& text,
                                std::string& error) {
  const qv::IoResult result = qv::File::WriteAllText(path.string(), text);
  // `error` is left as it was on success, so callers must go by the return value.
  if (!result) error = result.error;
  return result.ok;
}

}  // namespace Map
