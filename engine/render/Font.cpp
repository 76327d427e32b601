/*
 * Finds font files through fontconfig and opens them with SDL_ttf, one handle per pixel size. Load
 * starts SDL_ttf if needed and tries the file at size 16. Measure, LineHeight and HasGlyph fetch
 * their handle through AtSize, which opens missing sizes on demand. The Font owns these handles
 * until it is destroyed.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/core/Debug.h"

namespace qv {
namespace {
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Debug::LogError(std::string("Font system failed to start: ") + TTF_GetError());
    return false;
  }
  return true;
}
}  // namespace

// Ids count up from 1, so 0 never names a font.
Font::Font(std::string path, int index) : path_(std::move(path)), index_(index) {
  static unsigned long long next = 1;
  id_ = next++;
}

std::string Font::FindSystemFont(const std::string& pattern, int* index) {
  if (index) *index = 0;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  std::string found;
  if (pat) {
    // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
    // whatever the pattern left open.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    if (match) {
      FcChar8* file = nullptr;
      // The string belongs to match, so it is copied before match is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        found = reinterpret_cast<const char*>(file);
      int i = 0;
      if (index && FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch) *index = i;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return found;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int index) {
  if (!EnsureTtf()) return nullptr;
  // Open once to find out now, not at the first draw, that the file is no good.
  TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, index);
  if (!probe) {
    Debug::LogError("Font '" + path + "' could not be opened: " + TTF_GetError());
    return nullptr;
  }
  auto font = std::shared_ptr<Font>(new Font(path, index));
  // The probe is kept as the size 16 handle, so the destructor closes it with the rest.
  font->sizes_.push_back({16, probe});
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  // One search per process: a failure is remembered too, which spares later calls the fontconfig
  // scan and repeated errors.
  if (font || tried) return font;
  tried = true;
  int index = 0;
  std::string path = FindSystemFont("sans-serif:lang=zh-cn", &index);
  if (!path.empty()) font = Load(path, index);
  if (!font) {
    path = FindSystemFont("sans-serif", &index);
    if (!path.empty()) font = Load(path, index);
  }
  if (!font) Debug::LogError("No usable system font was found; text will not be drawn");
  return font;
}

Font::~Font() {
  // Once TTF_Quit has run, the handles must no longer be passed to TTF_CloseFont.
  if (!TTF_WasInit()) return;
  for (auto& s : sizes_) TTF_CloseFont(s.font);
}

TTF_Font* Font::AtSize(int pixelSize) {
  // A request for 0 opens size 1 and one for 900 opens size 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  for (auto& s : sizes_)
    if (s.size == pixelSize) return s.font;
  TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), pixelSize, index_);
  if (!f) {
    Debug::LogError("Font '" + path_ + "' failed at size " + std::to_string(pixelSize) + ": " +
                    TTF_GetError());
    return nullptr;
  }
  sizes_.push_back({pixelSize, f});
  return f;
}

bool Font::Measure(const std::string& text, int pixelSize, int* width, int* height) {
  TTF_Font* f = AtSize(pixelSize);
  if (!f) return false;
  return TTF_SizeUTF8(f, text.c_str(), width, height) == 0;
}

int Font::LineHeight(int pixelSize) {
  TTF_Font* f = AtSize(pixelSize);
  // Without a usable face the requested size serves as the line height, so layout still advances.
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

bool Font::HasGlyph(char32_t codepoint) {
  TTF_Font* f = AtSize(16);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

}  // namespace qv
