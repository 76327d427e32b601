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

int CountGlyphs(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80 && c != '\n') ++n;
  return n;
}

std::shared_ptr<const RenderedText> Rasterise(Font& font, const std::string& text, int pixelSize,
                                              int wrapWidth, TextLineAlign align, FontStyle style) {
  auto out = std::make_shared<RenderedText>();
  if (text.empty()) return out;
  TTF_Font* face = font.AtSize(pixelSize);
  if (!face) return out;
  TTF_SetFontWrappedAlign(face, static_cast<int>(align));
  // Faces are shared between styles, so the style is set for each string.
  static const int kStyles[] = {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC,
                                TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
  if (TTF_GetFontStyle(face) != kStyles[static_cast<int>(style)])
    TTF_SetFontStyle(face, kStyles[static_cast<int>(style)]);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), white, wrapWidth > 0 ? wrapWidth : 0);
  for (int i = 0, n = CountGlyphs(text); i < n; ++i) GraphicsDevice::CountGlyphRasterisation();
  if (!surface) {
    Debug::LogWarning(std::string("Text could not be rasterised: ") + TTF_GetError());
    return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return out;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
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
    if (auto hit = it->second.lock()) return hit;
  }
  // Drop entries nobody holds any more before adding one, so the map tracks
  // what is on screen rather than every string ever shown.
  for (auto e = entries.begin(); e != entries.end();)
    e = e->second.expired() ? entries.erase(e) : std::next(e);
  auto made = Rasterise(font, text, pixelSize, wrapWidth, align, style);
  entries[std::move(key)] = made;
  return made;
}

size_t TextCache::size() { return Entries().size(); }
void TextCache::Clear() { Entries().clear(); }

}  // namespace qv
