/*
 * Turns strings into textures and remembers them by font id, pixel size, wrap width, alignment,
 * style and text. A lookup that finds a live entry returns it; otherwise dead entries are swept,
 * the string is broken into lines, drawn by SDL_ttf and handed to a Texture. The map holds weak
 * pointers, so the callers own the results. BreakLines and the rasteriser share one breaking
 * routine, and both set the face's style before measuring, because bold or italic can change the
 * widths.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsDevice.h"

namespace qv {
namespace {

using Key = std::tuple<unsigned long long, int, int, int, int, std::string>;

std::map<Key, std::weak_ptr<const RenderedText>>& Entries() {
  static std::map<Key, std::weak_ptr<const RenderedText>> entries;
  return entries;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx) as well as newlines: "aé\n" is
// four bytes and gives 2.
int CountGlyphs(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80 && c != '\n') ++n;
  return n;
}

// Faces are shared between styles, so the style is set for each string.
void SetStyle(TTF_Font* face, FontStyle style) {
  static const int kStyles[] = {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC,
                                TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
  if (TTF_GetFontStyle(face) != kStyles[static_cast<int>(style)])
    TTF_SetFontStyle(face, kStyles[static_cast<int>(style)]);
}

// Reads the code point at text[i] and moves i past it.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // The lead byte tells how many bytes follow, and the shifted mask strips its length bits. U+3000
  // is E3 80 80: two bytes follow, E3 & 0x0F is 3, and two shifts by six make 0x3000. A sequence
  // cut off by the end of the text stops there, and i moves at least one byte, so loops over a
  // string end.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < text.size(); ++k, ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return cp;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }

// Ideographs and kana: a line may end before or after any of them.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

int WidthOf(TTF_Font* face, const std::string& s) {
  int w = 0, h = 0;
  // A string that cannot be measured counts as zero wide, so it is taken to fit.
  if (s.empty() || TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The line without the spaces it ends in: they take no room at a line's end.
std::string TrimEnd(const std::string& line) {
  size_t end = line.size();
  while (end > 0) {
    if (line[end - 1] == ' ') {
      --end;
    } else if (end >= 3 && line.compare(end - 3, 3, "\u3000") == 0) {
      end -= 3;
    } else {
      break;
    }
  }
  return line.substr(0, end);
}

// Gathers characters into a segment, the smallest piece that may not be split, and moves it to the
// line when a break is allowed after it. With 10-pixel characters and a width of 50, "aaa bbb"
// places "aaa ", then finds that adding "bbb" would need 70, so it emits "aaa" and starts a new
// line with "bbb".
std::string Break(TTF_Font* face, const std::string& text, int wrapWidth) {
  std::string out, line, segment;
  auto endLine = [&] {
    out += TrimEnd(line);
    out += '\n';
    line.clear();
  };
  // A word too long for any line is cut between its characters.
  auto placeLong = [&] {
    for (size_t i = 0; i < segment.size();) {
      const size_t start = i;
      NextCodePoint(segment, i);
      const std::string piece = segment.substr(start, i - start);
      // The check for an empty line lets a single character wider than the limit stand alone
      // instead of producing blank lines before it.
      if (!line.empty() && WidthOf(face, TrimEnd(line + piece)) > wrapWidth) endLine();
      line += piece;
    }
  };
  auto place = [&] {
    if (segment.empty()) return;
    if (!line.empty() && WidthOf(face, TrimEnd(line + segment)) > wrapWidth) endLine();
    // Reached with an empty line either at the start or just after a break, so the segment has the
    // full width to itself; if it still does not fit, it has to be cut.
    if (line.empty() && WidthOf(face, TrimEnd(segment)) > wrapWidth)
      placeLong();
    else
      line += segment;
    segment.clear();
  };
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t c = NextCodePoint(text, i);
    // A newline in the text ends the line as it stands: its trailing spaces are kept, unlike those
    // at a wrapped end.
    if (c == U'\n') {
      place();
      out += line;
      out += '\n';
      line.clear();
      continue;
    }
    // Placing the pending word first makes the character a segment of its own, which allows a
    // break before it; the call after the append allows one behind it.
    if (IsCjk(c)) place();
    segment.append(text, start, i - start);
    if (IsSpace(c) || IsCjk(c)) place();
  }
  place();
  out += line;
  return out;
}

std::shared_ptr<const RenderedText> Rasterise(Font& font, const std::string& text, int pixelSize,
                                              int wrapWidth, TextLineAlign align, FontStyle style) {
  auto out = std::make_shared<RenderedText>();
  if (text.empty()) return out;
  TTF_Font* face = font.AtSize(pixelSize);
  if (!face) return out;
  // The enum's values 0, 1 and 2 match SDL_ttf's left, centre and right, so the cast needs no
  // table.
  TTF_SetFontWrappedAlign(face, static_cast<int>(align));
  SetStyle(face, style);
  const SDL_Color white{255, 255, 255, 255};
  // The lines are broken here, so the font only has to honour the newlines.
  const std::string lines = wrapWidth > 0 ? Break(face, text, wrapWidth) : text;
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(face, lines.c_str(), white, 0);
  // Counted from the original text, before the surface is checked, so added line breaks do not
  // matter and a failed attempt counts too.
  for (int i = 0, n = CountGlyphs(text); i < n; ++i) GraphicsDevice::CountGlyphRasterisation();
  if (!surface) {
    Debug::LogWarning(std::string("Text could not be rasterised: ") + TTF_GetError());
    return out;
  }
  // On a little-endian machine this packed format lies in memory as R, G, B, A bytes, the order
  // FromPixels passes on to GL.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return out;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  // Surface rows may be padded to a larger pitch, while FromPixels expects width * 4 bytes per
  // row, so rows are copied one at a time.
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<size_t>(y) * rgba->w * 4);
  }
  out->width = rgba->w;
  out->height = rgba->h;
  out->texture = Texture::FromPixels(rgba->w, rgba->h, pixels.data());
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

std::shared_ptr<const RenderedText> TextCache::Get(Font& font, const std::string& text,
                                                   int pixelSize, int wrapWidth,
                                                   TextLineAlign align, FontStyle style) {
  auto& entries = Entries();
  Key key{font.id(), pixelSize, wrapWidth, static_cast<int>(align), static_cast<int>(style), text};
  auto it = entries.find(key);
  if (it != entries.end()) {
    // Locking tests and takes ownership in one step, so the text cannot expire between the check
    // and the return.
    if (auto hit = it->second.lock()) return hit;
  }
  // Drop entries nobody holds any more before adding one, so the map tracks
  // what is on screen rather than every string ever shown.
  for (auto e = entries.begin(); e != entries.end();)
    e = e->second.expired() ? entries.erase(e) : std::next(e);
  auto made = Rasterise(font, text, pixelSize, wrapWidth, align, style);
  // The map does not keep the text alive: once the last holder lets go, the entry is dead and the
  // next miss removes it.
  entries[std::move(key)] = made;
  return made;
}

std::string TextCache::BreakLines(Font& font, const std::string& text, int pixelSize, int wrapWidth,
                                  FontStyle style) {
  TTF_Font* face = font.AtSize(pixelSize);
  if (!face || wrapWidth <= 0) return text;
  SetStyle(face, style);
  return Break(face, text, wrapWidth);
}

// Includes entries whose text has already expired but has not been swept yet.
size_t TextCache::size() { return Entries().size(); }
// Texts still held elsewhere stay valid, but the next Get for the same string rasterises it again.
void TextCache::Clear() { Entries().clear(); }

}  // namespace qv
