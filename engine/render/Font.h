#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace qv {

// A font file opened at the pixel sizes asked for. The default font is found
// through fontconfig and must cover Chinese, since chart credits ("谱师：")
// are written in it.
class Font {
public:
  // Opens a font file (face `index` of a collection). Returns nullptr and logs
  // when the file is missing or unreadable.
  static std::shared_ptr<Font> Load(const std::string& path, int index = 0);
  // The system font fontconfig picks for a sans-serif face covering `lang`.
  static std::shared_ptr<Font> Default();
  // Asks fontconfig for a file; empty when nothing matches.
  static std::string FindSystemFont(const std::string& pattern, int* index);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  // Unique for the process, unlike the address, which a later font may reuse.
  unsigned long long id() const { return id_; }
  // The face at `pixelSize` (opened once per size, kept afterwards).
  TTF_Font* AtSize(int pixelSize);
  // Width and height in pixels of `text` on one line.
  bool Measure(const std::string& text, int pixelSize, int* width, int* height);
  int LineHeight(int pixelSize);
  // Whether the face draws `codepoint` itself rather than a missing-glyph box.
  bool HasGlyph(char32_t codepoint);

private:
  Font(std::string path, int index);
  struct Sized {
    int size;
    TTF_Font* font;
  };
  std::string path_;
  int index_;
  unsigned long long id_;
  std::vector<Sized> sizes_;
};

}  // namespace qv
