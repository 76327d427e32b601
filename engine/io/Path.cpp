#include "engine/io/Path.h"

#include <filesystem>
#include <iterator>

namespace qv {

namespace {

// Returns -1 for a non-digit, so FromFileUri can test both halves of an escape before combining
// them.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> Path::Inside(std::string_view folder, std::string_view relative) {
  namespace fs = std::filesystem;
  // Joining a rooted path with operator/ would discard the base, so it has to be refused before
  // the join.
  if (IsPathRooted(relative) || relative.find('\0') != std::string_view::npos) return std::nullopt;
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists and tidies the rest as text, so a
  // target not yet created can be checked too. The base needs the same treatment, or a folder
  // reached through a link would not match its own contents.
  const fs::path base =
      fs::weakly_canonical(fs::absolute(fs::path(folder.empty() ? "." : folder), ec), ec);
  if (ec) return std::nullopt;
  const fs::path target = fs::weakly_canonical(base / fs::path(relative), ec);
  if (ec) return std::nullopt;
  // Component by component: "/sets/a" must not count as inside "/sets/ab".
  auto b = base.begin();
  // With base "/data/sets", "a/x" matches the whole base and passes, while "../b" becomes
  // "/data/b" and stops at "sets".
  for (auto t = target.begin(); b != base.end() && t != target.end() && *b == *t; ++b, ++t) {
  }
  // A path ending in '/' has an empty last part.
  if (b != base.end() && !(b->empty() && std::next(b) == base.end())) return std::nullopt;
  return target.string();
}

bool Path::IsPathRooted(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string Path::Combine(std::string_view a, std::string_view b) {
  if (b.empty()) return std::string(a);
  if (a.empty() || IsPathRooted(b)) return std::string(b);
  std::string out(a);
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

std::string Path::GetDirectoryName(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  std::string_view dir = path.substr(0, slash);
  // "a//b" lives in "a", not in "a/".
  while (!dir.empty() && dir.back() == '/') dir.remove_suffix(1);
  if (!dir.empty()) return std::string(dir);
  // "/x" lives in "/", while the root itself has no parent.
  return path.find_first_not_of('/') == std::string_view::npos ? "" : "/";
}

std::string Path::GetFileName(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Path::GetExtension(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A leading dot counts, so ".cfg" is all extension, while "name." has none.
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  return std::string(name.substr(dot));
}

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
  std::string name = GetFileName(path);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  return name.substr(0, dot);
}

std::string Path::ToFileUri(std::string_view path) {
  std::string abs(path);
  if (!IsPathRooted(path)) {
    std::error_code ec;
    auto p = std::filesystem::absolute(std::filesystem::path(std::string(path)), ec);
    if (!ec) abs = p.string();
  }
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  out.reserve(out.size() + abs.size() * 3);
  // Unsigned, so that bytes above 127 give valid indexes into hex: a space (0x20) becomes "%20"
  // and 0xC3 becomes "%C3".
  for (unsigned char c : abs) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> Path::FromFileUri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return std::nullopt;
  std::string_view rest = uri.substr(scheme.size());
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  std::string_view encoded = rest.substr(slash);
  std::string out;
  out.reserve(encoded.size());
  for (size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // Both digits must be present: "%4" at the end is refused, "%41" gives 4 * 16 + 1 = 65, 'A'.
    if (i + 2 >= encoded.size()) return std::nullopt;
    int hi = HexValue(encoded[i + 1]), lo = HexValue(encoded[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    char decoded = static_cast<char>(hi * 16 + lo);
    // A NUL would silently cut the path short at the system call.
    if (decoded == '\0') return std::nullopt;
    out += decoded;
    i += 2;
  }
  return out;
}

}  // namespace qv
