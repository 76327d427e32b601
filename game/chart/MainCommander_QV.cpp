#include "game/chart/MainCommander_QV.h"

#include <filesystem>
#include <optional>

#include "engine/io/Path.h"

namespace Map {

std::string MainCommander_QV::AbsoluteAudioPath() const {
  return (std::filesystem::path(MapSetFolder) / std::filesystem::path(RelativeAudioPath)).string();
}

std::string MainCommander_QV::AudioPathUri() const {
  // The path comes from the chart, which anyone may have written: it may
  // name only what the chart set's folder holds. Without a folder known the
  // working folder stands in: the loader needs an absolute address.
  const std::optional<std::string> inside = qv::Path::Inside(MapSetFolder, RelativeAudioPath);
  if (!inside) return "";
  const std::string text = std::filesystem::path(*inside).lexically_normal().generic_string();
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || c == '!' ||
                      c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
                      c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
    if (keep) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 15];
    }
  }
  return uri;
}

}  // namespace Map
