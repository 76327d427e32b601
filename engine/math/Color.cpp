/*
 * Reads six or eight hex digits, with or without a leading '#', into a Color, leaving the output
 * untouched if the text is null, has another length or contains a non-digit.
 */
#include "engine/math/Color.h"

#include <cstring>

namespace qv {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::TryParseHtmlString(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    const size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so "#FF8000" gives 255, 128, 0 and full opacity.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n; i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    out = FromBytes(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), static_cast<uint8_t>(bytes[2]),
                    static_cast<uint8_t>(bytes[3]));
    return true;
}

}  // namespace qv
