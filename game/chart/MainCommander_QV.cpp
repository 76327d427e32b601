#include "game/chart/MainCommander_QV.h"

#include <filesystem>

namespace Map {

std::string MainCommander_QV::AbsoluteAudioPath() const {
  return (std::filesystem::path(MapSetFolder) / std::filesystem::path(RelativeAudioPath)).string();
}

std::string MainCommander_QV::AudioPathUri() const {
  // A relative result (no chart-set folder known) is taken from the working
  // folder rather than refused: the loader needs an absolute address.
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(AbsoluteAudioPath(), ec);
  if (ec) path = AbsoluteAudioPath();
  const std::string text = path.lexically_normal().generic_string();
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
